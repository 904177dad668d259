// SPDX-License-Identifier: MIT
// The application shell: start-up and exit, the services, menus, toolbar
// and status bar of the main frame.

#include "testsupport.h"

#include "korvax/symbols/symbols.h"
#include "scrivet/app/childframe.h"
#include "scrivet/app/findreplacedialog.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/editor/safesave.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/resource.h"
#include "scrivet/widgets/idlework.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDevice>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QToolButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

// Runs the application object in process and checks what the user would see. start() hands the
// named files to InitInstance and returns the main frame; a test then acts through keys, actions
// or document calls and reads captions, panes, menus and the script's text. m_app and the scratch
// folder come from EditorTest, so a test begins from emptied settings. A modal box holds up the
// call that opens it, so its answer is arranged before that call. A second session needs the frame
// closed, ExitInstance() run and m_app reset, in that order, before a new application is made.
class ShellTest : public EditorTest
{
protected:
    CMainFrame *start(const QStringList &files = {})
    {
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer cannot do. Callers that depend on the frame have to check it
        // themselves.
        EXPECT_TRUE(m_app->InitInstance(files));
        return m_app->mainFrame();
    }

    QStringList visibleMenus(CMainFrame *frame) const
    {
        QStringList titles;
        // A hidden menu still has its action in the bar, so visibility is asked for. The titles
        // keep the bar's order and their "&" mnemonics.
        for (QAction *action : frame->menuBar()->actions()) {
            if (action->isVisible())
                titles.append(action->text());
        }
        return titles;
    }
};

// A save in place that never finished (here its writer fails twice, as a
// killed editor leaves it): the next start opens the cut file and offers
// its safety copy back.
TEST_F(ShellTest, TheNextStartOffersBackAFileASaveLeftCut)
{
    // 30 lines of 18 bytes, 540 in all. The new text below is 40 lines of 17 bytes, 680 in all, so
    // neither the whole nor a third of it can be taken for the original.
    const QByteArray original = QByteArray("(defconst kept 1)\n").repeated(30);
    const QString path = writeScript("cut.per", original);
    SafeSaveOptions options;
    // The cut needs a save that writes into the file itself; one that swaps in a finished copy
    // would leave the original whole.
    options.atomic = false;
    options.write = [](QFileDevice &file, const QByteArray &bytes) -> qint64 {
        // Some bytes land before the failure is reported: 226 of the new 680, or 180 when it is
        // handed the original 540. Either way the file is left different from both texts.
        file.write(bytes.left(bytes.size() / 3));
        return -1;
    };
    QString error;
    ASSERT_FALSE(SaveFileSafely(path, QByteArray("(defconst new 2)\n").repeated(40), &error, options));
    // Makes sure the file really is damaged; otherwise the recovery below would prove nothing.
    ASSERT_NE(ReadBytes(path), original);

    // The question comes up during start-up, so start() itself runs inside the driver. The list
    // returned holds the text of each box that was answered, here with Yes.
    const QStringList asked = AnswerMessageBoxes([&] { start(); }, QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("did not finish"))) << asked[0].toStdString();
    EXPECT_EQ(ReadBytes(path), original);
    bool shown = false;
    // Both sides are checked: the file on disk above, and here the open document, which must hold
    // the recovered bytes and not the cut ones. The search goes over all documents, so it does not
    // depend on their order.
    for (CScrivetDoc *document : m_app->documents())
        shown = shown || (document->filePath() == QFileInfo(path).absoluteFilePath() && document->bytes() == original);
    EXPECT_TRUE(shown);
    // Once answered, the unfinished save is off the list, so a later start has nothing left to ask
    // about it.
    EXPECT_TRUE(UnfinishedSaves().isEmpty());
}

