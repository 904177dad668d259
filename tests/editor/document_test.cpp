// SPDX-License-Identifier: MIT
// Script documents: files open and save byte for byte, with the right text
// shown, and failures are told to the user and change nothing.

#include "testsupport.h"

#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <QDir>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#  include <sys/stat.h>
#endif

namespace {

using DocumentTest = EditorTest;

// The failures the document reports while action runs.
QStringList Reported(CScrivetDoc &document, const std::function<void()> &action)
{
    // The list is filled while action runs: a connection made without a receiver object calls the
    // lambda directly inside the emit, so no event loop is needed and the texts stand in the order
    // they were reported.
    QStringList texts;
    const QMetaObject::Connection connection = QObject::connect(
        &document, &CScrivetDoc::errorReported, [&](const QString &text) { texts.append(text); });
    action();
    // The lambda holds the local list by reference and the document outlives this call, so a
    // connection left in place would write to a dead list on the next failure.
    QObject::disconnect(connection);
    return texts;
}

// The 256 byte values in ascending order. LF (10) and CR (13) are both in it but not next to each
// other, and 0x80 follows 0x7F with no lead byte before it, so the whole is not valid UTF-8.
QByteArray EveryByte()
{
    QByteArray bytes;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Opens the file in a document shown (and coloured) in a view, saves it
// under another name and gives back what was written.
QByteArray OpenAndSave(const QString &from, const QString &to)
{
    // The view is built on the document, so the document is declared first and destroyed last.
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this function
    // has to return one.
    EXPECT_TRUE(document.readFile(from, &error)) << error.toStdString();
    view.OnInitialUpdate();
    // Colouring comes between opening and saving so that a colouring step that touched the text
    // would show up in the written bytes.
    view.ColourRange(0, -1, true);
    EXPECT_TRUE(document.writeFile(to, &error)) << error.toStdString();
    return ReadBytes(to);
}

// Each case goes to disk, through OpenAndSave and back, and the two files must agree byte for
// byte, whatever mix of breaks, encodings or control bytes they hold.
TEST_F(DocumentTest, FilesOfAnyBytesSaveBackUnchanged)
{
    // A QByteArray made from a bare literal ends at its first NUL, so the cases with a NUL inside
    // give their length.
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
        "; noncharacters \xef\xb7\x90\xef\xb7\x91\r\n",
        QByteArray("(x)\x1a\r\n\x1a\0\r", 10),
        "; broken UTF-8 \xc3\x28 and overlong \xc0\xaf\n",
        QByteArray("nul \0 inside", 13),
        QByteArray(3000, '\t') + "x\n",
    };
    // The counter gives each case its own pair of files, such as in3.per and out3.per, so that no
    // case can read what an earlier one wrote.
    int n = 0;
    for (const QByteArray &bytes : cases) {
        const QString from = writeScript(QStringLiteral("in%1.per").arg(n), bytes);
        const QString to = pathOf(QStringLiteral("out%1.per").arg(n));
        // Compared as hex so that a failure prints control bytes, NULs and broken UTF-8 readably.
        EXPECT_EQ(OpenAndSave(from, to).toHex().toStdString(), bytes.toHex().toStdString())
            << "case " << n;
        ++n;
    }
}

// One bad sequence decides for the whole file: it is then read as Latin-1, where each byte becomes
// the character of the same value. "\xed\xa0\x80" would encode a surrogate, which UTF-8 forbids,
// so it shows as U+00ED U+00A0 U+0080.
TEST_F(DocumentTest, TextIsShownAsUtf8WhenValidAndAsLatin1Otherwise)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
        // The break expected for new lines. The second case holds one LF and one CR LF and expects
        // Lf, the one that comes first; a lone CR does not count, so files with only that expect
        // the platform's.
        LineBreak lineBreak;
        QString shown;
    };
    // In the fifth case 0xE9 follows sixteen ASCII bytes; in the sixth the two bytes of U+00E9 sit
    // at offsets 7 and 8, on both sides of a multiple of eight. The last case ends in a lead byte
    // with nothing after it, which is not valid UTF-8.
    const Case cases[] = {
        {"caf\xc3\xa9\r\nx\r\n", TextEncoding::Utf8, LineBreak::CrLf, QString::fromUtf8("caf\xc3\xa9\r\nx\r\n")},
        {"caf\xe9\nx\r\n", TextEncoding::Latin1, LineBreak::Lf, QStringLiteral(u"caf\u00e9\nx\r\n")},
        // Characters that some text controls read as breaks are text here.
        {"\xe2\x80\xa9\xef\xb7\x90\xef\xb7\x91\xe2\x90\x8d\r", TextEncoding::Utf8, PlatformLineBreak(),
         QStringLiteral(u"\u2029\uFDD0\uFDD1\u240D\r")},
        {"\xed\xa0\x80 surrogate", TextEncoding::Latin1, PlatformLineBreak(),
         QStringLiteral(u"\u00ed\u00a0\u0080 surrogate")},
        // Long ASCII runs around the first byte above 0x7F, which may end
        // a run or straddle where one would end.
        {"0123456789abcdef\xe9\n", TextEncoding::Latin1, LineBreak::Lf,
         QStringLiteral(u"0123456789abcdef\u00e9\n")},
        {"0123456\xc3\xa9 abcdefgh\n", TextEncoding::Utf8, LineBreak::Lf,
         QStringLiteral(u"0123456\u00e9 abcdefgh\n")},
        {"abcdefgh\xc3", TextEncoding::Latin1, PlatformLineBreak(), QStringLiteral(u"abcdefgh\u00c3")},
    };
    for (const Case &c : cases) {
        CScrivetDoc document;
        CScrivetView view(&document);
        QString error;
        ASSERT_TRUE(document.readFile(writeScript("shown.per", c.bytes), &error));
        view.OnInitialUpdate();
        EXPECT_EQ(document.encoding(), c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(document.lineBreak(), c.lineBreak) << c.bytes.toHex().toStdString();
        EXPECT_EQ(view.isUtf8(), c.encoding == TextEncoding::Utf8);
        EXPECT_EQ(view.text(), c.shown) << c.bytes.toHex().toStdString();
        EXPECT_EQ(document.text(), c.shown);
        EXPECT_EQ(document.title(), QStringLiteral("shown.per"));
        // Loading must not count as an edit: otherwise a file just opened would look changed, and
        // undo could take its text away again.
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(view.isUndoAvailable());
    }
}

