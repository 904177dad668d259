// SPDX-License-Identifier: MIT
// The Analyzer Options sheet: the game settings controls, the Add / Edit /
// Delete semantics of the two list pages, the Constant dialog's value check
// and the copies that only OK writes back.

#include "testsupport.h"

#include "scrivet/analyzer/options/analyzeroptionssheet.h"
#include "scrivet/analyzer/options/analyzerpage.h"
#include "scrivet/analyzer/options/constantdlg.h"
#include "scrivet/analyzer/options/constantspage.h"
#include "scrivet/analyzer/options/filedlg.h"
#include "scrivet/analyzer/options/filespage.h"
#include "scrivet/analyzer/options/gamesettingspage.h"
#include "scrivet/app/scrivetapp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Answers the File dialog with a path and OK.
ModalDriver::Handler EnterFile(const QString &path)
{
    // The path is captured by value because the driver runs the handler later, from its polling,
    // when the caller's temporary string is already gone.
    return [path](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
        // accept() is virtual in QDialog, so the cast to the base class still runs a dialog's own
        // override, including one that checks its input first.
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Fills both fields of the Constant dialog and presses OK. The value is passed as text because the
// dialog itself has to turn it into a number.
ModalDriver::Handler EnterConstant(const QString &name, const QString &value)
{
    return [name, value](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("name"))->setText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("value"))->setText(value);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Waits until the driver's queue of expectations is empty. Call it while the driver is still in
// scope, since polling stops when the driver is destroyed. A failed ASSERT_TRUE returns from this
// helper and not from the test, so the checks after the call still run.
void Wait(const ModalDriver &driver)
{
    ASSERT_TRUE(WaitFor([&] { return driver.done(); }, 10000));
}

using AnalyzerOptionsTest = ApplicationTest;

TEST_F(AnalyzerOptionsTest, GameSettingsPageShowsTwelveControlsInOrderWithTheirChoices)
{
    CGameSettingsPage page;
    // The copy supplies the fields not set below. The later checks that "Game speed locked" is on
    // and "Deathmatch" is off therefore depend on the values in AI_gsSettings.
    AI_GameSettings settings = AI_gsSettings;
    settings.bRegicide = 1;
    // 15 is the last valid index of the sixteen map types, so the page must show "Scenario" for
    // it.
    settings.nMapType = 15;
    settings.nCiv = 13;
    page.setSettings(settings);
    page.show();

    // These are object names, which the other tests also use to find the controls. Renaming a
    // control breaks those lookups as well as this list.
    const QStringList order = {"Deathmatch",   "Regicide",   "Starting age",    "Starting resources",
                               "Map size",     "Map type",   "Victory type",    "Difficulty",
                               "Population cap", "Civilization", "Game speed locked", "Teams locked"};
    QStringList shown;
    // findChildren walks the object tree, so the order compared is the one in which the controls
    // hang below the page, not their position on the screen. The casts drop labels and other
    // helper widgets.
    for (QWidget *control : page.findChildren<QWidget *>())
        if (qobject_cast<QCheckBox *>(control) || qobject_cast<QComboBox *>(control))
            shown.append(control->objectName());
    EXPECT_EQ(shown, order);

    auto *mapType = page.findChild<QComboBox *>(QStringLiteral("Map type"));
    QStringList choices;
    for (int i = 0; i < mapType->count(); ++i)
        choices.append(mapType->itemText(i));
    EXPECT_EQ(choices, QStringList({"Arabia", "Archipelago", "Baltic", "Black Forest", "Coastal",
                                    "Continental", "Crater", "Fortress", "Gold Rush", "Highland",
                                    "Islands", "Mediterranean", "Migration", "Rivers",
                                    "Team Islands", "Scenario"}));
    EXPECT_EQ(mapType->currentText(), QStringLiteral("Scenario"));
    EXPECT_EQ(page.findChild<QComboBox *>(QStringLiteral("Civilization"))->currentText(),
              QStringLiteral("Viking"));
    // The list is checked by position: index 7, the eighth choice, has to read 200.
    EXPECT_EQ(page.findChild<QComboBox *>(QStringLiteral("Population cap"))->itemText(7),
              QStringLiteral("200"));
    EXPECT_TRUE(page.findChild<QCheckBox *>(QStringLiteral("Regicide"))->isChecked());
    EXPECT_TRUE(page.findChild<QCheckBox *>(QStringLiteral("Game speed locked"))->isChecked());
    EXPECT_FALSE(page.findChild<QCheckBox *>(QStringLiteral("Deathmatch"))->isChecked());
}

// A stored number that has no entry in its combo box is not kept: the box shows index -1, and OK
// writes that -1 over the old value.
TEST_F(AnalyzerOptionsTest, ValueOutsideItsListShowsNoSelectionAndOkStoresMinusOne)
{
    AI_GameSettings settings = AI_gsSettings;
    // 16 is one past the last map type (valid indexes are 0 to 15), and -3 lies below the range,
    // so both ends are covered.
    settings.nMapType = 16;
    settings.nDifficulty = -3;
    App().setGameSettings(settings);

    ModalDriver driver;
    // The expectation is queued before run(), because the handler that closes the sheet has to be
    // in place when the sheet opens.
    driver.expect("CAnalyzerOptionsSheet", [](QWidget *dialog) {
        auto *page = dialog->findChild<CGameSettingsPage *>();
        EXPECT_EQ(page->findChild<QComboBox *>(QStringLiteral("Map type"))->currentIndex(), -1);
        EXPECT_EQ(page->findChild<QComboBox *>(QStringLiteral("Difficulty"))->currentIndex(), -1);
        // A change to a valid field shows that OK really wrote the settings back, so the two -1
        // results are not seen in isolation.
        page->findChild<QCheckBox *>(QStringLiteral("Deathmatch"))->setChecked(true);
        static_cast<QDialog *>(dialog)->accept();
    });
    CAnalyzerOptionsSheet::run(App(), nullptr);
    Wait(driver);

    EXPECT_EQ(App().gameSettings().nMapType, -1);
    EXPECT_EQ(App().gameSettings().nDifficulty, -1);
    EXPECT_EQ(App().gameSettings().bDeathmatch, 1);
    // A field that was in range and left alone must come through the round trip unchanged.
    EXPECT_EQ(App().gameSettings().nCiv, AI_gsSettings.nCiv);
}

// Add goes right after the selection, or last without one; an empty path
// adds nothing; Edit without a selection opens nothing.
TEST_F(AnalyzerOptionsTest, FilesPageAddEditDelete)
{
    CFilesPage page;
    page.setEntries({"a.per", "b.per", "c.per"});
    page.show();
    auto *list = page.findChild<QListWidget *>(QStringLiteral("files"));
    ASSERT_EQ(list->count(), 3);
    // Loading entries selects nothing, which is the state in which Add appends at the end.
    EXPECT_TRUE(list->selectedItems().isEmpty());

    {
        ModalDriver driver;
        driver.expect("CFileDlg", EnterFile("new.per"));
        // Row 1 is "b.per", so the new entry must land at index 2, before "c.per".
        list->setCurrentRow(1);
        Click(&page, "add");
        Wait(driver);
    }
    EXPECT_EQ(page.entries(), QStringList({"a.per", "b.per", "new.per", "c.per"}));
    // Add leaves no selection behind. The next block relies on this: its first Add has to go to
    // the end, not after "new.per".
    EXPECT_TRUE(list->selectedItems().isEmpty());

    {
        ModalDriver driver;
        // Two expectations for two clicks, answered in this order: the first adds "last.per", the
        // second confirms an empty path and must leave the list as it is.
        driver.expect("CFileDlg", EnterFile("last.per"));
        driver.expect("CFileDlg", EnterFile(QString()));
        Click(&page, "add");
        Click(&page, "add");
        Wait(driver);
    }
    EXPECT_EQ(page.entries(), QStringList({"a.per", "b.per", "new.per", "c.per", "last.per"}));

    Click(&page, "edit"); // nothing selected: an unexpected dialog would fail the test
    {
        ModalDriver driver;
        driver.expect("CFileDlg", [](QWidget *dialog) {
            EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->text(),
                      QStringLiteral("a.per"));
            // EnterFile builds a handler, which is called at once here, so the check of the old
            // text and the usual answer share one expectation.
            EnterFile("first.per")(dialog);
        });
        // Confirming an empty path while editing row 1 must keep "b.per" and neither blank nor
        // remove it.
        driver.expect("CFileDlg", EnterFile(QString()));
        list->setCurrentRow(0);
        Click(&page, "edit");
        list->setCurrentRow(1);
        Click(&page, "edit");
        Wait(driver);
    }
    EXPECT_EQ(page.entries(), QStringList({"first.per", "b.per", "new.per", "c.per", "last.per"}));

    list->setCurrentRow(2);
    Click(&page, "delete");
    EXPECT_EQ(page.entries(), QStringList({"first.per", "b.per", "c.per", "last.per"}));
    // The first Delete removed "new.per" and left nothing selected, so this second one has no
    // target and the count stays at 4.
    Click(&page, "delete");
    EXPECT_EQ(page.entries().size(), 4);
    Click(&page, "deleteAll");
    EXPECT_TRUE(page.entries().isEmpty());
    EXPECT_EQ(list->count(), 0);
}

// Edit and Delete need a selected entry; a double click edits the entry.
TEST_F(AnalyzerOptionsTest, EntryButtonsFollowTheSelectionAndDoubleClickEdits)
{
    CFilesPage page;
    page.setEntries({"a.per", "b.per"});
    page.show();
    auto *list = page.findChild<QListWidget *>(QStringLiteral("files"));
    auto *edit = page.findChild<QPushButton *>(QStringLiteral("edit"));
    auto *remove = page.findChild<QPushButton *>(QStringLiteral("delete"));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    list->setCurrentRow(1);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    // "a.per" is still in the list after this, so the buttons go grey because the selection is
    // gone, not because the list is empty.
    Click(&page, "delete");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // The row's rectangle is used for mouse positions below, so the page has to be on screen and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ModalDriver driver;
    driver.expect("CFileDlg", EnterFile("clicked.per"));
    // visualItemRect gives viewport coordinates, which is why the mouse events are sent to the
    // viewport and not to the list itself.
    const QRect row = list->visualItemRect(list->item(0));
    // The events of a real double click: a click, then the second press
    // arriving as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    Wait(driver);
    EXPECT_EQ(page.entries(), QStringList({"clicked.per"}));
}

// Browse... starts from the path the dialog was opened with (not what was
// typed since) and takes any chosen name, existing or not.
TEST_F(AnalyzerOptionsTest, FileDialogBrowseOffersTheOpeningPath)
{
    ScratchFolder dir;
    const QString start = WriteFile(dir, "start.per", "");
    // This file is never created, so accepting it shows that Browse also takes a name that does
    // not exist yet.
    const QString chosen = dir.filePath("not-yet.per");
    CFileDlg dialog(start);
    dialog.show();
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    // The typed text differs from the opening path, so the check of selectedFiles() in the handler
    // can tell which of the two Browse started from.
    edit->setText(QStringLiteral("typed.per"));

    ModalDriver driver;
    driver.expect("QFileDialog", [&](QWidget *widget) {
        auto *files = static_cast<QFileDialog *>(widget);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("File"));
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("per"));
        EXPECT_EQ(files->nameFilters(),
                  QStringList({"Qor AI Script Files (*.per)", "All Files (*)"}));
        EXPECT_EQ(files->selectedFiles().value(0), start);
        // Wide enough for long names, and no column of the details cut.
        EXPECT_GE(files->width(), files->fontMetrics().averageCharWidth() * 100);
        // The inner views can be reached because main() turns native dialogs off, which makes
        // QFileDialog build its own widgets.
        const QList<QTreeView *> views = files->findChildren<QTreeView *>();
        // Without this check the loop below would pass without testing a single column if no view
        // were found.
        ASSERT_FALSE(views.isEmpty());
        for (QTreeView *view : views) {
            const QHeaderView *header = view->header();
            for (int column = 0; column < header->count(); ++column)
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        }
        TypeFileName(files, chosen);
        static_cast<QDialog *>(files)->accept();
    });
    Click(&dialog, "browse");
    Wait(driver);
    // The chosen path replaces "typed.per" in the field, and path() is read after accept() has
    // confirmed it.
    EXPECT_EQ(edit->text(), chosen);
    dialog.accept();
    EXPECT_EQ(dialog.path(), chosen);
}

