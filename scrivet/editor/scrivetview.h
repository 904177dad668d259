// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SCRIVETVIEW_H
#define SCRIVET_EDITOR_SCRIVETVIEW_H

#include "scrivet/editor/editoroptions.h"
#include "scrivet/editor/scriptassist.h"

#include <Qsci/qsciscintilla.h>

class CScriptLexer;
class CViewAssistance;
class CScrivetDoc;
class QPrinter;

// What to look for, and how.
struct FindRequest
{
    QString text;
    bool wholeWord = false;
    bool matchCase = false;
    bool backward = false;

    bool isValid() const { return !text.isEmpty(); }
};

// A window's view of a script: a Scintilla editor over the document's text,
// coloured by the script lexer. It applies the editor options, reports the
// caret's line and column, pastes plain text only, finds and replaces whole
// names, indents and comments lines, and prints with half-inch margins.
// The document is shared by all its views and outlives them; the view only
// registers with it. Margin 0 shows line numbers, margin 1 is kept for
// markers, margin 2 folds. textChanged and linesChanged follow every change
// of the text; while the view hears only the notice before a change (see
// textnotifications.h), they follow once the event that changed it is
// handled, or from the event loop for a change made outside an event.
class CScrivetView : public QsciScintilla
{
    Q_OBJECT

public:
    static constexpr int LineNumberMargin = 0;
    static constexpr int MarkerMargin = 1;
    static constexpr int FoldMargin = 2;
    // How many lines a jump to a line (an error, Go To Line) leaves above
    // it.
    static constexpr int LinesAboveJump = 15;

    explicit CScrivetView(CScrivetDoc *document, const EditorOptions &options = EditorOptions(),
                          QWidget *parent = nullptr);
    ~CScrivetView() override;

    CScrivetDoc *scriptDocument() const { return m_document; }

    // Makes the view ready once its document holds its text: the formats,
    // the editor options, the caret pane.
    void OnInitialUpdate();
    void ApplyEditorOptions(const EditorOptions &options);
    const EditorOptions &editorOptions() const { return m_options; }
    // Re-colours the lines of a range (length -1: to the end of the text,
    // as it comes into view); with reset the view first takes the
    // document's current formats.
    void ColourRange(int start, int length, bool reset);

    // "Ln %d, Col %d" for the caret: a new selection's first position, or
    // its last when its first is where the previous one began (the end
    // that moved).
    QString caretText() const;
    // Whether Paste has plain text to insert.
    bool canPaste() const;
    // Selects the keyword under the caret (the selection, when there is
    // one) and returns it; empty when the caret stands between delimiters.
    QString selectKeyword();
    // The selected text when the selection lies within one line; otherwise
    // empty.
    QString selectedLineText() const;
    // Prints the text as it is coloured, with half-inch margins.
    void printDocument(QPrinter *printer);

    // Selects the next match (wrapping around the text, which the status
    // bar is told); false when none.
    bool findNext(const FindRequest &request);
    // Replaces the selection when it is a match, then finds the next one.
    bool replaceNext(const FindRequest &request, const QString &replacement);
    // Replaces every match as one undoable edit; the number replaced.
    int replaceAll(const FindRequest &request, const QString &replacement);
    // In a read-only script: a beep and the status text that says why
    // nothing changes; true. False in a writable one.
    bool refuseReadOnly();

    // Caret at the start of a line (0-based), that line linesAbove lines
    // below the top where the text allows.
    void showLine(int line, int linesAbove);
    // Adds ";" before every selected line, or takes it away when every
    // selected line that is not blank has one.
    void toggleComment();
    // SCI_FOLDALL's action on every fold of the text, which it styles first.
    void foldEveryLine(int action);
    void goToMatchingParenthesis();

    // The language help: diagnostics, completion, call tips, dimmed
    // branches (see CViewAssistance).
    CViewAssistance *assistance() const { return m_assistance; }
    // Ctrl+Space: the completion list at the caret.
    void completeAtCaret();
    // F12: asks for the definition of the name at the caret.
    void goToDefinition();

    // The bytes of the buffer between two positions.
    QByteArray bytesBetween(long from, long to) const;

signals:
    // The definition of a name was found (F12, Ctrl+click, the menu).
    void definitionRequested(const CDefinitionTarget &target);
    void caretTextChanged(const QString &text);
    void overwriteModeChanged(bool on);
    // A status-bar message: a string-table id and its "%s" argument.
    void statusReported(int id, const QString &argument);

protected:
    bool event(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void takeDocumentForm();
    void applyFormats();
    void noteTextChange(int modificationType);
    void reportTextChange();
    void updateLineNumberWidth();
    void updateCaretPane();
    long paneCaret() const;
    void recordSelection();
    void extendToWords();
    void newLineWithIndent();
    long openingLine(long at) const;
    void dedentClosingLine(int character);
    void useSearchFlags(const FindRequest &request);
    bool findMatch(const FindRequest &request, bool *wrapped);
    bool refuseUnstorable(const QString &text);
    long position() const;
    long lineStart(long line) const;
    long lineEnd(long line) const;

    // Before the lexer: making it, with the view as its parent, sends the
    // view an event, and every event may report a pending change.
    bool m_textChangePending = false;
    int m_reportedLines = 1;
    CScrivetDoc *m_document;
    CScriptLexer *m_lexer;
    CViewAssistance *m_assistance;
    EditorOptions m_options;
    bool m_initialised = false;
    int m_dragAnchor = -1;
    int m_lineNumberDigits = 0;
    QString m_caretText;
    // The latest selection (first, last) and where the one before began.
    using Selection = std::pair<long, long>;
    Selection m_selection {0, 0};
    long m_previousSelectionStart = 0;
};

#endif
