// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_FILESPAGE_H
#define SCRIVET_ANALYZER_RESULTS_FILESPAGE_H

#include "scrivet/analyzer/results/resultspage.h"

class QListWidget;

// "Files": every file the analysis read, sorted, with a pretty-printed copy
// of one file and the opening of one or all of them behind the sheet. Owns
// its controls.
class CAFilesPage : public CResultsPage
{
    Q_OBJECT
public:
    explicit CAFilesPage(CAnalyzerHost &app, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

    void prettyPrint();
    void open();
    void openAll();

protected:
    void fillControls() override;

private:
    void openFile(int row);

    QListWidget *m_list;
};

#endif
