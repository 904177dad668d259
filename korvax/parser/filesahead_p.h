// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_FILESAHEAD_P_H
#define KORVAX_PARSER_FILESAHEAD_P_H

// Files parsed side by side, before the analysis asks for them (internal to
// the library).
//
// Before a strategy's analysis reads its files one after the other, threads
// parse every file it can load: its own files, then every file a load or
// load-random of a file parsed names, each once. Each thread has its own
// parse context, parser and object arena; all read the symbol table and the
// strategy as they stand (the analysis waits meanwhile, and nothing writes
// them). A file is read by the fast path alone, and the constants it defines
// are kept aside (provisional ids) instead of registered.
//
// When the analysis asks for a file, the list read ahead stands in for the
// parse if it is what the parse would build at that moment: every constant
// it used has the value the parse would give it now (and none was refused
// since), and no name it defines has become anything but a constant. Its
// new constants are registered then, in its order, so they get the ids the
// parse would give them, and its defconst commands are given those ids. Any
// other file (an error, a file never read ahead, one whose constants
// changed) is parsed as it would be without; so nothing of this changes a
// result.

#include "korvax/parser/context_p.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AI_CCommandList;
class AI_CStrategy;
namespace korvax {
class ObjectArena;
}

// What a file read ahead defines and uses of the constants, the load names
// it writes that a backslash escape changed, the name it was read under.
class AI_CConstantsAhead {
public:
    // The ids of constants defined in the file, by their order there.
    static constexpr unsigned int kFirstProvisional = 0xFFF00000u;
    static bool IsProvisional(unsigned int nSID) { return nSID >= kFirstProvisional; }

    // The provisional id of a name the file defined; 0 when none.
    unsigned int Find(char const *pszName) const;
    // Defines a name the symbol table does not know (range: the name in its
    // defconst); its provisional id.
    unsigned int Define(char const *pszName, int nValue, const AI_SourceSpan &range);
    // The value the parse uses for the constant, as the parser's
    // ConstantValue gives it, recorded.
    int Use(unsigned int nSID, const AI_CStrategy &strategy);

    // A load name (its string literal) changed by an escape.
    void EscapedLoadName(const AI_SourceSpan &range) { m_escapedNames.push_back(range); }
    // The name the file was read under, found by ignoring case.
    void ReadAs(const std::string &found) { m_readAs = found; }
    const std::string &GetReadAs() const { return m_readAs; }

    struct Defined {
        std::string name;
        int nValue;
        AI_SourceSpan range;
    };
    struct Used {
        unsigned int nSID;
        int nValue;
    };
    const std::vector<Defined> &GetDefined() const { return m_defined; }
    const std::vector<Used> &GetUsed() const { return m_used; }
    const std::vector<AI_SourceSpan> &GetEscapedLoadNames() const { return m_escapedNames; }

private:
    std::vector<Defined> m_defined;
    std::vector<AI_SourceSpan> m_escapedNames;
    std::string m_readAs;
    std::unordered_map<std::string, unsigned int> m_byName;
    std::vector<Used> m_used;
};

// In a thread that reads a file ahead: what it defines and uses; null in
// any other parse.
extern KORVAX_PARSE_LOCAL AI_CConstantsAhead *AI_pConstantsAhead;

// The value a parse gives a constant: its first value in the strategy, else
// its registered value.
int AI_ConstantValueIn(const AI_CStrategy &strategy, unsigned int nSID);

// What taking a file read ahead did that the parse would have told the
// analysis of: the constants it registered, in order, with the places of
// their names; the load names it writes that an escape changed; the name it
// was read under when that is not its own.
struct AI_AheadTaken {
    struct Constant {
        std::string name;
        unsigned int nSID;
        AI_SourceSpan range;
    };
    std::vector<Constant> constants;
    std::vector<AI_SourceSpan> escapedLoadNames;
    std::string readAs;
};

class AI_CFilesAhead {
public:
    // Parses the files, and every file they load, on nJobs threads (the
    // calling one among them); returns when all are done.
    AI_CFilesAhead(AI_CStrategy &strategy, const std::vector<std::string> &roots, int nJobs);
    AI_CFilesAhead(const AI_CFilesAhead &) = delete;
    AI_CFilesAhead &operator=(const AI_CFilesAhead &) = delete;
    // Destroys the lists not taken; the arenas of those taken go with the
    // strategy (AI_ReleaseArenas).
    ~AI_CFilesAhead();

    // The file's list read ahead, its constants registered, when it stands
    // for the parse the analysis would make now; null otherwise. The parse
    // context is left as that parse would leave it; what the parse would
    // have told the analysis is in taken.
    AI_CCommandList *Take(const std::string &name, AI_AheadTaken &taken);

private:
    struct File;
    class Reader;

    AI_CStrategy &m_strategy;
    std::vector<std::unique_ptr<File>> m_files;
    std::unordered_map<std::string, File *> m_byName;
    std::vector<std::unique_ptr<korvax::ObjectArena>> m_arenas;
    bool m_bTaken = false;
};

// While the analysis of a strategy runs on this thread: its files read
// ahead; null when there are none.
extern KORVAX_PARSE_LOCAL AI_CFilesAhead *AI_pFilesAhead;
// How many threads the analysis parses its files with (1: one after the
// other, none read ahead).
extern int AI_nParseJobs;

// Destroys the arenas that lists of the strategy taken from files read ahead
// live in; called when the strategy has destroyed its lists.
void AI_ReleaseArenas(const AI_CStrategy *pStrategy);

#endif