TEST_F(ShellTest, StartsWithAnUntitledScriptAndTheVocabulary)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(m_app->documents().size(), 1);
    EXPECT_EQ(m_app->documents()[0]->title(), QStringLiteral("Untitled"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Scrivet - Untitled[*]"));
    // windowTitle() returns the caption with Qt's "[*]" placeholder still in it, so typing leaves
    // the string as it was. The change shows in isWindowModified() instead.
    QTest::keyClicks(frame->activeView(), "x");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Scrivet - Untitled[*]"));
    EXPECT_TRUE(frame->isWindowModified());
    // AI_Symbol answers 0 for a name it does not know, so any other value shows that start-up left
    // the vocabulary in place.
    EXPECT_NE(AI_Symbol("true"), 0u);
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));
    EXPECT_EQ(visibleMenus(frame), QStringList({"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    // The maximised state may be found on the view's parent or on the active MDI window; either
    // one will do.
    EXPECT_TRUE(frame->activeView()->parentWidget()->isMaximized()
                || frame->mdiArea()->activeSubWindow()->isMaximized());

    struct Command
    {
        QAction *action;
        const char *text;
        QKeySequence key;
    };
    // The part after the tab is the key as the menu shows it, while the shortcut is what the key
    // press obeys. Both are compared, so that the label cannot drift away from the key.
    const Command commands[] = {
        {frame->analyzeAction(), "&Analyze...\tF4", QKeySequence(Qt::Key_F4)},
        {frame->analyzerOptionsAction(), "Ana&lyzer Options...\tCtrl+L", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {frame->settingsAction(), "Se&ttings..\tCtrl+T", QKeySequence(Qt::CTRL | Qt::Key_T)},
    };
    for (const Command &command : commands) {
        ASSERT_NE(command.action, nullptr);
        EXPECT_EQ(command.action->text(), QString::fromUtf8(command.text));
        EXPECT_EQ(command.action->shortcut(), command.key);
        EXPECT_TRUE(command.action->isEnabled());
    }
    EXPECT_EQ(frame->analyzeAction()->statusTip(), QStringLiteral("Analyze the current AI script"));
    EXPECT_EQ(frame->analyzeAction()->toolTip(), QStringLiteral("Analyze"));
}

TEST_F(ShellTest, MenusFollowWhetherAScriptIsOpen)
{
    CMainFrame *frame = start();
    // With no changes in the script, closing its window has nothing to ask about.
    m_app->documents()[0]->markUnmodified();
    frame->mdiArea()->closeAllSubWindows();
    // Deletions put off with deleteLater() wait for an event loop, and none runs here. They are
    // carried out now, so that the document list is read after the closed windows are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_app->documents().isEmpty());
    // Edit, Tools and Window go away with the last script, which leaves three of the six menus.
    EXPECT_EQ(visibleMenus(frame), QStringList({"&File", "&View", "&Help"}));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Scrivet"));
    // The application's commands keep their keys with no script open.
    EXPECT_TRUE(frame->analyzeAction()->isEnabled());
    EXPECT_TRUE(frame->settingsAction()->isEnabled());

    // The toolbar keeps its Save button, greyed; the File menu drops Save.
    QAction *button = frame->findChild<QToolBar *>()->actions().at(2);
    // Guards the index above: New is 0 and Open is 1, so a reordered toolbar fails here and does
    // not test the wrong button.
    EXPECT_EQ(button->toolTip(), QStringLiteral("Save"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    // The button must come back to life by itself when a script appears, with no further event
    // sent from here.
    frame->newDocument();
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ShellTest, ToolbarAndStatusBarHoldTheirItemsInOrder)
{
    CMainFrame *frame = start();
    const QList<QToolBar *> bars = frame->findChildren<QToolBar *>();
    // Exactly one toolbar, since the checks below look at the first one found.
    ASSERT_EQ(bars.size(), 1);
    QStringList items;
    for (QAction *action : bars[0]->actions())
        items.append(action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(items, QStringList({"New", "Open", "Save", "|", "Find", "|", "Cut", "Copy", "Paste",
                                  "Undo", "|", "Analyze", "|", "About", "Help"}));
    // Every button has a picture, from the editor's own where the icon
    // theme (none here) lacks one.
    for (QAction *action : bars[0]->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->toolTip().toStdString();

    // Direct children only: a label nested inside another widget of the status bar would shift the
    // pane numbers used below.
    const QList<QLabel *> panes = frame->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 5);
    // The caret pane starts at this fixed width; the last check of this test shows it growing past
    // it when the text needs more.
    EXPECT_EQ(panes[1]->width(), 100);
    // Left to right: message, caret position, OVR, CAPS, NUM; the problem
    // count after them.
    frame->problemsButton()->show();
    // The layout places the button just shown when events are handled; before that its geometry is
    // stale.
    QApplication::processEvents();
    // right() is the last pixel inside a widget, so neighbours that touch still pass and
    // overlapping ones fail.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(panes[i - 1]->geometry().right(), panes[i]->geometry().left()) << i;
    EXPECT_LT(panes[4]->geometry().right(), frame->problemsButton()->geometry().left());

    CScrivetView *view = frame->activeView();
    QTest::keyClicks(view, "ab");
    // Two letters typed put the caret behind the second, and columns count from 1, hence 3.
    EXPECT_EQ(frame->caretText(), QStringLiteral("Ln 1, Col 3"));

    // A long position widens the pane to show all of it.
    const QString longest = QStringLiteral("Ln 369606, Col 1234567");
    frame->setCaretText(longest);
    // contentsRect() leaves out the label's frame, so this is the room the text really has.
    EXPECT_GE(panes[1]->contentsRect().width(), panes[1]->fontMetrics().horizontalAdvance(longest));
}

// CAPS and NUM show what the platform reports, after any key; with nothing
// reported they stay blank.
TEST_F(ShellTest, LockPanesShowTheReportedLockKeys)
{
    CMainFrame *frame = start();
    const QList<QLabel *> panes = frame->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 5);
    // The optional tells "nothing reported" apart from "both off". The first value is Caps Lock,
    // the second Num Lock.
    std::optional<LockKeyState> reported = LockKeyState{true, false};
    // The query reads the local variable by reference, so assigning to it changes the next answer.
    // The panes are checked right after this call with no key pressed: setting a query also
    // refreshes them.
    frame->setLockKeyQuery([&] { return reported; });
    EXPECT_EQ(panes[3]->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(panes[4]->text(), QString());

    reported = LockKeyState{false, true};
    // The key press only prompts a new reading. What the panes show comes from the query, which
    // now says Caps Lock off and Num Lock on.
    QTest::keyClick(frame->activeView(), Qt::Key_NumLock);
    EXPECT_EQ(panes[3]->text(), QString());
    EXPECT_EQ(panes[4]->text(), QStringLiteral("NUM"));

    reported.reset();
    // Caps Lock itself is pressed, yet its pane stays blank: the panes must not guess from the key
    // when no state is reported.
    QTest::keyClick(frame->activeView(), Qt::Key_CapsLock);
    EXPECT_EQ(panes[3]->text(), QString());
    EXPECT_EQ(panes[4]->text(), QString());
    // The query refers to a variable of this function, and the frame outlives the function. It has
    // to be taken out before the variable goes.
    frame->setLockKeyQuery({});
}

TEST_F(ShellTest, OpensTheNamedFilesAndFindsThemByExactPath)
{
    const QString lower = writeScript("a.per", "(defrule (true) => (do-nothing))\n");
    // The two names differ in case alone, so a comparison that ignored case would hand back the
    // first document for the second file.
    const QString upper = writeScript("A.per", "; other\n");
    CMainFrame *frame = start({lower});
    ASSERT_EQ(m_app->documents().size(), 1);
    CScrivetDoc *document = m_app->documents()[0];
    EXPECT_EQ(document->filePath(), lower);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Scrivet - a.per[*]"));
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));
    EXPECT_EQ(m_app->recentFiles(), QStringList({lower}));

    // Asking again for an open file returns the very same document and does not load it twice; the
    // count below stays at 2 after the other file.
    EXPECT_EQ(m_app->FindOrOpenDocument(lower), document);
    CScrivetDoc *other = m_app->FindOrOpenDocument(upper);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, document);
    EXPECT_EQ(m_app->documents().size(), 2);

    // The other script was opened last. Showing the first again must bring its view to the front,
    // still maximised.
    CScrivetView *view = m_app->ShowDocument(document);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->activeView(), view);
    EXPECT_TRUE(frame->mdiArea()->activeSubWindow()->isMaximized());
}

TEST_F(ShellTest, AFileThatCannotBeOpenedOrSavedIsReportedAndNothingElse)
{
    CMainFrame *frame = start();
    const int before = int(m_app->documents().size());
    const QString missing = pathOf("gone.per");
    CScrivetDoc *document = nullptr;
    // The driver collects the text of each box, so the checks below can tell one report from none
    // or from two.
    const QStringList messages =
        AnswerMessageBoxes([&] { document = m_app->FindOrOpenDocument(missing); });
    EXPECT_EQ(document, nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(missing));
    EXPECT_EQ(m_app->documents().size(), before);
    // A failed opening must not leave an empty child window behind, nor, below, an entry among the
    // recent files.
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), before);
    EXPECT_FALSE(m_app->recentFiles().contains(missing));
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));

    // The folder does not exist, so the save fails. One box is expected: the failure is to be told
    // once, however many layers it passes through.
    const QStringList saveMessages = AnswerMessageBoxes(
        [&] { EXPECT_FALSE(frame->activeDocument()->OnSaveDocument(pathOf("no-folder/x.per"))); });
    EXPECT_EQ(saveMessages.size(), 1);
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));
}

