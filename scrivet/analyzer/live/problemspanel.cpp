// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/live/problemspanel.h"

#include "scrivet/res/strings.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Column { FileColumn, LineColumn, ColumnColumn, MessageColumn };
// Holds the raw values behind the shown texts: the full path, and line and column counted from 0.
// Each is stored under its own column of the row.
constexpr int ProblemRole = Qt::UserRole;

} // namespace

CProblemsPanel::CProblemsPanel(QWidget *parent)
    : QWidget(parent)
    , m_list(new QTreeWidget(this))
{
    m_list->setObjectName(QStringLiteral("problems"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The rows keep the places setProblems gives them, and its search for the insertion point
    // depends on that order.
    m_list->setSortingEnabled(false);
    m_list->setHeaderLabels({ResourceString(IDS_PROBLEM_FILE), ResourceString(IDS_PROBLEM_LINE),
                             ResourceString(IDS_PROBLEM_COLUMN), ResourceString(IDS_PROBLEM_MESSAGE)});
    m_list->header()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QTreeWidget::itemActivated, this, &CProblemsPanel::activate);
}

// The path of each problem must equal the path argument, because the rows are found again by the
// path stored in them when the file's next list arrives.
void CProblemsPanel::setProblems(const QString &path, QList<CProblem> problems)
{
    // Goes from the last row up, since taking a row out shifts those below it. takeTopLevelItem
    // hands over ownership, hence the delete.
    for (int row = m_list->topLevelItemCount() - 1; row >= 0; --row)
        if (m_list->topLevelItem(row)->data(FileColumn, ProblemRole).toString() == path)
            delete m_list->takeTopLevelItem(row);
    // Compares lines first and columns only within a line, so (2, 9) comes before (3, 0). Problems
    // at the same place keep the order they arrived in.
    std::stable_sort(problems.begin(), problems.end(), [](const CProblem &a, const CProblem &b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    // The files stay in name order.
    int at = 0;
    // Skips the files that sort before this one by full path, not by the shown name. With rows a,
    // a, c and two problems for b, at stops at 2; the new rows become 2 and 3, and c moves to 4.
    while (at < m_list->topLevelItemCount()
           && m_list->topLevelItem(at)->data(FileColumn, ProblemRole).toString() < path)
        ++at;
    for (const CProblem &problem : std::as_const(problems)) {
        auto *item = new QTreeWidgetItem({problem.shownPath, QString::number(problem.line + 1),
                                          QString::number(problem.shownColumn + 1), problem.message});
        item->setToolTip(FileColumn, QDir::toNativeSeparators(problem.path));
        item->setData(FileColumn, ProblemRole, problem.path);
        item->setData(LineColumn, ProblemRole, problem.line);
        item->setData(ColumnColumn, ProblemRole, problem.column);
        item->setToolTip(MessageColumn, problem.message);
        m_list->insertTopLevelItem(at++, item);
    }
}

int CProblemsPanel::count() const
{
    return m_list->topLevelItemCount();
}

void CProblemsPanel::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Reads the stored values rather than the cell texts, so nothing has to be converted back from
    // the numbers counted from 1.
    emit openRequested(item->data(FileColumn, ProblemRole).toString(),
                       item->data(LineColumn, ProblemRole).toInt(),
                       item->data(ColumnColumn, ProblemRole).toInt());
}
