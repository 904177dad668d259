// SPDX-License-Identifier: MIT
// The Settings sheet: the Format page's descriptions and shared face and
// size, the real font chooser's fixed-pitch list, the tab size check, and
// which open scripts are brought up to date on OK.

#include "testsupport.h"

#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/app/toolscommands.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/settingssheet.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Token colours keep red in the lowest byte and blue in the third, the reverse of Qt's RGB values,
// where red would be 0xFF0000.
constexpr unsigned Red = 0x0000FF;

// A fixed-pitch face of the test machine other than the default.
QString OtherFixedFace()
{
    return QStringLiteral("DejaVu Sans Mono");
}

// The weight is a plain number so that a test can ask for one between the usual steps, such as
// 600. The size is set as a real number because 10.5 points would not survive an integer.
CFontChoice Choice(const QString &face, qreal points, int weight, bool italic, QColor colour)
{
    QFont font(face);
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return {font, colour};
}

using SettingsSheetTest = ApplicationTest;

TEST_F(SettingsSheetTest, DescriptionsNameFaceWholePointsAndEffects)
{
    const TokenFormats defaults = DefaultTokenFormats();
    EXPECT_EQ(CFormatPage::Describe(defaults[feKeyword]), QStringLiteral("Courier New, 9 pt, Bold"));
    EXPECT_EQ(CFormatPage::Describe(defaults[feSymbol]), QStringLiteral("Courier New, 9 pt"));
    TokenFormat all = defaults[feComment];
    // A height of 210 twips is 10.5 points, and the description gives whole points only, so it is
    // expected to read "10 pt" and not be rounded up. The effects are named in a fixed order.
    all.effects = TokenFormat::Bold | TokenFormat::Italic | TokenFormat::Underline
                  | TokenFormat::StrikeOut;
    all.height = 210;
    EXPECT_EQ(CFormatPage::Describe(all),
              QStringLiteral("Courier New, 10 pt, Bold, Italic, Underline, Strikeout"));

    CFormatPage page;
    // Before setFormats() the label already carries a text, and it says Bold. The first element,
    // Symbol, is not bold by default, so this is not yet the description of the selected row.
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("description"))->text(),
              QStringLiteral("Courier New, 9 pt, Bold"));
    page.setFormats(defaults);
    page.show();
    auto *elements = page.findChild<QListWidget *>(QStringLiteral("elements"));
    QStringList names;
    for (int i = 0; i < elements->count(); ++i)
        names.append(elements->item(i)->text());
    EXPECT_EQ(names, QStringList({"Symbol", "Non-system symbol", "Keyword", "Directive", "Integer",
                                  "String", "Comment", "Invalid character"}));
    EXPECT_EQ(elements->currentRow(), 0);
    // The element constants serve as row numbers too, so the order of the names above has to match
    // the order of the constants. The sample text confirms that this row is the comment.
    elements->setCurrentRow(feComment);
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("description"))->text(),
              QStringLiteral("Courier New, 9 pt, Italic"));
    auto *sample = page.findChild<QTextEdit *>(QStringLiteral("sample"));
    EXPECT_EQ(sample->toPlainText(), QStringLiteral("Comment"));
    EXPECT_FALSE(sample->isEnabled());
    EXPECT_TRUE(sample->isReadOnly());
}

