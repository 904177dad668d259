#ifndef TESTS_EDITOR_TESTSUPPORT_H
#define TESTS_EDITOR_TESTSUPPORT_H

#include "scrivet/app/scrivetapp.h"

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QTextDocument;

// Empties the settings store (a temporary folder for these tests).
void ClearSettings();

// Runs action; answer gets every message box it shows and must close it.
void WithMessageBoxes(const std::function<void()> &action,
                      const std::function<void(QMessageBox *box)> &answer);

// Runs action; every message box it shows is answered with answer, and its
// text as the user reads it (without the word joiners that keep names from
// wrapping) is returned in order.
QStringList AnswerMessageBoxes(const std::function<void()> &action,
                               QMessageBox::StandardButton answer = QMessageBox::Ok);

// The format the highlighter gave the character at a position, read back
// from its line's layout; null (no format) where none was given.
QTextCharFormat FormatAt(const QTextDocument *document, int position);

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

// A fresh application object with the built-in vocabulary registered and
// its default settings; a temporary folder for files.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString pathOf(const QString &name) const;
    QString writeScript(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<CScrivetApp> m_app;
    QTemporaryDir m_folder;
};

#endif
