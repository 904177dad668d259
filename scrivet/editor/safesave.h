// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SAFESAVE_H
#define SCRIVET_EDITOR_SAFESAVE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // Told the safety copy's path when a save in place begins, before the
    // file is touched.
    std::function<void(const QString &copy)> savingInPlace;
};

// Replaces the file's content with bytes so that it never ends up cut off.
// Where the folder allows, the bytes go to a temporary file that is renamed
// over the target once complete, with the target's owner and group. Where
// it does not, or where the rename would split the file from its other hard
// links or give it another owner or group than the saver may set, the
// original goes to a safety copy named after the file first
// (SafetyCopyPath), the file is written in place, flushed and its size
// checked; on failure the original is put back, and the copy goes once the
// save or the restore has succeeded (so a copy left behind means a save that
// never finished: the program was killed, or the file could not be put
// back). On failure *error says why, in a form
// that follows "Can't save '<file>': " ("not enough space on the disk" when
// the disk is full).
bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                    const SafeSaveOptions &options = {});

// Where the safety copy of the file goes while it is saved in place: its
// name followed by a digest of its full path, in backupFolder (empty: the
// user's cache folder).
QString SafetyCopyPath(const QString &path, const QString &backupFolder = QString());
// Removes a safety copy (and the note of the file it keeps).
void RemoveSafetyCopy(const QString &copyPath);
// The files whose safety copies are still in backupFolder (empty: the
// user's cache folder): saves that never finished, to be offered back.
QStringList UnfinishedSaves(const QString &backupFolder = QString());

#endif
