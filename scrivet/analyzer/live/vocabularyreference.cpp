// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/live/vocabularyreference.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/res/strings.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Holds an item's index in m_entries. The entries are not changed after construction, so the
// indexes stay valid.
constexpr int EntryRole = Qt::UserRole;

// Kinds without a case of their own are shown as "keyword".
const char *KindName(korvax::service::CompletionKind kind)
{
    using korvax::service::CompletionKind;
    switch (kind) {
    case CompletionKind::fact: return "fact";
    case CompletionKind::action: return "action";
    case CompletionKind::define: return "define";
    case CompletionKind::parameter: return "parameter";
    case CompletionKind::directive: return "directive";
    default: return "keyword";
    }
}

} // namespace

CVocabularyReference::CVocabularyReference(std::vector<korvax::service::ReferenceEntry> entries,
                                           QWidget *parent)
    : QDialog(parent)
    , m_entries(std::move(entries))
    , m_search(new QLineEdit(this))
    , m_names(new QListWidget(this))
    , m_text(new QPlainTextEdit(this))
{
    setWindowTitle(ResourceString(IDS_REFERENCE_TITLE));
    setModal(false);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setClearButtonEnabled(true);
    m_names->setObjectName(QStringLiteral("names"));
    m_names->setUniformItemSizes(true);
    m_text->setObjectName(QStringLiteral("description"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // Rows are added in the order of the entries. Giving m_names as the parent appends each item
    // to the list, which then owns it.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto &entry = m_entries[i];
        // A name a vocabulary file added says which file.
        const QString from = entry.origin.empty()
            ? QString()
            : QStringLiteral(", from ") + QFileInfo(FromLibrary(entry.origin)).fileName();
        auto *item = new QListWidgetItem(FromLibrary(entry.name) + QStringLiteral("  (")
                                             + QLatin1String(KindName(entry.kind)) + from + QLatin1Char(')'),
                                         m_names);
        item->setData(EntryRole, int(i));
        item->setToolTip(DisplayText(entry.detail));
    }

    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(ResourceString(IDS_REFERENCE_SEARCH), this);
    label->setBuddy(m_search);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_names);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(splitter);
    resize(820, 520);

    // Connected once the list is filled, so that choosing the first row below runs showCurrent and
    // fills the description.
    connect(m_search, &QLineEdit::textChanged, this, &CVocabularyReference::filter);
    connect(m_names, &QListWidget::currentItemChanged, this, &CVocabularyReference::showCurrent);
    if (m_names->count() > 0)
        m_names->setCurrentRow(0);
}

// Hides rows rather than removing them, so each item keeps its index and a cleared search brings
// back the full list. The match is case-sensitive and looks in the name and in the description;
// blanks around the search text are ignored.
void CVocabularyReference::filter(const QString &text)
{
    const std::string wanted = ToLibrary(text.trimmed());
    QListWidgetItem *firstShown = nullptr;
    for (int row = 0; row < m_names->count(); ++row) {
        QListWidgetItem *item = m_names->item(row);
        const auto &entry = m_entries[std::size_t(item->data(EntryRole).toInt())];
        const bool shown = wanted.empty() || entry.name.find(wanted) != std::string::npos
            || entry.text.find(wanted) != std::string::npos;
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    // A selection that is still visible is kept. Otherwise the first visible row is chosen, or
    // none when nothing matches, since firstShown is then null.
    if (!m_names->currentItem() || m_names->currentItem()->isHidden())
        m_names->setCurrentItem(firstShown);
    // Called directly because currentItemChanged does not come when the current item stays the
    // same.
    showCurrent();
}

void CVocabularyReference::showCurrent()
{
    QListWidgetItem *item = m_names->currentItem();
    // With no visible selection the description is emptied, so it does not show a name the list no
    // longer offers.
    if (!item || item->isHidden()) {
        m_text->clear();
        return;
    }
    m_text->setPlainText(DisplayText(m_entries[std::size_t(item->data(EntryRole).toInt())].text));
}

// Looks for the exact name over the whole list before it tries names that merely begin with the
// text. With "unit-type" listed ahead of "unit", asking for "unit" therefore selects "unit". If
// neither pass finds a row, the selection stays, and the window is shown all the same.
void CVocabularyReference::showKeyword(const QString &name)
{
    const std::string wanted = ToLibrary(name.trimmed());
    if (!wanted.empty()) {
        // Clearing the box runs filter, which unhides every row; a row found below would otherwise
        // possibly be hidden, and its description left empty.
        m_search->clear();
        int best = -1;
        for (int row = 0; row < m_names->count() && best < 0; ++row)
            if (m_entries[std::size_t(m_names->item(row)->data(EntryRole).toInt())].name == wanted)
                best = row;
        // The test best < 0 skips this pass after an exact match. rfind with position 0 can match
        // only at the start of the name, so it tests for a prefix.
        for (int row = 0; row < m_names->count() && best < 0; ++row)
            if (m_entries[std::size_t(m_names->item(row)->data(EntryRole).toInt())].name.rfind(wanted, 0) == 0)
                best = row;
        if (best >= 0) {
            m_names->setCurrentRow(best);
            m_names->scrollToItem(m_names->item(best), QAbstractItemView::PositionAtTop);
        }
    }
    // show() alone does not bring forward a window that is already open behind others; raise() and
    // activateWindow() ask for that.
    show();
    raise();
    activateWindow();
}
