// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/filespage.h"

#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/results/prettyprintwriter.h"

#include "korvax/base/path.h"
#include "korvax/strategy/strategy.h"

#include <QCollator>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each item keeps the name exactly as the library registered it, which is
// the key of its command list.
constexpr int NameRole = Qt::UserRole;

// Sorts as the platform's sorted list box does: by the user's locale, case
// aside; names equal that way go by their characters, so the order is fixed.
class CFileItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    // The list widget calls this to place its items, so the order of the rows is decided here.
    bool operator<(const QListWidgetItem &other) const override
    {
        // Built at the first comparison and shared by all items, since sorting compares many times
        // and a collator is costly to set up.
        static const QCollator collator = [] {
            QCollator made;
            made.setCaseSensitivity(Qt::CaseInsensitive);
            return made;
        }();
        const int order = collator.compare(text(), other.text());
        // "main.per" and "Main.per" compare as 0 in the collator; the plain comparison then puts
        // "Main.per" first, as M is 77 and m is 109.
        return order != 0 ? order < 0 : text() < other.text();
    }
};

} // namespace

CAFilesPage::CAFilesPage(CAnalyzerHost &app, QWidget *parent)
    : CResultsPage(QStringLiteral("Files"), app, parent)
    , m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("files"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items go to their sorted place as they are added, so a row number says nothing about the
    // order in which the library lists the files.
    m_list->setSortingEnabled(true);

    // Has no parent until addLayout() below hands it to the grid. The buttons are given the page
    // as parent directly.
    auto *buttons = new QVBoxLayout;
    // Stacks the buttons in the order of the calls. The second argument is the object name, not
    // shown to the user.
    const auto addButton = [&](const QString &text, const char *name, void (CAFilesPage::*slot)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    addButton(QStringLiteral("Pretty Print..."), "prettyPrint", &CAFilesPage::prettyPrint);
    addButton(QStringLiteral("Open"), "open", &CAFilesPage::open);
    addButton(QStringLiteral("Open All"), "openAll", &CAFilesPage::openAll);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Files"), this), 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(buttons, 1, 1);
}

// Starts from an empty list, so filling the page again does not double the files.
void CAFilesPage::fillControls()
{
    m_list->clear();
    for (const auto &entry : m_pStrategy->GetCommandLists()) {
        auto *item = new CFileItem(DisplayText(entry.GetName()));
        // Set before the item joins the list. Later lookups use these bytes and not the item's
        // text, which has been through DisplayText().
        item->setData(NameRole, QByteArray::fromStdString(entry.GetName()));
        m_list->addItem(item);
    }
}

void CAFilesPage::prettyPrint()
{
    const QListWidgetItem *item = m_list->currentItem();
    // A list can have a current item that is not selected, for instance after it gets the focus.
    // Only a visibly selected file counts.
    if (!item || !item->isSelected())
        return;
    const std::string name = item->data(NameRole).toByteArray().toStdString();
    // The name is looked up again at each click, and nothing happens if the strategy has no such
    // command list. For "main.per" the suggested name is "main.per.ppf.per", so the source is not
    // proposed as the target.
    if (const AI_CCommandList *commands = m_pStrategy->CommandList(name.c_str()))
        PrettyPrintToChosenFile(m_app, this, FromLibrary(name) + QStringLiteral(".ppf.per"),
                                *commands);
}

void CAFilesPage::open()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (item && item->isSelected())
        openFile(m_list->row(item));
}

// Walks the rows from top to bottom, so the files open in the sorted order shown, selected or not.
void CAFilesPage::openAll()
{
    for (int row = 0; row < m_list->count(); ++row)
        openFile(row);
}

// The row must exist, as the item is used without a test. open() passes the row of the current
// item, and openAll() counts only up to the number of rows.
void CAFilesPage::openFile(int row)
{
    const std::string name = m_list->item(row)->data(NameRole).toByteArray().toStdString();
    m_app.ShowDocument(m_app.FindOrOpenDocument(FromLibrary(korvax::NativePath(name))));
    // The windows come up in the main window, behind the sheet.
    window()->raise();
    // Raising only changes the stacking; this asks for the keyboard focus as well.
    window()->activateWindow();
}