// The file uses CR LF throughout, so where the platform's own break is LF this shows that Return
// follows the file and not the platform.
TEST_F(DocumentTest, EditsKeepTheFilesLineBreaks)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    const QString path = writeScript("crlf.per", "a\r\nb\r\n");
    ASSERT_TRUE(document.readFile(path, &error));
    view.OnInitialUpdate();
    // Ctrl+End puts the caret after the last CR LF, so the typed "c" starts a third line.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "c");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.writeFile(path, &error));
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
    EXPECT_FALSE(document.isModified());
}

// With no file read there is no break to take over, so the Return between the two words has to
// insert the platform's.
TEST_F(DocumentTest, NewScriptsUseThePlatformsLineBreaks)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    view.OnInitialUpdate();
    QTest::keyClicks(&view, "one");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "two");
    QString error;
    const QString path = pathOf("new.per");
    ASSERT_TRUE(document.writeFile(path, &error));
    EXPECT_EQ(ReadBytes(path), PlatformLineBreak() == LineBreak::CrLf ? QByteArray("one\r\ntwo")
                                                                       : QByteArray("one\ntwo"));
    // A successful write gives an untitled document the path it was written to.
    EXPECT_EQ(document.filePath(), path);
}

TEST_F(DocumentTest, MissingOrUnreadableFilesAreReportedAndChangeNothing)
{
    CScrivetDoc document;
    // This text and the empty path are the state that each failed open below must leave as it is;
    // both are checked once, at the end.
    ASSERT_TRUE(document.insertText(0, QStringLiteral("kept")));
    const QString missing = pathOf("missing.per");
    QStringList messages = Reported(document, [&] { EXPECT_FALSE(document.OnOpenDocument(missing)); });
    ASSERT_EQ(messages.size(), 1);
    // The prefix runs up to the colon and space after the quoted path, which leaves the reason
    // that follows free to differ between platforms.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Can't open '") + missing + QStringLiteral("': ")))
        << messages[0].toStdString();

    messages = Reported(document, [&] { EXPECT_FALSE(document.OnOpenDocument(m_folder.path())); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("folder")));

#if defined(Q_OS_UNIX)
    // Neither may hang the editor or read without end.
    const QString fifo = pathOf("pipe.per");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so the
    // kind of file has to be found out without waiting for one.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = pathOf("zero.per");
    // /dev/zero never reaches an end of file. Going through a link also shows that the link's
    // target is judged, not the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
    for (const QString &path : {fifo, zeroLink}) {
        messages = Reported(document, [&] { EXPECT_FALSE(document.OnOpenDocument(path)); });
        ASSERT_EQ(messages.size(), 1) << path.toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("not a regular file")))
            << messages[0].toStdString();
    }
