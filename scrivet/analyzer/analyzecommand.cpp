#include "scrivet/analyzer/analyzecommand.h"

#include "scrivet/analyzer/aresultssheet.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"

#include "korvax/base/base.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <QGuiApplication>
#include <QStatusBar>

#include <ctime>
#include <memory>
#include <optional>

namespace {

// The caret's line stands this many lines below the top of the window.
constexpr int LinesAboveError = 15;

// One analysis: the strategy and the constants registered for it. However
// the command ends, the strategy is deleted and then every constant removed,
// so between analyses the symbol table holds only the built-in vocabulary.
class CAnalysis
{
public:
    CAnalysis(const std::string &path, const AI_GameSettings &settings)
        : m_strategy(std::make_unique<AI_CStrategy>("Strategy", path.c_str(), settings))
    {
    }
    CAnalysis(const CAnalysis &) = delete;
    CAnalysis &operator=(const CAnalysis &) = delete;
    ~CAnalysis() { end(); }

    AI_CStrategy &strategy() const { return *m_strategy; }

    void end()
    {
        if (m_strategy) {
            m_strategy.reset();
            AI_DeleteConstants();
        }
    }

private:
    std::unique_ptr<AI_CStrategy> m_strategy;
};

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
void SaveModifiedDocuments(CScrivetApp &app)
{
    for (CScrivetDoc *document : app.documents())
        if (document->isModified() && !document->SaveModified())
            return;
}

// Registers each extra constant (a new name becomes a constant, a constant
// gains a further value). Returns the first name that is a built-in symbol,
// which refuses the analysis.
std::optional<QString> AddExtraConstants(const CScrivetApp &app, AI_CStrategy &strategy)
{
    for (const CConstantEntry &entry : app.extraConstants()) {
        const std::string name = ToLibrary(entry.name);
        unsigned int id = AI_Symbol(name.c_str());
        if (id == 0)
            id = AI_AddConstant(name.c_str(), entry.value);
        else if (!AI_IsConstant(id))
            return entry.name;
        strategy.AddConstantValue(id, entry.value);
    }
    return std::nullopt;
}

std::optional<CFailure> RunAnalysis(AI_CStrategy &strategy)
{
    CWaitCursor wait;
    try {
        strategy.Analyze();
        return std::nullopt;
    } catch (CException &e) {
        char buffer[1024] = {};
        e.GetErrorMessage(buffer, sizeof buffer);
        CFailure failure {DisplayText(buffer), std::nullopt};
        if (const auto *parse = dynamic_cast<const AI_CParseException *>(&e))
            failure.where = std::make_pair(parse->GetFilename(), std::max(0, parse->GetLine() - 1));
        return failure;
    } catch (const std::bad_alloc &) {
        return CFailure {QStringLiteral("Out of memory."), std::nullopt};
    } catch (const std::exception &e) {
        return CFailure {DisplayText(e.what()), std::nullopt};
    }
}

void ShowFailure(CScrivetApp &app, CScrivetDoc *active, const CFailure &failure)
{
    app.ShowError(IDS_ANALYZE_ERROR, failure.message);
    if (!failure.where)
        return;
    const auto &[file, line] = *failure.where;
    CScrivetDoc *target = file == ToLibrary(active->filePath())
                              ? active
                              : app.FindOrOpenDocument(FromLibrary(NativePath(file)));
    if (!target)
        return;
    if (CScrivetView *view = app.ShowDocument(target))
        view->showLine(line, LinesAboveError);
}

} // namespace

void Analyze(CScrivetApp &app)
{
    if (app.saveOnAnalyze())
        SaveModifiedDocuments(app);

    CMainFrame *frame = app.mainFrame();
    CScrivetDoc *active = frame ? frame->activeDocument() : nullptr;
    if (!active)
        return;
    if (active->filePath().isEmpty()) {
        app.ShowError(IDS_NOT_SAVED);
        return;
    }

    RandomSeed(static_cast<unsigned int>(std::time(nullptr)));

    CAnalysis analysis(ToLibrary(active->filePath()), app.gameSettings());
    AI_CStrategy &strategy = analysis.strategy();
    for (const QString &file : app.extraFiles())
        strategy.AddFilename(ToLibrary(file).c_str());
    if (const std::optional<QString> builtIn = AddExtraConstants(app, strategy)) {
        analysis.end();
        app.ShowError(IDS_BUILTIN_CONSTANT, *builtIn);
        app.SetStatus(IDS_READY);
        return;
    }
    AI_CParser::EnableExpandBlocks(app.expandBlocks());

    app.SetStatus(IDS_ANALYZING, active->filePath());
    frame->statusBar()->repaint();

    if (const std::optional<CFailure> failure = RunAnalysis(strategy)) {
        analysis.end();
        ShowFailure(app, active, *failure);
        app.SetStatus(IDS_READY);
        return;
    }

    {
        CAResultsSheet sheet(app, &strategy, frame);
        sheet.exec();
    }
    analysis.end();
    app.SetStatus(IDS_READY);
}