TEST_F(ShellTest, StatusAndErrorTextsTakeTheirArgumentAsPlainText)
{
    CMainFrame *frame = start();
    // The name is full of printf and "%n" marks. It must come out letter for letter, so the
    // argument may not be treated as a format in its turn.
    m_app->SetStatus(IDS_ANALYZING, QStringLiteral("100%s %d %n.per"));
    EXPECT_EQ(frame->messageText(), QStringLiteral("Analyzing '100%s %d %n.per' ..."));
    m_app->SetStatus(IDS_READY);
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));

    const QStringList messages =
        AnswerMessageBoxes([&] { m_app->ShowError(IDS_BUILTIN_CONSTANT, QStringLiteral("%s")); });
    EXPECT_EQ(messages, QStringList({QStringLiteral("Can't use the built-in symbol '%s' as a constant.")}));
}

// A message box bears the editor's name and wraps a long text only at
// spaces, never inside a hyphenated name.
TEST_F(ShellTest, MessageBoxesAreTitledAndKeepHyphenatedNamesWhole)
{
    start();
    // 36 characters, repeated three times below and put in at four places, as arg() fills every
    // "%1" at once. That gives 432 characters of names with many tempting places to break.
    const QString name = QStringLiteral("my-goal-with-a-long-hyphenated-name-");
    const QString text = QStringLiteral("Can't use the built-in symbol '%1' as a constant, nor '%1x' "
                                        "nor '%1y' nor '%1z'.")
                             .arg(name.repeated(3));
    QString title;
    QStringList lines;
    // The box can be examined only while it is open, so the callback does the measuring and then
    // closes it, which lets ShowErrorText return.
    WithMessageBoxes([&] { m_app->ShowErrorText(text); }, [&](QMessageBox *box) {
        title = box->windowTitle();
        // This is the object name Qt itself gives the label that holds a message box's text.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        // A label does not tell where it breaks its lines. The same text is laid out again with
        // the same font and width to find out.
        QTextLayout layout(label->text(), label->font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            // U+2060, the word joiner, is invisible and forbids a break where it stands. It is
            // removed so that the lines can be compared with the text as it was passed in.
            lines.append(label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)));
        }
        layout.endLayout();
        box->accept();
    });
    EXPECT_EQ(title, QStringLiteral("Scrivet"));
    ASSERT_GT(lines.size(), 1) << "the text should need more than one line";
    // Joined with nothing between them, the lines must give back the whole text, spaces at the
    // breaks included.
    EXPECT_EQ(lines.join(QString()), text);
    // Each name is followed by a quote or a letter, so a line that ends in a hyphen can only have
    // been broken inside a name.
    for (const QString &line : lines)
        EXPECT_FALSE(line.trimmed().endsWith(QLatin1Char('-'))) << line.toStdString();
}

