// SPDX-License-Identifier: MIT
// Takes the screenshots of docs/screenshots/: the editor as a new user meets
// it, with the bundled example open, the results of analysing it, the two
// option sheets, the language help on a script with mistakes and read-only
// mode. Run it through tools/screenshots.sh.
//
// Usage: scrivet_screenshots <example.per> <output folder>

#include "scrivet/analyzer/results/resultssheet.h"
#include "scrivet/analyzer/results/treepage.h"
#include "scrivet/analyzer/live/vocabularyreference.h"
#include "scrivet/app/languageassist.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/settingssheet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

// Set once in main, before the first picture; Save and SaveScreen resolve their file names against
// it.
QString g_folder;
// A failed step adds one here and the run carries on, so a single bad picture doesn't cost the
// others; main turns any count above zero into exit code 1.
int g_failures = 0;

// Asks the widget to paint itself into a pixmap, so windows lying over it stay out of the picture;
// shots that need those go through SaveScreen. Pending events are handled first so that
// outstanding layout and repaint work shows.
void Save(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(g_folder).filePath(name);
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The screen where widget stands, popups over it included (completion
// lists and call tips are windows of their own).
void SaveScreen(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(g_folder).filePath(name);
    // Unlike the grab in Save, the frame geometry takes in the window's title bar and borders.
    const QRect area = widget->frameGeometry();
    const QPixmap shot = widget->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || !shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Runs shoot on the modal dialog that action opens (at once, or when the
// work it starts in the background ends), then closes it.
void ShootDialog(QAction *action, const std::function<void(QDialog *)> &shoot)
{
    // The timer handlers below hold these locals by reference, which is sound only because the
    // function doesn't return until done is set.
    bool done = false;
    int waited = 0;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // At 50 ms a poll, the 201st empty one gives up, after about ten seconds.
            if (++waited > 200) {
                std::fprintf(stderr, "no dialog came up\n");
                ++g_failures;
                poll.stop();
                done = true;
            }
            return;
        }
        // Polling must end before shoot runs: shoot handles events and may open a modal dialog of
        // its own, which a live timer would take for a second dialog to photograph.
        poll.stop();
        // The pause gives the dialog time to paint. The dialog pointer is captured by value
        // because it is a local of the poll handler, which has returned by then.
        QTimer::singleShot(300, [&, dialog] {
            shoot(dialog);
            dialog->reject();
            done = true;
        });
    });
    // Started before the trigger, because an action that runs its dialog modally doesn't return
    // until the dialog closes; the timer still fires inside that dialog's event loop.
    poll.start();
    action->trigger();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Lets the editor work for a while (background analysis, timers).
void Rest(int milliseconds)
{
    // A nested loop keeps timers and repaints running for the whole wait, where a plain sleep
    // would freeze them.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Delivers each character straight to the widget as a press and a release, with key code 0, so the
// character travels only in the event's text.
void Type(QWidget *view, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &release);
    }
    QCoreApplication::processEvents();
}

// The language help: errors in the margin and the Problems panel, the
// completion list, a call tip and the vocabulary reference.
void ShootLanguageHelp(CScrivetApp &app)
{
    CMainFrame *frame = app.mainFrame();
    // Written beside the example, in the same neutral folder.
    QFile errors(QStringLiteral("errors.per"));
    // The relative name puts the file in the current directory, and opening it for writing
    // replaces one left by an earlier run. The misspelling food-amout is deliberate: correcting it
    // would remove a mistake the picture is meant to show.
    if (!errors.open(QIODevice::WriteOnly)
        || errors.write("; A rule with a misspelt fact, marked as you type\n"
                        "(defrule\n"
                        "    (food-amout greater-than 100)\n"
                        "    (true)\n"
                        "=>\n"
                        "    (chat-to-all \"plenty of food\")\n"
                        "    (set-goal my-goal 1))\n")
            < 0) {
        ++g_failures;
        return;
    }
    // Closing flushes the buffered text, so the document opened by path next finds the whole
    // script on disk.
    errors.close();
    CScrivetDoc *document = app.FindOrOpenDocument(QFileInfo(errors).absoluteFilePath());
    CScrivetView *view = app.ShowDocument(document);
    if (!view) {
        ++g_failures;
        return;
    }
    Rest(1500);
    Save(frame, QStringLiteral("problems.png"));

    view->setFocus();
    view->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Type(view, QStringLiteral("\n(defrule (escrow-"));
    view->completeAtCaret();
    Rest(300);
    SaveScreen(frame, QStringLiteral("completion.png"));
    // The list is dismissed before typing goes on, so the next characters reach the text and
    // complete it to "(escrow-amount food ".
    view->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    Type(view, QStringLiteral("amount food "));
    // Closing the list of operators brings back the parameters' tip.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    Rest(1000);
    SaveScreen(frame, QStringLiteral("call-tip.png"));

    app.languageAssist()->showReference(QStringLiteral("escrow-amount"));
    Rest(300);
    if (CVocabularyReference *reference = app.languageAssist()->reference()) {
        Save(reference, QStringLiteral("reference.png"));
        reference->close();
    }
    // The typed rule was never saved; clearing the modified mark stops the document from counting
    // as changed when main shuts the application down.
    document->markUnmodified();
}

// Read-only mode: the pane that says so and the reason a key did nothing.
void ShootReadOnly(CScrivetApp &app)
{
    // A local copy is switched on, applied, then switched back and applied again, so the mode
    // lasts only for this picture.
    EditorOptions options = app.editorOptions();
    options.readOnly = true;
    app.applyEditorSettings(options, app.tokenFormats());
    if (CScrivetView *view = app.mainFrame()->activeView()) {
        view->setFocus();
        Type(view, QStringLiteral("x"));
    }
    Rest(300);
    Save(app.mainFrame(), QStringLiteral("read-only.png"));
    options.readOnly = false;
    app.applyEditorSettings(options, app.tokenFormats());
}

// Pages count from zero. The sheet must contain a QTabWidget, since the search result is used
// unchecked.
void ShowPage(QDialog *sheet, int page)
{
    sheet->findChild<QTabWidget *>()->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <example.per> <output folder>\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_folder);

    CScrivetApp app;
    if (!app.InitInstance({QString::fromLocal8Bit(argv[1])}))
        return 1;
    CMainFrame *frame = app.mainFrame();
    frame->resize(1000, 700);
    // Queued so that it runs once exec has started the event loop. The order matters:
    // ShootLanguageHelp opens another document, so the example's pictures come first, and
    // ShootReadOnly uses whichever view is active afterwards.
    QTimer::singleShot(500, [&] {
        Save(frame, QStringLiteral("main-window.png"));

        ShootDialog(frame->analyzeAction(), [](QDialog *sheet) {
            Save(sheet, QStringLiteral("results-general.png"));
            ShowPage(sheet, 1);
            QTreeView *tree = sheet->findChild<CATreePage *>()->tree();
            const QAbstractItemModel *model = tree->model();
            const QModelIndex root = model->index(0, 0);
            tree->expand(root);
            tree->expand(model->index(0, 0, root));
            // Follows first root, first child, third child. With fewer than three children the
            // index is invalid, and the picture is taken without an opened rule.
            if (const QModelIndex rule = model->index(2, 0, model->index(0, 0, root)); rule.isValid()) {
                tree->expand(rule);
                tree->setCurrentIndex(rule);
            }
            Save(sheet, QStringLiteral("results-rules.png"));
            ShowPage(sheet, 2);
            Save(sheet, QStringLiteral("results-files.png"));
            ShowPage(sheet, 3);
            Save(sheet, QStringLiteral("results-constants.png"));
        });
        ShootDialog(frame->analyzerOptionsAction(), [](QDialog *sheet) {
            Save(sheet, QStringLiteral("analyzer-options.png"));
        });
        ShootDialog(frame->settingsAction(), [](QDialog *sheet) {
            ShowPage(sheet, 1);
            // The enum value serves as a row number, so the list must keep the enum's order.
            sheet->findChild<QListWidget *>()->setCurrentRow(feKeyword);
            Save(sheet, QStringLiteral("settings-format.png"));
            ShowPage(sheet, 2);
            Save(sheet, QStringLiteral("settings-view.png"));
            ShowPage(sheet, 1);
            // Queued before change() is called, so that it can fire inside the chooser's own event
            // loop; code placed after a blocking call would run only once the chooser had closed.
            QTimer::singleShot(300, [] {
                auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!chooser) {
                    ++g_failures;
                    return;
                }
                Save(chooser, QStringLiteral("font-chooser.png"));
                chooser->reject();
            });
            sheet->findChild<CFormatPage *>()->change();
        });
        ShootLanguageHelp(app);
        ShootReadOnly(app);
        app.ExitInstance();
        // This value becomes the result of exec, and so the exit code of the program.
        QCoreApplication::exit(g_failures == 0 ? 0 : 1);
    });
    return QApplication::exec();
}
