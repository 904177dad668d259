#include "testsupport.h"

#include "korvax/symbols/symbols.h"

#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

void ClearSettings()
{
    QSettings settings(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    settings.clear();
    settings.sync();
}

QTextCharFormat FormatAt(const QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const int offset = position - block.position();
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

void EditorTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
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
