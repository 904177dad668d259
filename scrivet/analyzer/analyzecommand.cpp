// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/analyzecommand.h"

#include "scrivet/analyzer/analysisworker.h"
#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/analyzer/results/resultssheet.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/vocabularyfiles.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"

#include "korvax/base/path.h"
#include "korvax/lexical/lexical.h"
#include "korvax/base/statelock.h"
#include "korvax/project/projectfile.h"
#include "korvax/project/vocabularyfile.h"
#include "korvax/strategy/analysisrun.h"

#include <QGuiApplication>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Where an analysis stopped and why.
struct CFailure
{
    QString message;
    // For an error in a script: its file as the library named it, and its
    // place as the analyzer counts (lines from 1 that only a line feed ends,
    // columns from 1).
    struct Place
    {
        std::string file;
        int line;
        int column;
    };
    std::optional<Place> where;
};

// Offers to save each modified script; Cancel stops asking, and no answer
// stops the analysis.
void SaveModifiedDocuments(CAnalyzerHost &app)
{
    for (CScrivetDoc *document : app.documents())
        if (document->isModified() && !document->SaveModified())
            return;
}

// The failure as the editor shows it. A library message is shown as a
// 1024-character message buffer holds it.
CFailure FailureOf(const AI_AnalysisResult &result)
{
    using Failure = AI_AnalysisResult::Failure;
    switch (result.failure) {
    case Failure::OutOfMemory:
        return CFailure {QStringLiteral("Out of memory."), std::nullopt};
    case Failure::OtherError:
        return CFailure {DisplayText(result.message.c_str()), std::nullopt};
    default:
        break;
    }
    constexpr std::size_t kMessageBuffer = 1024;
    const std::string shown = result.message.substr(0, kMessageBuffer - 1);
    CFailure failure {DisplayText(shown.c_str()), std::nullopt};
    if (result.failure == Failure::ParseError) {
        const bool placed = !result.diagnostics.empty() && result.diagnostics.front().range.IsKnown();
        failure.where = CFailure::Place {result.file, result.line,
                                         placed ? result.diagnostics.front().range.start.column : 1};
    }
    return failure;
}

// The refused constant's name as the user wrote it: the first entry of that
// library name is the one the run refused.
QString RefusedName(const CAnalyzerHost &app, const std::string &name)
{
    for (const CConstantEntry &entry : app.extraConstants())
        if (ToLibrary(entry.name) == name)
            return entry.name;
    return FromLibrary(name);
}

// The error's file comes up (the active script when it is the one, by its
// path otherwise) with the caret at the start of the line that holds the
// error, as the view counts lines (a lone CR ends one there, not for the
// analyzer).
void ShowFailure(CAnalyzerHost &app, CScrivetDoc *active, const QString &activePath,
                 const CFailure &failure)
{
    app.ShowError(IDS_ANALYZE_ERROR, failure.message);
    if (!failure.where)
        return;
    const CFailure::Place &place = *failure.where;
    const std::string &file = place.file;
    CScrivetDoc *target = active && file == ToLibrary(activePath)
                              ? active
                              : app.FindOrOpenDocument(FromLibrary(korvax::NativePath(file)));
    if (!target)
        return;
    const std::string_view text = target->bytesView();
    const std::size_t offset = korvax::lexical::AnalyzerLines(text).Offset(place.line, place.column);
    const int line = korvax::lexical::LineIndex(text).PositionOf(offset).line;
    if (CScrivetView *view = app.ShowDocument(target))
        view->showLine(line, CScrivetView::LinesAboveJump);
}

} // namespace

