// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/childframe.h"

#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/appicon.h"

#include <QCloseEvent>

// Joins one view of a document to a window, and keeps the caption and modified mark in step with
// the document's signals.
CChildFrame::CChildFrame(CScrivetDoc *document, const EditorOptions &options, QWidget *parent)
    : QMdiSubWindow(parent)
    , m_document(document)
    , m_view(new CScrivetView(document, options, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ScrivetIcon());
    setWidget(m_view);
    connect(document, &CScrivetDoc::titleChanged, this, &CChildFrame::updateTitle);
    connect(document, &CScrivetDoc::modificationChanged, this, &QWidget::setWindowModified);
    // The title needs its [*] placeholder before setWindowModified is called, or Qt warns that it
    // is missing.
    updateTitle();
    setWindowModified(document->isModified());
}

void CChildFrame::updateTitle()
{
    QString title = m_document->title();
    const QList<CScrivetView *> views = m_document->views();
    // indexOf counts from 0, so the second view of "Rules" is captioned "Rules:2".
    if (views.size() > 1)
        title += QLatin1Char(':') + QString::number(views.indexOf(m_view) + 1);
    setWindowTitle(title + QStringLiteral("[*]"));
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    // This window's own view still counts here, so a size of 1 means the last one.
    const bool lastWindow = m_document->views().size() <= 1;
    if (lastWindow && !m_document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