TEST_F(ShellTest, BuildingStrategiesSaysWhenTheGuideIsMissing)
{
    CMainFrame *frame = start();
    QAction *guide = nullptr;
    // The command is found by its menu text, "&" included; the assertion after the loop stops the
    // test before a null action is used.
    for (QAction *action : frame->findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("&Building Strategies"))
            guide = action;
    }
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->statusTip(),
              QStringLiteral("Open \"Computer Player Strategy Builder Guide\""));
    // The box opens inside trigger(), which does not return until the driver has answered it.
    const QStringList messages = AnswerMessageBoxes([guide] { guide->trigger(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("CPSB.HLP")));
}

// The action of the main frame's menus with this menu text.
QAction *Command(CMainFrame *frame, const QString &text)
{
    // Looks at the actions added to the frame itself. The text has to match exactly, with its "&"
    // and the tab and key; the first match wins, and null means there is none.
    const QList<QAction *> actions = frame->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST_F(ShellTest, EditCommandsReachTheViewByTheirKeys)
{
    CMainFrame *frame = start();
    frame->activateWindow();
    // Shortcuts go to the active window, so keys sent before activation would be lost. The tests
    // below that press command keys wait in the same way.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();
    QTest::keyClicks(view, "(x)");

    ASSERT_NE(Command(frame, QStringLiteral("&Redo\tCtrl+Y")), nullptr);
    // Each round undoes and redoes the same text, so it ends as it began and the second key starts
    // from equal ground. One undo takes away all three typed characters, as they form a single
    // step.
    for (const QKeySequence &redo : {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(view->text(), QString());
        QTest::keySequence(view, redo);
        EXPECT_EQ(view->text(), QStringLiteral("(x)")) << redo.toString().toStdString();
    }

    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_Slash));
    EXPECT_EQ(view->text(), QStringLiteral("; (x)"));
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_Slash));
    EXPECT_EQ(view->text(), QStringLiteral("(x)"));

    view->setCursorPosition(0, 0);
    // From before the "(" the caret goes to behind the matching ")", index 3 of "(x)", which the
    // pane shows as column 4.
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(frame->caretText(), QStringLiteral("Ln 1, Col 4"));

    // A key of the window's commands reaches the command, not the text
    // control's own binding (which cuts the line on Ctrl+L).
    QObject::disconnect(frame->analyzerOptionsAction(), &QAction::triggered, nullptr, nullptr);
    // The action's own receivers are disconnected, so no dialog opens here. The count shows that
    // the key triggered it exactly once, and the unchanged text that no line was cut.
    int optionsShown = 0;
    QObject::connect(frame->analyzerOptionsAction(), &QAction::triggered, [&] { ++optionsShown; });
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(optionsShown, 1);
    EXPECT_EQ(view->text(), QStringLiteral("(x)"));
}

