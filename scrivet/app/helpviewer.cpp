#include "scrivet/app/helpviewer.h"

#include "scrivet/app/scrivetapp.h"
#include "scrivet/res/strings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString GuideName = QStringLiteral("CPSB.HLP");
const QString EditorHelpName = QStringLiteral("scrivet.hlp");

QString BesideProgram(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void Report(int id, const QString &path)
{
    if (CScrivetApp *app = CScrivetApp::instance())
        app->ShowError(id, QDir::toNativeSeparators(path));
}

} // namespace

QString CHelpViewer::guidePath()
{
    return BesideProgram(GuideName);
}

QString CHelpViewer::editorHelpPath()
{
    return BesideProgram(EditorHelpName);
}

bool CHelpViewer::showGuide()
{
    return open(guidePath());
}

bool CHelpViewer::showEditorHelp()
{
    return open(editorHelpPath());
}

bool CHelpViewer::open(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        Report(IDS_HELP_MISSING, path);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        Report(IDS_HELP_OPEN_FAILED, path);
        return false;
    }
    return true;
}
