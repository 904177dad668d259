// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "scrivet/app/childframe.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QPoint>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application object, as the editor runs it: its instance started
// before the first test; after the last, its documents closed and the
// instance ended.
class Application : public ::testing::Environment
{
public:
    // When InitInstance fails, the object is dropped again, so TearDown finds a null pointer and
    // ends nothing that was never started.
    void SetUp() override
    {
        m_app = std::make_unique<CScrivetApp>();
        if (!m_app->InitInstance({})) {
            m_app.reset();
            FAIL() << "the application did not start";
        }
    }

    void TearDown() override
    {
        if (!m_app)
            return;
        // The documents go while the instance still exists, because closing them reaches the main
        // frame through App().
        CloseAllDocuments();
        m_app->ExitInstance();
        m_app.reset();
    }

private:
    std::unique_ptr<CScrivetApp> m_app;
};

// As the initializer of a namespace constant, the registration runs before main. GoogleTest then
// owns the object and deletes it, so nothing here may.
const ::testing::Environment *const g_application =
    ::testing::AddGlobalTestEnvironment(new Application);

} // namespace

CScrivetApp &App()
{
    return *CScrivetApp::instance();
}

void CloseAllDocuments()
{
    qDeleteAll(App().mainFrame()->childFrames());
    // Objects given to deleteLater wait for an event loop, and none runs here. Their deletion is
    // forced now, before the list of documents is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().documents().isEmpty());
}

void ResetSettings()
{
    App().setEditorOptions(EditorOptions());
    App().setTokenFormats(DefaultTokenFormats());
    App().setGameSettings(AI_gsSettings);
    App().setExtraFiles({});
    App().setExtraConstants({});
    App().setVocabularyFiles({});
    App().setSaveOnAnalyze(true);
    App().setExpandBlocks(true);
}

void ApplicationTest::SetUp()
{
    ResetSettings();
    CloseAllDocuments();
}

void ApplicationTest::TearDown()
{
    CloseAllDocuments();
    ResetSettings();
}

void ApplicationTest::ShowMainFrame()
{
    App().mainFrame()->resize(1000, 800);
    App().mainFrame()->show();
}

CScrivetDoc *OpenScript(const QString &path)
{
    CScrivetDoc *document = App().FindOrOpenDocument(path);
    App().ShowDocument(document);
    return document;
}

int FirstVisibleLine(const CScrivetView *view)
{
    return view->firstVisibleLine();
}

void Click(QWidget *widget, const char *button)
{
    // A failed ASSERT leaves only this function; the calling test goes on without the click.
    auto *b = widget->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

void TypeFileName(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(list, nullptr);
    // The name has to hold for ten checks in a row, 5 ms apart, and one mismatch sets the count
    // back to 0. After 400 tries, about two seconds, the loop gives up and the last check reports
    // it.
    for (int steady = 0, tries = 0; steady < 10 && tries < 400; ++tries) {
        // value(0) gives an empty string when nothing is selected, where an index would be out of
        // range.
        if (dialog->selectedFiles().value(0) != path) {
            // A file selected in the list outweighs the typed name.
            list->clearSelection();
            name->setText(path);
        }
        QTest::qWait(5);
        steady = dialog->selectedFiles().value(0) == path ? steady + 1 : 0;
    }
    EXPECT_EQ(dialog->selectedFiles().value(0), path);
}
