// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/prettyprintwriter.h"

#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/scriptfiledialog.h"

#include "korvax/base/limitedstream.h"

#include <filesystem>
#include <fstream>
#include <system_error>

// Writes an object's pretty print to a file and reports how it went. The first function turns the
// user's choice into a path and hands it to the second, which sends the text through a stream
// buffer with a byte limit. The result then depends on three things: the stream's state, the
// closing of the file and whether the limit was passed.
void PrettyPrintToChosenFile(CAnalyzerHost &app, QWidget *parent, const QString &defaultName,
                             const AI_CObject &object)
{
    const QString path = ChooseScriptFile(parent, ScriptFileDialog::Save,
                                          ResourceString(IDS_PRETTY_PRINT), defaultName);
    if (!path.isEmpty())
        PrettyPrintToFile(app, path, object);
}

bool PrettyPrintToFile(CAnalyzerHost &app, const QString &path, const AI_CObject &object,
                       std::uint64_t limit)
{
    std::ofstream out(FileSystemPath(path), std::ios::out | std::ios::trunc);
    if (!out) {
        app.ShowError(IDS_PRETTY_PRINT_OPEN_FAILED, path);
        return false;
    }
    app.SetStatus(IDS_PRETTY_PRINTING, path);
    bool written = true;
    korvax::CLimitedStreamBuf limited(out.rdbuf(), limit);
    try {
        std::ostream capped(&limited);
        object.PrettyPrint(capped, 0);
        // Finish, the stream's state and the close must all succeed: the file stream may hold back
        // data until close, so a full disk can show up only there.
        const bool finished = limited.Finish();
        written = capped.good() && finished;
        out.close();
        written = written && !out.fail();
    } catch (const std::exception &) {
        written = false;
    }
    app.SetStatus(IDS_READY);
    if (limited.IsExceeded()) {
        // The error code keeps remove from throwing. The message gives the limit in units of 2^20
        // bytes, so 67108864 is shown as 64.
        std::error_code ignored;
        std::filesystem::remove(FileSystemPath(path), ignored);
        app.ShowErrorText(Substitute(ResourceString(IDS_PRETTY_PRINT_TOO_LARGE),
                                     {path, QString::number(limit >> 20)}));
        return false;
    }
    // A copy that could not be written in full is as good as none.
    if (!written)
        app.ShowError(IDS_PRETTY_PRINT_OPEN_FAILED, path);
    return written;
}
