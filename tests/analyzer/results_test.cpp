// SPDX-License-Identifier: MIT
// The Analysis Results sheet after a successful analysis: its four pages,
// the tree of a strategy that loads itself, opening files, and the
// pretty-printed copies compared with the checker's.

#include "testsupport.h"

#include "scrivet/analyzer/results/constantspage.h"
#include "scrivet/analyzer/results/filespage.h"
#include "scrivet/analyzer/results/generalpage.h"
#include "scrivet/analyzer/analyzecommand.h"
#include "scrivet/analyzer/results/resultssheet.h"
#include "scrivet/analyzer/results/treepage.h"
#include "scrivet/analyzer/results/prettyprintwriter.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/widgets/linedtreeview.h"

#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Holds one fact and one action, which is why a rule made from it shows as "fact list: 1 CEs" and
// "action list: 1 actions" in the tree checks below.
const QByteArray kRule = "(defrule (true) => (do-nothing))\n";

// Lists direct children only, in row order. The item must be valid, because the model is reached
// through it and an invalid index has none.
QStringList ChildTexts(const QModelIndex &item)
{
    QStringList texts;
    for (int i = 0; i < item.model()->rowCount(item); ++i)
        texts.append(item.model()->index(i, 0, item).data().toString());
    return texts;
}

// Every item of the tree, depth first.
QStringList AllTexts(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    // The default parent is the invalid index, which stands for the model's top level. An item's
    // text goes in before those of its children, and the recursion ends only if the model itself
    // is finite.
    QStringList texts;
    for (int i = 0; i < model->rowCount(parent); ++i) {
        const QModelIndex child = model->index(i, 0, parent);
        texts.append(child.data().toString());
        texts += AllTexts(model, child);
    }
    return texts;
}

class ResultsSheetTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ShowMainFrame();
    }

    // Analyses script and hands the results sheet to inspect.
    void WithResults(const QString &script, const std::function<void(CAResultsSheet *)> &inspect)
    {
        // run() takes no path, so the script has to be open before it is called.
        OpenScript(script);
        ModalDriver driver;
        // The expectation is registered before run() so that it is in place when the sheet opens.
        // An ASSERT that fails in inspect returns from inspect only, so reject() still closes the
        // sheet. The sheet pointer is meant for use inside inspect, while the sheet is open.
        driver.expect("CAResultsSheet", [&](QWidget *dialog) {
            inspect(static_cast<CAResultsSheet *>(dialog));
            static_cast<QDialog *>(dialog)->reject();
        });
        App().analyzeCommand().run();
        // Allows up to 20 seconds for the command to finish. On a timeout the ASSERT leaves this
        // helper but not the calling test, which goes on with its next line.
        ASSERT_TRUE(WaitFor([&] { return !App().analyzeCommand().isBusy(); }, 20000));
        // Without this check a run that never opened the sheet would pass, since none of the
        // checks in inspect would have been made.
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(App().mainFrame()->messageText(), QStringLiteral("Ready"));
    }

    // A top-level script that loads two files.
    QString WriteThreeFiles()
    {
        // a.per holds two constants and a rule, and top.per holds two loads and a rule, so both
        // are expected to read "command list: 3 commands". The returned path is that of top.per.
        WriteFile(m_dir, "a.per", "(defconst Zeta 1)\n(defconst alpha 2)\n" + kRule);
        WriteFile(m_dir, "b.per", kRule + kRule);
        return WriteFile(m_dir, "top.per", "(load \"a\")\n(load \"b\")\n" + kRule);
    }

    // Googletest builds a new fixture object for each test, so this member is built anew as well
    // and the scripts are written again by the test that needs them.
    ScratchFolder m_dir;
};