#endif

    EXPECT_EQ(document.text(), QStringLiteral("kept"));
    EXPECT_TRUE(document.filePath().isEmpty());
}

TEST_F(DocumentTest, SaveFailuresAreReported)
{
    CScrivetDoc document;
    // The parent folder of the path below does not exist, so the write must fail. The document
    // must then stay untitled instead of taking a path where nothing was saved.
    ASSERT_TRUE(document.insertText(0, QStringLiteral("x")));
    const QString path = pathOf("no-such-folder/x.per");
    const QStringList messages =
        Reported(document, [&] { EXPECT_FALSE(document.OnSaveDocument(path)); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Can't save '") + path));
    EXPECT_TRUE(document.filePath().isEmpty());
}

} // namespace

namespace {

// A file changed by another program while open: the editor offers to read
// it again, and a save never replaces the outside change unasked.
TEST_F(DocumentTest, ChangesOnDiskAreOfferedForReloadAndNotOverwrittenUnasked)
{
    // The steps build on each other: a save of our own, an outside change accepted, an outside
    // change declined, then a save refused and a save confirmed. Each starts from the buffer and
    // disk contents the one before left.
    const QString path = writeScript("watched.per", "; first\n");
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    ASSERT_TRUE(document.readFile(path, &error));

    // An edit of the whole text, as typing over a selection of all of it.
    const auto edit = [&](const QString &text) {
        view.selectAll();
        view.replaceSelectedText(text);
    };
    // Our own save raises nothing.
    edit(QStringLiteral("; ours"));
    QStringList asked = AnswerMessageBoxes([&] {
        EXPECT_TRUE(document.OnSaveDocument(path));
        // The wait runs the event loop, so that a late notice about our own write has time to
        // arrive; without it an empty list would prove nothing.
        QTest::qWait(300);
    });
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();

    // Reload accepted: the buffer shows the outside change.
    asked = AnswerMessageBoxes(
        [&] {
            WriteBytes(path, "; changed outside\n");
            // An ASSERT in a lambda leaves only the lambda, so the checks after the call still run
            // if this times out.
            ASSERT_TRUE(WaitFor([&] { return document.text() == QStringLiteral("; changed outside\n"); }, 5000)) << document.text().toStdString();
        },
        QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1);
    // The buffer was saved just before, so the question is the plain one, with no warning about
    // lost changes.
    EXPECT_EQ(asked[0], QStringLiteral("'") + path + QStringLiteral("' was changed outside the editor. Reload it?"));
    EXPECT_FALSE(document.isModified());

    // Reload declined: the buffer stays, and saving asks before it replaces
    // the outside change.
    edit(QStringLiteral("; edited here"));
    // Set by the box handler and polled by WaitFor, so the wait ends once the question has been
    // seen and answered.
    bool offered = false;
    WithMessageBoxes(
        [&] {
            WriteBytes(path, "; changed again\n");
            ASSERT_TRUE(WaitFor([&] { return offered; }, 5000));
        },
        [&](QMessageBox *box) {
            // The buffer now holds an unsaved edit, so the question must say that a reload would
            // lose it.
            offered = box->text().contains(QStringLiteral("lose the changes made here"));
            box->button(QMessageBox::No)->click();
        });
    EXPECT_TRUE(offered);
    EXPECT_EQ(document.text(), QStringLiteral("; edited here"));
    // Declining the reload does not settle the conflict: the save must still ask, and No makes it
    // return false with the outside text left on disk.
    asked = AnswerMessageBoxes([&] { EXPECT_FALSE(document.OnSaveDocument(path)); }, QMessageBox::No);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Save anyway"))) << asked[0].toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("; changed again\n"));
    asked = AnswerMessageBoxes([&] { EXPECT_TRUE(document.OnSaveDocument(path)); }, QMessageBox::Yes);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(ReadBytes(path), QByteArray("; edited here"));
}

// Puts down half of what it is given, then fails as a full disk does, every
// time: the file is cut, and cannot be put back either.
SaveWriter FailingDisk()
{
    return [](QFileDevice &file, const QByteArray &bytes) -> qint64 {
        file.write(bytes.left(bytes.size() / 2));
        errno = ENOSPC;
        return -1;
    };
}

// A save that fails part way, the original not put back: the editor's own
// cut write is no change from outside, and the edits stay unsaved.
TEST_F(DocumentTest, AFailedSaveIsNeverTakenForAnOutsideChange)
{
    const QString path = writeScript("cut.per", QByteArray("; first line of the original\n").repeated(50));
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    ASSERT_TRUE(document.readFile(path, &error));
    view.selectAll();
    view.replaceSelectedText(QStringLiteral("; edits that must not be lost\n").repeated(80));
    SafeSaveOptions options;
    options.backupFolder = pathOf("backups");
    options.atomic = false;
    options.write = FailingDisk();
    document.setSaveOptions(options);
    QStringList reported;
    const QStringList asked = AnswerMessageBoxes([&] {
        reported = Reported(document, [&] { EXPECT_FALSE(document.OnSaveDocument(path)); });
        QTest::qWait(500);
    }, QMessageBox::Yes);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QDir::toNativeSeparators(SafetyCopyPath(path, options.backupFolder))))
        << reported[0].toStdString();
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(document.text().startsWith(QStringLiteral("; edits that must not be lost")));
}

