#include "testsupport.h"

#include "korvax/symbols/symbols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

void ClearSettings()
{
    QSettings settings(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    settings.clear();
    settings.sync();
}

void WithMessageBoxes(const std::function<void()> &action,
                      const std::function<void(QMessageBox *box)> &answer)
{
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            answer(box);
    });
    timer.start();
    action();
    timer.stop();
}

QStringList AnswerMessageBoxes(const std::function<void()> &action,
                               QMessageBox::StandardButton answer)
{
    QStringList texts;
    WithMessageBoxes(action, [&](QMessageBox *box) {
        texts.append(box->text().remove(QChar(0x2060)));
        if (QAbstractButton *button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    return texts;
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

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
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
    const QString path = pathOf(name);
    WriteBytes(path, bytes);
    return path;
}