// The vocabulary files' page, by keyboard: Add opens the File dialog, whose
// Browse offers vocabulary files; the path typed is added after the
// selection; Delete removes the selected one.
TEST_F(AnalyzerOptionsTest, VocabularyPageByKeyboard)
{
    ScratchFolder dir;
    const QString later = WriteFile(dir, "later.json", "{}");
    // The second argument switches the page to the vocabulary list. In this test that shows in the
    // title, the list's object name and the filters that Browse offers.
    CFilesPage page(nullptr, OptionFile::vocabulary);
    page.setEntries({"first.json", "last.json"});
    page.show();
    EXPECT_EQ(page.title(), QStringLiteral("Vocabulary"));
    auto *list = page.findChild<QListWidget *>(QStringLiteral("vocabulary"));
    ASSERT_EQ(list->count(), 2);
    // Gives the button the focus and presses Space, so the buttons are worked by key and no mouse
    // event is involved.
    const auto press = [&](const char *name) {
        auto *button = page.findChild<QPushButton *>(QLatin1String(name));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    };

    ModalDriver driver;
    // Space on Browse opens the file dialog while this handler is still running, so the driver
    // must answer the next expectation from inside it. The chosen path then replaces "typed.json",
    // and Return confirms the File dialog.
    driver.expect("CFileDlg", [&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        QTest::keyClicks(edit, "typed.json");
        auto *browse = dialog->findChild<QPushButton *>(QStringLiteral("browse"));
        browse->setFocus();
        QTest::keyClick(browse, Qt::Key_Space);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    driver.expect("QFileDialog", [&](QWidget *widget) {
        auto *files = static_cast<QFileDialog *>(widget);
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(files->nameFilters(), QStringList({"Vocabulary files (*.json)", "All Files (*)"}));
        TypeFileName(files, later);
        static_cast<QDialog *>(files)->accept();
    });
    // With row 0 selected, the new path must go between "first.json" and "last.json", at index 1.
    list->setCurrentRow(0);
    press("add");
    Wait(driver);
    EXPECT_EQ(page.entries(), QStringList({"first.json", later, "last.json"}));

    list->setCurrentRow(2);
    press("delete");
    EXPECT_EQ(page.entries(), QStringList({"first.json", later}));
}

TEST_F(AnalyzerOptionsTest, ConstantDialogAcceptsOnlyZeroTo32767)
{
    struct Case
    {
        const char *value;
        bool accepted;
    };
    // Both limits and their outer neighbours are tried. " 12 " passes because surrounding blanks
    // are trimmed, while "1x" fails on its trailing letter. 4294967296 is 2 to the power of 32,
    // which would become 0 if it were cut to 32 bits, so it must be refused and not wrapped.
    const Case cases[] = {{"0", true},      {"32767", true}, {" 12 ", true}, {"32768", false},
                          {"-1", false},    {"", false},     {"1x", false},  {"4294967296", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The dialog starts at 5, a value that no case enters, so a refused input can be
        // recognised by the entry still being 5.
        CConstantDlg dialog({"name", 5});
        QString warning;
        ModalDriver driver;
        // For an accepted value nothing is queued, so the driver counts as done at once and Wait
        // returns without a message box.
        if (!c.accepted)
            driver.expectMessage(&warning);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("value"))->setText(QLatin1String(c.value));
        dialog.accept();
        Wait(driver);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // A refused value leaves the dialog open with the focus back in the value field, ready for
        // correction.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.entry().value, QString::fromLatin1(c.value).trimmed().toInt());
        } else {
            EXPECT_EQ(warning, QStringLiteral("Please enter an integer between 0 and 32767."));
            EXPECT_EQ(dialog.entry().value, 5);
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit *>(QStringLiteral("value")));
        }
    }
}