TEST_F(ResultsSheetTest, PagesShowWhatTheAnalysisFound)
{
    const QString top = WriteThreeFiles();
    // Works on a copy of the global settings. The page is expected to show an empty text for map
    // type 99 and for civilization -1, where the other settings get a name or a number.
    AI_GameSettings settings = AI_gsSettings;
    settings.bDeathmatch = 1;
    settings.nMapType = 99;
    settings.nCiv = -1;
    App().setGameSettings(settings);
    App().setExpandBlocks(false);
    // One name with two values. It is expected to take a single row reading "1, 2", so together
    // with Zeta and alpha the count is 3 names, although there are four definitions.
    App().setExtraConstants({{"dup", 1}, {"dup", 2}});

    WithResults(top, [&](CAResultsSheet *sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Analysis Results"));
        QTabWidget *tabs = sheet->tabWidget();
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Rules"));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("Files"));
        EXPECT_EQ(tabs->tabText(3), QStringLiteral("Constants"));
        // Pages not yet shown have read nothing.
        EXPECT_EQ(sheet->filesPage()->list()->count(), 0);
        // These two checks must stay ahead of the setCurrentIndex() calls below, because selecting
        // a page is what fills it.
        EXPECT_EQ(sheet->constantsPage()->list()->topLevelItemCount(), 0);

        const CAGeneralPage *general = sheet->generalPage();
        // Rows that the test did not set above rest on the values AI_gsSettings had when it was
        // copied. The 3 files are top.per and the two it loads.
        const std::pair<const char *, QString> values[] = {
            {"Top-level file:", top},
            {"Deathmatch:", "Yes"},
            {"Regicide:", "No"},
            {"Starting age:", "Dark Age"},
            {"Starting resources:", "Medium"},
            {"Map size:", "Small"},
            {"Map type:", ""},
            {"Victory type:", "Standard"},
            {"Difficulty:", "Moderate"},
            {"Population cap:", "75"},
            {"Civilization:", ""},
            {"Game speed locked:", "Yes"},
            {"Teams locked:", "No"},
            {"Expand conditional loading blocks:", "No"},
            {"Files:", "3"},
            {"Constants:", "3"},
        };
        for (const auto &[label, value] : values)
            EXPECT_EQ(general->valueText(QLatin1String(label)), value) << label;
        // The switch is a row of its own between the two groups.
        const QList<QGroupBox *> groups = general->findChildren<QGroupBox *>();
        ASSERT_EQ(groups.size(), 2);
        // Counts the matching labels, so that the loop cannot pass by finding none or by finding
        // the row twice.
        int found = 0;
        for (QLabel *label : general->findChildren<QLabel *>()) {
            if (label->text() != QLatin1String("Expand conditional loading blocks:"))
                continue;
            ++found;
            EXPECT_EQ(label->parentWidget(), general);
            // Gives the label's top edge in the page's own coordinates, to be compared with the
            // group boxes' geometry, which is relative to their parent.
            const int y = label->mapTo(general, QPoint()).y();
            EXPECT_GT(y, groups[0]->geometry().bottom());
            EXPECT_LT(y, groups[1]->geometry().top());
        }
        EXPECT_EQ(found, 1);

        tabs->setCurrentIndex(2);
        QListWidget *files = sheet->filesPage()->list();
        QStringList names;
        for (int i = 0; i < files->count(); ++i)
            names.append(files->item(i)->text());
        // The top-level script is listed along with the files it loads, each with its full path.
        EXPECT_EQ(names, QStringList({m_dir.filePath("a.per"), m_dir.filePath("b.per"), top}));

        tabs->setCurrentIndex(3);
        QTreeWidget *constants = sheet->constantsPage()->list();
        ASSERT_EQ(constants->topLevelItemCount(), 3);
        // Capital Z comes before small a by code point, so Zeta is expected first. An order that
        // set case aside would put alpha at the top, unlike the Files list.
        const QStringList rows[] = {{"Zeta", "1"}, {"alpha", "2"}, {"dup", "1, 2"}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(constants->topLevelItem(i)->text(0), rows[i][0]);
            EXPECT_EQ(constants->topLevelItem(i)->text(1), rows[i][1]);
        }
        EXPECT_EQ(constants->columnWidth(1), 200);

        tabs->setCurrentIndex(1);
        QTreeView *tree = sheet->treePage()->tree();
        const QAbstractItemModel *model = tree->model();
        ASSERT_EQ(model->rowCount(), 1);
        const QModelIndex root = model->index(0, 0);
        EXPECT_EQ(root.data().toString(), QStringLiteral("strategy: Strategy (") + top + QLatin1Char(')'));
        // The tree starts closed, and each level is opened by hand so that the next check can show
        // that expand() opened one level and left the one below it shut.
        EXPECT_FALSE(tree->isExpanded(root));
        tree->expand(root);
        EXPECT_EQ(ChildTexts(root), QStringList({"command list: 3 commands"}));
        const QModelIndex list = model->index(0, 0, root);
        EXPECT_FALSE(tree->isExpanded(list));
        tree->expand(list);
        EXPECT_EQ(ChildTexts(list),
                  QStringList({"load command: " + m_dir.filePath("a.per"),
                               "load command: " + m_dir.filePath("b.per"), "defrule command"}));
        // The first load command carries the command list of a.per itself: two defconsts and one
        // rule.
        EXPECT_EQ(ChildTexts(model->index(0, 0, list)), QStringList({"command list: 3 commands"}));
        // A leaf has no expand button.
        const QModelIndex rule = model->index(2, 0, list);
        EXPECT_EQ(ChildTexts(rule), QStringList({"fact list: 1 CEs", "action list: 1 actions"}));
        // Goes from the rule to its first child, the fact list, and from there to the only fact in
        // it.
        const QModelIndex fact = model->index(0, 0, model->index(0, 0, rule));
        EXPECT_EQ(fact.data().toString(), QStringLiteral("fact: true"));
        EXPECT_FALSE(model->hasChildren(fact));
    });
    // The sheet closed: the strategy and every constant are gone.
    EXPECT_EQ(AI_Symbol("Zeta"), 0u);
    // Looked up only after WithResults() has returned, so after the sheet was closed and the
    // command stopped being busy. A result of 0 stands for a name with no constant.
    EXPECT_EQ(AI_Symbol("dup"), 0u);
}

