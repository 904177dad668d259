#include "scrivet/analyzer/analyzecommand.h"

#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/analyzer/aresultssheet.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"

#include "korvax/base/path.h"
#include "korvax/strategy/analysisrun.h"

#include <QGuiApplication>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The caret's line stands this many lines below the top of the window.
constexpr int LinesAboveError = 15;

// Where an analysis stopped and why.
struct CFailure
{
    QString message;
    // For an error in a script: its file as the library named it, and the
    // 0-based line.
    std::optional<std::pair<std::string, int>> where;
};

// A busy cursor while the library works; the editor does not respond then.
class CWaitCursor
{
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    CWaitCursor(const CWaitCursor &) = delete;
    CWaitCursor &operator=(const CWaitCursor &) = delete;
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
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
    if (result.failure == Failure::ParseError)
        failure.where = std::make_pair(result.file, std::max(0, result.line - 1));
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

void ShowFailure(CAnalyzerHost &app, CScrivetDoc *active, const CFailure &failure)
{
    app.ShowError(IDS_ANALYZE_ERROR, failure.message);
    if (!failure.where)
        return;
    const auto &[file, line] = *failure.where;
    CScrivetDoc *target = file == ToLibrary(active->filePath())
                              ? active
                              : app.FindOrOpenDocument(FromLibrary(korvax::NativePath(file)));
    if (!target)
        return;
    if (CScrivetView *view = app.ShowDocument(target))
        view->showLine(line, LinesAboveError);
}

} // namespace

void Analyze(CAnalyzerHost &app)
{
    if (app.saveOnAnalyze())
        SaveModifiedDocuments(app);

    CScrivetDoc *active = app.activeDocument();
    if (!active)
        return;
    if (active->filePath().isEmpty()) {
        app.ShowError(IDS_NOT_SAVED);
        return;
    }

    AI_AnalysisRequest request;
    request.file = ToLibrary(active->filePath());
    request.settings = app.gameSettings();
    for (const QString &file : app.extraFiles())
        request.extraFiles.push_back(ToLibrary(file));
    for (const CConstantEntry &entry : app.extraConstants())
        request.constants.emplace_back(ToLibrary(entry.name), entry.value);
    request.expandBlocks = app.expandBlocks();

    AI_CAnalysisRun run(std::move(request));
    if (const AI_AnalysisResult &prepared = run.Prepare(); !prepared.success) {
        if (prepared.failure == AI_AnalysisResult::Failure::RefusedConstant)
            app.ShowError(IDS_BUILTIN_CONSTANT, RefusedName(app, prepared.constant));
        else
            ShowFailure(app, active, FailureOf(prepared));
        app.SetStatus(IDS_READY);
        return;
    }

    app.SetStatus(IDS_ANALYZING, active->filePath());

    {
        CWaitCursor wait;
        run.Analyze();
    }
    if (!run.GetResult().success) {
        ShowFailure(app, active, FailureOf(run.GetResult()));
        app.SetStatus(IDS_READY);
        return;
    }

    {
        CAResultsSheet sheet(app, run.GetStrategy(), app.dialogParent());
        sheet.exec();
    }
    run.End();
    app.SetStatus(IDS_READY);
}
