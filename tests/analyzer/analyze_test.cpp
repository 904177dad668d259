// SPDX-License-Identifier: MIT
// The Analyze command: the refusals, the error message and the way to the
// line of the error, save-on-analyze, and damaged or huge scripts.

#include "testsupport.h"

#include "scrivet/analyzer/analyzecommand.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include "korvax/base/statelock.h"
#include "korvax/symbols/symbols.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>


namespace {

const QByteArray kRule = "(defrule (true) => (do-nothing))\n";

// count comment lines, numbered from first.
QByteArray Comments(int first, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "; line " + QByteArray::number(first + i) + "\n";
    return text;
}

class AnalyzeCommandTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ShowMainFrame();
    }

    // Runs Analyze to its end while the driver answers; the driver must
    // have run out.
    static void RunAnalyze(const ModalDriver &driver)
    {
        App().analyzeCommand().run();
        ASSERT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(App().mainFrame()->messageText(), QStringLiteral("Ready"));
    }

    // Runs Analyze, which shows one message; its text.
    static QString AnalyzeMessage()
    {
        QString message;
        ModalDriver driver;
        driver.expectMessage(&message);
        App().analyzeCommand().run();
        EXPECT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
        EXPECT_TRUE(driver.done());
        return message;
    }

    static QString ErrorMessage(const QString &file, int line, const QString &text)
    {
        return QStringLiteral("Analyze error: ") + file + QLatin1Char('(') + QString::number(line)
               + QStringLiteral("): ") + text;
    }

    ScratchFolder m_dir;
};

// The box comes first; then the file of the error comes up (opened, or its
// window activated), maximised, with the caret at the start of the line
// and that line the sixteenth visible one, or as near as scrolling allows.
TEST_F(AnalyzeCommandTest, ErrorTakesTheUserToItsLine)
{
    const QString second = WriteFile(m_dir, "second.per", Comments(1, 39) + "@\n" + Comments(41, 80));
    const QString top = WriteFile(m_dir, "top.per", "(load \"second\")\n" + kRule);
    const QString near = WriteFile(m_dir, "near.per", Comments(1, 2) + "@\n" + Comments(4, 80));
    struct Case
    {
        QString script;
        bool errorFileOpen;
        QString errorFile;
        int line;
        int firstVisible;
    };
    const Case cases[] = {
        {top, false, second, 40, 24},
        {top, true, second, 40, 24},
        {near, false, near, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString() + (c.errorFileOpen ? " open" : ""));
        CloseAllDocuments();
        CScrivetDoc *errorDocument = c.errorFileOpen ? OpenScript(c.errorFile) : nullptr;
        OpenScript(c.script);
        const int documents = int(App().documents().size());

        QString message;
        ModalDriver driver;
        driver.expect("QMessageBox", [&](QWidget *box) {
            message = MessageText(box);
            EXPECT_EQ(static_cast<QMessageBox *>(box)->icon(), QMessageBox::Critical);
            // The file of the error comes up only after the box.
            EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), c.script);
            static_cast<QMessageBox *>(box)->accept();
        });
        RunAnalyze(driver);

        EXPECT_EQ(message, ErrorMessage(c.errorFile, c.line,
                                        QStringLiteral("Invalid character(s) encountered: '@'.")));
        CScrivetDoc *active = App().mainFrame()->activeDocument();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->filePath(), c.errorFile);
        if (errorDocument) {
            EXPECT_EQ(active, errorDocument);
        }
        const bool opened = !c.errorFileOpen && c.errorFile != c.script;
        EXPECT_EQ(App().documents().size(), documents + (opened ? 1 : 0));
        EXPECT_TRUE(App().mainFrame()->mdiArea()->activeSubWindow()->isMaximized());

        CScrivetView *view = App().mainFrame()->activeView();
        int line = -1, index = -1;
        view->getCursorPosition(&line, &index);
        EXPECT_FALSE(view->hasSelectedText());
        EXPECT_EQ(line, c.line - 1);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(FirstVisibleLine(view), c.firstVisible);
        EXPECT_EQ(AI_Symbol("my-const"), 0u);
    }
}