// A file that loads itself: the list already on the path is shown without
// children, so the tree ends.
TEST_F(ResultsSheetTest, SelfLoadingStrategyGivesAFiniteTree)
{
    // The file has two commands, the load of itself and the rule, so its list is expected to say
    // "2 commands" at both depths where it appears.
    const QString self = WriteFile(m_dir, "self.per", "(load \"self\")\n" + kRule);
    WithResults(self, [&](CAResultsSheet *sheet) {
        sheet->tabWidget()->setCurrentIndex(1);
        QTreeView *tree = sheet->treePage()->tree();
        const QAbstractItemModel *model = tree->model();
        tree->setCurrentIndex(model->index(0, 0));
        // With the root current, the key opens the whole tree below it: the command list and,
        // inside the rule, the fact list checked a few lines on.
        QTest::keyClick(tree, Qt::Key_Asterisk);
        const QModelIndex list = model->index(0, 0, model->index(0, 0));
        EXPECT_TRUE(tree->isExpanded(list));
        // "*" below the root expands that item's subtree only.
        const QModelIndex rule = model->index(1, 0, list);
        EXPECT_EQ(rule.data().toString(), QStringLiteral("defrule command"));
        EXPECT_TRUE(tree->isExpanded(model->index(0, 0, rule)));
        // Closes what the first key press opened. Without this the next two checks could not tell
        // the effect of the second press from that of the first.
        tree->collapseAll();
        tree->setCurrentIndex(rule);
        QTest::keyClick(tree, Qt::Key_Asterisk);
        EXPECT_TRUE(tree->isExpanded(model->index(0, 0, rule)));
        // The first child of the list is the load command, a sibling of the rule, so it has to
        // stay closed when only the rule's subtree is opened.
        EXPECT_FALSE(tree->isExpanded(model->index(0, 0, list)));
        ASSERT_TRUE(list.isValid());
        ASSERT_EQ(ChildTexts(list), QStringList({"load command: " + self, "defrule command"}));
        // Steps from the list to its load command and on to the list inside it, which is the same
        // list met a second time. Its text still gives the count of 2, but it offers no rows.
        const QModelIndex again = model->index(0, 0, model->index(0, 0, list));
        ASSERT_TRUE(again.isValid());
        EXPECT_EQ(again.data().toString(), QStringLiteral("command list: 2 commands"));
        EXPECT_EQ(model->rowCount(again), 0);
        EXPECT_FALSE(model->hasChildren(again));
    });
}

