// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_QT_QTTEST_H
#define KORVAX_TESTS_SUPPORT_QT_QTTEST_H

// Helpers of the tests over the editor's widgets: readable failure messages
// for Qt's strings, scratch folders and files read and written as bytes.

#include "tests/support/scratchdir.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// Processes events until the condition holds; false at the deadline. Tests
// assert on the answer: Qt's QTRY macros report to a QTest run, which these
// GoogleTest programs are not, so there a condition that never holds would
// only end the test early without failing it.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A scratch directory, with the paths as Qt's strings.
class ScratchFolder : public korvaxtest::ScratchDir
{
public:
    ScratchFolder() : ScratchDir("scrivet-test-") {}

    QString path() const { return QFile::decodeName(Dir().c_str()); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }
};

// The file's bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString &path);
// Replaces the file's bytes; the test fails when they cannot be written.
void WriteBytes(const QString &path, const QByteArray &bytes);
// Writes bytes to name inside dir; returns the file's path.
QString WriteFile(const ScratchFolder &dir, const QString &name, const QByteArray &bytes);

#endif