// The caret goes to the line that holds the error as the view counts lines,
// whatever ends them; the message keeps the analyzer's own line (here one
// line: a lone CR ends no line for the analyzer, and the comment runs to
// the end of the text).
TEST_F(AnalyzeCommandTest, TheCaretGoesWhereTheErrorIsWhateverEndsTheLines)
{
    const struct
    {
        const char *name;
        QByteArray text;
        int analyzerLine;
        int viewLine;
    } cases[] = {
        {"lone-cr.per", "; lone cr file\r(defrule\r(true)\r=>\r(oops)\r)\r", 1, 6},
        {"mixed.per", "; a\r\n; b\r; c\n@\n", 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllDocuments();
        const QString path = WriteFile(m_dir, QLatin1String(c.name), c.text);
        OpenScript(path);
        QString message;
        ModalDriver driver;
        driver.expectMessage(&message);
        RunAnalyze(driver);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Analyze error: ") + path + QLatin1Char('(')
                                       + QString::number(c.analyzerLine) + QStringLiteral("): ")))
            << message.toStdString();
        int line = -1, index = -1;
        App().mainFrame()->activeView()->getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.viewLine);
        EXPECT_EQ(index, 0);
    }
}

// A script in a folder with a project file is analysed as the file says,
// as the background analysis and the checker analyse it: its constants
// count, and a project file that cannot be read stops the run with its
// fault.
TEST_F(AnalyzeCommandTest, AProjectFileDecidesTheStrategy)
{
    WriteFile(m_dir, "korvax.json", R"({"constants": {"villager-target": 30}})");
    OpenScript(WriteFile(m_dir, "economy.per",
                         "(defrule (civilian-population < villager-target) => (train villager))\n"));
    {
        ModalDriver driver;
        driver.expect("CAResultsSheet", [](QWidget *sheet) { static_cast<QDialog *>(sheet)->reject(); });
        RunAnalyze(driver);
    }
    EXPECT_EQ(AI_Symbol("villager-target"), 0u);

    WriteFile(m_dir, "korvax.json", R"({"constants": [)");
    const QString message = AnalyzeMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("korvax.json"))) << message.toStdString();
}

// The project's vocabulary files: their names are known for the run (and
// gone after it), and a file the tables refuse is one message that names
// its line and column, nothing analysed.
TEST_F(AnalyzeCommandTest, TheProjectsVocabularyFilesServeTheRun)
{
    WriteFile(m_dir, "later.json", R"({"facts": [{"name": "goal-count", "params": ["AI_ptGoalId"]}],
                                      "ranges": [{"type": "AI_ptGoalId", "high": 512}]})");
    WriteFile(m_dir, "korvax.json", R"({"vocabulary": ["later.json"]})");
    OpenScript(WriteFile(m_dir, "later.per", "(defrule (goal-count 300) => (do-nothing))\n"));
    {
        ModalDriver driver;
        driver.expect("CAResultsSheet", [](QWidget *sheet) { static_cast<QDialog *>(sheet)->reject(); });
        RunAnalyze(driver);
    }
    ASSERT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
    {
        // The background analysis registers the files for its own runs.
        const korvax::StateLock state;
        EXPECT_EQ(AI_Symbol("goal-count"), 0u);
    }

    WriteFile(m_dir, "later.json", R"({"facts": [{"name": "goal-count"},
                                                 {"name": "train"}]})");
    const QString message = AnalyzeMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("later.json:2:51: 'train' is already a name of the vocabulary")))
        << message.toStdString();
}