// The Rules tree joins items with lines: a load command with a sibling below
// carries its line down past its own children, where the style alone draws
// nothing.
TEST_F(ResultsSheetTest, RulesTreeDrawsItsLines)
{
    const QString top = WriteThreeFiles();
    WithResults(top, [&](CAResultsSheet *sheet) {
        sheet->tabWidget()->setCurrentIndex(1);
        QTreeView *tree = sheet->treePage()->tree();
        const QAbstractItemModel *model = tree->model();
        tree->expandAll();
        // Three steps down: the strategy, its command list, and the load of a.per. The load of
        // b.per comes after it, so a line has to run on below this item.
        const QModelIndex load = model->index(0, 0, model->index(0, 0, model->index(0, 0)));
        ASSERT_TRUE(load.isValid());
        const QModelIndex grandchild = model->index(0, 0, model->index(0, 0, load));
        ASSERT_TRUE(grandchild.isValid());
        // With this format pixel() returns a fully opaque colour, as rgb() does for the palette
        // colour, so the two can be compared directly.
        const QImage image = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = tree->palette().color(QPalette::Base).rgb();
        const QRect row = tree->visualRect(grandchild);
        // The branch column of the load command lies one indentation to the left of its item.
        // Looked at in the grandchild's row, that strip can only show the line passing down to the
        // next load command.
        const int column = tree->visualRect(load).left() - tree->indentation();
        int drawn = 0;
        for (int x = column; x < column + tree->indentation(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                drawn += image.pixel(x, y) != background;
        // Asks for a third of the row's height, so a dotted line is enough. In a row 18 pixels
        // high, a line with every second pixel set gives 9, and 6 are needed.
        EXPECT_GE(drawn, row.height() / 3);
    });
}

// The Files list sorts as a sorted list box does, not by code point.
TEST_F(ResultsSheetTest, FilesSortCaseAside)
{
    // By code point these would come out as B, D, _c, a. With letters compared in lower case the
    // underscore (95) stays ahead of a (97), which gives the expected _c, a, B, D.
    for (const char *name : {"B.per", "_c.per", "a.per", "D.per"})
        WriteFile(m_dir, name, kRule);
    const QString top = WriteFile(
        m_dir, "top.per", "(load \"B\")\n(load \"_c\")\n(load \"a\")\n(load \"D\")\n" + kRule);
    WithResults(top, [&](CAResultsSheet *sheet) {
        sheet->tabWidget()->setCurrentIndex(2);
        QListWidget *files = sheet->filesPage()->list();
        QStringList names;
        // Keeps the file name only, since all the files lie in the same folder.
        for (int row = 0; row < files->count(); ++row)
            names.append(QFileInfo(files->item(row)->text()).fileName());
        EXPECT_EQ(names, QStringList({"_c.per", "a.per", "B.per", "D.per", "top.per"}));
    });
}

// Bytes that are not UTF-8 read as Latin-1 on every page, as in the editor.
TEST_F(ResultsSheetTest, Latin1TextShowsAsInTheEditor)
{
    // A file name of Latin-1 bytes, made through the byte path.
    const QByteArray loaded = QFile::encodeName(m_dir.path()) + "/l\xe9.per";
    // fopen() takes the name as raw bytes, so the single byte E9 reaches the file system
    // unchanged. A QString path would be encoded first, and in UTF-8 that letter takes two bytes.
    std::FILE *raw = std::fopen(loaded.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fputs(kRule.constData(), raw);
    std::fclose(raw);
    // Each E9 or E0 here is followed by a plain ASCII byte. UTF-8 would need continuation bytes
    // there, so the text cannot be read as UTF-8.
    const QString top = WriteFile(
        m_dir, "top.per", "(defrule (true) => (chat-to-all \"caf\xe9 d\xe9j\xe0\"))\n(load \"l\xe9\")\n");
    WithResults(top, [&](CAResultsSheet *sheet) {
        sheet->tabWidget()->setCurrentIndex(1);
        // Read as Latin-1, the byte E9 is U+00E9 and E0 is U+00E0, which are the code points in
        // the expected strings. If a check fails, all the texts are printed, joined by bars.
        const QStringList texts = AllTexts(sheet->treePage()->tree()->model());
        EXPECT_TRUE(texts.contains(QStringLiteral(u"string: caf\u00e9 d\u00e9j\u00e0")))
            << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"load command: ") + m_dir.path()
                                   + QStringLiteral(u"/l\u00e9.per")))
            << texts.join('|').toStdString();

        sheet->tabWidget()->setCurrentIndex(2);
        QListWidget *files = sheet->filesPage()->list();
        QStringList names;
        for (int row = 0; row < files->count(); ++row)
            names.append(files->item(row)->text());
        EXPECT_TRUE(names.contains(m_dir.path() + QStringLiteral(u"/l\u00e9.per")))
            << names.join('|').toStdString();
    });
}