// Face and size go to all eight elements; effects and colour only to the
// chosen one. Weight 600 is not bold; 10.5 points is 210 twips.
TEST_F(SettingsSheetTest, ChangeSharesFaceAndSizeKeepsEffectsAndColours)
{
    struct Case
    {
        qreal points;
        int weight;
        int twips;
        bool bold;
    };
    // Twips are points times 20, so 12 points give 240 and 11 give 220. The weights lie below,
    // between and at the one that counts as bold.
    const Case cases[] = {{12, 400, 240, false}, {10.5, 600, 210, false}, {11, 700, 220, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        const TokenFormats defaults = DefaultTokenFormats();
        CFormatPage page;
        page.setFormats(defaults);
        // Stands in for the font dialog, so change() gets its answer at once and no window opens.
        // It also checks what the page hands over: the comment's own 9 points and italic.
        page.setFontChooser([&](QWidget *, const CFontChoice &initial) {
            EXPECT_EQ(initial.font.pointSize(), 9);
            EXPECT_TRUE(initial.font.italic());
            return std::optional(Choice(OtherFixedFace(), c.points, c.weight, true, Qt::red));
        });
        page.show();
        // change() takes its starting font from the current row and gives effects and colour to
        // that row, so the row must be chosen first.
        page.findChild<QListWidget *>(QStringLiteral("elements"))->setCurrentRow(feComment);
        page.change();

        const TokenFormats &formats = page.formats();
        const TokenFormat &comment = formats[feComment];
        EXPECT_EQ(comment.faceName, OtherFixedFace());
        EXPECT_EQ(comment.height, c.twips);
        EXPECT_EQ(comment.has(TokenFormat::Bold), c.bold);
        EXPECT_TRUE(comment.has(TokenFormat::Italic));
        EXPECT_EQ(comment.colour, Red);
        // The other elements are compared with the defaults for effects and colour, but with the
        // new choice for face and size.
        for (int element = 0; element < FormatElementCount; ++element) {
            if (element == feComment)
                continue;
            SCOPED_TRACE(element);
            EXPECT_EQ(formats[element].faceName, OtherFixedFace());
            EXPECT_EQ(formats[element].height, c.twips);
            EXPECT_EQ(formats[element].effects, defaults[element].effects);
            EXPECT_EQ(formats[element].colour, defaults[element].colour);
        }
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("description"))->text(),
                  OtherFixedFace() + QStringLiteral(", %1 pt").arg(c.twips / 20)
                      + (c.bold ? QStringLiteral(", Bold, Italic") : QStringLiteral(", Italic")));
    }
}

TEST_F(SettingsSheetTest, CancelledChooserChangesNothing)
{
    CFormatPage page;
    page.setFormats(DefaultTokenFormats());
    // An empty optional is how a chooser says that the user cancelled.
    page.setFontChooser([](QWidget *, const CFontChoice &) { return std::optional<CFontChoice>(); });
    page.show();
    page.change();
    EXPECT_EQ(page.formats(), DefaultTokenFormats());
}

// The real chooser lists fixed-pitch faces only and gives back what the
// user set.
TEST_F(SettingsSheetTest, FontChooserOffersFixedPitchFacesOnly)
{
    CFontChooserDlg dialog(Choice(OtherFixedFace(), 9, 400, false, Qt::black));
    QStringList families;
    for (QListView *view : dialog.fontDialog()->findChildren<QListView *>()) {
        const auto *model = qobject_cast<const QStringListModel *>(view->model());
        if (model && model->stringList().contains(OtherFixedFace()))
            families = model->stringList();
    }
    ASSERT_FALSE(families.isEmpty());
    for (const QString &family : families)
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans")));

    QFont chosen(OtherFixedFace());
    chosen.setPointSize(14);
    chosen.setUnderline(true);
    dialog.fontDialog()->setCurrentFont(chosen);
    dialog.setColour(Qt::blue);
    const CFontChoice choice = dialog.choice();
    EXPECT_EQ(choice.font.family(), OtherFixedFace());
    EXPECT_EQ(choice.font.pointSize(), 14);
    EXPECT_TRUE(choice.font.underline());
    EXPECT_EQ(choice.colour, QColor(Qt::blue));

    // The size box takes one decimal, typed as a user types it.
    QLineEdit *size = nullptr;
    for (QLineEdit *edit : dialog.fontDialog()->findChildren<QLineEdit *>())
        if (edit->validator() && edit->text() == QStringLiteral("14"))
            size = edit;
    ASSERT_NE(size, nullptr);
    size->selectAll();
    QTest::keyClicks(size, "10.5");
    EXPECT_EQ(size->text(), QStringLiteral("10.5"));
    EXPECT_EQ(dialog.choice().font.pointSizeF(), 10.5);
}

