// SPDX-License-Identifier: MIT
// The language help in the editor, through the real widgets: errors that
// stay on screen (squiggles, margin markers, tool tips, the Problems panel,
// the count, the fixes), completion, call tips, dimmed branches, going to a
// definition and the vocabulary reference.

#include "testsupport.h"

#include "scrivet/analyzer/live/problemspanel.h"
#include "scrivet/analyzer/live/problemtext.h"
#include "scrivet/analyzer/live/vocabularyreference.h"
#include "scrivet/app/helpviewer.h"
#include "scrivet/app/languageassist.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scriptlexer.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/viewassistance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Sci = QsciScintillaBase;

class AssistTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ShowMainFrame();
        App().mainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(App().mainFrame()));
    }

    CScrivetView *open(const QString &name, const QByteArray &text)
    {
        OpenScript(WriteFile(m_dir, name, text));
        CScrivetView *view = App().mainFrame()->activeView();
        view->setFocus();
        return view;
    }

    static long positionOf(CScrivetView *view, int line, int column)
    {
        return view->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line)) + column;
    }
    static void moveTo(CScrivetView *view, int line, int column)
    {
        view->SendScintilla(Sci::SCI_GOTOPOS, positionOf(view, line, column));
    }
    static bool indicatorAt(CScrivetView *view, int indicator, long position)
    {
        return view->SendScintilla(Sci::SCI_INDICATORVALUEAT, long(indicator), position) != 0;
    }
    static bool markerOn(CScrivetView *view, int line)
    {
        return (view->SendScintilla(Sci::SCI_MARKERGET, long(line)) & (1 << CViewAssistance::ErrorMarker)) != 0;
    }
    // The parameter the signature's call tip highlights.
    static QString CallTipHighlight(CScrivetView *view)
    {
        const auto shown = view->assistance()->shownSignature();
        return shown ? shown->label.mid(shown->activeStart, shown->activeEnd - shown->activeStart) : QString();
    }
    static QTreeWidget *problems() { return App().languageAssist()->problemsPanel()->list(); }
    // Switches an option through its View menu item.
    static void setSwitch(const char *menuText, bool on)
    {
        for (QAction *action : App().mainFrame()->findChildren<QAction *>()) {
            if (action->text() == QLatin1String(menuText)) {
                ASSERT_TRUE(action->isCheckable());
                if (action->isChecked() != on)
                    action->trigger();
                return;
            }
        }
        FAIL() << "no menu item " << menuText;
    }

    ScratchFolder m_dir;
};

// The analyzer options' vocabulary files serve the background analysis too,
// after those of the script's project file.
TEST_F(AssistTest, TheOptionsVocabularyFilesServeTheBackgroundAnalysis)
{
    WriteFile(m_dir, "later.json", R"({"facts": [{"name": "goal-count", "params": ["AI_ptGoalId"]}]})");
    const QString more = WriteFile(m_dir, "more.json", R"({"actions": [{"name": "tribute-all"}]})");
    WriteFile(m_dir, "korvax.json", R"({"vocabulary": ["later.json"]})");
    open("both.per", "(defrule (goal-count 3) => (tribute-all))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    EXPECT_TRUE(problems()->topLevelItem(0)->text(3).contains(QStringLiteral("tribute-all")));
    App().setVocabularyFiles({more});
    EXPECT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 0; }, 10000));
}

