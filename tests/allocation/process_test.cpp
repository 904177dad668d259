// SPDX-License-Identifier: MIT
// The checker and the language server as whole programs with one
// allocation of their own failing, for a sample of every allocation a run
// makes: they end with "out of memory" and exit 2 (the checker 1 inside an
// analysis), or answer as without the failure, never killed by a signal (an
// uncaught std::bad_alloc aborts).

#include "tests/checker/run.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Every allocation up to 300, then 300 more spread over the rest.
std::vector<long> Sample(long total)
{
    std::set<long> picks;
    for (long n = 1; n <= std::min(total, 300L); ++n)
        picks.insert(n);
    for (long i = 0; i < 300 && total > 300; ++i)
        picks.insert(300 + (total - 300) * i / 300 + 1);
    return {picks.begin(), picks.end()};
}

checkertest::Result RunFailing(const std::string &program, const std::vector<std::string> &args,
                               const std::string &dir, long fail, const std::string &countTo = {})
{
    return checkertest::Run(program, args, dir, 60, [fail, countTo] {
        setenv("LD_PRELOAD", KORVAX_FAILING_NEW, 1);
        if (fail > 0)
            setenv("KORVAX_FAIL_NEW", std::to_string(fail).c_str(), 1);
        if (!countTo.empty())
            setenv("KORVAX_COUNT_NEW_TO", countTo.c_str(), 1);
    });
}

// Runs the program once to count its allocations, then failing each of a
// sample of them.
void EveryAllocationFails(const std::string &program, const std::vector<std::string> &args,
                          const korvaxtest::ScratchDir &dir)
{
    const std::string countFile = (dir.Dir() / "count").string();
    const checkertest::Result plain = RunFailing(program, args, dir.Dir().string(), 0, countFile);
    std::ifstream in(countFile);
    long total = 0;
    in >> total;
    ASSERT_GT(total, 0);
    for (long n : Sample(total)) {
        const checkertest::Result r = RunFailing(program, args, dir.Dir().string(), n);
        ASSERT_EQ(r.signal, 0) << "allocation " << n << " of " << total << ": " << r.err;
        if (r.status == plain.status)
            continue;
        EXPECT_TRUE(r.status == 1 || r.status == 2) << "allocation " << n << ": " << r.status;
        EXPECT_NE(r.err.find("out of memory"), std::string::npos) << "allocation " << n << ": " << r.err;
    }
}

TEST(WholeProcessAllocation, TheCheckerEndsInOutOfMemoryAtEveryAllocation)
{
    const korvaxtest::ScratchDir dir("korvax-oom-");
    dir.Write("good.per", "(defconst limit 5)\n(defrule (food-amount > limit) => (train villager))\n");
    dir.Write("bad.per", "(load \"good\")\n(defrule (true) => (trian villager) (chat-local))\n");
    const std::vector<std::vector<std::string>> runs = {
        {"good.per"},
        {"--tree", "good.per"},
        {"bad.per", "good.per"},
        {"--all-errors", "bad.per"},
        {"--format", "gcc", "bad.per"},
        {"--format", "github", "bad.per"},
        {"--format", "json", "bad.per", "good.per"},
        {"--format", "sarif", "bad.per"},
        {"--format", "tty", "bad.per"},
    };
    for (const auto &args : runs) {
        std::string name;
        for (const std::string &a : args)
            name += a + " ";
        SCOPED_TRACE(name);
        EveryAllocationFails(KORVAX_CHECKER, args, dir);
    }
}

// A session of every kind of message the server reads: requests answered
// from the analysis, edits, notifications, a cancellation, a bad message.
TEST(WholeProcessAllocation, TheServerEndsInOutOfMemoryAtEveryAllocation)
{
    const korvaxtest::ScratchDir dir("korvax-oom-lsp-");
    const std::string uri = "file://" + (dir.Dir() / "main.per").string();
    const std::string text = "(defconst limit 5)\\n(defrule (food-amount > limit) => (trian villager))\\n";
    const std::vector<std::string> messages = {
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})",
        R"({"jsonrpc":"2.0","method":"initialized","params":{}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
            R"(","languageId":"per","version":1,"text":")" + text + R"("}}})",
        R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":")" + uri +
            R"("},"position":{"line":1,"character":12}}})",
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uri +
            R"(","version":2},"contentChanges":[{"range":{"start":{"line":0,"character":17},"end":{"line":0,"character":18}},"text":"7"}]}})",
        R"({"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":")" + uri +
            R"("}}})",
        R"({"jsonrpc":"2.0","id":4,"method":"textDocument/completion","params":{"textDocument":{"uri":")" + uri +
            R"("},"position":{"line":1,"character":11}}})",
        R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":4}})",
        R"({"jsonrpc":"2.0","id":5,"method":"textDocument/semanticTokens/full","params":{"textDocument":{"uri":")" +
            uri + R"("}}})",
        R"({not json)",
        R"({"jsonrpc":"2.0","id":6,"method":"shutdown"})",
        R"({"jsonrpc":"2.0","method":"exit"})",
    };
    std::string input;
    for (const std::string &m : messages)
        input += "Content-Length: " + std::to_string(m.size()) + "\r\n\r\n" + m;
    dir.Write("session", input);
    EveryAllocationFails("/bin/sh", {"-c", "exec \"$0\" --analysis-delay 0 < session", KORVAX_LSP}, dir);
}

} // namespace
