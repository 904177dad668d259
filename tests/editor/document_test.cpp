// Script documents: files open and save byte for byte, with the right text
// shown, and failures are told to the user and change nothing.

#include "testsupport.h"

#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

using DocumentTest = EditorTest;

QByteArray EveryByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Opens the file in a document shown (and coloured) in a view, saves it
// under another name and gives back what was written.
QByteArray OpenAndSave(const QString &from, const QString &to)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    EXPECT_TRUE(document.readFile(from, &error)) << error.toStdString();
    view.OnInitialUpdate();
    view.ColourRange(0, -1, true);
    EXPECT_TRUE(document.writeFile(to, &error)) << error.toStdString();
    return ReadBytes(to);
}

TEST_F(DocumentTest, FilesOfAnyBytesSaveBackUnchanged)
{
    const QByteArray cases[] = {
        "(defrule\r\n  (true)\r\n=>\r\n  (chat-to-all \"hi\"))\r\n",
        "(defrule\n  (true)\n=>\n  (do-nothing))\n",
        "no line break at all",
        "",
        "\r\n\r\n",
        "mixed\r\nbreaks\nhere\r\n",
        "lone\rcarriage\rreturns\n",
        "\r\r\n\n\r",
        EveryByte(),
        EveryByte() + "\r\n" + EveryByte(),
        "; caf\xc3\xa9 \xe2\x80\xa8 line separator \xef\xbb\xbf\n",
        "\xef\xbb\xbf; starts with a byte order mark\r\n",
        "; paragraph separator \xe2\x80\xa9 and stand-in \xe2\x90\x8d\n",
        "; broken UTF-8 \xc3\x28 and overlong \xc0\xaf\n",
        QByteArray("nul \0 inside", 13),
        QByteArray(3000, '\t') + "x\n",
    };
    int n = 0;
    for (const QByteArray &bytes : cases) {
        const QString from = writeScript(QStringLiteral("in%1.per").arg(n), bytes);
        const QString to = pathOf(QStringLiteral("out%1.per").arg(n));
        EXPECT_EQ(OpenAndSave(from, to).toHex().toStdString(), bytes.toHex().toStdString())
            << "case " << n;
        ++n;
    }
}

TEST_F(DocumentTest, TextIsShownAsUtf8WhenValidAndAsLatin1Otherwise)
{
    CScrivetDoc document;
    QString error;
    ASSERT_TRUE(document.readFile(writeScript("utf8.per", "caf\xc3\xa9\r\nx\r\n"), &error));
    EXPECT_EQ(document.textDocument()->toPlainText(), QString::fromUtf8("caf\xc3\xa9\nx\n"));
    EXPECT_EQ(document.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(document.lineBreak(), LineBreak::CrLf);

    ASSERT_TRUE(document.readFile(writeScript("latin1.per", "caf\xe9\nx\r\n"), &error));
    EXPECT_EQ(document.textDocument()->toPlainText(), QStringLiteral(u"caf\u00e9\nx\u240D\n"));
    EXPECT_EQ(document.encoding(), TextEncoding::Latin1);
    EXPECT_EQ(document.lineBreak(), LineBreak::Lf);
    EXPECT_EQ(document.title(), QStringLiteral("latin1.per"));
    EXPECT_FALSE(document.isModified());
}

TEST_F(DocumentTest, EditsKeepTheFilesLineBreaks)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    const QString path = writeScript("crlf.per", "a\r\nb\r\n");
    ASSERT_TRUE(document.readFile(path, &error));
    view.OnInitialUpdate();
    QTextCursor cursor = view.textCursor();
    cursor.movePosition(QTextCursor::End);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, "c");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.writeFile(path, &error));
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
    EXPECT_FALSE(document.isModified());
}

TEST_F(DocumentTest, NewScriptsUseThePlatformsLineBreaks)
{
    CScrivetDoc document;
    document.textDocument()->setPlainText(QStringLiteral("one\ntwo"));
    QString error;
    const QString path = pathOf("new.per");
    ASSERT_TRUE(document.writeFile(path, &error));
    EXPECT_EQ(ReadBytes(path), PlatformLineBreak() == LineBreak::CrLf ? QByteArray("one\r\ntwo")
                                                                       : QByteArray("one\ntwo"));
    EXPECT_EQ(document.filePath(), path);
}

