// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_CONSTANTSPAGE_H
#define SCRIVET_ANALYZER_RESULTS_CONSTANTSPAGE_H

#include "scrivet/analyzer/results/resultspage.h"

class QTreeWidget;

// "Constants": every constant with the values it received, sorted by name
// byte by byte, so capitals come first. Owns its controls.
class CAConstantsPage : public CResultsPage
{
    Q_OBJECT
public:
    explicit CAConstantsPage(CAnalyzerHost &app, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

protected:
    void fillControls() override;

private:
    QTreeWidget *m_list;
};

#endif
