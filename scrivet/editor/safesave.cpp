// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/safesave.h"

#include "scrivet/res/strings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

qint64 PlainWrite(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes);
}

// Why a write of size bytes to path failed: a full disk by name, otherwise
// the file's own account.
QString WriteError(const QFileDevice &file, const QString &path, qint64 size, int savedErrno)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    // A write can fail without leaving ENOSPC behind, so too little free space counts as a full
    // disk too: 10 MB to save with 4 MB available gives the disk-full text.
    if (savedErrno == ENOSPC || (storage.isValid() && storage.bytesAvailable() < size))
        return ResourceString(IDS_DISK_FULL);
    QString reason = file.errorString();
    if (reason.isEmpty() || file.error() == QFileDevice::NoError)
        reason = ResourceString(IDS_WRITE_FAILED);
    return reason;
}

// Flushes Qt's buffer and, where the platform allows, the system's.
bool FlushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    // fsync gives EINVAL for a descriptor that does not support syncing; that alone must not fail
    // the save.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return false;
#endif
    return true;
}

// Writes bytes over the file's content, flushes and checks that the file
// then holds exactly that many bytes.
bool WriteInPlace(const QString &path, const QByteArray &bytes, const SaveWriter &write,
                  QString *error)
{
    QFile file(path);
    // Truncate destroys the old content here, so the caller must already hold it elsewhere.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    errno = 0;
    const qint64 written = write(file, bytes);
    int savedErrno = errno;
    bool ok = written == bytes.size();
    if (ok) {
        // Cleared again so that a failure here is explained by the flush, not by a leftover from
        // the write.
        errno = 0;
        ok = FlushToDisk(file);
        savedErrno = errno;
    }
    // Closing may change errno, which is why savedErrno was taken before it.
    file.close();
    if (ok && QFileInfo(path).size() != bytes.size())
        ok = false;
    if (!ok)
        *error = WriteError(file, path, bytes.size(), savedErrno);
    return ok;
}

// Whether a new file renamed over path would split it from other names
// of the same file (hard links): those would keep the old text.
bool HasOtherLinks(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_nlink > 1;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Gives the new file the target's owner and group; false where the saver
// may not (another user's file, a group the saver is not in): the rename
// would change who owns the file.
bool TakeOwnership(QFileDevice &file, const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true; // a new file: the saver's
    if (info.st_uid == ::geteuid() && info.st_gid == ::getegid())
        return true;
    return ::fchown(file.handle(), info.st_uid, info.st_gid) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(path);
    return true;
#endif
}

// *inPlace is set where the save should go in place instead: the folder
// cannot hold the temporary file, or the rename would change the file's
// owner, but the file itself may still take its new content.
bool SaveAtomically(const QString &path, const QByteArray &bytes, const SaveWriter &write,
                    QString *error, bool *inPlace)
{
    QSaveFile file(path);
    const bool writableFile = QFileInfo(path).isFile() && QFileInfo(path).isWritable();
    if (!file.open(QIODevice::WriteOnly)) {
        *inPlace = writableFile;
        *error = file.errorString();
        return false;
    }
    if (!TakeOwnership(file, path)) {
        file.cancelWriting();
        *inPlace = writableFile;
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    errno = 0;
    const qint64 written = write(file, bytes);
    const int savedErrno = errno;
    if (written != bytes.size()) {
        *error = WriteError(file, path, bytes.size(), savedErrno);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        *error = WriteError(file, path, bytes.size(), errno);
        return false;
    }
    return true;
}

QString DefaultBackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("save-backups"));
}

// A copy of the file's content at copyPath, flushed and checked, put there
// whole by a rename (a copy cut by a crash would be worse than none); false
// when it could not be made.
// Beside each copy, the full path of the file it keeps, for a start after a
// save that never finished.
QString OriginalNoteOf(const QString &copyPath)
{
    return copyPath + QStringLiteral(".path");
}

bool MakeSafetyCopy(const QByteArray &original, const QString &path, const QString &copyPath)
{
    if (!QDir().mkpath(QFileInfo(copyPath).absolutePath()))
        return false;
    QTemporaryFile copy(copyPath + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return false;
    const bool ok = copy.write(original) == original.size() && FlushToDisk(copy);
    copy.close();
    if (!ok || QFileInfo(copy.fileName()).size() != original.size())
        return false;
    QFile::remove(copyPath);
    if (!copy.rename(copyPath))
        return false;
    copy.setAutoRemove(false);
    QFile note(OriginalNoteOf(copyPath));
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        note.write(QFileInfo(path).absoluteFilePath().toUtf8()) < 0 || !note.flush()) {
        RemoveSafetyCopy(copyPath);
        return false;
    }
    return true;
}

bool SaveInPlace(const QString &path, const QByteArray &bytes, const SafeSaveOptions &options,
                 const SaveWriter &write, QString *error)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    const QByteArray original = source.readAll();
    const bool read = source.error() == QFileDevice::NoError;
    source.close();
    const QString copyPath = SafetyCopyPath(path, options.backupFolder);
    if (!read || !MakeSafetyCopy(original, path, copyPath)) {
        *error = FormatString(IDS_BACKUP_FAILED,
                              QDir::toNativeSeparators(QFileInfo(copyPath).absolutePath()));
        return false;
    }
    if (options.savingInPlace)
        options.savingInPlace(copyPath);

    QString reason;
    if (WriteInPlace(path, bytes, write, &reason)) {
        RemoveSafetyCopy(copyPath);
        return true;
    }
    QString restoreError;
    if (WriteInPlace(path, original, write, &restoreError)) {
        RemoveSafetyCopy(copyPath);
        *error = FormatString(IDS_ORIGINAL_RESTORED, reason);
    } else {
        *error = Substitute(ResourceString(IDS_ORIGINAL_KEPT_AT),
                            {reason, QDir::toNativeSeparators(copyPath)});
    }
    return false;
}

} // namespace

bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                    const SafeSaveOptions &options)
{
    const SaveWriter write = options.write ? options.write : SaveWriter(PlainWrite);
    if (options.atomic && !HasOtherLinks(path)) {
        bool inPlace = false;
        if (SaveAtomically(path, bytes, write, error, &inPlace))
            return true;
        if (!inPlace)
            return false;
    }
    return SaveInPlace(path, bytes, options, write, error);
}

void RemoveSafetyCopy(const QString &copyPath)
{
    QFile::remove(copyPath);
    QFile::remove(OriginalNoteOf(copyPath));
}

QStringList UnfinishedSaves(const QString &backupFolder)
{
    const QDir folder(backupFolder.isEmpty() ? DefaultBackupFolder() : backupFolder);
    QStringList originals;
    for (const QString &name : folder.entryList({QStringLiteral("*.orig")}, QDir::Files)) {
        QFile note(OriginalNoteOf(folder.filePath(name)));
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QString original = QString::fromUtf8(note.readAll());
        if (SafetyCopyPath(original, backupFolder) == folder.filePath(name) && QFileInfo(original).isFile())
            originals.append(original);
    }
    return originals;
}

QString SafetyCopyPath(const QString &path, const QString &backupFolder)
{
    const QString folder = backupFolder.isEmpty() ? DefaultBackupFolder() : backupFolder;
    const QFileInfo info(path);
    const QByteArray digest =
        QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(folder).filePath(info.fileName() + QLatin1Char('.') + QString::fromLatin1(digest) +
                                 QStringLiteral(".orig"));
}
