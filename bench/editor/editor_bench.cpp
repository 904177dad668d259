// SPDX-License-Identifier: MIT
// Opening a 10 MB script of 200,000 lines and showing it coloured, one
// keystroke in its middle with the styling and paint that follow, and
// Select All on it; opening a script whose last line is 1 MB long, and
// typing at the end of that line. Runs on the offscreen platform unless
// another is chosen.

#include "korvax/symbols/symbols.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/textnotifications.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

QString ScriptPath;

// A word the large script holds once, in the rule at 90 % of the text.
const QString RareWord = QStringLiteral("zyzzyva");

// About 50 bytes a line: rules with facts, actions, strings, integers,
// comments and names the vocabulary does not know.
QByteArray GenerateScript(int lines)
{
    QByteArray script;
    script.reserve(qsizetype(lines) * 52);
    // Eight lines a rule.
    const int rules = lines / 8;
    for (int n = 0; n < rules; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray plan = n == rules / 10 * 9 ? RareWord.toLatin1() : QByteArray("the plan");
        script += "; rule " + number + ": when food is plentiful, greet every player and move on, as " + plan + " says\n";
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

using Sci = QsciScintillaBase;

// Whether the view has styled what it shows: its first ten lines there
// hold a style other than the default.
bool Styled(const CScrivetView &view)
{
    const long top = view.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, long(view.firstVisibleLine()));
    const long from = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, top);
    const long to = std::min(view.SendScintilla(Sci::SCI_POSITIONFROMLINE, top + 10),
                             view.SendScintilla(Sci::SCI_GETLENGTH));
    for (long at = from; at < to; ++at) {
        if (view.SendScintilla(Sci::SCI_GETSTYLEAT, at) != 0)
            return true;
    }
    return false;
}

