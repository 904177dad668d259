#ifndef SCRIVET_EDITOR_SAFESAVE_H
#define SCRIVET_EDITOR_SAFESAVE_H

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

// How the new content reaches the file: writes bytes to an open file and
// returns how many it wrote, or -1. Tests put one in that fails part way.
using SaveWriter = std::function<qint64(QFileDevice &file, const QByteArray &bytes)>;

struct SafeSaveOptions
{
    // Where the safety copy of a file saved in place goes; empty: the user's
    // cache folder.
    QString backupFolder;
    // Empty: the file's own write.
    SaveWriter write;
    // false: save in place as when the file's folder cannot hold a
    // temporary file.
    bool atomic = true;
};

// Replaces the file's content with bytes so that it never ends up cut off.
// Where the folder allows, the bytes go to a temporary file that is renamed
// over the target once complete. Where it does not, the original goes to a
// safety copy first, the file is written in place, flushed and its size
// checked; on failure the original is put back, and the copy goes once the
// save or the restore has succeeded. On failure *error says why, in a form
// that follows "Can't save '<file>': " ("not enough space on the disk" when
// the disk is full).
bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                    const SafeSaveOptions &options = {});

#endif