// A stored face that is missing falls back to another; the chooser starts
// from the element's own bold and italic in that face, so OK after changing
// only the size keeps every effect as it was.
TEST_F(SettingsSheetTest, ChangingOnlyTheSizeKeepsBoldAndItalic)
{
    struct Case
    {
        int element;
        unsigned effects;
    };
    // Covers no effect, each of the two alone, and both together, so neither bold nor italic can
    // be lost or added unnoticed.
    const Case cases[] = {{feSymbol, 0},
                          {feKeyword, TokenFormat::Bold},
                          {feComment, TokenFormat::Italic},
                          {feString, TokenFormat::Bold | TokenFormat::Italic}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        TokenFormats formats = DefaultTokenFormats();
        formats[c.element].faceName = QStringLiteral("No Such Face Anywhere");
        formats[c.element].effects = c.effects;
        CFormatPage page;
        page.setFormats(formats);
        // Uses the real chooser dialog without showing it. The font is read from the dialog, given
        // a new size and set again, so its other properties are the ones the dialog arrived at for
        // the missing face.
        page.setFontChooser([&](QWidget *parent, const CFontChoice &initial) {
            CFontChooserDlg dialog(initial, parent);
            QFont font = dialog.fontDialog()->currentFont();
            EXPECT_EQ(font.italic(), (c.effects & TokenFormat::Italic) != 0);
            font.setPointSize(14);
            dialog.fontDialog()->setCurrentFont(font);
            return std::optional(dialog.choice());
        });
        page.show();
        page.findChild<QListWidget *>(QStringLiteral("elements"))->setCurrentRow(c.element);
        page.change();
        EXPECT_EQ(page.formats()[c.element].height, 280);
        // Compares the effects after the whole way from the page through the dialog and back. Bold
        // is checked only here, while italic was also checked inside the chooser. 14 points make
        // the 280 twips above.
        EXPECT_EQ(page.formats()[c.element].effects, c.effects);
    }
}

TEST_F(SettingsSheetTest, TabSizeOutsideOneToThirtyTwoKeepsTheSheetOpen)
{
    // One value just beyond each end of the range, a word, and an empty field.
    const char *refused[] = {"0", "33", "four", ""};
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        CSettingsSheet sheet;
        sheet.editorPage()->setOptions(EditorOptions());
        sheet.show();
        // Moves away from tab 0, so that the last check in the loop can show accept() bringing
        // that tab back along with the warning.
        sheet.tabWidget()->setCurrentIndex(1);
        sheet.editorPage()->findChild<QLineEdit *>(QStringLiteral("tabSize"))->setText(QLatin1String(text));
        QString warning;
        ModalDriver driver;
        // Registered before accept(), so that the driver is ready to answer the warning when it
        // appears.
        driver.expectMessage(&warning);
        sheet.accept();
        ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
        EXPECT_EQ(warning, QStringLiteral("Please enter an integer between 1 and 32."));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.tabWidget()->currentIndex(), 0);
    }
    // A new sheet for the upper limit itself: 32 is still allowed, closes the sheet as accepted
    // and is stored as a number.
    CSettingsSheet sheet;
    sheet.editorPage()->setOptions(EditorOptions());
    sheet.show();
    sheet.editorPage()->findChild<QLineEdit *>(QStringLiteral("tabSize"))->setText("32");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.editorPage()->options().tabSize, 32);
}