// An error is marked where it stands, listed with its file and place, and
// counted; fixing it by typing clears all three once the text rests.
TEST_F(AssistTest, ErrorsStayOnScreenUntilFixed)
{
    CScrivetView *view = open("errors.per", "(defrule (true) => (do-nothing))\n(defrule (ture) => (do-nothing))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    const QTreeWidgetItem *row = problems()->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("errors.per"));
    EXPECT_EQ(row->toolTip(0), m_dir.filePath("errors.per"));
    EXPECT_EQ(row->text(1), QStringLiteral("2"));
    EXPECT_EQ(row->text(2), QStringLiteral("11"));
    // Each analysis fills the panel anew: keep the message, not the row.
    const QString message = row->text(3);
    EXPECT_TRUE(message.contains(QStringLiteral("ture"))) << message.toStdString();
    EXPECT_TRUE(App().languageAssist()->problemsDock()->isVisible());
    EXPECT_EQ(App().mainFrame()->problemsButton()->text(), QStringLiteral("1 problem(s)"));
    EXPECT_TRUE(indicatorAt(view, CViewAssistance::ErrorIndicator, positionOf(view, 1, 11)));
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::ErrorIndicator, positionOf(view, 0, 11)));
    EXPECT_TRUE(markerOn(view, 1));
    EXPECT_FALSE(markerOn(view, 0));

    // The message shows where the mouse rests on the error.
    const QPoint over(int(view->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, positionOf(view, 1, 12))),
                      int(view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, positionOf(view, 1, 12))) + 3);
    QTest::mouseMove(view->viewport(), over);
    ASSERT_TRUE(WaitFor([&] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), message);

    // Typing mends it: "ture" becomes "true".
    moveTo(view, 1, 11);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClicks(view, "ru");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 0; }, 10000));
    EXPECT_EQ(App().mainFrame()->problemsButton()->text(), QStringLiteral("0 problem(s)"));
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::ErrorIndicator, positionOf(view, 1, 11)));
    EXPECT_FALSE(markerOn(view, 1));
    // The file on disk was never touched.
    EXPECT_TRUE(ReadBytes(m_dir.filePath("errors.per")).contains("(ture)"));
}

// A script never saved is checked and helped like any other: its loads
// are looked for in the working folder.
TEST_F(AssistTest, ANewScriptIsHelpedBeforeItIsSaved)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    WriteFile(m_dir, "part.per", "(defrule (true) => (resing))\n");
    App().mainFrame()->newDocument();
    CScrivetView *view = App().mainFrame()->activeView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const QByteArray text = "(load \"part\")\n(defrule (ture) => (do-nothing))";
    view->SendScintilla(Sci::SCI_ADDTEXT, text.size(), text.constData());
    const bool listed = WaitFor([&] { return problems()->topLevelItemCount() == 2; }, 10000);
    // The script stays where it began when the working folder changes.
    QDir::setCurrent(before);
    ASSERT_TRUE(listed);
    QStringList messages;
    for (int row = 0; row < 2; ++row)
        messages.append(problems()->topLevelItem(row)->text(3));
    EXPECT_TRUE(messages.join(' ').contains(QStringLiteral("'ture'"))) << messages.join(' ').toStdString();
    EXPECT_TRUE(messages.join(' ').contains(QStringLiteral("'resing'"))) << messages.join(' ').toStdString();
    ASSERT_TRUE(WaitFor([&] { return markerOn(view, 1); }, 5000));
    // Completion and going to a loaded file work too.
    view->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "(defrule (true) => (do-no");
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    view->SendScintilla(Sci::SCI_AUTOCCANCEL);
    moveTo(view, 0, 8);
    QTest::keyClick(view, Qt::Key_F12);
    ASSERT_NE(App().mainFrame()->activeDocument(), nullptr);
    EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), m_dir.filePath("part.per"));
}

