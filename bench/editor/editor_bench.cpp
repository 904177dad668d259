// Opening a 10 MB script of 200,000 lines until it is fully coloured, and
// re-colouring after one keystroke in its middle. Runs on the offscreen
// platform unless another is chosen.

#include "korvax/symbols/symbols.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QString ScriptPath;

// About 50 bytes a line: rules with facts, actions, strings, integers,
// comments and names the vocabulary does not know.
QByteArray GenerateScript(int lines)
{
    QByteArray script;
    script.reserve(qsizetype(lines) * 52);
    for (int n = 0; script.count('\n') < lines; ++n) {
        const QByteArray number = QByteArray::number(n);
        script += "; rule " + number + ": when food is plentiful, greet every player and move on, as the plan says\n";
        script += "(defrule\n";
        script += "    (food-amount greater-than 100)      ; enough food to spare\n";
        script += "    (goal my-goal-" + number + " -5)              ; the rule's own counter\n";
        script += "    (true)                              ; and always, of course\n";
        script += "=>\n";
        script += "    (chat-to-all \"rule " + number + " says \\\"hello\\\" to every player\")\n";
        script += "    (set-goal my-goal-" + number + " 12))         ; move on\n";
    }
    return script;
}

bool FullyColoured(const QTextDocument *document)
{
    const QTextBlock last = document->lastBlock().previous();
    return !last.layout()->formats().isEmpty();
}

void OpenAndColour(benchmark::State &state)
{
    for (auto _ : state) {
        auto document = std::make_unique<CScrivetDoc>();
        auto view = std::make_unique<CScrivetView>(document.get());
        QString error;
        if (!document->readFile(ScriptPath, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        view->OnInitialUpdate();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!FullyColoured(document->textDocument())) {
            state.SkipWithError("not fully coloured");
            return;
        }
        state.counters["lines"] = document->textDocument()->blockCount();
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(QFile(ScriptPath).size());
}

void KeystrokeInTheMiddle(benchmark::State &state)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    if (!document.readFile(ScriptPath, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    view.OnInitialUpdate();
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const QTextBlock middle = document.textDocument()->findBlockByNumber(
        document.textDocument()->blockCount() / 2 + 3);
    QTextCursor cursor(middle);
    cursor.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(cursor);
    view.centerCursor();
    QCoreApplication::processEvents();

    bool typed = false;
    for (auto _ : state) {
        QTextCursor edit = view.textCursor();
        if (typed)
            edit.deletePreviousChar();
        else
            edit.insertText(QStringLiteral("x"));
        typed = !typed;
        view.setTextCursor(edit);
    }
    benchmark::DoNotOptimize(document.textDocument()->characterCount());
}

BENCHMARK(OpenAndColour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(KeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AI_AddFacts();
    AI_AddActions();
    AI_AddDefines();
    AI_AddParams();
    CScrivetApp app;

    QTemporaryDir folder;
    ScriptPath = folder.filePath(QStringLiteral("large.per"));
    {
        QFile file(ScriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(GenerateScript(200000)) < 0)
            return EXIT_FAILURE;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AI_DeleteAll();
    return EXIT_SUCCESS;
}