// The analyzer options' vocabulary files serve Analyze besides the project
// file's, each registered once; one that cannot be read is one message that
// names it, nothing analysed.
TEST_F(AnalyzeCommandTest, TheOptionsVocabularyFilesServeTheRunBesidesTheProjects)
{
    const QString later = WriteFile(m_dir, "later.json", R"({"facts": [{"name": "goal-count", "params": ["AI_ptGoalId"]}]})");
    const QString more = WriteFile(m_dir, "more.json", R"({"actions": [{"name": "tribute-all"}]})");
    OpenScript(WriteFile(m_dir, "both.per", "(defrule (goal-count 3) => (tribute-all))\n"));
    App().setVocabularyFiles({later, more});
    for (const bool bProject : {false, true}) {
        if (bProject)
            WriteFile(m_dir, "korvax.json", R"({"vocabulary": ["later.json"]})");
        ModalDriver driver;
        driver.expect("CAResultsSheet", [](QWidget *sheet) { static_cast<QDialog *>(sheet)->reject(); });
        RunAnalyze(driver);
    }

    WriteFile(m_dir, "more.json", R"({"actions": [{"name": 5}]})");
    const QString message = AnalyzeMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("more.json:1:"))) << message.toStdString();
}

// The strategy that needs every language option of its vocabulary file (see
// tests/checker/everyoption_test.cpp): Analyze reports its one error, in
// its last loaded file, as the checker and the language server do.
TEST_F(AnalyzeCommandTest, TheStrategyOfEveryLanguageOptionHoldsOnlyItsOneError)
{
    std::filesystem::copy(KORVAX_STRATEGIES "/every-option", m_dir.Dir(),
                          std::filesystem::copy_options::recursive);
    OpenScript(m_dir.filePath("main.per"));
    EXPECT_EQ(AnalyzeMessage(),
              ErrorMessage(m_dir.filePath("late.per"), 1, QStringLiteral("Unknown symbol: 'hous'.")));
    EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), m_dir.filePath("late.per"));
}

TEST_F(AnalyzeCommandTest, ScriptWithoutAFileIsRefused)
{
    App().mainFrame()->newDocument();
    App().mainFrame()->setMessageText(QStringLiteral("before"));
    QString message;
    ModalDriver driver;
    driver.expectMessage(&message);
    App().analyzeCommand().run();
    ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    EXPECT_FALSE(App().analyzeCommand().isBusy());
    EXPECT_EQ(message,
              QStringLiteral("Can't analyze the current document because it has not been saved yet."));
    EXPECT_EQ(App().mainFrame()->messageText(), QStringLiteral("before"));
}

TEST_F(AnalyzeCommandTest, NoActiveScriptDoesNothing)
{
    ModalDriver driver;
    App().analyzeCommand().run();
    EXPECT_FALSE(App().analyzeCommand().isBusy());
    QTest::qWait(50);
    EXPECT_TRUE(driver.done());
}

// A built-in name refuses the analysis (the script's own error never
// shows) and the constants registered before it are gone.
TEST_F(AnalyzeCommandTest, BuiltInConstantNameRefusesTheAnalysis)
{
    OpenScript(WriteFile(m_dir, "bad.per", "@\n"));
    App().setExtraConstants({{"fresh-name", 1}, {"true", 2}, {"later-name", 3}});
    QString message;
    QString status;
    ModalDriver driver;
    App().mainFrame()->setMessageText(QStringLiteral("before"));
    driver.expect("QMessageBox", [&](QWidget *dialog) {
        auto *box = static_cast<QMessageBox *>(dialog);
        message = MessageText(box);
        status = App().mainFrame()->messageText();
        box->button(QMessageBox::Ok)->click();
    });
    RunAnalyze(driver);
    EXPECT_EQ(message, QStringLiteral("Can't use the built-in symbol 'true' as a constant."));
    // The refusal comes before the status text: "Analyzing" never shows.
    EXPECT_EQ(status, QStringLiteral("before"));
    EXPECT_EQ(AI_Symbol("fresh-name"), 0u);
    EXPECT_EQ(AI_Symbol("later-name"), 0u);
    EXPECT_NE(AI_Symbol("true"), 0u);
}

// File names reach the messages as text, never as a format.
TEST_F(AnalyzeCommandTest, PercentSignsInNamesAreShownLiterally)
{
    const QString path = WriteFile(m_dir, "50%s%d%n.per", "@\n");
    OpenScript(path);
    QString message;
    ModalDriver driver;
    driver.expectMessage(&message);
    RunAnalyze(driver);
    EXPECT_EQ(message, ErrorMessage(path, 1, QStringLiteral("Invalid character(s) encountered: '@'.")));
}

