// SPDX-License-Identifier: MIT
#ifndef TESTS_EDITOR_TESTSUPPORT_H
#define TESTS_EDITOR_TESTSUPPORT_H

#include "scrivet/app/scrivetapp.h"
#include "tests/support/qt/modaldriver.h"
#include "tests/support/qt/qttest.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// Empties the settings store (a temporary folder for these tests).
void ClearSettings();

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
    ScratchFolder m_folder;
};

#endif