// The background analysis reads the script's project file as Analyze does;
// what is wrong with the project file itself is listed under its name.
TEST_F(AssistTest, TheProjectFileCountsAndItsFaultsAreListed)
{
    WriteFile(m_dir, "korvax.json", R"({"constants": {"villager-target": 30, "true": 1}})");
    open("economy.per", "(defrule (civilian-population < villager-target) => (train villager))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    EXPECT_EQ(problems()->topLevelItem(0)->text(0), QStringLiteral("korvax.json"));
    EXPECT_EQ(problems()->topLevelItem(0)->toolTip(0), m_dir.filePath("korvax.json"));
    EXPECT_TRUE(problems()->topLevelItem(0)->text(3).contains(QStringLiteral("'true'")));
    EXPECT_EQ(App().mainFrame()->problemsButton()->text(), QStringLiteral("1 problem(s)"));

    WriteFile(m_dir, "korvax.json", R"({"constants": {"villager-target": 30}})");
    App().mainFrame()->activeDocument()->save();
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 0; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(problems()->topLevelItemCount(), 0);
    EXPECT_EQ(App().mainFrame()->problemsButton()->text(), QStringLiteral("0 problem(s)"));
}

// Every file of the strategy is listed; activating a row opens its file
// with the caret at the line and column.
TEST_F(AssistTest, ProblemsOpenTheFileAtTheError)
{
    WriteFile(m_dir, "part.per", "; part\n(defrule (true) => (resign))\n(defrule (true) => (chat-to-all 5))\n");
    open("top.per", "(load \"part\")\n(defrule (true) => (do-nothing))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    QTreeWidgetItem *row = problems()->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("part.per"));
    EXPECT_EQ(App().documents().size(), 1);

    const int wantedLine = row->text(1).toInt() - 1;
    const int wantedColumn = row->text(2).toInt() - 1;
    const QPoint onRow = problems()->visualItemRect(row).center();
    QTest::mouseClick(problems()->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(problems()->viewport(), Qt::LeftButton, {}, onRow);
    CScrivetView *view = App().mainFrame()->activeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->scriptDocument()->filePath(), m_dir.filePath("part.per"));
    int line = -1;
    int index = -1;
    view->getCursorPosition(&line, &index);
    EXPECT_EQ(line, wantedLine);
    EXPECT_EQ(index, wantedColumn);
}

// The panel reads as the window does: files named from the strategy's
// folder, columns counted as the status bar counts them (a tab its full
// size), control characters escaped, a byte order mark named.
TEST_F(AssistTest, ProblemsReadAsTheWindowShowsTheText)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    WriteFile(m_dir, "sub/part.per", "(defrule (true) => (do-nothing)) \x01\n");
    CScrivetView *view = open("top.per", "(load \"sub/part\")\n\t\t(defrule (ture) => (do-nothing))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 2; }, 10000));
    QTreeWidgetItem *part = problems()->topLevelItem(0);
    EXPECT_EQ(part->text(0), QStringLiteral("sub/part.per"));
    EXPECT_EQ(part->toolTip(0), m_dir.filePath("sub/part.per"));
    EXPECT_TRUE(part->text(3).contains(QStringLiteral("'\\x01'"))) << part->text(3).toStdString();
    QTreeWidgetItem *top = problems()->topLevelItem(1);
    EXPECT_EQ(top->text(0), QStringLiteral("top.per"));
    EXPECT_EQ(top->text(2), QStringLiteral("19"));
    // Going there: the status bar shows the same column.
    problems()->setCurrentItem(top);
    emit problems()->itemActivated(top, 0);
    EXPECT_TRUE(WaitFor([&] { return App().mainFrame()->caretText() == QStringLiteral("Ln 2, Col 19"); }, 5000))
        << App().mainFrame()->caretText().toStdString();
    EXPECT_EQ(view->SendScintilla(Sci::SCI_GETCURRENTPOS), positionOf(view, 1, 12));

    CloseAllDocuments();
    open("bom.per", "\xef\xbb\xbf(defrule (true) => (do-nothing))\n");
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    EXPECT_TRUE(problems()->topLevelItem(0)->text(3).endsWith(
        QStringLiteral("(the file begins with a UTF-8 byte order mark, which scripts cannot hold)")))
        << problems()->topLevelItem(0)->text(3).toStdString();
}

// The panel starts a few rows high, goes with the last script and comes
// back with the next (still switched on), and its height is kept.
TEST_F(AssistTest, TheProblemsPanelIsSmallAndOnlyWithAScript)
{
    QDockWidget *dock = App().languageAssist()->problemsDock();
    open("one.per", "(defrule (true) => (do-nothing))\n");
    App().languageAssist()->setProblemsHeight(0);
    QApplication::processEvents();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_LE(dock->height(), App().mainFrame()->height() / 5);
    EXPECT_GE(dock->height(), problems()->fontMetrics().height() * 3);

    CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_TRUE(App().editorOptions().problemsPanel);
    open("two.per", "(defrule (true) => (do-nothing))\n");
    QApplication::processEvents();
    EXPECT_TRUE(dock->isVisible());

    App().languageAssist()->setProblemsHeight(200);
    QApplication::processEvents();
    const int height = dock->height();
    App().SaveSession();
    EXPECT_EQ(App().sessionProblemsHeight(), height);
}

TEST(ProblemText, ControlCharactersAreEscapedAndColumnsCountedAsShown)
{
    const struct
    {
        std::string message;
        const char *shown;
    } messages[] = {
        {"Invalid character(s) encountered: '\r'.", "Invalid character(s) encountered: '\\x0d'."},
        {"a\nb\x7f", "a\\x0ab\\x7f"},
        {"c1 \xc2\x85 tab\tkept", "c1 \\x85 tab\tkept"},
        {"caf\xc3\xa9", "caf\u00e9"},
    };
    for (const auto &m : messages)
        EXPECT_EQ(ProblemMessage(m.message, false), QString::fromUtf8(m.shown)) << m.message;
    EXPECT_TRUE(ProblemMessage("x", true).endsWith(QStringLiteral("byte order mark, which scripts cannot hold)")));
    EXPECT_TRUE(StartsWithByteOrderMark("\xef\xbb\xbf("));
    EXPECT_FALSE(StartsWithByteOrderMark("\xef\xbb"));

    const struct
    {
        std::string_view text;
        int line, byteColumn;
        bool utf8;
        int shown;
    } columns[] = {
        {"\tab", 0, 2, false, 5},
        {"x\r\n\t\ty", 1, 2, false, 8},
        {"x\ry\n\tz", 2, 1, false, 4}, // a lone CR ends a line too
        {"x\ry\n\tz", 1, 1, false, 1},
        {"x\ny", 5, 3, false, 3}, // past the last line: as given
        {"\xc3\xa9\xc3\xa9z", 0, 4, true, 2},
        {"\xc3\xa9\xc3\xa9z", 0, 4, false, 4},
        {"short", 0, 40, false, 5},
    };
    for (const auto &c : columns)
        EXPECT_EQ(ShownColumn(c.text, c.line, c.byteColumn, c.utf8, 4), c.shown) << c.text << " " << c.line;
}

// A misspelt name offers the names it could be in the context menu; the
// fix replaces it.
TEST_F(AssistTest, DidYouMeanIsAFixInTheContextMenu)
{
    CScrivetView *view = open("fix.per", "(defrule (food-amout > 5) => (do-nothing))\n");
    ASSERT_TRUE(WaitFor([&] { return markerOn(view, 0); }, 10000));
    std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
    view->assistance()->addFixes(menu.get(), positionOf(view, 0, 12));
    QAction *fix = menu->actions().value(0);
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->text(), QStringLiteral("Replace with 'food-amount'"));
    fix->trigger();
    EXPECT_TRUE(view->scriptDocument()->text().startsWith("(defrule (food-amount > 5)"));
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 0; }, 10000));

    // No fix away from an error.
    std::unique_ptr<QMenu> plain(view->createStandardContextMenu());
    const int actions = int(plain->actions().size());
    view->assistance()->addFixes(plain.get(), positionOf(view, 0, 1));
    EXPECT_EQ(plain->actions().size(), actions);
}

