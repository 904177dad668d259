// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/resultspage.h"

// Keeps the host for the derived pages; the strategy arrives later, through setStrategy.
CResultsPage::CResultsPage(const QString &title, CAnalyzerHost &app, QWidget *parent)
    : CPropertyPage(title, parent)
    , m_app(app)
{
}