TEST_F(ShellTest, GoToLineMovesTheCaretToTheLineAsked)
{
    CMainFrame *frame = start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();
    view->setText(QStringLiteral("a\n").repeated(200));
    // The dialog is modal: keySequence() returns only after it has closed. A timer that is already
    // running goes on ticking inside the dialog's own event loop and answers it from there.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // Ticks that come before the dialog is up find no such modal widget and do nothing.
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            dialog->setIntValue(150);
            dialog->accept();
        }
    });
    answer.start();
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::Key_G));
    answer.stop();
    // The dialog and the pane count lines from 1, Scintilla from 0, so this same line is 149 in
    // the scroll check below.
    EXPECT_EQ(view->caretText(), QStringLiteral("Ln 150, Col 1"));
    // The line stands 16th from the top, where Analyze puts an error.
    EXPECT_EQ(view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 149 - CScrivetView::LinesAboveJump);
}

// Read-only shows in the caption and the status bar, greys what cannot
// run, and an edit tried anyway beeps and says why.
TEST_F(ShellTest, ReadOnlySaysSoAndRefusesEditsAloud)
{
    CMainFrame *frame = start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();
    // Typed while editing is still allowed, so that there is something to undo. Undo is then grey
    // because of the mode and not for lack of history, and it is enabled again at the end.
    QTest::keyClicks(view, "(x)");
    // The whole set of options is applied at once, so one is changed in a copy of the current ones
    // and the token formats are passed back as they are.
    EditorOptions options = m_app->editorOptions();
    options.readOnly = true;
    m_app->applyEditorSettings(options, m_app->tokenFormats());
    EXPECT_TRUE(frame->caption().contains(QStringLiteral("[Read-only]"))) << frame->caption().toStdString();
    const QList<QLabel *> panes = frame->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 5);
    EXPECT_EQ(panes[2]->text(), QStringLiteral("READ"));
    for (const char *command : {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "&Paste\tCtrl+V", "R&eplace...\tCtrl+H"}) {
        ASSERT_NE(Command(frame, QLatin1String(command)), nullptr) << command;
        EXPECT_FALSE(Command(frame, QLatin1String(command))->isEnabled()) << command;
    }

    const QString refused = QStringLiteral("This script is open read-only: switch Read-only off in Tools, Settings to change it.");
    // Emptied first, so that the text found below must come from the refused edit and not from an
    // earlier message.
    frame->setMessageText(QString());
    QTest::keyClicks(view, "y");
    EXPECT_EQ(view->text(), QStringLiteral("(x)"));
    EXPECT_EQ(frame->messageText(), refused);
    // Replace All from a dialog opened before says the same.
    auto *find = frame->findChild<CFindReplaceDialog *>();
    // The dialog is started directly, since the menu command that opens it is greyed by now.
    find->start(true, QStringLiteral("x"));
    frame->setMessageText(QString());
    // The button is known by its label alone. If none bears it, nothing is clicked and the emptied
    // message fails the check below.
    for (QPushButton *button : find->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Replace &All"))
            button->click();
    find->hide();
    EXPECT_EQ(view->text(), QStringLiteral("(x)"));
    EXPECT_EQ(frame->messageText(), refused);

    options.readOnly = false;
    m_app->applyEditorSettings(options, m_app->tokenFormats());
    EXPECT_FALSE(frame->caption().contains(QStringLiteral("[Read-only]")));
    EXPECT_EQ(panes[2]->text(), QString());
    EXPECT_TRUE(Command(frame, QStringLiteral("&Undo\tCtrl+Z"))->isEnabled());
}

