// SPDX-License-Identifier: MIT
// Every input the lexer's fuzzer once failed on (tests/regressions/inputs/
// lexer), and its seed corpus, styled again in a real view the way the
// fuzzer styles them: in pieces, whole and in shuffled pieces, each time
// as the reference colouring scanner says.

#include "testsupport.h"

#include "lexer_harness.h"

#include <QDir>
#include <QFile>

namespace {

using LexerReplayTest = EditorTest;

TEST_F(LexerReplayTest, FoundInputsAndSeedsStyleAsTheReference)
{
    int cases = 0;
    for (const char *folder : {KORVAX_LEXER_CASES, KORVAX_LEXER_SEEDS}) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            const QByteArray bytes = ReadBytes(dir.filePath(name));
            korvaxfuzz::CLexerCase lexerCase;
            EXPECT_EQ(lexerCase.Run(std::string_view(bytes.constData(), std::size_t(bytes.size()))), "")
                << name.toStdString();
            ++cases;
        }
    }
    EXPECT_GT(cases, 0);
}

} // namespace
