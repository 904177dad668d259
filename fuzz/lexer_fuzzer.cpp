// SPDX-License-Identifier: MIT
// libFuzzer target: the editor view's lexer in an offscreen QScintilla
// editor, styling arbitrary text in pieces, against the reference
// colouring scanner (see lexer_harness.h for what is checked).
#include "fuzzmain.h"
#include "lexer_harness.h"

#include <QApplication>

#include <cstdlib>

namespace {

korvaxfuzz::CLexerCase *g_case = nullptr;

std::string RunCase(std::string_view input)
{
    return g_case->Run(input);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "lexer_fuzzer";
    static char *argv[] = {name, nullptr};
    // Both live as long as the process.
    new QApplication(argc, argv);
    g_case = new korvaxfuzz::CLexerCase;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("lexer fuzzer", RunCase, data, size);
}