// Background analysis switched off: nothing is marked, listed or counted.
TEST_F(AssistTest, BackgroundAnalysisCanBeSwitchedOff)
{
    setSwitch("&Background Analysis", false);
    CScrivetView *view = open("off.per", "(defrule (ture) => (do-nothing))\n");
    QTest::qWait(CLanguageAssist::IdleMilliseconds * 2);
    EXPECT_EQ(problems()->topLevelItemCount(), 0);
    EXPECT_FALSE(markerOn(view, 0));
    EXPECT_FALSE(App().mainFrame()->problemsButton()->isVisible());

    setSwitch("&Background Analysis", true);
    ASSERT_TRUE(WaitFor([&] { return problems()->topLevelItemCount() == 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return markerOn(view, 0); }, 5000));
}

// Completion lists what fits at the caret, with Ctrl+Space and on its own
// after "("; typing narrows the list, Return inserts the choice.
TEST_F(AssistTest, CompletionOffersWhatFitsAndInserts)
{
    CScrivetView *view = open("complete.per", "(defconst my-limit 5)\n");
    view->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(view, "(defrule ");
    QTest::keyClick(view, Qt::Key_ParenLeft);
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClicks(view, "food-am");
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(view->scriptDocument()->text().endsWith("(defrule (food-amount")) << view->scriptDocument()->text().toStdString();

    // At an argument: the comparison operators, then after them a value
    // position where the constant is offered.
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClicks(view, "greater-o");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Space);
    view->SendScintilla(Sci::SCI_AUTOCCANCEL);
    QTest::keyClicks(view, "my");
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(view->scriptDocument()->text().endsWith("(food-amount greater-or-equal my-limit"))
        << view->scriptDocument()->text().toStdString();

    // Switched off, "(" lists nothing; Ctrl+Space still does.
    setSwitch("Auto &Completion", false);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_ParenLeft);
    EXPECT_FALSE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
}