// Each modified script is offered for saving, oldest first; Cancel stops
// asking; no answer stops the analysis, which reads the files on disk.
TEST_F(AnalyzeCommandTest, SaveOnAnalyzeOffersEachModifiedScript)
{
    struct Case
    {
        bool saveOnAnalyze;
        std::vector<int> answers;
        bool olderSaved;
        bool newerSaved;
    };
    const Case cases[] = {
        {true, {QMessageBox::Cancel}, false, false},
        {true, {QMessageBox::No, QMessageBox::Yes}, false, true},
        {true, {QMessageBox::Yes, QMessageBox::No}, true, false},
        {false, {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.size());
        CloseAllDocuments();
        const QString olderPath = WriteFile(m_dir, "older.per", kRule);
        const QString newerPath = WriteFile(m_dir, "newer.per", kRule);
        App().setSaveOnAnalyze(c.saveOnAnalyze);
        CScrivetDoc *older = OpenScript(olderPath);
        CScrivetDoc *newer = OpenScript(newerPath);
        // Unsaved, the edit of the active script would be an error: the
        // analysis must not see it unless it was saved.
        older->insertText(0, QStringLiteral("; edited\n"));
        newer->insertText(0, c.newerSaved ? QStringLiteral("; edited\n") : QStringLiteral("@\n"));

        QStringList prompts;
        ModalDriver driver;
        for (const int answer : c.answers) {
            driver.expect("QMessageBox", [&prompts, answer](QWidget *dialog) {
                auto *box = static_cast<QMessageBox *>(dialog);
                prompts.append(MessageText(box));
                box->button(QMessageBox::StandardButton(answer))->click();
            });
        }
        driver.expect("CAResultsSheet", [](QWidget *sheet) { static_cast<QDialog *>(sheet)->reject(); });
        RunAnalyze(driver);

        const QStringList expected = {"Save changes to 'older.per'?", "Save changes to 'newer.per'?"};
        EXPECT_EQ(prompts, expected.mid(0, qsizetype(c.answers.size())));
        EXPECT_EQ(older->isModified(), !c.olderSaved);
        EXPECT_EQ(newer->isModified(), !c.newerSaved);
        EXPECT_EQ(ReadBytes(olderPath).startsWith("; edited"), c.olderSaved);
        EXPECT_EQ(ReadBytes(newerPath).startsWith("; edited"), c.newerSaved);
    }
}

// Whatever the script holds, the analysis ends with one message or the
// results, the open scripts keep their text, and the editor goes on.
TEST_F(AnalyzeCommandTest, DamagedOrHugeScriptsEndInOneMessageOrTheResults)
{
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    QByteArray rules;
    for (int i = 0; i < 20000; ++i)
        rules += "(defrule (true) => (chat-to-all \"rule " + QByteArray::number(i) + "\"))\n";

    struct Case
    {
        const char *name;
        QByteArray text;
        QStringList extraFiles;
        const char *outcome; // the class of the one dialog that shows
    };
    const Case cases[] = {
        {"garbage.per", garbage, {}, "QMessageBox"},
        {"nested.per", QByteArray(20000, '('), {}, "QMessageBox"},
        {"string.per", "(defrule (true) => (chat-to-all \"open", {}, "QMessageBox"},
        {"missing.per", "(load \"nowhere\")\n", {}, "QMessageBox"},
        {"extra.per", kRule, {m_dir.filePath("no-such-extra.per")}, "QMessageBox"},
        {"long-symbol.per", "(defrule (" + QByteArray(100000, 'x') + ") => (do-nothing))\n", {},
         "QMessageBox"},
        {"self.per", "(load \"self\")\n(defconst c 1)\n" + kRule, {}, "CAResultsSheet"},
        {"empty.per", "", {}, "QMessageBox"},
        {"long-line.per", ";" + QByteArray(1 << 20, 'x') + "\n" + kRule, {}, "CAResultsSheet"},
        {"huge.per", rules, {}, "CAResultsSheet"},
        {"long-line-error.per", ";" + QByteArray(1 << 20, 'x') + "\n@\n", {}, "QMessageBox"},
    };

    const QString keepPath = WriteFile(m_dir, "keep.per", kRule);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllDocuments();
        App().setSaveOnAnalyze(false);
        App().setExtraFiles(c.extraFiles);
        CScrivetDoc *keep = OpenScript(keepPath);
        keep->insertText(0, QStringLiteral("; unsaved\n"));
        const QString keepText = keep->text();
        OpenScript(WriteFile(m_dir, QLatin1String(c.name), c.text));

        QString shown;
        QString message;
        ModalDriver driver;
        driver.expect("QDialog", [&](QWidget *dialog) {
            shown = QLatin1String(dialog->metaObject()->className());
            message = MessageText(dialog);
            static_cast<QDialog *>(dialog)->reject();
        });
        RunAnalyze(driver);
        QTest::qWait(20);
        EXPECT_EQ(shown, QLatin1String(c.outcome)) << message.left(200).toStdString();
        if (shown == QLatin1String("QMessageBox")) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Analyze error: ")))
                << message.left(200).toStdString();
        }
        EXPECT_TRUE(keep->isModified());
        EXPECT_EQ(keep->text(), keepText);
        EXPECT_EQ(AI_Symbol("c"), 0u);
    }

    // The editor still analyses.
    CloseAllDocuments();
    App().setExtraFiles({});
    OpenScript(WriteFile(m_dir, "fine.per", kRule));
    ModalDriver driver;
    driver.expect("CAResultsSheet", [](QWidget *sheet) { static_cast<QDialog *>(sheet)->reject(); });
    RunAnalyze(driver);
}

