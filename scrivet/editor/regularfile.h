// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_REGULARFILE_H
#define SCRIVET_EDITOR_REGULARFILE_H

#include <QFile>
#include <QString>

// Opens the file (its name already set) for reading only when it is a
// regular file (a symbolic link is followed). The type is judged on the
// opened file, without blocking: a FIFO with no writer would hold the open
// for ever, a device like /dev/zero would be read without end, and a test
// before the open could be overtaken by a swap of the file. On failure
// *error says why and *notRegular whether the path is something else than a
// regular file.
bool OpenRegularFile(QFile &file, QString *error, bool *notRegular = nullptr);

#endif