TEST_F(DocumentTest, MissingOrUnreadableFilesAreReportedAndChangeNothing)
{
    CScrivetDoc document;
    document.textDocument()->setPlainText(QStringLiteral("kept"));
    const QString missing = pathOf("missing.per");
    QSignalSpy errors(&document, &CScrivetDoc::errorReported);
    EXPECT_FALSE(document.OnOpenDocument(missing));
    ASSERT_EQ(errors.size(), 1);
    const QString message = errors.takeFirst().at(0).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Can't open '") + missing + QStringLiteral("': ")))
        << message.toStdString();

    EXPECT_FALSE(document.OnOpenDocument(m_folder.path()));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.takeFirst().at(0).toString().contains(QStringLiteral("folder")));

    EXPECT_EQ(document.textDocument()->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(document.filePath().isEmpty());
}

TEST_F(DocumentTest, TextItsEncodingCannotStoreIsNotSaved)
{
    CScrivetDoc document;
    QString error;
    const QString path = writeScript("latin1.per", "; caf\xe9\n");
    ASSERT_TRUE(document.readFile(path, &error));
    QTextCursor cursor(document.textDocument());
    cursor.insertText(QStringLiteral(u"\u20ac"));
    QSignalSpy errors(&document, &CScrivetDoc::errorReported);
    EXPECT_FALSE(document.OnSaveDocument(path));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("Latin-1")));
    EXPECT_EQ(ReadBytes(path), QByteArray("; caf\xe9\n"));
    EXPECT_TRUE(document.isModified());
}

TEST_F(DocumentTest, SaveFailuresAreReported)
{
    CScrivetDoc document;
    document.textDocument()->setPlainText(QStringLiteral("x"));
    const QString path = pathOf("no-such-folder/x.per");
    QSignalSpy errors(&document, &CScrivetDoc::errorReported);
    EXPECT_FALSE(document.OnSaveDocument(path));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith(QStringLiteral("Can't save '") + path));
    EXPECT_TRUE(document.filePath().isEmpty());
}

} // namespace

namespace {

// A file changed by another program while open: the editor offers to read
// it again, and a save never replaces the outside change unasked.
TEST_F(DocumentTest, ChangesOnDiskAreOfferedForReloadAndNotOverwrittenUnasked)
{
    const QString path = writeScript("watched.per", "; first\n");
    CScrivetDoc document;
    QString error;
    ASSERT_TRUE(document.readFile(path, &error));

    // Our own save raises nothing.
    document.textDocument()->setPlainText(QStringLiteral("; ours"));
    QStringList asked = AnswerMessageBoxes([&] {
        EXPECT_TRUE(document.OnSaveDocument(path));
        QTest::qWait(300);
    });
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();

    // Reload accepted: the buffer shows the outside change.
    asked = AnswerMessageBoxes(
        [&] {
            WriteBytes(path, "; changed outside\n");
            QTRY_COMPARE_WITH_TIMEOUT(document.text(), QStringLiteral("; changed outside\n"), 5000);
        },
        QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("'") + path + QStringLiteral("' was changed outside the editor. Reload it?"));
    EXPECT_FALSE(document.isModified());

    // Reload declined: the buffer stays, and saving asks before it replaces
    // the outside change.
    document.textDocument()->setPlainText(QStringLiteral("; edited here"));
    bool offered = false;
    WithMessageBoxes(
        [&] {
            WriteBytes(path, "; changed again\n");
            QTRY_VERIFY_WITH_TIMEOUT(offered, 5000);
        },
        [&](QMessageBox *box) {
            offered = box->text().contains(QStringLiteral("lose the changes made here"));
            box->button(QMessageBox::No)->click();
        });
    EXPECT_TRUE(offered);
    EXPECT_EQ(document.text(), QStringLiteral("; edited here"));
    asked = AnswerMessageBoxes([&] { EXPECT_FALSE(document.OnSaveDocument(path)); }, QMessageBox::No);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Save anyway"))) << asked[0].toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("; changed again\n"));
    asked = AnswerMessageBoxes([&] { EXPECT_TRUE(document.OnSaveDocument(path)); }, QMessageBox::Yes);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(ReadBytes(path), QByteArray("; edited here"));
}

} // namespace
