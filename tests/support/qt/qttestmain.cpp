// SPDX-License-Identifier: MIT
// The main of every test program over the editor's widgets. The tests run
// without a display and touch nothing of the user's: the offscreen platform
// unless the caller chose one (test discovery runs the program without the
// tests' environment), Qt's own dialogs, and a private folder for the
// runtime directory, the settings store and the caches, removed at the end.
// A program that needs more around its tests (one application object for
// all of them, say) registers a GoogleTest environment.

#include "korvax/symbols/symbols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QtMessageHandler DefaultHandler = nullptr;

// The offscreen platform says on every main window that it cannot pass on
// size hints; nothing else is kept from the tests' output.
void FilterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    DefaultHandler(type, context, message);
}

void PutPath(const char *variable, const QString &path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

int main(int argc, char *argv[])
{
    DefaultHandler = qInstallMessageHandler(FilterMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir store(QDir::tempPath() + QStringLiteral("/scrivet-test-XXXXXX"));
    if (!store.isValid()) {
        std::fprintf(stderr, "cannot make the tests' private folder: %s\n",
                     qPrintable(store.errorString()));
        return 1;
    }
    const QString runtime = store.filePath(QStringLiteral("runtime"));
    PutPath("XDG_RUNTIME_DIR", runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    PutPath("XDG_CONFIG_HOME", store.filePath(QStringLiteral("config")));
    PutPath("XDG_CACHE_HOME", store.filePath(QStringLiteral("cache")));
    PutPath("XDG_DATA_HOME", store.filePath(QStringLiteral("data")));
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    QApplication application(argc, argv);
    const QString settings = store.filePath(QStringLiteral("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);

    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    AI_DeleteAll();
    return status;
}