// F3 says when it passes the end, Shift+F3 goes back, Replace All counts in
// good English, and Fold All / Unfold All fold every rule.
TEST_F(ShellTest, FindAndFoldCommandsTellWhatTheyDid)
{
    CMainFrame *frame = start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();
    view->setText(QStringLiteral("(defrule\n\t(true)\n=>\n\t(x))\n(defrule\n\t(true)\n=>\n\t(x))\n"));
    auto *find = frame->findChild<CFindReplaceDialog *>();
    ASSERT_NE(find, nullptr);
    // The first line edit is the search text. F3 uses what stands in it, although the dialog has
    // not been opened.
    find->findChild<QLineEdit *>()->setText(QStringLiteral("true"));
    view->setCursorPosition(0, 0);
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->caretText(), QStringLiteral("Ln 2, Col 6"));
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->caretText(), QStringLiteral("Ln 6, Col 6"));
    frame->setMessageText(QString());
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->caretText(), QStringLiteral("Ln 2, Col 6"));
    EXPECT_EQ(frame->messageText(), QStringLiteral("Passed the end of the script; found from the start."));
    QTest::keyClick(view, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view->caretText(), QStringLiteral("Ln 6, Col 6"));
    EXPECT_EQ(frame->messageText(), QStringLiteral("Passed the start of the script; found from the end."));

    // Replace All of one occurrence and of two.
    QAction *replace = Command(frame, QStringLiteral("R&eplace...\tCtrl+H"));
    ASSERT_NE(replace, nullptr);
    // The first text spans the break between the rules and occurs once. Each text is replaced by
    // itself, so the script is the same for the second round.
    for (const auto &[what, said] : {std::pair {"(x))\n(defrule", "Replaced 1 occurrence."},
                                     std::pair {"true", "Replaced 2 occurrences."}}) {
        replace->trigger();
        QList<QLineEdit *> edits = find->findChildren<QLineEdit *>();
        // Two fields are expected, the search text first and its replacement second; the indexes
        // below rely on that order.
        ASSERT_EQ(edits.size(), 2);
        edits[0]->setText(QLatin1String(what));
        edits[1]->setText(QLatin1String(what));
        for (QPushButton *button : find->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Replace &All"))
                button->click();
        EXPECT_EQ(frame->messageText(), QLatin1String(said));
    }
    find->hide();

    // Folding: all rules fold away but their first lines, and come back.
    const auto shownLines = [&] {
        // Counts the lines Scintilla calls visible, meaning not folded away; lines merely scrolled
        // out of sight count as well.
        int shown = 0;
        for (int line = 0; line < view->lines(); ++line)
            shown += view->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, long(line)) ? 1 : 0;
        return shown;
    };
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownLines(), 3); // two rule heads and the empty last line
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownLines(), view->lines());
}

