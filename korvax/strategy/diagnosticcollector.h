// SPDX-License-Identifier: MIT
#ifndef KORVAX_STRATEGY_DIAGNOSTICCOLLECTOR_H
#define KORVAX_STRATEGY_DIAGNOSTICCOLLECTOR_H

// What one analysis gathers while it looks for every error at once (or for
// the first only, with its position): the diagnostics in the order they were
// found, and the state that keeps one error from causing others: the loads
// in progress, the constants whose definition was refused, the files whose
// commands are already loaded. The parser reports into it through the
// strategy; the analysis run owns it.

#include "korvax/base/digest.h"
#include "korvax/base/exception.h"
#include "korvax/base/export.h"
#include "korvax/base/sourcespan.h"
#include "korvax/strategy/diagnostic.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AI_CCommandList;

// Thrown by AI_CDiagnosticCollector::Add when the run holds as many
// diagnostics as it may: ends the analysis. Deliberately no CException, so
// that nothing on the way out takes it for a script error.
struct KORVAX_API AI_DiagnosticLimitReached {};

class KORVAX_API AI_CDiagnosticCollector {
public:
    // bAllErrors: go on after an error (else the first ends the analysis as
    // an exception). nMaxErrors: stop after that many (0: no limit).
    // bAllBranches: load every branch of every block and every option of
    // every load-random, each file's commands once.
    AI_CDiagnosticCollector(bool bAllErrors, std::size_t nMaxErrors, bool bAllBranches);
    AI_CDiagnosticCollector(const AI_CDiagnosticCollector &) = delete;
    AI_CDiagnosticCollector &operator=(const AI_CDiagnosticCollector &) = delete;

    bool IsAllErrors() const { return m_bAllErrors; }
    bool IsAllBranches() const { return m_bAllBranches; }
    // Whether the diagnostics offer the names nearest to an unknown or
    // misplaced one (on unless switched off).
    void SetSuggestions(bool bOn) { m_bSuggestions = bOn; }
    bool WantsSuggestions() const { return m_bSuggestions; }

    // Where the diagnostics go, in the order recorded, instead of being
    // kept (null: kept). bAtOnce: the receiver shows no related notes, so
    // each goes as soon as it is recorded; otherwise an unknown name that a
    // later definition may note (AddUnknownName) is held until it is noted
    // or HandOnAll, with every diagnostic after it. Set before the first Add.
    using Sink = std::function<void(const AI_Diagnostic &)>;
    void SetSink(Sink sink, bool bAtOnce);
    // Hands every diagnostic still held to the sink (at the analysis' end).
    void HandOnAll();

    // Records the diagnostic, with the loads in progress appended as notes,
    // unless the same one (file, line, range, code, text) is recorded
    // already: kept, or handed to the sink. Of each one recorded only a
    // digest stays for that test. Throws AI_DiagnosticLimitReached once the
    // limit is reached.
    void Add(AI_Diagnostic diagnostic);
    // Add for an unknown name. When every error is collected the name is
    // remembered: should a file that this one loads define it as a constant
    // later in the analysis (loaded files are read after the file that loads
    // them), the diagnostic gains a note that says where and why.
    void AddUnknownName(AI_Diagnostic diagnostic, const std::string &name);
    // A constant defined by a defconst (place: its name there) while the
    // analysis runs; see AddUnknownName.
    // underWay: the files whose parse is under way (a load read where it
    // stands, a language option, is parsed in the middle of its file's).
    void DefineConstant(const std::string &name, const AI_SourceLocation &place,
                        const std::vector<std::string> &underWay = {});
    // A load name (place: its string literal) that a backslash escape
    // changed: "sub\start" reads as "substart". A file of that name that
    // cannot be opened gains a note that says how to write a folder.
    void EscapedLoadName(const AI_SourceLocation &place);
    // The diagnostic for an error that left the analysis, or that a load
    // stopped: a script error with its position; a file that cannot be
    // opened or read at the load that named it (site), or without a
    // position when nothing named it.
    static AI_Diagnostic FromException(CException &e, const AI_SourceLocation *pSite);

    const std::vector<AI_Diagnostic> &GetDiagnostics() const { return m_diagnostics; }
    std::vector<AI_Diagnostic> TakeDiagnostics();
    // How many were recorded, kept or handed on, and the first of them
    // (null when none was).
    std::size_t Count() const { return m_nCount; }
    const AI_Diagnostic *First() const;

    // A load in progress: the place of the name in the including file and
    // the name of the file being loaded. Loads nest.
    class LoadScope {
    public:
        LoadScope(AI_CDiagnosticCollector *pCollector, const AI_SourceLocation &site,
                  const std::string &loaded);
        LoadScope(const LoadScope &) = delete;
        LoadScope &operator=(const LoadScope &) = delete;
        ~LoadScope();

    private:
        AI_CDiagnosticCollector *m_pCollector;
    };

    // A constant whose defconst was refused: known by name, but every use
    // of it is left unjudged.
    void RefuseConstant(unsigned int nSID) { m_refusedConstants.insert(nSID); }
    bool IsRefusedConstant(unsigned int nSID) const
    {
        return !m_refusedConstants.empty() && m_refusedConstants.contains(nSID);
    }

    // With all branches: true the first time a file's list is loaded, false
    // after.
    bool FirstLoad(const AI_CCommandList *pList) { return m_loaded.insert(pList).second; }

private:
    // Records the diagnostic unless the same one is recorded already;
    // whether it was recorded now.
    bool Record(AI_Diagnostic diagnostic);
    // The diagnostic recorded index-th (from 0), kept or held.
    AI_Diagnostic &Recorded(std::size_t index);
    // Hands on the held diagnostics up to the first that may still gain a
    // note.
    void Release();

    struct Load {
        AI_DiagnosticNote note; // the site of the name in the loading file
        std::string loaded;
    };

    bool m_bAllErrors;
    bool m_bAllBranches;
    bool m_bSuggestions = true;
    std::size_t m_nMaxErrors;
    Sink m_sink;
    bool m_bAtOnce = false;
    std::size_t m_nCount = 0;
    std::vector<AI_Diagnostic> m_diagnostics; // without a sink
    // With a sink: those held, the first of them recorded m_nHandedOn-th;
    // the indices of those that may still gain a note; the first recorded.
    std::deque<AI_Diagnostic> m_held;
    std::size_t m_nHandedOn = 0;
    std::unordered_set<std::size_t> m_open;
    std::optional<AI_Diagnostic> m_first;
    std::unordered_set<korvax::Digest, korvax::DigestHash> m_seen;
    std::vector<Load> m_loads; // outermost first
    // The unknown names met, each with the diagnostics that report it,
    // until a definition in a loaded file notes them.
    std::unordered_map<std::string, std::vector<std::size_t>> m_unknownNames;
    std::unordered_set<std::string> m_escapedNames;
    std::unordered_set<unsigned int> m_refusedConstants;
    std::unordered_set<const AI_CCommandList *> m_loaded;
};

#endif
