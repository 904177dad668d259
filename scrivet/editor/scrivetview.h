#ifndef SCRIVET_EDITOR_SCRIVETVIEW_H
#define SCRIVET_EDITOR_SCRIVETVIEW_H

#include "scrivet/editor/editoroptions.h"

#include <QPlainTextEdit>

class CScrivetDoc;
class QPrinter;

// A window's view of a script: a plain-text editor over the document's text
// that applies the editor options, reports the caret's line and column,
// pastes plain text only and offers keyword help. The document is shared
// by all its views and outlives them; the view only registers with it.
class CScrivetView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CScrivetView(CScrivetDoc *document, const EditorOptions &options = EditorOptions(),
                          QWidget *parent = nullptr);
    ~CScrivetView() override;

    CScrivetDoc *scriptDocument() const { return m_document; }

    // Makes the view ready once its document holds its text: the Symbol
    // format as the view's own, the editor options, the caret pane.
    void OnInitialUpdate();
    // Read-only, automatic word selection, word wrap and tab stops from the
    // editor options.
    void ApplyEditorOptions(const EditorOptions &options);
    // Re-colours the lines of a range (length -1: to the end of the text);
    // with reset the view first takes the current Symbol format.
    void ColourRange(int start, int length, bool reset);

    // "Ln %d, Col %d" for the caret, which is the moving end of a selection.
    QString caretText() const;
    // Whether Paste has plain text to insert.
    bool canPaste() const;
    // Selects the keyword under the caret (the selection, when there is
    // one) and returns it; empty when the caret stands between delimiters.
    QString selectKeyword();
    // Prints the text with half-inch margins.
    void printDocument(QPrinter *printer);

signals:
    void caretTextChanged(const QString &text);
    void overwriteModeChanged(bool on);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applySymbolFormat();
    void updateCaretPane();
    void extendToWords();

    CScrivetDoc *m_document;
    EditorOptions m_options;
    bool m_initialised = false;
    bool m_autoWordSelection = true;
    int m_dragAnchor = -1;
};

#endif
