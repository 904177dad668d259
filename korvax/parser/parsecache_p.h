// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_PARSECACHE_P_H
#define KORVAX_PARSER_PARSECACHE_P_H

// The parse cache's insides (internal to the library; the class is in
// parser.h).
//
// A file the analysis asks for and the cache does not hold as it is now is
// read as a file read ahead is (filesahead_p.h): by the fast path alone,
// into an arena of its own, its new constants kept aside; then taken at
// once, as the file read ahead would be, which registers them. What it
// defines and uses is kept by name, since the ids of constants differ from
// one analysis to the next; each later take checks the names, registers the
// new constants, and binds the file's defconsts, loads and load-randoms to
// the analysis's strategy (their loaded lists cleared). The strategy
// borrows the list (AI_CStrategy::BorrowCommandList) and never destroys it.

#include "korvax/base/platform.h"
#include "korvax/parser/context_p.h"
#include "korvax/parser/filesahead_p.h"
#include "korvax/parser/parser.h"
#include "korvax/symbols/gamesettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AI_CDefconstCommand;
class AI_CLoadCommand;
class AI_CLoadRandomCommand;
namespace korvax {
class ObjectArena;
}

struct AI_CParseCache::Impl {
    // One file as it was parsed.
    struct File {
        File();
        File(const File &) = delete;
        File &operator=(const File &) = delete;
        ~File();

        // The open text it was read from, not kept alive (an equal text in
        // another buffer counts as another text); or the disk's, of that
        // stamp.
        bool bOpen = false;
        std::weak_ptr<const std::string> text;
        korvax::FileStamp stamp;
        AI_GameSettings settings{};
        int bExpand = 0;

        std::unique_ptr<korvax::ObjectArena> pArena;
        AI_CCommandList *pList = nullptr;
        int nLastLine = 1;

        struct Defined {
            std::string name;
            int nValue;
            AI_SourceSpan range; // the name in its defconst
        };
        struct Used {
            std::string name;
            int nValue;
            bool bOwn; // defined in the file, unknown before it
        };
        std::vector<Defined> defined; // in the file's order
        std::vector<Used> used;       // each name once
        std::vector<std::string> redefined; // constants before it that it defines again
        std::vector<std::pair<AI_CDefconstCommand *, std::string>> defconsts;
        std::vector<AI_CLoadCommand *> loads;
        std::vector<AI_CLoadRandomCommand *> loadRandoms;
        std::vector<AI_SourceSpan> escapedLoadNames;

        std::uint64_t nGeneration = 0; // of the analysis that last took it
    };

    // The file's list for the parse the analysis would make now, its new
    // constants registered and the parse context left as that parse would
    // leave it, what the parse would have told the analysis in taken (as a
    // file read ahead tells it); null when the parse is to be made as
    // without the cache (also under any language option, which the cache
    // leaves alone). pText: the overlay's text for the file, pShared the
    // same shared (null when it cannot be), both null for the disk's.
    AI_CCommandList *Take(AI_CStrategy &strategy, const std::string &name, const std::string *pText,
                          std::shared_ptr<const std::string> pShared, AI_AheadTaken &taken);
    // Around each analysis that uses the cache; End drops the files it did
    // not ask for.
    void Begin() { ++nGeneration; }
    void End();

    std::unordered_map<std::string, std::unique_ptr<File>> files;
    std::uint64_t nGeneration = 0;
    std::size_t nTaken = 0;
    std::size_t nParsed = 0;

private:
    static std::unique_ptr<File> Read(AI_CStrategy &strategy, const std::string &name);
    static bool Bind(File &file, AI_CStrategy &strategy, AI_AheadTaken &taken);
};

// While an analysis with a cache runs on this thread: its cache; null
// otherwise.
extern KORVAX_PARSE_LOCAL AI_CParseCache *AI_pParseCache;

#endif
