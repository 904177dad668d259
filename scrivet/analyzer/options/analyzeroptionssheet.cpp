// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/analyzeroptionssheet.h"

#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/analyzer/options/analyzerpage.h"
#include "scrivet/analyzer/options/constantspage.h"
#include "scrivet/analyzer/options/filespage.h"
#include "scrivet/analyzer/options/gamesettingspage.h"
#include "scrivet/res/strings.h"

// Both file pages are the same class. The first takes the default kind, script; the last is given
// OptionFile::vocabulary, which changes its title, its object name and the chooser behind Browse.
CAnalyzerOptionsSheet::CAnalyzerOptionsSheet(QWidget *parent)
    : CPropertySheet(ResourceString(IDS_ANALYZER_OPTIONS), parent)
    , m_gameSettings(new CGameSettingsPage)
    , m_files(new CFilesPage)
    , m_constants(new CConstantsPage)
    , m_analyzer(new CAnalyzerPage)
    , m_vocabulary(new CFilesPage(nullptr, OptionFile::vocabulary))
{
    setObjectName(QStringLiteral("analyzerOptionsSheet"));
    addPage(m_gameSettings);
    addPage(m_files);
    addPage(m_constants);
    addPage(m_analyzer);
    addPage(m_vocabulary);
}

// Each setter here has its counterpart in copyOut. A new setting needs a line in both: with only
// this one, the user could edit it and OK would drop the change.
void CAnalyzerOptionsSheet::copyIn(const CAnalyzerHost &app)
{
    m_gameSettings->setSettings(app.gameSettings());
    m_files->setEntries(app.extraFiles());
    m_constants->setEntries(app.extraConstants());
    m_analyzer->setSaveOnAnalyze(app.saveOnAnalyze());
    m_analyzer->setExpandBlocks(app.expandBlocks());
    m_vocabulary->setEntries(app.vocabularyFiles());
}

// The game settings and analyzer pages hand back their stored members, not the present state of
// their controls, so storeControls() must have run on them before this call.
void CAnalyzerOptionsSheet::copyOut(CAnalyzerHost &app) const
{
    app.setGameSettings(m_gameSettings->settings());
    app.setExtraFiles(m_files->entries());
    app.setExtraConstants(m_constants->entries());
    app.setSaveOnAnalyze(m_analyzer->saveOnAnalyze());
    app.setExpandBlocks(m_analyzer->expandBlocks());
    app.setVocabularyFiles(m_vocabulary->entries());
}

void CAnalyzerOptionsSheet::run(CAnalyzerHost &app, QWidget *parent)
{
    // The sheet lives on the stack and takes its pages with it, so the values have to be copied
    // out before run() returns.
    CAnalyzerOptionsSheet sheet(parent);
    sheet.copyIn(app);
    if (sheet.exec() == QDialog::Accepted)
        sheet.copyOut(app);
}
