// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_PROFILESTORE_H
#define SCRIVET_APP_PROFILESTORE_H

#include <QSettings>
#include <QString>
#include <QStringList>

// The five operations on the editor's settings store, over
// QSettings("Vantrell", "scrivet"): sections are groups, integers and
// strings are values. A value that is missing, or that does not read as
// its type, gives the default. Owns its QSettings.
class CProfileStore
{
public:
    CProfileStore();

    // Whether the store can be written (the application's key is there to
    // be opened with full access).
    bool isWritable() const;

    int readInt(const QString &section, const QString &name, int defaultValue) const;
    QString readString(const QString &section, const QString &name,
                       const QString &defaultValue) const;
    void writeInt(const QString &section, const QString &name, int value);
    void writeString(const QString &section, const QString &name, const QString &value);
    QStringList readStringList(const QString &section, const QString &name) const;
    void writeStringList(const QString &section, const QString &name, const QStringList &value);
    // false when there was no such section.
    bool deleteSection(const QString &section);

    void sync();

private:
    static QString key(const QString &section, const QString &name);

    mutable QSettings m_settings;
};

// Names of the store's sections and values, each spelled once.
namespace ProfileKeys {

// "%s_%d": a numbered section or value name.
QString Numbered(const QString &stem, int number);

QString FormatSection(int element);   // "Format_0" ... "Format_7"
QString FileValue(int index);         // "File_0", "File_1", ...
QString ConstantSection(int index);   // "Constant_0", "Constant_1", ...

} // namespace ProfileKeys

#endif
