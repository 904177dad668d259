// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_RESULTSSHEET_H
#define SCRIVET_ANALYZER_RESULTS_RESULTSSHEET_H

#include "scrivet/widgets/propertysheet.h"

class AI_CStrategy;
class CAConstantsPage;
class CAFilesPage;
class CAGeneralPage;
class CATreePage;
class CAnalyzerHost;

// "Analysis Results": what a successful analysis found, on four pages that
// read the strategy (owned by the Analyze command, not by the sheet) when
// first shown. Owns its pages.
class CAResultsSheet : public CPropertySheet
{
    Q_OBJECT
public:
    CAResultsSheet(CAnalyzerHost &app, AI_CStrategy *strategy, QWidget *parent = nullptr);

    CAGeneralPage *generalPage() const { return m_general; }
    CATreePage *treePage() const { return m_tree; }
    CAFilesPage *filesPage() const { return m_files; }
    CAConstantsPage *constantsPage() const { return m_constants; }

private:
    CAGeneralPage *m_general;
    CATreePage *m_tree;
    CAFilesPage *m_files;
    CAConstantsPage *m_constants;
};

#endif