// The same name twice and a built-in name are both accepted here: Analyze
// decides about them.
TEST_F(AnalyzerOptionsTest, ConstantsPageKeepsDuplicatesAndBuiltInNames)
{
    CConstantsPage page;
    page.show();
    auto *list = page.findChild<QTreeWidget *>(QStringLiteral("constants"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_GE(list->columnWidth(1), 60);
    // The heading is never cut.
    EXPECT_GE(list->columnWidth(1), list->header()->sectionSizeHint(1));

    ModalDriver driver;
    driver.expect("CConstantDlg", EnterConstant("dup", "1"));
    driver.expect("CConstantDlg", EnterConstant("dup", "2"));
    driver.expect("CConstantDlg", EnterConstant("true", "3"));
    // An empty name adds nothing even though its value is valid, so four dialogs give three
    // entries.
    driver.expect("CConstantDlg", EnterConstant(QString(), "4"));
    for (int i = 0; i < 4; ++i)
        Click(&page, "add");
    Wait(driver);

    const QList<CConstantEntry> expected = {{"dup", 1}, {"dup", 2}, {"true", 3}};
    EXPECT_EQ(page.entries(), expected);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("dup"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("2"));
}

// Makes the same edits twice, first ending in Cancel and then in OK. Cancel must leave the
// application's values alone, so the second run starts from the same state as the first.
TEST_F(AnalyzerOptionsTest, OkWritesTheCopiesBackAndCancelLeavesEverything)
{
    App().setExtraFiles({"x.per", "y.per"});
    App().setExtraConstants({{"k", 7}});
    App().setVocabularyFiles({"v.json"});
    App().setSaveOnAnalyze(true);
    // Set to true so that the handler's setChecked(false) is a real change that either shows up or
    // does not.
    App().setExpandBlocks(true);

    const auto editEverything = [](QWidget *dialog) {
        auto *tabs = dialog->findChild<QTabWidget *>();
        ASSERT_EQ(tabs->count(), 5);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Game Settings"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Files"));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("Constants"));
        EXPECT_EQ(tabs->tabText(3), QStringLiteral("Analyzer"));
        EXPECT_EQ(tabs->tabText(4), QStringLiteral("Vocabulary"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Analyzer Options"));
        for (int i = 1; i < 5; ++i)
            tabs->setCurrentIndex(i);
        // Tabs 1, 2 and 4 are the list pages and share the object name "deleteAll" for their
        // button, so the click is aimed at one page and not at the whole dialog.
        Click(tabs->widget(1), "deleteAll");
        Click(tabs->widget(2), "deleteAll");
        Click(tabs->widget(4), "deleteAll");
        tabs->widget(3)->findChild<QCheckBox *>(QStringLiteral("expandBlocks"))->setChecked(false);
    };

    {
        ModalDriver driver;
        driver.expect("CAnalyzerOptionsSheet", [&](QWidget *dialog) {
            editEverything(dialog);
            static_cast<QDialog *>(dialog)->reject();
        });
        CAnalyzerOptionsSheet::run(App(), nullptr);
        Wait(driver);
    }
    EXPECT_EQ(App().extraFiles(), QStringList({"x.per", "y.per"}));
    EXPECT_EQ(App().extraConstants().size(), 1);
    EXPECT_EQ(App().vocabularyFiles(), QStringList({"v.json"}));
    EXPECT_TRUE(App().expandBlocks());

    {
        ModalDriver driver;
        driver.expect("CAnalyzerOptionsSheet", [&](QWidget *dialog) {
            editEverything(dialog);
            static_cast<QDialog *>(dialog)->accept();
        });
        CAnalyzerOptionsSheet::run(App(), nullptr);
        Wait(driver);
    }
    EXPECT_TRUE(App().extraFiles().isEmpty());
    EXPECT_TRUE(App().extraConstants().isEmpty());
    EXPECT_TRUE(App().vocabularyFiles().isEmpty());
    EXPECT_FALSE(App().expandBlocks());
    // No handler touches this option, so OK has to write it back as it was loaded.
    EXPECT_TRUE(App().saveOnAnalyze());
}

} // namespace