// With edits made here, the question about an outside change keeps them
// unless told otherwise.
TEST_F(DocumentTest, TheReloadQuestionKeepsTheEditsByDefault)
{
    const QString path = writeScript("edited.per", "; first\n");
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    ASSERT_TRUE(document.readFile(path, &error));
    view.selectAll();
    view.replaceSelectedText(QStringLiteral("; edited here"));
    bool asked = false;
    WithMessageBoxes(
        [&] {
            WriteBytes(path, "; changed outside\n");
            ASSERT_TRUE(WaitFor([&] { return asked; }, 5000));
        },
        [&](QMessageBox *box) {
            asked = true;
            EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::No));
            box->defaultButton()->click();
        });
    EXPECT_EQ(document.text(), QStringLiteral("; edited here"));
}

#if defined(Q_OS_UNIX)
// The open script's path becomes a FIFO, or a link to a device: the watch
// neither blocks nor reads without end, and offers Save As.
TEST_F(DocumentTest, AFileReplacedByAPipeOrADeviceOffersSaveAs)
{
    for (const char *replacement : {"fifo", "device"}) {
        SCOPED_TRACE(replacement);
        const QString path = writeScript(QStringLiteral("watched-%1.per").arg(QLatin1String(replacement)), "; text\n");
        CScrivetDoc document;
        CScrivetView view(&document);
        QString error;
        ASSERT_TRUE(document.readFile(path, &error));
        const QByteArray native = QFile::encodeName(path);
        const QStringList asked = AnswerMessageBoxes(
            [&] {
                ASSERT_TRUE(QFile::remove(path));
                if (std::strcmp(replacement, "fifo") == 0)
                    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
                else
                    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
                QTest::qWait(500);
            },
            QMessageBox::No);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("is no longer a regular file"))) << asked[0].toStdString();
        EXPECT_EQ(document.text(), QStringLiteral("; text\n"));
    }
}
#endif

// A safety copy left by a save that never finished (the editor killed
// while writing in place): opening the cut file offers the copy's content;
// a copy the file matches goes without a word.
TEST_F(DocumentTest, OpeningACutFileOffersItsSafetyCopy)
{
    const QByteArray original = QByteArray("(defconst kept 1)\n").repeated(40);
    const QString path = writeScript("cut.per", original.left(100));
    SafeSaveOptions options;
    options.backupFolder = pathOf("backups");
    const QString copy = SafetyCopyPath(path, options.backupFolder);
    ASSERT_TRUE(QDir().mkpath(options.backupFolder));
    WriteBytes(copy, original);

    CScrivetDoc document;
    document.setSaveOptions(options);
    QString error;
    QStringList asked = AnswerMessageBoxes([&] { EXPECT_TRUE(document.readFile(path, &error)) << error.toStdString(); },
                                           QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("did not finish"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QDir::toNativeSeparators(copy))) << asked[0].toStdString();
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(document.bytes(), original);
    EXPECT_FALSE(QFile::exists(copy));

    WriteBytes(copy, original);
    asked = AnswerMessageBoxes([&] { EXPECT_TRUE(document.readFile(path, &error)); });
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(copy));
}

} // namespace
