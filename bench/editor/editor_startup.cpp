// SPDX-License-Identifier: MIT
// Start-up as the user waits for it, on a script named on the command line:
//   editor_startup editor FILE   the editor as its main() starts it
//   editor_startup bare FILE     a bare QsciScintilla showing the same bytes
//   editor_startup write FILE N  writes a generated script of N bytes
// It prints the milliseconds from main() to the end of the start-up work:
// the last moment the process (every thread: the window's paint and
// styling, and whatever else start-up does before the user has the window)
// was busy before it fell quiet for QuietMs; the CPU milliseconds it spent
// until then; the milliseconds to the first idle of the event loop, which
// comes before all that; then the end of the work that waits until the user
// is idle (the editor's first background analysis and dimming) and the CPU
// milliseconds of the whole run to there, the last busy moment before
// IdleQuietMs of quiet; and the peak resident memory. One process is one measurement:
// run it several times (bench/editor/startup.sh does). Runs on the
// offscreen platform unless another is chosen; the editor's settings live
// in a temporary folder.

#include "scrivet/app/scrivetapp.h"
#include "support/scriptgen.h"
#include "tests/support/vocabulary.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

int Write(const QString &path, long long bytes)
{
    korvaxtest::RegisterVocabulary();
    const std::string script = scriptgen::GenerateScript(std::size_t(bytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.data(), qint64(script.size())) < 0)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

// The process falls quiet when it spends less than BusyShare of a sample's
// time on CPU, and has been quiet for QuietMs.
constexpr int SampleMs = 5;
constexpr int QuietMs = 400;
constexpr int IdleQuietMs = 2000;
constexpr double BusyShare = 0.1;

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char *argv[])
{
    const Clock::time_point start = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && qstrcmp(argv[1], "write") == 0)
        return Write(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s editor|bare FILE | write FILE BYTES\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    std::unique_ptr<CScrivetApp> app;
    std::unique_ptr<QsciScintilla> bare;
    if (mode == QLatin1String("editor")) {
        app = std::make_unique<CScrivetApp>();
        if (!app->InitInstance({path}))
            return EXIT_FAILURE;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return EXIT_FAILURE;
        const QByteArray bytes = file.readAll();
        bare = std::make_unique<QsciScintilla>();
        bare->setUtf8(true);
        bare->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, bytes.size(), bytes.constData());
        bare->resize(900, 700);
        bare->show();
    }
    double firstIdleMs = 0;
    QTimer::singleShot(0, &application, [&] { firstIdleMs = MsSince(start); });
    // Samples the process's CPU time; the last busy sample ends the work.
    double lastCpuMs = ProcessCpuMs();
    double busyUntilMs = MsSince(start);
    double cpuAtBusyMs = lastCpuMs;
    double startupEndMs = 0;
    double startupCpuMs = 0;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, &application, [&] {
        const double nowMs = MsSince(start);
        const double cpuMs = ProcessCpuMs();
        if (cpuMs - lastCpuMs > BusyShare * SampleMs) {
            busyUntilMs = nowMs;
            cpuAtBusyMs = cpuMs;
        }
        lastCpuMs = cpuMs;
        if (firstIdleMs > 0 && startupEndMs == 0 && nowMs - busyUntilMs > QuietMs) {
            startupEndMs = busyUntilMs;
            startupCpuMs = cpuAtBusyMs;
        }
        if (startupEndMs > 0 && nowMs - busyUntilMs > IdleQuietMs)
            QApplication::quit();
    });
    sampler.start(SampleMs);
    QApplication::exec();
    std::printf("%s %.1f ms to the end of start-up work, %.1f ms CPU, first idle %.1f ms, "
                "idle-time work to %.1f ms, %.1f ms CPU in all, %.1f MiB\n",
                qPrintable(mode), startupEndMs, startupCpuMs, firstIdleMs, busyUntilMs, cpuAtBusyMs,
                PeakMiB());
    return EXIT_SUCCESS;
}
