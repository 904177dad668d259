// SPDX-License-Identifier: MIT
// Typing while the strategy is analysed in the background: the editor
// started with a valid 10 MB script (200,000 lines of rules), background
// analysis on. Measured on the interface thread:
//
// - KeystrokeDuringAnalysis: one key press in the middle of the script and
//   the events that follow it, while the worker analyses the text handed
//   over just before (the analysis runs beside the key, never inside it);
// - HandOverText: what the pause in typing costs the interface thread when
//   the text goes to the language service (a copy of the buffer and the
//   service's bookkeeping), the one step of background analysis that runs
//   there.
//
// Both must stay within one frame (16 ms). Offscreen unless another
// platform is chosen.

#include "scrivet/analyzer/live/languageclient.h"
#include "scrivet/app/languageassist.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString ScriptPath;

QByteArray GenerateScript(int lines)
{
    QByteArray script;
    script.reserve(qsizetype(lines) * 40);
    for (int n = 0; n < lines / 4; ++n) {
        const QByteArray number = QByteArray::number(n % 30000);
        script += "(defrule (food-amount greater-than " + number + ")\n";
        script += "    (true)\n=>\n";
        script += "    (chat-to-all \"rule " + number + "\"))\n";
    }
    return script;
}

CScrivetView *ActiveView()
{
    return CScrivetApp::instance()->mainFrame()->activeView();
}

void Key(CScrivetView *view, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &release);
}

void KeystrokeDuringAnalysis(benchmark::State &state)
{
    CScrivetView *view = ActiveView();
    CLanguageClient &client = CScrivetApp::instance()->languageAssist()->client();
    CScrivetDoc *document = view->scriptDocument();
    const long middle = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                            view->lines() / 2);
    view->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, middle);
    // The first edits in the middle of the buffer move its gap and fill
    // Scintilla's caches, analysis or not: one pair before measuring. The
    // window's first paint and the updates that start-up posted are drained
    // too, or the first measured key would pay for them.
    Key(view, Qt::Key_X, QStringLiteral("x"));
    Key(view, Qt::Key_Backspace, QString());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    double worst = 0;
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        // An analysis of the current text starts on the worker.
        client.setText(document->filePath(), document->bytesView());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (typed)
            Key(view, Qt::Key_Backspace, QString());
        else
            Key(view, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
        typed = !typed;
        state.PauseTiming();
        client.service().WaitIdle();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}

void HandOverText(benchmark::State &state)
{
    CScrivetView *view = ActiveView();
    CLanguageClient &client = CScrivetApp::instance()->languageAssist()->client();
    CScrivetDoc *document = view->scriptDocument();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        client.setText(document->filePath(), document->bytesView());
        worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        client.service().WaitIdle();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}

BENCHMARK(KeystrokeDuringAnalysis)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(HandOverText)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    QApplication application(argc, argv);
    ScriptPath = folder.filePath(QStringLiteral("large.per"));
    {
        QFile file(ScriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(GenerateScript(200000)) < 0)
            return EXIT_FAILURE;
    }
    CScrivetApp app;
    if (!app.InitInstance({ScriptPath}))
        return EXIT_FAILURE;
    app.languageAssist()->client().service().WaitIdle();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.ExitInstance();
    return EXIT_SUCCESS;
}
