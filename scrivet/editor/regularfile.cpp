// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/regularfile.h"

#include "scrivet/res/strings.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

// Opens a file for reading and refuses anything but a regular one. On Unix the descriptor is
// opened first, checked with fstat and then handed to the QFile; elsewhere the path is checked
// before QFile opens it. Each failure fills *error, which must not be null, while notRegular may
// be.
bool OpenRegularFile(QFile &file, QString *error, bool *notRegular)
{
    if (notRegular)
        *notRegular = false;
#if defined(Q_OS_UNIX)
    const QByteArray native = QFile::encodeName(file.fileName());
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = ResourceString(IDS_NOT_REGULAR_FILE);
        if (notRegular)
            *notRegular = true;
        return false;
    }
    // On success the QFile owns the descriptor and closes it; until then each failure path must
    // close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
    return true;
#else
    // A missing path passes this test, so the open below reports it.
    if (QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isFile()) {
        *error = ResourceString(IDS_NOT_REGULAR_FILE);
        if (notRegular)
            *notRegular = true;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return true;
#endif
}
