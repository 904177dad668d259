// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_VIEWASSISTANCE_H
#define SCRIVET_EDITOR_VIEWASSISTANCE_H

#include "scrivet/editor/editoroptions.h"
#include "scrivet/editor/scriptassist.h"

#include "korvax/symbols/gamesettings.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

class CScrivetView;
class QMenu;

// The language help of one view, drawn with Scintilla's own facilities:
// diagnostics as squiggles with a margin marker and their message as a tool
// tip, did-you-mean fixes for the context menu, completion lists, call tips
// on hovering a name and for the parameter being typed, the branches that
// the game settings leave out drawn dimmed, and going to a definition. What
// it shows comes from the assist the application hands in; each part
// follows its editor option. Belongs to its view.
class CViewAssistance : public QObject
{
    Q_OBJECT

public:
    static constexpr int ErrorIndicator = 20;
    static constexpr int InactiveIndicator = 21;
    static constexpr int ErrorMarker = 1;
    static constexpr int CompletionListId = 1;

    explicit CViewAssistance(CScrivetView *view);

    void setAssist(CScriptAssist *assist) { m_assist = assist; }
    void applyOptions(const EditorOptions &options);

    void setDiagnostics(const QList<CTextDiagnostic> &diagnostics);
    const QList<CTextDiagnostic> &diagnostics() const { return m_diagnostics; }

    // The settings whose left-out branches are dimmed.
    void setGameSettings(const AI_GameSettings &settings);

    // Shows the completion list at the caret; false when nothing fits.
    bool complete();
    // Whether a completion list shows and taking its current choice would
    // leave the text as it is (the word is typed in full).
    bool choiceChangesNothing() const;
    // The definition of the name at a position (the caret by default).
    std::optional<CDefinitionTarget> definitionAt(std::optional<long> position = std::nullopt);
    // The signature the call tip shows, while it shows one.
    std::optional<CSignatureHint> shownSignature() const;
    // Puts the fixes for a diagnostic at the position at the top of menu.
    void addFixes(QMenu *menu, long position);

private:
    CTextPosition positionOf(long position) const;
    long positionAt(CTextPosition at) const;
    QList<const CTextDiagnostic *> diagnosticsAt(long position) const;
    void charAdded(int character);
    void dwellStart(int position, int x, int y);
    void dwellEnd();
    void showCompletion(const QList<CCompletionEntry> &entries);
    void listSelected(const char *selection, int id);
    void updateSignature();
    void redrawInactive();
    void updateInactive();
    void drawDiagnostics();
    // Clears the indicator over the whole text, left current; the length.
    long clearIndicator(int indicator);

    CScrivetView *m_view;
    CScriptAssist *m_assist = nullptr;
    EditorOptions m_options;
    QList<CTextDiagnostic> m_diagnostics;
    AI_GameSettings m_settings = AI_gsSettings;
    // Whether the dimmed lines have been worked out once.
    bool m_inactiveDrawn = false;
    bool m_inactiveWaiting = false; // the first drawing waits for idle
    // The latest completion proposals, filtered again as the word grows.
    QList<CCompletionEntry> m_completions;
    long m_completionStart = -1;
    enum class Tip { None, Hover, Signature } m_tip = Tip::None;
    CSignatureHint m_signature;
    QTimer m_inactiveTimer;
};

#endif