// A word typed in full needs no list: Enter breaks the line, whether the
// word was the only choice or one of several.
TEST_F(AssistTest, EnterBreaksTheLineAfterAWordTypedInFull)
{
    CScrivetView *view = open("enter.per", "");
    QTest::keyClicks(view, "(defrule");
    EXPECT_FALSE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "(true)");
    EXPECT_TRUE(view->scriptDocument()->text().startsWith("(defrule\n")) << view->scriptDocument()->text().toStdString();

    view->SendScintilla(Sci::SCI_CLEARALL);
    QTest::keyClicks(view, "(load");
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE)); // load, load-random
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    EXPECT_EQ(view->scriptDocument()->text(), QStringLiteral("(load\n"));

    // A choice that changes the word is still taken by Enter.
    view->SendScintilla(Sci::SCI_CLEARALL);
    QTest::keyClicks(view, "(defr");
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->scriptDocument()->text(), QStringLiteral("(defrule"));
}

// While arguments are typed, a call tip shows the signature with the
// current parameter highlighted; resting the mouse on a name shows what
// the name is.
TEST_F(AssistTest, CallTipsShowSignaturesAndWhatANameIs)
{
    CScrivetView *view = open("tips.per", "(defrule (true) => (do-nothing))\n");
    view->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(view, "(defrule (food-amount");
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Space);
    // The list of operators shows; closing it brings the tip back.
    EXPECT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return view->SendScintilla(Sci::SCI_CALLTIPACTIVE); }));
    EXPECT_EQ(CallTipHighlight(view), QStringLiteral("relop"));
    QTest::keyClicks(view, ">");
    QTest::keyClick(view, Qt::Key_Space);
    if (view->SendScintilla(Sci::SCI_AUTOCACTIVE))
        QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return view->SendScintilla(Sci::SCI_CALLTIPACTIVE); }));
    EXPECT_EQ(CallTipHighlight(view), QStringLiteral("value"));
    QTest::keyClick(view, Qt::Key_ParenRight);
    EXPECT_FALSE(view->SendScintilla(Sci::SCI_CALLTIPACTIVE));

    const long onName = positionOf(view, 0, 22);
    const QPoint over(int(view->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, onName)),
                      int(view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, onName)) + 3);
    QTest::mouseMove(view->viewport(), over);
    ASSERT_TRUE(WaitFor([&] { return view->SendScintilla(Sci::SCI_CALLTIPACTIVE); }, 5000));
    // Readable: as drawn, the text stands out from its background as body
    // text must (a contrast of at least 4.5 to 1).
    QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()).contains("CallTip"))
            tip = widget;
    ASSERT_NE(tip, nullptr);
    const QImage drawn = tip->grab().toImage();
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = double(value) / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const QRgb background = drawn.pixel(drawn.width() / 2, drawn.height() - 2);
    double farthest = luminance(background);
    // The text, inside the tip's border.
    for (int y = 3; y < drawn.height() - 3; ++y)
        for (int x = 3; x < drawn.width() - 3; ++x)
            if (std::abs(luminance(drawn.pixel(x, y)) - luminance(background)) > std::abs(farthest - luminance(background)))
                farthest = luminance(drawn.pixel(x, y));
    const double back = luminance(background);
    EXPECT_GE((std::max(farthest, back) + 0.05) / (std::min(farthest, back) + 0.05), 4.5);
}

