#include "scrivet/analyzer/librarytext.h"

#include <QFile>

QString FromLibrary(const std::string &text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string ToLibrary(const QString &text)
{
    return QFile::encodeName(text).toStdString();
}

std::filesystem::path FileSystemPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(ToLibrary(path));
#endif
}
