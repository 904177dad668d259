// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "korvax/symbols/symbols.h"

#include <QSettings>

// Prepares and clears away what editor tests share: emptied settings, then the vocabulary, then
// the application object, which goes before the vocabulary on the way down.
void ClearSettings()
{
    QSettings settings(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    settings.clear();
    // Writes the emptied store out now and does not wait for the event loop.
    settings.sync();
}

void EditorTest::SetUp()
{
    ClearSettings();
    AI_AddBuiltins();
    m_app = std::make_unique<CScrivetApp>();
}

void EditorTest::TearDown()
{
    m_app.reset();
    AI_DeleteConstants();
}

QString EditorTest::pathOf(const QString &name) const
{
    return m_folder.filePath(name);
}

QString EditorTest::writeScript(const QString &name, const QByteArray &bytes) const
{
    return WriteFile(m_folder, name, bytes);
}