// In a comparison position the operators are offered as signs beside
// their names; the sign chosen is what goes in.
TEST_F(AssistTest, ComparisonsOfferTheSigns)
{
    CScrivetView *view = open("signs.per", "");
    QTest::keyClicks(view, "(defrule (food-amount");
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(view->SendScintilla(Sci::SCI_AUTOCACTIVE));
    for (const char *sign : {"<", ">=", "==", "!=", "less-than"}) {
        view->SendScintilla(Sci::SCI_AUTOCSELECT, 0UL, sign);
        char current[64] = {};
        view->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, current);
        EXPECT_STREQ(current, sign);
    }
    view->SendScintilla(Sci::SCI_AUTOCSELECT, 0UL, ">=");
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->scriptDocument()->text(), QStringLiteral("(defrule (food-amount >="));
}

// A block whose first branch (line 1) counts in a death match, the other
// (line 3) otherwise.
const char *const kDeathMatchBlocks = "#load-if-defined DEATH-MATCH\n"
                                      "(defrule (true) => (resign))\n"
                                      "#else\n"
                                      "(defrule (true) => (do-nothing))\n"
                                      "#end-if\n";

// The branches the game settings leave out are dimmed, and follow the
// settings.
TEST_F(AssistTest, DimmedBranchesFollowTheGameSettings)
{
    CScrivetView *view = open("blocks.per", kDeathMatchBlocks);
    const long thenLine = positionOf(view, 1, 2);
    const long elseLine = positionOf(view, 3, 2);
    ASSERT_TRUE(WaitFor([&] { return indicatorAt(view, CViewAssistance::InactiveIndicator, thenLine); }, 5000));
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::InactiveIndicator, elseLine));
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::InactiveIndicator, positionOf(view, 0, 2)));

    AI_GameSettings settings = App().gameSettings();
    settings.bDeathmatch = 1;
    App().setGameSettings(settings);
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::InactiveIndicator, thenLine));
    EXPECT_TRUE(indicatorAt(view, CViewAssistance::InactiveIndicator, elseLine));

    setSwitch("&Dim Inactive Branches", false);
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::InactiveIndicator, elseLine));
}

// A prefix word of typed operands that the script's project declares is
// coloured with its colon as a keyword; a word it does not declare leaves
// the colon an invalid character, and so does a script without a project.
// The colours follow the project file when it changes.
TEST_F(AssistTest, TypedOperandsAreColouredAsTheirProjectDeclares)
{
    WriteFile(m_dir, "v.json", R"({"options": {"typedOperands": [{"word": "g", "type": "AI_ptGoalId"},
                                                                 {"word": "c", "type": "AI_ptValue"}]}})");
    WriteFile(m_dir, "korvax.json", R"({"vocabulary": ["v.json"]})");
    const QByteArray text = "(defrule (goal g: 5 c:1) => (set-goal x: 5 1))\n";
    const long g = text.indexOf("g:");
    const long c = text.indexOf("c:");
    const long x = text.indexOf("x:");
    auto elementAt = [](CScrivetView *view, long position) {
        view->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        return CScriptLexer::ElementOfStyle(int(view->SendScintilla(Sci::SCI_GETSTYLEAT, position)));
    };
    CScrivetView *view = open("typed.per", text);
    ASSERT_TRUE(WaitFor([&] { return elementAt(view, g) == feKeyword; }, 5000));
    for (long at : {g, g + 1, c, c + 1})
        EXPECT_EQ(elementAt(view, at), feKeyword) << "at " << at;
    EXPECT_EQ(elementAt(view, g + 3), feInteger);
    EXPECT_NE(elementAt(view, x), feKeyword);
    EXPECT_EQ(elementAt(view, x + 1), feInvalidCharacter);

    ScratchFolder elsewhere;
    OpenScript(WriteFile(elsewhere, "alone.per", text));
    CScrivetView *alone = App().mainFrame()->activeView();
    ASSERT_NE(alone, view);
    QTest::qWait(200);
    for (long at : {g + 1, c + 1, x + 1})
        EXPECT_EQ(elementAt(alone, at), feInvalidCharacter) << "at " << at;
    EXPECT_NE(elementAt(alone, g), feKeyword);

    WriteFile(m_dir, "korvax.json", R"({})");
    view->scriptDocument()->save();
    EXPECT_TRUE(WaitFor([&] { return elementAt(view, g + 1) == feInvalidCharacter; }, 10000));
}

