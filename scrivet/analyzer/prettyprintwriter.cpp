/*
 * Writes the pretty-printed text of a library object to a file, either one the user chooses or one
 * given by path. The first way only asks for the path and passes it on to the second, which opens
 * the file, prints and reports through the application's status and error calls. Opening empties
 * an existing file before printing starts, so a failure later does not bring its old content back.
 */
#include "scrivet/analyzer/prettyprintwriter.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/scriptfiledialog.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/res/strings.h"

#include "korvax/model/model.h"

#include <fstream>

void PrettyPrintToChosenFile(CScrivetApp &app, QWidget *parent, const QString &defaultName,
                             const AI_CObject &object)
{
    const QString path = ChooseScriptFile(parent, ScriptFileDialog::Save,
                                          ResourceString(IDS_PRETTY_PRINT), defaultName);
    // An empty path means that no file was chosen, which ends the command without a message.
    if (!path.isEmpty())
        PrettyPrintToFile(app, path, object);
}

bool PrettyPrintToFile(CScrivetApp &app, const QString &path, const AI_CObject &object)
{
    std::ofstream out(FileSystemPath(path), std::ios::out | std::ios::trunc);
    if (!out) {
        app.ShowError(IDS_PRETTY_PRINT_OPEN_FAILED, path);
        return false;
    }
    app.SetStatus(IDS_PRETTY_PRINTING, path);
    bool written = true;
    try {
        object.PrettyPrint(out, 0);
        // Closing flushes the buffer, so a full disk may show only now. Testing the stream before
        // this would miss it.
        out.close();
        written = !out.fail();
    } catch (const std::exception &) {
        // Caught here so that the status still returns to ready and the caller gets false instead
        // of an exception.
        written = false;
    }
    app.SetStatus(IDS_READY);
    // A copy that could not be written in full is as good as none.
    if (!written)
        app.ShowError(IDS_PRETTY_PRINT_OPEN_FAILED, path);
    return written;
}
