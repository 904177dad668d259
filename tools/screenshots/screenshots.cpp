// Takes the screenshots of docs/screenshots/: the editor as a new user meets
// it, with the bundled example open, the results of analysing it, and the
// two option sheets. Run it through tools/screenshots.sh.
//
// Usage: scrivet_screenshots <example.per> <output folder>

#include "scrivet/analyzer/aresultssheet.h"
#include "scrivet/analyzer/atreepage.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/settingssheet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

QString g_folder;
int g_failures = 0;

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

// Runs shoot on the modal dialog that action opens, then closes it.
void ShootDialog(QAction *action, const std::function<void(QDialog *)> &shoot)
{
    QTimer::singleShot(300, [shoot] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            std::fprintf(stderr, "no dialog came up\n");
            ++g_failures;
            return;
        }
        shoot(dialog);
        dialog->reject();
    });
    action->trigger();
}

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
    QTimer::singleShot(500, [&] {
        Save(frame, QStringLiteral("main-window.png"));

        ShootDialog(frame->analyzeAction(), [](QDialog *sheet) {
            Save(sheet, QStringLiteral("results-general.png"));
            ShowPage(sheet, 1);
            QTreeWidget *tree = sheet->findChild<CATreePage *>()->tree();
            QTreeWidgetItem *root = tree->topLevelItem(0);
            tree->expandItem(root);
            tree->expandItem(root->child(0));
            if (QTreeWidgetItem *rule = root->child(0)->child(2)) {
                tree->expandItem(rule);
                tree->setCurrentItem(rule);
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
            sheet->findChild<QListWidget *>()->setCurrentRow(feKeyword);
            Save(sheet, QStringLiteral("settings-format.png"));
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
        app.ExitInstance();
        QCoreApplication::exit(g_failures == 0 ? 0 : 1);
    });
    return QApplication::exec();
}
