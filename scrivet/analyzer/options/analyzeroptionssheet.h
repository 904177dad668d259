// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_ANALYZEROPTIONSSHEET_H
#define SCRIVET_ANALYZER_OPTIONS_ANALYZEROPTIONSSHEET_H

#include "scrivet/widgets/propertysheet.h"

class CAnalyzerPage;
class CConstantsPage;
class CAnalyzerHost;
class CFilesPage;
class CGameSettingsPage;

// "Analyzer Options": the game settings, extra files, extra constants and
// switches that the Analyze command uses, and the vocabulary files of every
// analysis, each page on a copy. The sheet owns its five pages.
class CAnalyzerOptionsSheet : public CPropertySheet
{
    Q_OBJECT
public:
    explicit CAnalyzerOptionsSheet(QWidget *parent = nullptr);

    // Copies the application's analyzer settings into the pages.
    void copyIn(const CAnalyzerHost &app);
    // Copies every page's values back to the application.
    void copyOut(CAnalyzerHost &app) const;

    // The Analyzer Options command: the sheet on copies of the application's
    // settings, which only OK replaces.
    static void run(CAnalyzerHost &app, QWidget *parent);

    CGameSettingsPage *gameSettingsPage() const { return m_gameSettings; }
    CFilesPage *filesPage() const { return m_files; }
    CConstantsPage *constantsPage() const { return m_constants; }
    CAnalyzerPage *analyzerPage() const { return m_analyzer; }
    CFilesPage *vocabularyPage() const { return m_vocabulary; }

private:
    CGameSettingsPage *m_gameSettings;
    CFilesPage *m_files;
    CConstantsPage *m_constants;
    CAnalyzerPage *m_analyzer;
    CFilesPage *m_vocabulary;
};

#endif