// While the library works (here: while something else holds it, as a
// background analysis would), the window takes input under a busy cursor
// and the status text; F4 again waits its turn; each run then shows its
// results as usual, and the cursor comes back.
TEST_F(AnalyzeCommandTest, AnalysisRunsOffTheInterfaceThread)
{
    const QString path = WriteFile(m_dir, "busy.per", kRule);
    CScrivetDoc *document = OpenScript(path);
    App().setSaveOnAnalyze(false);
    CMainFrame *frame = App().mainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();

    int sheets = 0;
    QStringList statusAtSheets;
    ModalDriver driver;
    for (int run = 0; run < 2; ++run) {
        driver.expect("CAResultsSheet", [&](QWidget *sheet) {
            ++sheets;
            statusAtSheets.append(frame->messageText());
            static_cast<QDialog *>(sheet)->reject();
        });
    }
    {
        const korvax::StateLock library;
        frame->setMessageText(QStringLiteral("before"));
        QTest::keyClick(view, Qt::Key_F4);
        ASSERT_TRUE(App().analyzeCommand().isBusy());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // The status text waits until the run's constants are accepted.
        QTest::qWait(50);
        EXPECT_EQ(frame->messageText(), QStringLiteral("before"));

        QTest::keyClicks(view, "; typed while analysing");
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_TRUE(document->text().startsWith("; typed while analysing\n"));
        QTest::keyClick(view, Qt::Key_F4);
        QTest::qWait(50);
        EXPECT_EQ(sheets, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(sheets, 2);
    const QString analyzing = QStringLiteral("Analyzing '") + path + QStringLiteral("' ...");
    EXPECT_EQ(statusAtSheets, QStringList({analyzing, analyzing}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));
}

// The script may be closed while the library works: the error still takes
// the user to its line, in the file opened again.
TEST_F(AnalyzeCommandTest, ScriptClosedDuringTheAnalysisOpensAgainAtTheError)
{
    const QString path = WriteFile(m_dir, "closed.per", Comments(1, 4) + "@\n");
    OpenScript(path);
    QString message;
    ModalDriver driver;
    driver.expectMessage(&message);
    {
        const korvax::StateLock library;
        App().analyzeCommand().run();
        CloseAllDocuments();
    }
    ASSERT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
    EXPECT_EQ(message, ErrorMessage(path, 5, QStringLiteral("Invalid character(s) encountered: '@'.")));
    CScrivetDoc *active = App().mainFrame()->activeDocument();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->filePath(), path);
    int line = -1;
    int index = -1;
    App().mainFrame()->activeView()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(index, 0);
}

} // namespace
