// SPDX-License-Identifier: MIT
// The Rules page of the results sheet on a 10 MB strategy: expanding the
// whole tree at once, with "*" on the root. Runs on the offscreen platform unless another is chosen.

#include "korvax/strategy/analysisrun.h"
#include "korvax/symbols/symbols.h"
#include "scrivet/analyzer/results/treepage.h"
#include "scrivet/app/scrivetapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Times how long a results page takes to unfold its whole rules tree after one key press. main
// writes the strategy to a temporary folder and analyses it once, outside the timing, and leaves
// the finished run in this pointer. Each iteration then builds a new page over that shared
// strategy, so no expansion carries over from the one before. The run must be complete before the
// benchmarks start.
std::unique_ptr<AI_CAnalysisRun> Analysed;

// A strategy of ten files of about 1 MB of rules each, loaded by main.per.
bool WriteStrategy(const QString &dir, QString &top)
{
    QByteArray main;
    for (int part = 0; part < 10; ++part) {
        QByteArray text;
        // The size is tested before each rule, so a part ends with the whole rule that reaches
        // 1048576 bytes. n restarts at 0, so the parts all hold the same text.
        for (int n = 0; text.size() < (1 << 20); ++n) {
            const QByteArray number = QByteArray::number(n);
            text += "; rule " + number + "\n(defrule\n    (food-amount greater-than " + number
                    + ")\n    (true)\n=>\n    (chat-to-all \"rule " + number
                    + "\")\n    (do-nothing))\n";
        }
        const QString name = QStringLiteral("part-%1").arg(part);
        QFile file(QDir(dir).filePath(name + QStringLiteral(".per")));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        main += "(load \"" + name.toLatin1() + "\")\n";
    }
    top = QDir(dir).filePath(QStringLiteral("main.per"));
    QFile file(top);
    return file.open(QIODevice::WriteOnly) && file.write(main) == main.size();
}

// The items below parent that the tree shows expanded, and parent.
int CountExpanded(const QTreeView *tree, const QModelIndex &parent)
{
    // Counts parent itself, even the invisible root, which is why the caller subtracts 1: a root
    // with two collapsed children gives 3, so 2 items.
    int items = 1;
    if (parent.isValid() && !tree->isExpanded(parent))
        return items;
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row)
        items += CountExpanded(tree, model->index(row, 0, parent));
    return items;
}

void ExpandWholeRulesTree(benchmark::State &state)
{
    CScrivetApp &app = *CScrivetApp::instance();
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<CATreePage>(app);
        page->setStrategy(Analysed->GetStrategy());
        page->resize(600, 400);
        page->show();
        QCoreApplication::processEvents();
        // The asterisk key expands from the current item, so one must be set first.
        page->tree()->setCurrentIndex(page->tree()->model()->index(0, 0));
        state.ResumeTiming();
        QTest::keyClick(page->tree(), Qt::Key_Asterisk);
        // Still timed, so that events posted by the expansion count towards it.
        QCoreApplication::processEvents();
        state.PauseTiming();
        items = CountExpanded(page->tree(), QModelIndex()) - 1;
        page.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
}

BENCHMARK(ExpandWholeRulesTree)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, which is when Qt chooses its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AI_AddBuiltins();
    CScrivetApp app;

    QTemporaryDir folder;
    QString top;
    if (!WriteStrategy(folder.path(), top))
        return EXIT_FAILURE;
    AI_AnalysisRequest request;
    request.file = QFile::encodeName(top).toStdString();
    Analysed = std::make_unique<AI_CAnalysisRun>(std::move(request));
    if (!Analysed->Run().success)
        return EXIT_FAILURE;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released here rather than at static destruction, so the run goes before AI_DeleteAll and
    // while both application objects are alive.
    Analysed.reset();
    AI_DeleteAll();
    return EXIT_SUCCESS;
}
