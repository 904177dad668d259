// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/resultssheet.h"

#include "scrivet/analyzer/results/constantspage.h"
#include "scrivet/analyzer/results/filespage.h"
#include "scrivet/analyzer/results/generalpage.h"
#include "scrivet/analyzer/results/treepage.h"
#include "scrivet/res/strings.h"

// Builds the analysis results sheet from its four pages. Each page is given the strategy before it
// is added, so the sheet never holds a page that has yet to receive it.
CAResultsSheet::CAResultsSheet(CAnalyzerHost &app, AI_CStrategy *strategy, QWidget *parent)
    : CPropertySheet(ResourceString(IDS_ANALYSIS_RESULTS), false, parent)
    , m_general(new CAGeneralPage(app))
    , m_tree(new CATreePage(app))
    , m_files(new CAFilesPage(app))
    , m_constants(new CAConstantsPage(app))
{
    setObjectName(QStringLiteral("resultsSheet"));
    // The casts give the braced list one element type, which cannot be deduced from four different
    // page classes.
    for (CResultsPage *page : {static_cast<CResultsPage *>(m_general),
                               static_cast<CResultsPage *>(m_tree),
                               static_cast<CResultsPage *>(m_files),
                               static_cast<CResultsPage *>(m_constants)}) {
        page->setStrategy(strategy);
        addPage(page);
    }
    resize(640, 540);
}
