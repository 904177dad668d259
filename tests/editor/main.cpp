// The editor's tests run on Qt's offscreen platform with the settings store
// in a temporary folder. Test discovery runs this program without the
// tests' environment, so the platform is chosen here when none is set.

#include "testsupport.h"

#include "korvax/symbols/symbols.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

int main(int argc, char *argv[])
{
    DefaultHandler = qInstallMessageHandler(FilterMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QStandardPaths::setTestModeEnabled(true);

    QApplication application(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    AI_DeleteAll();
    return status;
}
