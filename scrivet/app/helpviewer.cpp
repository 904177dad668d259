// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/helpviewer.h"

#include "scrivet/app/scrivetapp.h"
#include "scrivet/res/strings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Finds the help files beside the program and opens them. The public functions differ only in the
// path and keyword they give to open, which checks the file, picks the opener and reports a
// failure.
const QString GuideName = QStringLiteral("CPSB.HLP");
const QString EditorHelpName = QStringLiteral("scrivet.hlp");

QString BesideProgram(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// An empty function stands for the default handler. Being a local static, it is made on first use,
// whatever the order in which other statics start.
CHelpViewer::Opener &TheOpener()
{
    static CHelpViewer::Opener opener;
    return opener;
}

void Report(int id, const QString &path)
{
    // Without an application object nothing is shown; the caller still returns false.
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

bool CHelpViewer::showGuideAt(const QString &keyword)
{
    return open(guidePath(), keyword);
}

void CHelpViewer::setOpener(Opener opener)
{
    TheOpener() = std::move(opener);
}

bool CHelpViewer::showEditorHelp()
{
    return open(editorHelpPath());
}

bool CHelpViewer::open(const QString &path, const QString &keyword)
{
    // A directory of that name also counts as missing.
    if (!QFileInfo(path).isFile()) {
        Report(IDS_HELP_MISSING, path);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // The keyword "Castle" gives an address ending in #Castle, for an opener that was set or the
    // desktop's handler.
    if (!keyword.isEmpty())
        url.setFragment(keyword);
    // For the detached help program, true means that it started, not that it found the keyword.
    bool opened = false;
    if (TheOpener()) {
        opened = TheOpener()(url);
    } else {
#ifdef Q_OS_WIN
        // The keyword and the path go as arguments of their own, never
        // through a shell.
        opened = keyword.isEmpty()
            ? QDesktopServices::openUrl(url)
            : QProcess::startDetached(QStringLiteral("winhlp32.exe"),
                                      {QStringLiteral("-k"), keyword, QDir::toNativeSeparators(path)});
#else
        opened = QDesktopServices::openUrl(url);
#endif
    }
    if (!opened) {
        Report(IDS_HELP_OPEN_FAILED, path);
        return false;
    }
    return true;
}
