// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_RESULTSPAGE_H
#define SCRIVET_ANALYZER_RESULTS_RESULTSPAGE_H

#include "scrivet/widgets/propertypage.h"

class AI_CStrategy;
class CAnalyzerHost;

// A page of the results sheet: it reads the analysed strategy, which the
// Analyze command owns and keeps alive while the sheet is open. Owns its
// controls, not the strategy.
class CResultsPage : public CPropertyPage
{
    Q_OBJECT
public:
    void setStrategy(AI_CStrategy *strategy) { m_pStrategy = strategy; }

protected:
    CResultsPage(const QString &title, CAnalyzerHost &app, QWidget *parent);

    CAnalyzerHost &m_app;
    AI_CStrategy *m_pStrategy = nullptr;
};

#endif
