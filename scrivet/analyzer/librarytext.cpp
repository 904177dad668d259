// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/librarytext.h"

#include <QFile>
#include <QStringDecoder>

QString FromLibrary(const std::string &text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string ToLibrary(const QString &text)
{
    return QFile::encodeName(text).toStdString();
}

QString DisplayText(const char *text)
{
    return DisplayText(std::string(text));
}

QString DisplayText(const std::string &text)
{
    // Stateless makes a sequence cut off at the end of the text count as an error too. The single
    // byte E9 is not valid UTF-8, so it falls back to Latin-1 and reads "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

std::filesystem::path FileSystemPath(const QString &path)
{
#ifdef _WIN32
    // Windows paths are wide, so going through wchar_t avoids the narrow code page.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(ToLibrary(path));
#endif
}