TEST_F(ShellTest, TheScriptsAndTheWindowOfTheLastSessionComeBack)
{
    const QString a = writeScript("a.per", "(defrule (true) => (do-nothing))\n");
    const QString b = writeScript("b.per", "; b\n");
    const QString gone = writeScript("gone.per", "; removed before the next start\n");
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("; line %1").arg(i + 1));
    const QString c = writeScript("c.per", many.join(QLatin1Char('\n')).toLatin1());
    // The order is deliberately not alphabetical, so that the list compared after the restart can
    // come only from the session.
    CMainFrame *frame = start({a, c, b, gone});
    frame->resize(640, 480);
    // The size is read back and not assumed, since the layout may not allow exactly what was asked
    // for.
    const QSize size = frame->size();
    // a's caret inside its rule, c scrolled to line 200 with the caret on
    // line 210, column 3; c the active script.
    m_app->documents()[0]->firstView()->setCursorPosition(0, 9);
    CScrivetView *scrolled = m_app->documents()[1]->firstView();
    scrolled->setCursorPosition(209, 2);
    scrolled->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 199L);
    // gone.per was opened last. Showing c makes the active script differ both from the last opened
    // and from the first in the list.
    m_app->ShowDocument(m_app->documents()[1]);
    frame->close();
    m_app->ExitInstance();
    m_app.reset();
    // Removed between the sessions: the next start has to pass over it and still bring back the
    // other three in their order.
    QFile::remove(gone);

    m_app = std::make_unique<CScrivetApp>();
    frame = start();
    QStringList paths;
    for (CScrivetDoc *document : m_app->documents())
        paths.append(document->filePath());
    EXPECT_EQ(paths, QStringList({a, c, b}));
    EXPECT_EQ(frame->size(), size);
    ASSERT_NE(frame->activeDocument(), nullptr);
    EXPECT_EQ(frame->activeDocument()->filePath(), c);
    // The caret pane is read after pending events, as its text may arrive with them.
    QApplication::processEvents();
    EXPECT_EQ(frame->caretText(), QStringLiteral("Ln 210, Col 3"));
    EXPECT_EQ(frame->activeView()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 199);
    EXPECT_EQ(m_app->documents()[0]->firstView()->caretText(), QStringLiteral("Ln 1, Col 10"));

    // With the switch off nothing is reopened: a new script instead.
    Command(frame, QStringLiteral("&Reopen Scripts at Start"))->setChecked(false);
    frame->close();
    m_app->ExitInstance();
    m_app.reset();
    m_app = std::make_unique<CScrivetApp>();
    start();
    ASSERT_EQ(m_app->documents().size(), 1);
    // An empty path marks a script that has not been saved to any file.
    EXPECT_TRUE(m_app->documents()[0]->filePath().isEmpty());
}