CAnalyzeCommand::CAnalyzeCommand(CAnalyzerHost &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_worker(std::make_unique<CAnalysisWorker>())
{
    connect(m_worker.get(), &CAnalysisWorker::prepared, this,
            [this] { m_app.SetStatus(IDS_ANALYZING, m_activePath); });
    connect(m_worker.get(), &CAnalysisWorker::analysed, this, &CAnalyzeCommand::analysed);
    connect(m_worker.get(), &CAnalysisWorker::ended, this, [this] {
        if (m_endingRun) {
            m_endingRun = false;
            end(true);
        }
    });
}

CAnalyzeCommand::~CAnalyzeCommand()
{
    if (m_running)
        QGuiApplication::restoreOverrideCursor();
}

void CAnalyzeCommand::run()
{
    if (m_running) {
        m_waiting = true;
        return;
    }
    start();
}

void CAnalyzeCommand::start()
{
    m_running = true;
    if (m_app.saveOnAnalyze())
        SaveModifiedDocuments(m_app);

    CScrivetDoc *active = m_app.activeDocument();
    if (!active) {
        end(false);
        return;
    }
    if (active->filePath().isEmpty()) {
        m_app.ShowError(IDS_NOT_SAVED);
        end(false);
        return;
    }
    m_active = active;
    m_activePath = active->filePath();

    // The analyzer options, unless a project file covers the script: then
    // its strategy as the file says, as the background analysis reads it.
    korvax::service::Project options;
    options.settings = m_app.gameSettings();
    for (const QString &file : m_app.extraFiles())
        options.extraFiles.push_back(ToLibrary(file));
    for (const CConstantEntry &entry : m_app.extraConstants())
        options.constants.emplace_back(ToLibrary(entry.name), entry.value);
    options.expand = m_app.expandBlocks();
    std::string projectError;
    korvax::service::Project project = korvax::service::FindProject(
        korvax::service::AI_CLanguageService::NormalPath(ToLibrary(m_activePath)), options,
        korvaxproject::ReadProjectFile, projectError);
    if (!projectError.empty()) {
        m_app.ShowErrorText(DisplayText(projectError.c_str()));
        end(false);
        return;
    }

    // The project's vocabulary files and then the analyzer options' own,
    // each checked against the tables as they stand: one that cannot be read
    // or is refused is an error before anything is analysed, as it is for
    // the checker.
    QString vocabularyError;
    AddVocabularyFiles(project, ReadVocabularyFiles(m_app.vocabularyFiles(), vocabularyError));
    if (!vocabularyError.isEmpty()) {
        m_app.ShowErrorText(vocabularyError);
        end(false);
        return;
    }
    std::vector<AI_VocabularyAddition> vocabulary;
    try {
        const korvax::StateLock state;
        korvaxproject::RegisterVocabularies(project.vocabulary);
        AI_RemoveVocabularies();
    } catch (const korvaxproject::VocabularyFileError &e) {
        m_app.ShowErrorText(DisplayText(e.what()));
        end(false);
        return;
    }
    for (const korvax::service::VocabularyFile &file : project.vocabulary)
        vocabulary.push_back(file.addition);

    AI_AnalysisRequest request;
    request.file = project.topLevel.empty() ? ToLibrary(m_activePath) : project.topLevel;
    request.settings = project.settings;
    request.extraFiles = std::move(project.extraFiles);
    request.constants = std::move(project.constants);
    request.expandBlocks = project.expand;

    // The busy cursor says that the editor works and still takes input.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_worker->start(std::move(request), std::move(vocabulary));
}

void CAnalyzeCommand::analysed()
{
    QGuiApplication::restoreOverrideCursor();
    AI_CAnalysisRun *run = m_worker->run();
    const AI_AnalysisResult result = run->GetResult();
    if (!result.success) {
        // A failed run has already ended; the library is free again.
        m_worker->release();
        if (result.failure == AI_AnalysisResult::Failure::RefusedConstant)
            m_app.ShowError(IDS_BUILTIN_CONSTANT, RefusedName(m_app, result.constant));
        else
            ShowFailure(m_app, m_active, m_activePath, FailureOf(result));
    } else {
        {
            CAResultsSheet sheet(m_app, run->GetStrategy(), m_app.dialogParent());
            sheet.exec();
        }
        // The worker deletes the strategy and removes the constants; the
        // command ends when it has.
        m_endingRun = true;
        m_worker->release();
        return;
    }
    end(true);
}

void CAnalyzeCommand::end(bool analysed)
{
    if (analysed)
        m_app.SetStatus(IDS_READY);
    m_active.clear();
    m_activePath.clear();
    m_running = false;
    emit finished();
    if (m_waiting) {
        m_waiting = false;
        start();
    }
}
