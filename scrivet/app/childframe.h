// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_CHILDFRAME_H
#define SCRIVET_APP_CHILDFRAME_H

#include "scrivet/editor/editoroptions.h"

#include <QMdiSubWindow>

class CScrivetDoc;
class CScrivetView;

// A script window of the main frame: one view of a document, shown
// maximised whenever it is activated. Closing the document's last window
// offers to save it first. Owns its view; the document is the main frame's.
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    CChildFrame(CScrivetDoc *document, const EditorOptions &options, QWidget *parent = nullptr);

    CScrivetView *view() const { return m_view; }
    CScrivetDoc *scriptDocument() const { return m_document; }

    // The caption: the document's title, numbered when it has more than one
    // window, with the modified mark.
    void updateTitle();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CScrivetDoc *m_document;
    CScrivetView *m_view;
};

#endif
