/*
 * Writes a document to disk along one of two paths. SaveFileSafely first tries a temporary file
 * renamed over the target, and turns to writing in place only when that file cannot be opened
 * beside an existing, writable target. The in-place path makes a flushed copy of the old content
 * before it truncates anything, and writes that content back if the new bytes fail. Both paths
 * push bytes through the same SaveWriter and turn failures into text with WriteError.
 */
#include "scrivet/editor/safesave.h"

#include "scrivet/res/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>

#ifdef Q_OS_UNIX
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

// The target stays untouched until commit() renames the temporary file over it, so each failure
// here leaves the old content whole. folderRefused is set only when the open fails.
bool SaveAtomically(const QString &path, const QByteArray &bytes, const SaveWriter &write,
                    QString *error, bool *folderRefused)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder cannot hold the temporary file, but the file itself may
        // still take its new content in place.
        *folderRefused = QFileInfo(path).isFile() && QFileInfo(path).isWritable();
        *error = file.errorString();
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

// A copy of the file's content under folder, flushed and checked; its path,
// or empty when it could not be made.
QString MakeSafetyCopy(const QByteArray &original, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral("save-XXXXXX")));
    // The copy must outlive this object; from here on, a failure has to remove it by hand.
    copy.setAutoRemove(false);
    if (!copy.open())
        return QString();
    const QString copyPath = copy.fileName();
    const bool ok = copy.write(original) == original.size() && FlushToDisk(copy);
    copy.close();
    if (!ok || QFileInfo(copyPath).size() != original.size()) {
        QFile::remove(copyPath);
        return QString();
    }
    return copyPath;
}

QString DefaultBackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("save-backups"));
}

// The file must exist and be readable, even when atomic is false, because its old content is what
// a failed write is undone with.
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
    const QString folder =
        options.backupFolder.isEmpty() ? DefaultBackupFolder() : options.backupFolder;
    // A partial read counts as no copy, and without a copy the target is never opened for writing.
    const QString copyPath = read ? MakeSafetyCopy(original, folder) : QString();
    if (copyPath.isEmpty()) {
        *error = FormatString(IDS_BACKUP_FAILED, QDir::toNativeSeparators(folder));
        return false;
    }

    QString reason;
    if (WriteInPlace(path, bytes, write, &reason)) {
        QFile::remove(copyPath);
        return true;
    }
    QString restoreError;
    // The restore writes from memory; the copy on disk is deleted only if this succeeds, otherwise
    // the message tells the user where it lies.
    if (WriteInPlace(path, original, write, &restoreError)) {
        QFile::remove(copyPath);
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
    if (options.atomic) {
        bool folderRefused = false;
        if (SaveAtomically(path, bytes, write, error, &folderRefused))
            return true;
        // A failed write or commit ends here, since the original is still intact and writing in
        // place would put it at risk.
        if (!folderRefused)
            return false;
    }
    return SaveInPlace(path, bytes, options, write, error);
}
