// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_GENERALPAGE_H
#define SCRIVET_ANALYZER_RESULTS_GENERALPAGE_H

#include "scrivet/analyzer/results/resultspage.h"

#include <QMap>

class QGridLayout;
class QLabel;

// "General": the top-level file, the game settings and the expand switch
// the analysis ran with, the numbers of files and constants, and a
// pretty-printed copy of the whole strategy. Owns its controls.
class CAGeneralPage : public CResultsPage
{
    Q_OBJECT
public:
    explicit CAGeneralPage(CAnalyzerHost &app, QWidget *parent = nullptr);

    // The text shown beside a label ("Map size:"); for tests and tools.
    QString valueText(const QString &label) const;

    void prettyPrint();

protected:
    void fillControls() override;

private:
    QLabel *addValue(QGridLayout *layout, int row, const QString &label);

    QMap<QString, QLabel *> m_values;
};

#endif
