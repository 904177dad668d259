// SPDX-License-Identifier: MIT
// Start-up to the first idle of the event loop, on a script named on the
// command line:
//   editor_startup editor FILE   the editor as its main() starts it
//   editor_startup bare FILE     a bare QsciScintilla showing the same bytes
//   editor_startup write FILE N  writes a generated script of N bytes
// It prints the milliseconds from main() to the first idle and the peak
// resident memory. One process is one measurement: run it several times
// (bench/editor/startup.sh does). Runs on the offscreen platform unless
// another is chosen; the editor's settings live in a temporary folder.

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
    QTimer::singleShot(0, &application, [&] {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%s %.1f ms %.1f MiB\n", qPrintable(mode), ms, PeakMiB());
        QApplication::quit();
    });
    QApplication::exec();
    return EXIT_SUCCESS;
}