// The colour the view paints at the start of its first line (a comment).
QColor PaintedColour(CScrivetView *view)
{
    using Sci = QsciScintillaBase;
    // Styles the text from 0 to the end, which -1 stands for, so that the style read at position 0
    // is up to date.
    view->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    const long style = view->SendScintilla(Sci::SCI_GETSTYLEAT, 0L);
    const long bgr = view->SendScintilla(Sci::SCI_STYLEGETFORE, style);
    // Scintilla gives colours with red in the low byte, so 0x0000FF comes apart as 255, 0, 0.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Re-applying and re-colouring happen only when something they use
// changed. The view is first put out of step with the settings so that
// either step shows.
TEST_F(SettingsSheetTest, OkUpdatesOpenScriptsOnlyForWhatChanged)
{
    ScratchFolder dir;
    CScrivetDoc *document = OpenScript(WriteFile(dir, "a.per", "; a comment\n"));
    ASSERT_NE(document, nullptr);
    CScrivetView *view = document->firstView();

    // Leaves two marks that the settings do not contain: a read-only view and grey text. Applying
    // the editor options again clears the first, and colouring again removes the second. The grey
    // goes to the document only, so the application's own formats stay as they were.
    const auto putOutOfStep = [&] {
        view->setReadOnly(true);
        TokenFormats grey = App().tokenFormats();
        for (TokenFormat &format : grey)
            format.colour = 0x808080;
        document->setTokenFormats(grey);
        view->ColourRange(0, -1, true);
        ASSERT_EQ(PaintedColour(view), QColor(0x80, 0x80, 0x80));
    };
    // Opens the sheet through the real command, makes the edit and presses OK. An empty edit
    // therefore stands for OK with nothing changed.
    const auto runSheet = [](const std::function<void(CSettingsSheet *)> &edit) {
        ModalDriver driver;
        driver.expect("CSettingsSheet", [&](QWidget *dialog) {
            auto *sheet = static_cast<CSettingsSheet *>(dialog);
            sheet->tabWidget()->setCurrentIndex(1);
            edit(sheet);
            sheet->accept();
        });
        RunSettingsCommand(App(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    };

    putOutOfStep();
    runSheet([](CSettingsSheet *) {});
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(PaintedColour(view), QColor(0x80, 0x80, 0x80));

    // A new tab size alone has the options applied again, so read-only goes, but it must not cause
    // colouring, so the grey stays.
    runSheet([](CSettingsSheet *sheet) {
        sheet->editorPage()->findChild<QLineEdit *>(QStringLiteral("tabSize"))->setText("8");
    });
    EXPECT_EQ(App().editorOptions().tabSize, 8);
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_EQ(PaintedColour(view), QColor(0x80, 0x80, 0x80));

    // Needed again because the step before cleared the read-only mark.
    putOutOfStep();
    // The reverse case: only a colour changes, since the chooser returns the font it was given.
    // The comment turns red, and read-only stays because the editor options were not touched.
    runSheet([](CSettingsSheet *sheet) {
        sheet->formatPage()->setFontChooser([](QWidget *, const CFontChoice &initial) {
            CFontChoice choice = initial;
            choice.colour = Qt::red;
            return std::optional(choice);
        });
        sheet->formatPage()->findChild<QListWidget *>(QStringLiteral("elements"))->setCurrentRow(feComment);
        sheet->formatPage()->change();
    });
    EXPECT_EQ(App().tokenFormats()[feComment].colour, Red);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(PaintedColour(view), QColor(Qt::red));
}

// The View page holds the View menu's switches and stores them where the
// menu does: what the page switches off, the menu shows off, and back.
TEST_F(SettingsSheetTest, TheViewPageSwitchesWhatTheViewMenuSwitches)
{
    ScratchFolder dir;
    OpenScript(WriteFile(dir, "view.per", "(defrule (true) => (do-nothing))\n"));
    const auto menuItem = [](const QString &text) -> QAction * {
        for (QAction *action : App().mainFrame()->findChildren<QAction *>())
            if (action->text() == text && action->isCheckable())
                return action;
        return nullptr;
    };
    QStringList shown;
    ModalDriver driver;
    driver.expect("CSettingsSheet", [&](QWidget *dialog) {
        auto *sheet = static_cast<CSettingsSheet *>(dialog);
        ASSERT_EQ(sheet->tabWidget()->count(), 3);
        EXPECT_EQ(sheet->tabWidget()->tabText(2), QStringLiteral("View"));
        sheet->tabWidget()->setCurrentIndex(2);
        for (QCheckBox *box : sheet->viewPage()->findChildren<QCheckBox *>()) {
            shown.append(box->text());
            QAction *item = menuItem(box->text());
            ASSERT_NE(item, nullptr) << box->text().toStdString();
            EXPECT_EQ(box->isChecked(), item->isChecked()) << box->text().toStdString();
            if (box->text() == QStringLiteral("&Folding"))
                box->setChecked(!box->isChecked());
        }
        sheet->accept();
    });
    const bool folding = App().editorOptions().folding;
    RunSettingsCommand(App(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
    EXPECT_EQ(shown.size(), 11);
    EXPECT_EQ(App().editorOptions().folding, !folding);
    EXPECT_EQ(menuItem(QStringLiteral("&Folding"))->isChecked(), !folding);
}

} // namespace
