// Opening a 10 MB script of 200,000 lines until it is fully coloured, and
// re-colouring after one keystroke in its middle; opening a script whose
// last line is 1 MB long, and typing at the end of that line. Runs on the
// offscreen platform unless another is chosen.

#include "korvax/symbols/symbols.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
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

// The kinds of long line: what one token or run of characters the scanner
// and the text layout meet for a whole megabyte.
enum LongLineKind : int {
    SymbolLine,     // one symbol
    StringLine,     // a string that is never closed
    CommentLine,    // a comment
    BlankLine,      // spaces
    InvalidLine,    // bytes 0x80-0xFF, read as Latin-1
    RuleLine,       // ordinary rules, one after another
};

constexpr qsizetype LongLineBytes = 1 << 20;

QByteArray LongLine(int kind)
{
    QByteArray line;
    line.reserve(LongLineBytes + 64);
    switch (kind) {
    case StringLine:
        line = "\"";
        break;
    case CommentLine:
        line = "; ";
        break;
    default:
        break;
    }
    const char *rule = "(defrule (true) => (do-nothing)) ";
    for (qsizetype i = line.size(); line.size() < LongLineBytes; ++i) {
        switch (kind) {
        case BlankLine:
            line += ' ';
            break;
        case InvalidLine:
            line += char(0x80 + i % 0x80);
            break;
        case RuleLine:
            line += rule;
            break;
        default:
            line += 'a';
            break;
        }
    }
    return line;
}

// A short first line, then the long line, with or without a line feed at
// the end of the file.
QString WriteLongLineScript(const QTemporaryDir &folder, int kind, bool finalLineFeed)
{
    const QString path = folder.filePath(QStringLiteral("long.per"));
    QByteArray script = "; a script whose last line is long\n" + LongLine(kind);
    if (finalLineFeed)
        script += '\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return QString();
    return path;
}

void OpenLongLastLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = WriteLongLineScript(folder, int(state.range(0)), state.range(1) != 0);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    for (auto _ : state) {
        auto document = std::make_unique<CScrivetDoc>();
        auto view = std::make_unique<CScrivetView>(document.get());
        QString error;
        if (!document->readFile(path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        view->OnInitialUpdate();
        view->resize(800, 600);
        view->show();
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        state.PauseTiming();
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
}

// One key press at the end of the long line, typing and deleting by turns,
// with the repaint that shows it.
void KeystrokeAtTheEndOfALongLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = WriteLongLineScript(folder, int(state.range(0)), false);
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    if (path.isEmpty() || !document.readFile(path, &error)) {
        state.SkipWithError("cannot open the script");
        return;
    }
    view.OnInitialUpdate();
    view.resize(800, 600);
    view.show();
    QTextCursor cursor(document.textDocument()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(cursor);
    QCoreApplication::processEvents();

    bool typed = false;
    for (auto _ : state) {
        const int key = typed ? Qt::Key_Backspace : Qt::Key_X;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        typed ? QString() : QStringLiteral("x"));
        QApplication::sendEvent(&view, &press);
        typed = !typed;
        view.viewport()->repaint();
    }
    benchmark::DoNotOptimize(document.textDocument()->characterCount());
}

BENCHMARK(OpenAndColour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(KeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenLongLastLine)
    ->ArgsProduct({{SymbolLine, StringLine, CommentLine, BlankLine, InvalidLine, RuleLine}, {0, 1}})
    ->ArgNames({"kind", "finalLineFeed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(KeystrokeAtTheEndOfALongLine)
    ->DenseRange(SymbolLine, RuleLine)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AI_AddBuiltins();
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
