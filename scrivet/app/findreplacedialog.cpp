// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/findreplacedialog.h"

#include "scrivet/res/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Runs Find and Replace from a single dialog that start switches between its two modes. Pressing a
// button gathers the fields into a request, asks the target function for the current view and runs
// the command there. The outcome goes out as a signal, so the dialog shows no messages of its own.
CFindReplaceDialog::CFindReplaceDialog(Target target, QWidget *parent)
    : QDialog(parent)
    , m_target(std::move(target))
    , m_findEdit(new QLineEdit(this))
    , m_replaceEdit(new QLineEdit(this))
    , m_wholeWord(new QCheckBox(ResourceString(IDS_WHOLE_WORD), this))
    , m_matchCase(new QCheckBox(ResourceString(IDS_MATCH_CASE), this))
    , m_searchUp(new QCheckBox(ResourceString(IDS_SEARCH_UP), this))
    , m_findButton(new QPushButton(ResourceString(IDS_FIND_NEXT_BUTTON), this))
    , m_replaceButton(new QPushButton(ResourceString(IDS_REPLACE_BUTTON), this))
    , m_replaceAllButton(new QPushButton(ResourceString(IDS_REPLACE_ALL_BUTTON), this))
{
    auto *fields = new QFormLayout;
    fields->addRow(ResourceString(IDS_FIND_WHAT), m_findEdit);
    fields->addRow(ResourceString(IDS_REPLACE_WITH), m_replaceEdit);
    // The form layout made this label itself; it is kept so that start can hide it together with
    // its field.
    m_replaceLabel = fields->labelForField(m_replaceEdit);

    auto *options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    options->addWidget(m_searchUp);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();

    auto *closeButton = new QPushButton(ResourceString(IDS_CLOSE_BUTTON), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_replaceAllButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    m_findButton->setDefault(true);
    connect(m_findButton, &QPushButton::clicked, this, &CFindReplaceDialog::onFindNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &CFindReplaceDialog::onReplace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &CFindReplaceDialog::onReplaceAll);
    // Close only hides the dialog, so its fields and options are still there at the next start.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_findEdit, &QLineEdit::textChanged, this, &CFindReplaceDialog::updateButtons);
    // The field starts empty and sends no change signal for that, so the buttons are set once by
    // hand.
    updateButtons();
}

void CFindReplaceDialog::start(bool replace, const QString &text)
{
    setWindowTitle(ResourceString(replace ? IDS_REPLACE_TITLE : IDS_FIND_TITLE));
    m_replaceEdit->setVisible(replace);
    m_replaceLabel->setVisible(replace);
    m_replaceButton->setVisible(replace);
    m_replaceAllButton->setVisible(replace);
    m_searchUp->setVisible(!replace);
    // A hidden box still counts in request, so a tick left from find mode would make Replace
    // search backward.
    if (replace)
        m_searchUp->setChecked(false);
    // An empty text leaves the previous search term in place; either way it is selected, so typing
    // replaces it.
    if (!text.isEmpty())
        m_findEdit->setText(text);
    m_findEdit->selectAll();
    show();
    raise();
    activateWindow();
    m_findEdit->setFocus();
}

FindRequest CFindReplaceDialog::request() const
{
    FindRequest request;
    request.text = m_findEdit->text();
    request.wholeWord = m_wholeWord->isChecked();
    request.matchCase = m_matchCase->isChecked();
    request.backward = m_searchUp->isChecked();
    return request;
}

void CFindReplaceDialog::onFindNext()
{
    const FindRequest what = request();
    CScrivetView *view = m_target();
    // Having no view to search ends in the same signal as a search without a match.
    if (!view || !view->findNext(what))
        emit notFound(what.text);
}

void CFindReplaceDialog::onReplace()
{
    const FindRequest what = request();
    CScrivetView *view = m_target();
    // A refusal ends the command without a signal, so it is not reported as a missing match.
    if (view && view->refuseReadOnly())
        return;
    if (!view || !view->replaceNext(what, m_replaceEdit->text()))
        emit notFound(what.text);
}

void CFindReplaceDialog::onReplaceAll()
{
    const FindRequest what = request();
    CScrivetView *view = m_target();
    if (view && view->refuseReadOnly())
        return;
    // Without a view the count is 0, which leads to notFound; replacedAll therefore carries a
    // count other than 0.
    const int count = view ? view->replaceAll(what, m_replaceEdit->text()) : 0;
    if (count == 0)
        emit notFound(what.text);
    else
        emit replacedAll(count);
}

// Hidden buttons are set too, so they are already right when the mode changes.
void CFindReplaceDialog::updateButtons()
{
    const bool any = !m_findEdit->text().isEmpty();
    m_findButton->setEnabled(any);
    m_replaceButton->setEnabled(any);
    m_replaceAllButton->setEnabled(any);
}
