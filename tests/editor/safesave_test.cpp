// SPDX-License-Identifier: MIT
// Saving never leaves a file cut off: a save that fails part way, in place
// or through a temporary file, leaves the original content, and a full disk
// is named as such.

#include "testsupport.h"

#include "scrivet/editor/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class SafeSaveTest : public EditorTest
{
protected:
    QString backups() const { return pathOf("backups"); }

    SafeSaveOptions inPlace(SaveWriter write = {}) const
    {
        SafeSaveOptions options;
        options.backupFolder = backups();
        options.write = std::move(write);
        options.atomic = false;
        return options;
    }

    QStringList leftInBackups() const
    {
        return QDir(backups()).entryList(QDir::Files | QDir::Hidden);
    }
};

// Puts down half of what it is given, then fails as a full disk does; only
// the first failures calls fail, the later ones write in full.
SaveWriter FullDiskAfterHalf(int failures = 1)
{
    auto left = std::make_shared<int>(failures);
    return [left](QFileDevice &file, const QByteArray &bytes) -> qint64 {
        if (*left == 0)
            return file.write(bytes);
        --*left;
        file.write(bytes.left(bytes.size() / 2));
        errno = ENOSPC;
        return -1;
    };
}

const QByteArray Original = QByteArray("(defconst old 1)\n").repeated(200);
const QByteArray Replacement = QByteArray("(defconst new 22)\n").repeated(300);

TEST_F(SafeSaveTest, InPlaceSaveWritesTheNewContentAndDropsTheSafetyCopy)
{
    const QString path = writeScript("s.per", Original);
    QString error;
    ASSERT_TRUE(SaveFileSafely(path, Replacement, &error, inPlace())) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), Replacement);
    EXPECT_TRUE(leftInBackups().isEmpty());
}

TEST_F(SafeSaveTest, AFailureInPlacePutsTheOriginalBackAndSaysTheDiskIsFull)
{
    const QString path = writeScript("s.per", Original);
    QString error;
    EXPECT_FALSE(SaveFileSafely(path, Replacement, &error, inPlace(FullDiskAfterHalf())));
    EXPECT_EQ(ReadBytes(path), Original);
    EXPECT_EQ(error, QStringLiteral("not enough space on the disk. The file was put back as it was."));
    EXPECT_TRUE(leftInBackups().isEmpty());
}

TEST_F(SafeSaveTest, WhenTheOriginalCannotBePutBackItsCopyStaysAndIsNamed)
{
    const QString path = writeScript("s.per", Original);
    QString error;
    SafeSaveOptions options = inPlace(FullDiskAfterHalf(2));
    // The user is told where the original is before the file is touched.
    QString told;
    options.savingInPlace = [&](const QString &copy) {
        told = copy;
        EXPECT_EQ(ReadBytes(path), Original);
    };
    EXPECT_FALSE(SaveFileSafely(path, Replacement, &error, options));
    const QStringList copies = QDir(backups()).entryList({QStringLiteral("*.orig")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // With a note of the file it keeps, for the next start.
    EXPECT_EQ(leftInBackups().size(), 2);
    EXPECT_EQ(UnfinishedSaves(backups()), QStringList({QFileInfo(path).absoluteFilePath()}));
    // Named after the file, where the next opening of it looks.
    const QString copy = QDir(backups()).filePath(copies[0]);
    EXPECT_EQ(copy, SafetyCopyPath(path, backups()));
    EXPECT_TRUE(copies[0].startsWith(QStringLiteral("s.per."))) << copies[0].toStdString();
    EXPECT_EQ(told, copy);
    EXPECT_EQ(ReadBytes(copy), Original);
    EXPECT_TRUE(error.startsWith(QStringLiteral("not enough space on the disk. ")));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(copy))) << error.toStdString();
}

TEST_F(SafeSaveTest, NoSafetyCopyMeansNoSaveInPlace)
{
    const QString path = writeScript("s.per", Original);
    SafeSaveOptions options = inPlace();
    // A folder that cannot be made: its parent is a file.
    options.backupFolder = writeScript("plain-file", "x") + QStringLiteral("/backups");
    QString error;
    EXPECT_FALSE(SaveFileSafely(path, Replacement, &error, options));
    EXPECT_EQ(ReadBytes(path), Original);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(options.backupFolder))) << error.toStdString();
}

TEST_F(SafeSaveTest, AFailedAtomicSaveLeavesTheOriginalAndNamesAFullDisk)
{
    const QString path = writeScript("s.per", Original);
    SafeSaveOptions options;
    options.write = FullDiskAfterHalf();
    QString error;
    EXPECT_FALSE(SaveFileSafely(path, Replacement, &error, options));
    EXPECT_EQ(ReadBytes(path), Original);
    EXPECT_EQ(error, QStringLiteral("not enough space on the disk"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("s.per")}));
}

// A folder that refuses new files: the save goes in place. Root ignores the
// folder's permissions, so the case only shows for other users.
TEST_F(SafeSaveTest, AReadOnlyFolderIsSavedInPlace)
{
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
#endif
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("locked")));
    const QString path = writeScript("locked/s.per", Original);
    const QString folder = QFileInfo(path).absolutePath();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    SafeSaveOptions options;
    options.backupFolder = backups();
    QString error;
    const bool saved = SaveFileSafely(path, Replacement, &error, options);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    EXPECT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), Replacement);
    EXPECT_TRUE(leftInBackups().isEmpty());
}

#ifdef Q_OS_UNIX
// A file with a second name (a hard link) is written in place: a rename
// would leave the other name with the old text.
TEST_F(SafeSaveTest, AHardLinkedFileIsWrittenInPlaceForEveryName)
{
    const QString path = writeScript("s.per", Original);
    const QString other = pathOf("other.per");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    SafeSaveOptions options;
    options.backupFolder = backups();
    QString told;
    options.savingInPlace = [&](const QString &copy) { told = copy; };
    QString error;
    ASSERT_TRUE(SaveFileSafely(path, Replacement, &error, options)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), Replacement);
    EXPECT_EQ(ReadBytes(other), Replacement);
    EXPECT_EQ(told, SafetyCopyPath(path, backups()));
    EXPECT_TRUE(leftInBackups().isEmpty());
}

// Another user's file, in another group, keeps its owner and group when
// the saver may give them (root here; another saver that may not writes in
// place).
TEST_F(SafeSaveTest, TheOwnerAndGroupOfTheFileAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user here";
    const QString path = writeScript("s.per", Original);
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    QString error;
    SafeSaveOptions options;
    options.backupFolder = backups();
    ASSERT_TRUE(SaveFileSafely(path, Replacement, &error, options)) << error.toStdString();
    struct stat info;
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(ReadBytes(path), Replacement);
}
#endif

} // namespace
