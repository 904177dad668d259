#include "scrivet/app/findreplacedialog.h"

#include "scrivet/res/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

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
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_findEdit, &QLineEdit::textChanged, this, &CFindReplaceDialog::updateButtons);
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
    if (replace)
        m_searchUp->setChecked(false);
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
    FindRequest request{m_findEdit->text(), {}};
    if (m_wholeWord->isChecked())
        request.flags |= QTextDocument::FindWholeWords;
    if (m_matchCase->isChecked())
        request.flags |= QTextDocument::FindCaseSensitively;
    if (m_searchUp->isChecked())
        request.flags |= QTextDocument::FindBackward;
    return request;
}

bool CFindReplaceDialog::findNext(QPlainTextEdit *view, const FindRequest &request)
{
    if (!view || !request.isValid())
        return false;
    if (view->find(request.text, request.flags))
        return true;
    // Wrap around: search again from the other end of the text.
    const QTextCursor saved = view->textCursor();
    QTextCursor start = saved;
    start.movePosition(request.flags & QTextDocument::FindBackward ? QTextCursor::End
                                                                    : QTextCursor::Start);
    view->setTextCursor(start);
    if (view->find(request.text, request.flags))
        return true;
    view->setTextCursor(saved);
    return false;
}

namespace {

bool SelectionMatches(const QTextCursor &cursor, const FindRequest &request)
{
    const Qt::CaseSensitivity sensitivity = request.flags & QTextDocument::FindCaseSensitively
        ? Qt::CaseSensitive
        : Qt::CaseInsensitive;
    return cursor.hasSelection()
        && cursor.selectedText().compare(request.text, sensitivity) == 0;
}

} // namespace

bool CFindReplaceDialog::replaceNext(QPlainTextEdit *view, const FindRequest &request,
                                     const QString &replacement)
{
    if (!view || !request.isValid() || view->isReadOnly())
        return false;
    QTextCursor cursor = view->textCursor();
    if (SelectionMatches(cursor, request)) {
        cursor.insertText(replacement);
        view->setTextCursor(cursor);
    }
    return findNext(view, request);
}

int CFindReplaceDialog::replaceAll(QPlainTextEdit *view, const FindRequest &request,
                                   const QString &replacement)
{
    if (!view || !request.isValid() || view->isReadOnly())
        return 0;
    QTextDocument *document = view->document();
    QTextDocument::FindFlags flags = request.flags & ~QTextDocument::FindBackward;
    QTextCursor edit(document);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = document->find(request.text, 0, flags);
    while (!found.isNull()) {
        found.insertText(replacement);
        ++count;
        found = document->find(request.text, found.position(), flags);
    }
    edit.endEditBlock();
    return count;
}

void CFindReplaceDialog::onFindNext()
{
    const FindRequest what = request();
    if (!findNext(m_target(), what))
        emit notFound(what.text);
}

void CFindReplaceDialog::onReplace()
{
    const FindRequest what = request();
    if (!replaceNext(m_target(), what, m_replaceEdit->text()))
        emit notFound(what.text);
}

void CFindReplaceDialog::onReplaceAll()
{
    const FindRequest what = request();
    const int count = replaceAll(m_target(), what, m_replaceEdit->text());
    if (count == 0)
        emit notFound(what.text);
    else
        emit replacedAll(count);
}

void CFindReplaceDialog::updateButtons()
{
    const bool any = !m_findEdit->text().isEmpty();
    m_findButton->setEnabled(any);
    m_replaceButton->setEnabled(any);
    m_replaceAllButton->setEnabled(any);
}
