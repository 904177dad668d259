#include "testsupport.h"

#include "scrivet/app/scrivetapp.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The tests run without a display: the offscreen platform unless the caller
// chose one, a private runtime directory, and a settings store of their own
// so that no user's settings are read or changed.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/scrivet-test-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(runtime.path() + QStringLiteral("/config")));
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    CScrivetApp app;
    if (!app.InitInstance({}))
        return 1;
    const int result = RUN_ALL_TESTS();
    CloseAllDocuments();
    app.ExitInstance();
    return result;
}