TEST_F(ResultsSheetTest, OpenBringsFilesUpBehindTheSheet)
{
    const QString top = WriteThreeFiles();
    WithResults(top, [&](CAResultsSheet *sheet) {
        sheet->tabWidget()->setCurrentIndex(2);
        CAFilesPage *page = sheet->filesPage();
        Click(page, "open"); // nothing selected
        // The one document is the script that WithResults() opened.
        EXPECT_EQ(App().documents().size(), 1);
        // Row 0 is a.per because the list is sorted.
        page->list()->setCurrentRow(0);
        Click(page, "open");
        EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), m_dir.filePath("a.per"));
        Click(page, "openAll");
        // Two of the three files are open by now, and they must not be opened a second time. The
        // top-level script is last in the list and ends up active although it was open from the
        // start.
        EXPECT_EQ(App().documents().size(), 3);
        EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), top);
        // The scripts come up while the sheet is still the active modal window, so opening a file
        // neither closes it nor takes its place.
        EXPECT_EQ(QApplication::activeModalWidget(), sheet);
        EXPECT_TRUE(sheet->isVisible());
    });
}

// Answers the Pretty Print dialog with target after checking what it
// offers.
ModalDriver::Handler SaveAs(const QString &offered, const QString &target)
{
    // The strings are captured by value because the handler runs after SaveAs() has returned.
    // References to the parameters would be dangling by then.
    return [offered, target](QWidget *dialog) {
        auto *files = static_cast<QFileDialog *>(dialog);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Pretty Print"));
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("per"));
        EXPECT_FALSE(files->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(files->nameFilters().value(0), QStringLiteral("Qor AI Script Files (*.per)"));
        EXPECT_EQ(files->selectedFiles().value(0), offered);
        TypeFileName(files, target);
        // accept() is protected in QFileDialog but public in QDialog. Calling it through the base
        // class compiles, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    };
}

// Uses EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
// void. Without the checker the result is empty, and the test that calls this has skipped itself
// before.
QByteArray CheckerOutput(const QStringList &arguments)
{
#ifdef KORVAX_CHECK
    QProcess checker;
    checker.start(QStringLiteral(KORVAX_CHECK), arguments);
    EXPECT_TRUE(checker.waitForFinished(30000));
    EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardError().toStdString();
    return checker.readAllStandardOutput();
#else
    Q_UNUSED(arguments);
    return QByteArray();
#endif
}

TEST_F(ResultsSheetTest, PrettyPrintedCopiesMatchTheChecker)
{
#ifndef KORVAX_CHECK
    GTEST_SKIP() << "korvax-check is not built";
#endif
    const QString top = WriteThreeFiles();
    const QString whole = m_dir.filePath("whole.out.per");
    const QString single = m_dir.filePath("single.out.per");
    WithResults(top, [&](CAResultsSheet *sheet) {
        {
            // Each save dialog gets a driver of its own, alongside the one in WithResults() that
            // handles the sheet. The block ends this driver before the next is made.
            ModalDriver driver;
            // The offered name is the full script path with an ending added, as in top.per.pp.per.
            // A copy of a single file is offered with .ppf.per instead.
            driver.expect("QFileDialog", SaveAs(top + QStringLiteral(".pp.per"), whole));
            Click(sheet->generalPage(), "prettyPrint");
            ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
        }
        sheet->tabWidget()->setCurrentIndex(2);
        CAFilesPage *page = sheet->filesPage();
        Click(page, "prettyPrint"); // nothing selected: no dialog
        {
            ModalDriver driver;
            driver.expect("QFileDialog",
                          SaveAs(m_dir.filePath("a.per") + QStringLiteral(".ppf.per"), single));
            page->list()->setCurrentRow(0);
            Click(page, "prettyPrint");
            ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
        }
        EXPECT_EQ(App().mainFrame()->messageText(), QStringLiteral("Ready"));
    });
    const QByteArray expectedWhole = CheckerOutput({top, "--seed", "1", "--pretty-print"});
    // If the checker printed nothing, an empty copy would match it and the comparison below would
    // prove nothing.
    ASSERT_FALSE(expectedWhole.isEmpty());
    EXPECT_EQ(ReadBytes(whole), expectedWhole);
    EXPECT_EQ(ReadBytes(single),
              CheckerOutput({top, "--seed", "1", "--pretty-print-file", m_dir.filePath("a.per")}));
}

// A target that cannot be written: the one message, no file.
TEST_F(ResultsSheetTest, UnwritablePrettyPrintTargetGivesOneMessage)
{
    const QString top = WriteThreeFiles();
    // The missing folder is what makes opening fail. The "%s" in the name has to come out
    // unchanged in the message, so the path must not be used as part of a format string.
    const QString target = m_dir.filePath("no-such-dir/out%s.per");
    QString message;
    WithResults(top, [&](CAResultsSheet *sheet) {
        ModalDriver driver;
        driver.expect("QFileDialog", SaveAs(top + QStringLiteral(".pp.per"), target));
        // The message is expected after the dialog, so done() turns true only when both have been
        // seen.
        driver.expectMessage(&message);
        Click(sheet->generalPage(), "prettyPrint");
        ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    });
    EXPECT_EQ(message, QStringLiteral("Can't open pretty print output file '") + target
                           + QLatin1Char('\''));
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace

namespace {

// A copy that cannot be written in full is reported like one that cannot
// be opened, and the status goes back to Ready.
TEST(PrettyPrintWriter, WriteFailureIsReported)
{
    // Opening /dev/full succeeds and writing to it fails for lack of space, so this reaches the
    // write failure that a missing folder cannot show.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    AI_CStrategy strategy("Strategy", "x.per", AI_gsSettings);
    QString message;
    ModalDriver driver;
    driver.expectMessage(&message);
    EXPECT_FALSE(PrettyPrintToFile(App(), QStringLiteral("/dev/full"), strategy));
    ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    EXPECT_EQ(message, QStringLiteral("Can't open pretty print output file '/dev/full'"));
    EXPECT_EQ(App().mainFrame()->messageText(), QStringLiteral("Ready"));
}

// Files that each load the next twice print 2^n copies of the last: the copy
// is cut at its cap, refused with its own message, and no partial file stays.
TEST(PrettyPrintWriter, OutputThatWouldGrowWithoutBoundIsRefused)
{
    ScratchFolder dir;
    // The files are d0 to d39. d1 would be printed 2 times, d2 4 times, and d39, which holds only
    // the constant, 2^39 times, or about 550 billion.
    const int kFiles = 40;
    for (int i = 0; i < kFiles; ++i) {
        QFile file(dir.filePath(QStringLiteral("d%1.per").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray next = "d" + QByteArray::number(i + 1);
        file.write(i + 1 < kFiles ? "(load \"" + next + "\")\n(load \"" + next + "\")\n"
                                  : QByteArray("(defconst leaf 1)\n"));
    }
    // Kept in a named variable so that the pointer from c_str() stays valid for as long as the
    // strategy is in use.
    const std::string top = dir.filePath(QStringLiteral("d0.per")).toStdString();
    AI_CStrategy strategy("Strategy", top.c_str(), AI_gsSettings);
    strategy.Analyze();
    // Constants are looked up by name outside any one strategy, so leaf could otherwise stay
    // defined for the tests that follow.
    AI_DeleteConstants();

    const QString target = dir.filePath(QStringLiteral("out%s.per"));
    QString message;
    ModalDriver driver;
    driver.expectMessage(&message);
    // The last argument is the cap: 1 << 20 is 1,048,576 bytes, which the message gives as 1 MB.
    EXPECT_FALSE(PrettyPrintToFile(App(), target, strategy, 1 << 20));
    ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    EXPECT_EQ(message, QStringLiteral("The pretty print of '") + target
                           + QStringLiteral("' would be larger than 1 MB: files loaded from "
                                            "many places are written out at every load. Nothing "
                                            "was written."));
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