TEST_F(ShellTest, ExitEmptiesTheVocabularyAndStoresTheSettings)
{
    start();
    // Two names are stored and then one is taken away, so that the store on exit has an old second
    // entry to remove. File_1 must not survive.
    m_app->setExtraFiles({"x.per", "y.per"});
    m_app->SaveSettings();
    m_app->setExtraFiles({"x.per"});
    m_app->ExitInstance();
    EXPECT_EQ(AI_Symbol("true"), 0u);
    // Opened under the same organisation and application names that ClearSettings() empties, so it
    // reads what the application stored.
    QSettings store(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    EXPECT_EQ(store.value("FT/FT").toInt(), 0);
    EXPECT_EQ(store.value("Files/File_0").toString(), QStringLiteral("x.per"));
    EXPECT_FALSE(store.contains("Files/File_1"));
}

} // namespace

// Format Document lays the script out as one undo step, the caret staying on
// its token; Format Selection touches the selected lines' commands only; a
// script that does not parse is left as it is and the status bar says so.
TEST_F(ShellTest, FormatCommandsLayTheScriptOut)
{
    CMainFrame *frame = start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CScrivetView *view = frame->activeView();
    view->setFocus();
    const QString messy = QStringLiteral("(defconst  a 1)\n(defrule (true) => (train   villager))\n");
    view->setText(messy);
    // Three letters into the name. In the messy text "villager" starts at 44, which puts the caret
    // at 47; after formatting it starts at 43 and the caret belongs at 46. The script is plain
    // ASCII, so string indexes equal byte positions.
    const int caret = int(messy.indexOf(QStringLiteral("villager"))) + 3;
    view->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret);

    ASSERT_NE(Command(frame, QStringLiteral("&Format Document\tCtrl+Shift+I")), nullptr);
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    const QString formatted = QStringLiteral("(defconst a 1)\n(defrule\n\t(true)\n=>\n\t(train villager)\n)\n");
    EXPECT_EQ(view->text(), formatted);
    EXPECT_EQ(view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
              formatted.indexOf(QStringLiteral("villager")) + 3);
    // One undo has to bring back the whole messy text, although formatting changed both commands.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->text(), messy);

    // The selection is on the second line: the first command stays.
    view->setSelection(1, 0, 1, 5);
    QAction *selection = Command(frame, QStringLiteral("Format Se&lection"));
    ASSERT_NE(selection, nullptr);
    selection->trigger();
    // The two spaces in the first command show that it was left alone.
    EXPECT_EQ(view->text(),
              QStringLiteral("(defconst  a 1)\n(defrule\n\t(true)\n=>\n\t(train villager)\n)\n"));

    const QString broken = QStringLiteral("(defrule (true)\n=> )\n");
    view->setText(broken);
    QTest::keySequence(view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    EXPECT_EQ(view->text(), broken);
    EXPECT_EQ(frame->messageText(), QStringLiteral("The script does not parse at line 2: it is left as it is."));
}

// Work put off until the user is idle (the first analysis, the first
// dimming) waits while keys keep coming, then runs once; a job whose context
// is gone by then is dropped.
TEST_F(ShellTest, IdleWorkWaitsForAPauseInTheInput)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    RunWhenIdle(&window, [&] { ++runs; });
    auto gone = std::make_unique<QObject>();
    // The doomed job adds 100 and not 1, so if it ran after all the total would tell it apart from
    // a repeat of the first job.
    RunWhenIdle(gone.get(), [&] { runs += 100; });
    gone.reset();
    QElapsedTimer typing;
    typing.start();
    // Typing goes on for three quiet periods, a key about every 20 ms. Enough time passes for the
    // job to run, but never a pause as long as it wants.
    while (typing.elapsed() < 3 * IdleWorkQuietMilliseconds) {
        QTest::keyClick(&window, Qt::Key_A);
        QTest::qWait(20);
        ASSERT_EQ(runs, 0) << "after " << typing.elapsed() << " ms of typing";
    }
    ASSERT_TRUE(WaitFor([&] { return runs != 0; }, 5000));
    // One more quiet period gives a wrongly repeated job time to show up before the count is
    // checked.
    QTest::qWait(IdleWorkQuietMilliseconds);
    EXPECT_EQ(runs, 1);
}
