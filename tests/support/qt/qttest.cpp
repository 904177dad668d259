// SPDX-License-Identifier: MIT
#include "tests/support/qt/qttest.h"

#include <QFile>

#include <gtest/gtest.h>

// Byte-level file helpers for the widget tests: a failed read yields an empty array, a failed
// write a fatal GoogleTest failure.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QString WriteFile(const ScratchFolder &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    // A failed assertion returns only from WriteBytes, so the path is returned even then.
    WriteBytes(path, bytes);
    return path;
}
