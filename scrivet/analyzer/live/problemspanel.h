// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_LIVE_PROBLEMSPANEL_H
#define SCRIVET_ANALYZER_LIVE_PROBLEMSPANEL_H

#include <QList>
#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

// One entry of the Problems panel; line and column 0-based, as the editor
// counts them (shown from 1).
struct CProblem
{
    QString path;
    // The file's name as shown: from the strategy's folder.
    QString shownPath;
    int line = 0;
    int column = 0; // in bytes, where the caret goes
    int shownColumn = 0; // as the status bar counts it
    QString message;
};

// The Problems panel: every diagnostic of every file of the strategies
// being edited, one row each (file, line, column, message), by file and
// then by place; the file's full path is its tool tip. Double-clicking a row, or Enter on it, asks to open the
// file there. Owns its controls.
class CProblemsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CProblemsPanel(QWidget *parent = nullptr);

    // Replaces the rows of one file; no problems removes them.
    void setProblems(const QString &path, QList<CProblem> problems);
    int count() const;
    QTreeWidget *list() const { return m_list; }

signals:
    void openRequested(const QString &path, int line, int column);

private:
    void activate(QTreeWidgetItem *item);

    QTreeWidget *m_list;
};

#endif