// A project file's game settings decide the dimmed branches, as they decide
// the analysis.
TEST_F(AssistTest, DimmedBranchesFollowTheProjectFile)
{
    WriteFile(m_dir, "korvax.json", R"({"settings": {"deathmatch": 1}})");
    CScrivetView *view = open("blocks.per", kDeathMatchBlocks);
    const long thenLine = positionOf(view, 1, 2);
    const long elseLine = positionOf(view, 3, 2);
    ASSERT_TRUE(WaitFor([&] { return indicatorAt(view, CViewAssistance::InactiveIndicator, elseLine); }, 5000));
    EXPECT_FALSE(indicatorAt(view, CViewAssistance::InactiveIndicator, thenLine));
}

// F12 and Ctrl+click take a constant to its defconst and a load to its file.
TEST_F(AssistTest, GoToDefinition)
{
    WriteFile(m_dir, "other.per", "(defrule (true) => (do-nothing))\n");
    CScrivetView *view = open("defs.per", "(defconst my-goal 3)\n(load \"other\")\n(defrule (true) => (set-goal my-goal 1))\n");
    moveTo(view, 2, 33);
    QTest::keyClick(view, Qt::Key_F12);
    int line = -1;
    int index = -1;
    view->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 10);

    const long onLoad = positionOf(view, 1, 8);
    const QPoint at(int(view->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, onLoad)),
                    int(view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, onLoad)) + 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    ASSERT_NE(App().mainFrame()->activeDocument(), nullptr);
    EXPECT_EQ(App().mainFrame()->activeDocument()->filePath(), m_dir.filePath("other.per"));
}

// Without the help files, keyword help opens the reference at the keyword
// and F1 opens it too; the reference searches and shows the hover texts.
// With the guide present, keyword help asks it for the keyword.
TEST_F(AssistTest, ReferenceOpensAtTheKeyword)
{
    CScrivetView *view = open("help.per", "(defrule (food-amount > 5) => (do-nothing))\n");
    moveTo(view, 0, 14);
    QTest::keyClick(view, Qt::Key_F1, Qt::ControlModifier);
    CVocabularyReference *reference = App().languageAssist()->reference();
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isVisible());
    ASSERT_NE(reference->names()->currentItem(), nullptr);
    EXPECT_TRUE(reference->names()->currentItem()->text().startsWith(QStringLiteral("food-amount ")));
    EXPECT_TRUE(reference->description()->toPlainText().startsWith(
        QStringLiteral("(food-amount relop value)\na fact")));

    QTest::keyClicks(reference->searchBox(), "escrow");
    int shown = 0;
    for (int row = 0; row < reference->names()->count(); ++row)
        shown += reference->names()->item(row)->isHidden() ? 0 : 1;
    EXPECT_GE(shown, 2);
    EXPECT_LT(shown, 20);
    reference->close();

    App().mainFrame()->activateWindow();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_TRUE(reference->isVisible());
    reference->close();

    // The guide beside the program: asked for the keyword, no reference.
    const QString guide = CHelpViewer::guidePath();
    ASSERT_FALSE(QFile::exists(guide));
    {
        QFile file(guide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QUrl asked;
    CHelpViewer::setOpener([&asked](const QUrl &url) {
        asked = url;
        return true;
    });
    App().mainFrame()->activateWindow();
    view->setFocus();
    moveTo(view, 0, 3);
    QTest::keyClick(view, Qt::Key_F1, Qt::ControlModifier);
    CHelpViewer::setOpener({});
    QFile::remove(guide);
    EXPECT_EQ(asked.toLocalFile(), guide);
    EXPECT_EQ(asked.fragment(), QStringLiteral("defrule"));
    EXPECT_FALSE(reference->isVisible());
}

} // namespace
