#ifndef TESTS_ANALYZER_TESTSUPPORT_H
#define TESTS_ANALYZER_TESTSUPPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

class CScrivetApp;
class CScrivetDoc;
class CScrivetView;
class QFileDialog;
class QWidget;

// The one application object of the test program, started in main.
CScrivetApp &App();

// Closes every open script without asking, so each test starts with none.
void CloseAllDocuments();

// Puts back the defaults of the analyzer options and the editor settings.
void ResetSettings();

// Writes bytes to name inside dir; returns the file's path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// Opens a script in the editor and returns its document.
CScrivetDoc *OpenScript(const QString &path);

// The file's bytes; empty when it cannot be read.
QByteArray ReadAll(const QString &path);

// Clicks the push button of that object name inside widget.
void Click(QWidget *widget, const char *button);

// Types path into a file dialog's name box, as a user would. The dialog
// lists its folder in the background and may select its own choice again
// meanwhile, so the name is typed again until it holds.
void TypeFileName(QFileDialog *dialog, const QString &path);

// The first line the view shows at its top (0-based).
int FirstVisibleLine(const CScrivetView *view);

#endif
