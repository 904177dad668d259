// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/profilestore.h"

#include "scrivet/res/strings.h"

namespace {

// Wraps one QSettings object so that the editor addresses each setting by a section and a name,
// which key() joins into the path QSettings expects. The readers fall back instead of failing,
// while the writers hand the value over and report nothing. The ProfileKeys functions build the
// numbered names under which files, formats and constants are stored.
const QString CompanyKey = QStringLiteral("Vantrell");

} // namespace

CProfileStore::CProfileStore()
    : m_settings(CompanyKey, ResourceString(IDS_APP_KEY))
{
}

bool CProfileStore::isWritable() const
{
    return m_settings.isWritable();
}

QString CProfileStore::key(const QString &section, const QString &name)
{
    // QSettings takes the slash as its group separator, so section "Editor" and name "Tab size"
    // give "Editor/Tab size".
    return section + QLatin1Char('/') + name;
}

int CProfileStore::readInt(const QString &section, const QString &name, int defaultValue) const
{
    const QVariant value = m_settings.value(key(section, name));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toInt(&ok);
    // Text that is no number, such as "abc", gives the default, while "12" reads as 12.
    return ok ? number : defaultValue;
}

QString CProfileStore::readString(const QString &section, const QString &name,
                                  const QString &defaultValue) const
{
    const QVariant value = m_settings.value(key(section, name));
    if (!value.isValid())
        return defaultValue;
    // A hand-written text with commas reads back as a list of its pieces.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    if (!value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

void CProfileStore::writeInt(const QString &section, const QString &name, int value)
{
    m_settings.setValue(key(section, name), value);
}

void CProfileStore::writeString(const QString &section, const QString &name, const QString &value)
{
    m_settings.setValue(key(section, name), value);
}

QStringList CProfileStore::readStringList(const QString &section, const QString &name) const
{
    // QSettings may hand back a list of one as a plain string, which toStringList turns into a
    // list again; a missing value gives an empty list.
    return m_settings.value(key(section, name)).toStringList();
}

void CProfileStore::writeStringList(const QString &section, const QString &name,
                                    const QStringList &value)
{
    m_settings.setValue(key(section, name), value);
}

bool CProfileStore::deleteSection(const QString &section)
{
    // QSettings::remove reports nothing, so the group is looked up first; RemoveListKeys needs the
    // false to end its loop over numbered sections.
    if (!m_settings.childGroups().contains(section))
        return false;
    m_settings.remove(section);
    return true;
}

void CProfileStore::sync()
{
    m_settings.sync();
}

namespace ProfileKeys {

QString Numbered(const QString &stem, int number)
{
    return Substitute(QStringLiteral("%s_%d"), {stem, QString::number(number)});
}

QString FormatSection(int element)
{
    return Numbered(QStringLiteral("Format"), element);
}

QString FileValue(int index)
{
    return Numbered(QStringLiteral("File"), index);
}

QString ConstantSection(int index)
{
    return Numbered(QStringLiteral("Constant"), index);
}

} // namespace ProfileKeys
