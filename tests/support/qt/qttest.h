#ifndef KORVAX_TESTS_SUPPORT_QT_QTTEST_H
#define KORVAX_TESTS_SUPPORT_QT_QTTEST_H

// Helpers of the tests over the editor's widgets: readable failure messages
// for Qt's strings, and files read and written as bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// The file's bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString &path);
// Replaces the file's bytes; the test fails when they cannot be written.
void WriteBytes(const QString &path, const QByteArray &bytes);
// Writes bytes to name inside dir; returns the file's path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

#endif
