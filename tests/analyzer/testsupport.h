// SPDX-License-Identifier: MIT
#ifndef TESTS_ANALYZER_TESTSUPPORT_H
#define TESTS_ANALYZER_TESTSUPPORT_H

#include "tests/support/qt/modaldriver.h"
#include "tests/support/qt/qttest.h"

#include <QString>

#include <gtest/gtest.h>

class CScrivetApp;
class CScrivetDoc;
class CScrivetView;
class QFileDialog;
class QWidget;

// The one application object of the test program, started before the first
// test and ended after the last.
CScrivetApp &App();

// Closes every open script without asking, so each test starts with none.
void CloseAllDocuments();

// Puts back the defaults of the analyzer options and the editor settings.
void ResetSettings();

// A test of the one application object: it starts and ends with no script
// open and the default settings.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the main window, 1000 by 800.
    static void ShowMainFrame();
};

// Opens a script in the editor and returns its document.
CScrivetDoc *OpenScript(const QString &path);

// Clicks the push button of that object name inside widget.
void Click(QWidget *widget, const char *button);

// Types path into a file dialog's name box, as a user would. The dialog
// lists its folder in the background and may select its own choice again
// meanwhile, so the name is typed again until it holds.
void TypeFileName(QFileDialog *dialog, const QString &path);

// The first line the view shows at its top (0-based).
int FirstVisibleLine(const CScrivetView *view);

#endif
