// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_LANGUAGEASSIST_H
#define SCRIVET_APP_LANGUAGEASSIST_H

#include "scrivet/editor/scriptassist.h"

#include "korvax/symbols/gamesettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <string_view>

namespace korvax::service {
struct Diagnostic;
struct Project;
}

class CLanguageClient;
class CMainFrame;
class CProblemsPanel;
class CScrivetApp;
class CScrivetDoc;
class CScrivetView;
class CVocabularyReference;
class QDockWidget;
class QTimer;

// The language service in the editor: every open script's text goes to the
// service half a second after typing stops and at every save; what the
// analyses find comes back to the views (squiggles, margin markers), to the
// Problems panel and to the status bar's count. It answers the views'
// questions (completion, hover, signatures, definitions) from the service,
// takes the user to a definition or a problem, and opens the vocabulary
// reference. Each part follows its editor option. Owns the client, the
// panel's dock and the reference window; the frame outlives it.
class CLanguageAssist : public QObject, public CScriptAssist
{
    Q_OBJECT

public:
    // How long the text rests before it is analysed.
    static constexpr int IdleMilliseconds = 500;

    CLanguageAssist(CScrivetApp &app, CMainFrame &frame);
    ~CLanguageAssist() override;

    // The rows the Problems panel starts with when no height is stored.
    static constexpr int DefaultProblemRows = 7;

    CLanguageClient &client() const { return *m_client; }
    // Sizes the Problems panel: a stored height, or (0) a few rows.
    void setProblemsHeight(int height);
    CProblemsPanel *problemsPanel() const { return m_panel; }
    QDockWidget *problemsDock() const { return m_dock; }
    // The reference window, once it has been opened.
    CVocabularyReference *reference() const;
    void showReference(const QString &keyword);

    QList<CCompletionEntry> complete(CScrivetDoc *document, CTextPosition at) override;
    QString hover(CScrivetDoc *document, CTextPosition at) override;
    std::optional<CSignatureHint> signature(CScrivetDoc *document, CTextPosition at) override;
    std::optional<CDefinitionTarget> definition(CScrivetDoc *document, CTextPosition at) override;

private:
    struct Tracked
    {
        QTimer *idle = nullptr;
        bool dirty = false;
        bool waiting = false; // the first analysis waits for idle
        QString path; // as the service knows it; empty: not given to it
        QString untitled; // the path while the script has no file
    };

    void documentAdded(CScrivetDoc *document);
    void documentRemoved(CScrivetDoc *document);
    void viewCreated(CScrivetView *view);
    // Gives the service the document's text now when it has changed.
    void flush(CScrivetDoc *document);
    void send(CScrivetDoc *document);
    void diagnosticsChanged(const QString &path);
    void showDiagnostics(CScrivetDoc *document);
    // The project the document's strategy is analysed with: its project
    // file's, else the analyzer options'.
    korvax::service::Project projectOf(CScrivetDoc *document) const;
    // The text of a file as the editor knows it (the open script's, else
    // the file's) and whether it reads as UTF-8.
    QByteArray textOf(const QString &path, bool *utf8) const;
    static QString messageOf(const korvax::service::Diagnostic &d, std::string_view text);
    void optionsChanged();
    // Shown while switched on and a script is open.
    void updateDock();
    void updateCount();
    void open(const CDefinitionTarget &target);
    bool enabled() const;

    CScrivetApp &m_app;
    CMainFrame &m_frame;
    std::unique_ptr<CLanguageClient> m_client;
    QDockWidget *m_dock;
    CProblemsPanel *m_panel;
    QPointer<CVocabularyReference> m_reference;
    QHash<CScrivetDoc *, Tracked> m_documents;
};

#endif