void ShowAndPaint(CScrivetView &view)
{
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

void OpenAndColour(benchmark::State &state)
{
    for (auto _ : state) {
        auto document = std::make_unique<CScrivetDoc>();
        QString error;
        if (!document->readFile(ScriptPath, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        auto view = std::make_unique<CScrivetView>(document.get());
        view->OnInitialUpdate();
        ShowAndPaint(*view);
        state.PauseTiming();
        if (!Styled(*view)) {
            state.SkipWithError("not coloured");
            return;
        }
        state.counters["lines"] = view->lines();
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(QFile(ScriptPath).size());
}

// The large script in a view, shown; false (the benchmark skipped) when it
// cannot be read.
bool OpenLarge(benchmark::State &state, CScrivetDoc &document, CScrivetView &view)
{
    QString error;
    if (!document.readFile(ScriptPath, &error)) {
        state.SkipWithError(qPrintable(error));
        return false;
    }
    view.OnInitialUpdate();
    ShowAndPaint(view);
    return true;
}

// Runs the event loop until it has nothing left to do: the paint of what
// changed, the styling it asks for, and any idle work the editor queues.
void RunUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

// A key pressed and released as the window system sends it, and everything
// up to the first idle after it.
void PressKey(QWidget &view, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&view, &release);
    RunUntilIdle();
}

// Counts the paint events a widget receives.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget *widget)
    {
        widget->installEventFilter(this);
    }

    long long paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Typing and deleting by turns at the caret, each key followed by the
// paint that shows it.
void TypeAndDelete(benchmark::State &state, QsciScintilla &view)
{
    RunUntilIdle();
    CPaintCounter counter(view.viewport());
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            PressKey(view, Qt::Key_Backspace, Qt::NoModifier, QString());
        else
            PressKey(view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        typed = !typed;
    }
    if (counter.paints < state.iterations())
        state.SkipWithError("a key went unpainted");
    state.counters["paints/key"] = double(counter.paints) / double(state.iterations());
    benchmark::DoNotOptimize(view.length());
}

// At the end of a line in the middle of the text.
void TypeInTheMiddle(benchmark::State &state, QsciScintilla &view)
{
    const int line = view.lines() / 2 + 3;
    view.setCursorPosition(line, view.text(line).size() - 1);
    view.SendScintilla(Sci::SCI_SCROLLCARET);
    TypeAndDelete(state, view);
}

void KeystrokeInTheMiddle(benchmark::State &state)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    if (OpenLarge(state, document, view))
        TypeInTheMiddle(state, view);
}

// A bare QsciScintilla holding bytes in UTF-8, shown; with configured, set
// up for speed as the view is.
std::unique_ptr<QsciScintilla> BareView(const QByteArray &bytes, bool configured)
{
    auto view = std::make_unique<QsciScintilla>();
    view->setUtf8(true);
    if (configured)
        KeepTextNotificationsQuiet(view.get());
    view->SendScintilla(Sci::SCI_ADDTEXT, bytes.size(), bytes.constData());
    view->resize(800, 600);
    view->show();
    RunUntilIdle();
    return view;
}

// The same keystrokes in a bare QsciScintilla holding the same bytes: what
// the text control itself costs, as QScintilla comes (configured 0) and set
// up as the view is (1).
void BareKeystrokeInTheMiddle(benchmark::State &state)
{
    QFile file(ScriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the script");
        return;
    }
    const std::unique_ptr<QsciScintilla> view = BareView(file.readAll(), state.range(0) != 0);
    TypeInTheMiddle(state, *view);
}

void SelectAll(benchmark::State &state)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    if (!OpenLarge(state, document, view))
        return;
    RunUntilIdle();
    for (auto _ : state) {
        PressKey(view, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        state.PauseTiming();
        if (!view.hasSelectedText()) {
            state.SkipWithError("nothing selected");
            return;
        }
        view.setCursorPosition(0, 0);
        RunUntilIdle();
        state.ResumeTiming();
    }
}

// The jumps far into the large script, from the top of a freshly opened
// view: Go to Line into the middle (the placement a double-clicked error
// or F4 uses too), Ctrl+End, and Find of a word at 90 % of the text.
enum FarJump : int {
    GoToMiddleLine,
    ControlEnd,
    FindAtNinetyPercent,
};

// The jump in the editor's view (bare false) or a bare QsciScintilla, up to
// the first idle after it.
void Jump(QsciScintilla &view, int jump, bool bare)
{
    auto *scriptView = bare ? nullptr : qobject_cast<CScrivetView *>(&view);
    switch (jump) {
    case GoToMiddleLine:
        if (scriptView) {
            scriptView->showLine(view.lines() / 2, CScrivetView::LinesAboveJump);
        } else {
            const long line = view.lines() / 2;
            view.SendScintilla(Sci::SCI_ENSUREVISIBLE, line);
            view.SendScintilla(Sci::SCI_GOTOLINE, line);
            view.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, line - CScrivetView::LinesAboveJump);
        }
        break;
    case ControlEnd:
        PressKey(view, Qt::Key_End, Qt::ControlModifier, QString());
        break;
    default:
        if (scriptView)
            scriptView->findNext(FindRequest{RareWord});
        else
        {
            const QByteArray word = RareWord.toLatin1();
            view.SendScintilla(Sci::SCI_SETSEARCHFLAGS, 0L);
            view.SendScintilla(Sci::SCI_SETTARGETRANGE, 0L, view.SendScintilla(Sci::SCI_GETLENGTH));
            const long found = view.SendScintilla(Sci::SCI_SEARCHINTARGET, word.size(), word.constData());
            view.SendScintilla(Sci::SCI_SETSEL, found, view.SendScintilla(Sci::SCI_GETTARGETEND));
        }
        break;
    }
    RunUntilIdle();
}

// Each far jump from a freshly opened view (bare 1: a bare QsciScintilla
// holding the same bytes); timed from the command to the end of the paint,
// styling and idle work it brings, with the CPU of every thread.
void JumpFar(benchmark::State &state)
{
    const int jump = int(state.range(0));
    const bool bare = state.range(1) != 0;
    QFile file(ScriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the script");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CScrivetDoc> document;
        std::unique_ptr<QsciScintilla> view;
        if (bare) {
            view = BareView(bytes, false);
        } else {
            document = std::make_unique<CScrivetDoc>();
            auto scriptView = std::make_unique<CScrivetView>(document.get());
            if (!OpenLarge(state, *document, *scriptView))
                return;
            view = std::move(scriptView);
        }
        RunUntilIdle();
        state.ResumeTiming();
        Jump(*view, jump, bare);
        state.PauseTiming();
        if (view->firstVisibleLine() < view->lines() / 3) {
            state.SkipWithError("the view did not jump");
            return;
        }
        if (!bare && !Styled(*static_cast<CScrivetView *>(view.get()))) {
            state.SkipWithError("the target is not coloured");
            return;
        }
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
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
        QString error;
        if (!document->readFile(path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        auto view = std::make_unique<CScrivetView>(document.get());
        view->OnInitialUpdate();
        ShowAndPaint(*view);
        state.PauseTiming();
        view.reset();
        document.reset();
        state.ResumeTiming();
    }
}

// One key press at the end of the long line, typing and deleting by turns,
// with the paint that shows it.
void KeystrokeAtTheEndOfALongLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = WriteLongLineScript(folder, int(state.range(0)), false);
    CScrivetDoc document;
    QString error;
    if (path.isEmpty() || !document.readFile(path, &error)) {
        state.SkipWithError("cannot open the script");
        return;
    }
    CScrivetView view(&document);
    view.OnInitialUpdate();
    ShowAndPaint(view);
    view.SendScintilla(Sci::SCI_GOTOPOS, view.SendScintilla(Sci::SCI_GETLINEENDPOSITION, 1L));
    TypeAndDelete(state, view);
}

// The same in a bare QsciScintilla, as it comes (configured 0) and set up as
// the view is (1).
void BareKeystrokeAtTheEndOfALongLine(benchmark::State &state)
{
    const QByteArray script = "; a script whose last line is long\n" + LongLine(int(state.range(0)));
    const std::unique_ptr<QsciScintilla> view = BareView(script, state.range(1) != 0);
    view->SendScintilla(Sci::SCI_GOTOPOS, view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, 1L));
    TypeAndDelete(state, *view);
}

BENCHMARK(OpenAndColour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(KeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareKeystrokeInTheMiddle)->Arg(0)->Arg(1)->ArgName("configured")->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(JumpFar)
    ->ArgsProduct({{GoToMiddleLine, ControlEnd, FindAtNinetyPercent}, {0, 1}})
    ->ArgNames({"jump", "bare"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(OpenLongLastLine)
    ->ArgsProduct({{SymbolLine, StringLine, CommentLine, BlankLine, InvalidLine, RuleLine}, {0, 1}})
    ->ArgNames({"kind", "finalLineFeed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(KeystrokeAtTheEndOfALongLine)
    ->DenseRange(SymbolLine, RuleLine)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareKeystrokeAtTheEndOfALongLine)
    ->ArgsProduct({{SymbolLine, RuleLine}, {0, 1}})
    ->ArgNames({"kind", "configured"})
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
