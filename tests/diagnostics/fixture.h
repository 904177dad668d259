// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_DIAGNOSTICS_FIXTURE_H
#define KORVAX_TESTS_DIAGNOSTICS_FIXTURE_H

// Shared set-up of the diagnostics tests: the support library's script test
// (the built-in vocabulary, a scratch directory of script files), and one
// analysis with a collector, its diagnostics written one per line in a
// compact form that shows everything a diagnostic holds.

#include "tests/support/scripttest.h"

#include "korvax/korvax.h"
#include "korvax/strategy/diagnosticcollector.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace diagnosticstest {

struct Options {
    bool allErrors = true;
    std::size_t maxErrors = 0;
    bool allBranches = false;
    AI_GameSettings settings = AI_gsSettings;
    std::vector<std::string> extraFiles; // names in the scratch directory
    unsigned int seed = 1;
    // When set: receives the top-level file's list as pretty-printed.
    std::string *pPrinted = nullptr;
};

class DiagnosticsTest : public korvaxtest::ScriptTest {
protected:
    // Analyses the strategy whose top-level file is name; the diagnostics
    // found, and in error the message of the exception that ended it.
    std::vector<AI_Diagnostic> Analyze(const std::string &name, const Options &o = Options(),
                                       std::string *pError = nullptr)
    {
        AI_CStrategy strategy("Strategy", Path(name).c_str(), o.settings);
        for (const std::string &extra : o.extraFiles)
            strategy.AddFilename(Path(extra).c_str());
        AI_CDiagnosticCollector collector(o.allErrors, o.maxErrors, o.allBranches);
        strategy.SetCollector(&collector);
        AI_CParser::EnableExpandBlocks(o.allBranches ? 0 : 1);
        korvax::RandomSeed(o.seed);
        try {
            strategy.Analyze();
        } catch (CException &e) {
            char text[4096];
            e.GetErrorMessage(text, sizeof text);
            if (pError)
                *pError = text;
        } catch (const AI_DiagnosticLimitReached &) {
        }
        if (o.pPrinted) {
            std::ostringstream os;
            if (const AI_CCommandList *list = strategy.CommandList(Path(name).c_str()))
                list->PrettyPrint(os, 0);
            *o.pPrinted = os.str();
        }
        std::vector<AI_Diagnostic> diagnostics = collector.TakeDiagnostics();
        AI_DeleteConstants();
        return diagnostics;
    }

    // "main.per(3) 3:5-3:9 K007 Unknown symbol: 'x'." then " ? a, b" for the
    // suggestions and " | 1:1-1:2 note text" per note (file names relative
    // to the scratch directory).
    std::string Describe(const AI_Diagnostic &d) const
    {
        auto span = [](const AI_SourceSpan &s) {
            return std::to_string(s.start.line) + ":" + std::to_string(s.start.column) + "-" +
                   std::to_string(s.end.line) + ":" + std::to_string(s.end.column);
        };
        std::string text = d.file + "(" + std::to_string(d.line) + ") " +
                           span(d.range) + " " + AI_DiagnosticCodeText(d.code) + " " + d.message;
        for (std::size_t i = 0; i < d.suggestions.size(); ++i)
            text += (i == 0 ? " ? " : ", ") + d.suggestions[i];
        for (const AI_DiagnosticNote &note : d.related)
            text += " | " + note.location.file + " " + span(note.location.range) + " " +
                    note.message;
        const std::string dir = Path("");
        for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
            text.erase(at, dir.size());
        return text;
    }

    std::vector<std::string> Described(const std::vector<AI_Diagnostic> &diagnostics) const
    {
        std::vector<std::string> lines;
        for (const AI_Diagnostic &d : diagnostics)
            lines.push_back(Describe(d));
        return lines;
    }
};

} // namespace diagnosticstest

#endif
