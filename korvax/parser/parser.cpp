// SPDX-License-Identifier: MIT
#include "korvax/parser/parser.h"

#include "korvax/parser/suggestions_p.h"

#include "korvax/base/path.h"
#include "korvax/base/textinput.h"
#include "korvax/model/model.h"
#include "korvax/parser/context_p.h"
#include "korvax/parser/filesahead_p.h"
#include "korvax/parser/parsecache_p.h"
#include "korvax/parser/tokenfeed_p.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"

#include <cerrno>
#include <climits>
#include <new>
#include <utility>
#include <fcntl.h>

#if defined(_WIN32)
#  include <io.h>
#else
#  include <sys/stat.h>
#  include <unistd.h>
#endif

int AI_CParser::s_bExpandBlocks = 1;

namespace {

// The longest name the file system opens.
#if defined(_WIN32)
constexpr std::size_t kLongestPath = 259; // MAX_PATH less its terminator
#else
constexpr std::size_t kLongestPath = PATH_MAX - 1;
#endif

// An open script file, read only; closed when the parse is over, whatever
// way it ends.
class ScriptFile {
public:
    // Throws CFileException when the file cannot be opened for reading or
    // is not a regular file; a null name opens nothing.
    explicit ScriptFile(char const *pszFilename)
    {
        if (!pszFilename)
            return;
        const std::string native = korvax::NativePath(pszFilename);
#if defined(_WIN32)
        m_fd = _open(native.c_str(), _O_RDONLY | _O_BINARY);
        int nError = m_fd < 0 ? errno : 0;
#else
        // Without blocking: opening a FIFO that no one writes to would
        // otherwise wait for a writer for ever.
        m_fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        int nError = m_fd < 0 ? errno : 0;
        struct stat info;
        if (m_fd >= 0 && fstat(m_fd, &info) != 0) {
            nError = errno;
            Close();
        } else if (m_fd >= 0 && S_ISDIR(info.st_mode)) {
            // Opens for reading here (not on Windows), but is no script.
            Close();
            nError = EISDIR;
        } else if (m_fd >= 0 && !S_ISREG(info.st_mode)) {
            // A FIFO, a socket or a device: it may never end, or never start.
            Close();
            AfxThrowFileException(CFileException::invalidFile, -1, pszFilename,
                                  "not a regular file");
        }
#endif
        if (nError != 0)
            AfxThrowFileException(CFileException::ErrnoToException(nError), -1,
                                  pszFilename, nError);
    }
    ScriptFile(const ScriptFile &) = delete;
    ScriptFile &operator=(const ScriptFile &) = delete;
    ~ScriptFile() { Close(); }

    int Descriptor() const { return m_fd; }

    void Close()
    {
        if (m_fd < 0)
            return;
#if defined(_WIN32)
        _close(m_fd);
#else
        ::close(m_fd);
#endif
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace

AI_CParser::AI_CParser(AI_CStrategy *pStrategy) : m_pStrategy(pStrategy) {}

AI_CParser::~AI_CParser()
{
    m_lstObjects.clear();
    m_lstStrings.clear();
}

int AI_CParser::IsExpandBlocks()
{
    return s_bExpandBlocks;
}

void AI_CParser::EnableExpandBlocks(int bExpand)
{
    s_bExpandBlocks = bExpand;
}

AI_CCommandList *AI_CParser::Parse(char const *pszFilename)
{
    if (AI_CCommandList *pList = m_pStrategy->CommandList(pszFilename))
        return pList;
    if (AI_pFilesAhead) {
        AI_AheadTaken taken;
        if (AI_CCommandList *pList = AI_pFilesAhead->Take(pszFilename, taken))
            return Took(pszFilename, pList, taken, false);
    }

    // A file read ahead is read by the fast path alone, into the reading
    // thread's arena, and kept by the reader.
    const bool bAhead = AI_pConstantsAhead != nullptr;
    if (AI_pParseCache && !bAhead) {
        const std::string native = korvax::NativePath(pszFilename);
        const AI_CSourceOverlay *pOverlay = m_pStrategy->GetSourceOverlay();
        const bool bOverlaid = pOverlay && native.size() <= kLongestPath;
        const std::string *pText = bOverlaid ? pOverlay->Find(native) : nullptr;
        AI_AheadTaken taken;
        if (AI_CCommandList *pList = AI_pParseCache->m_pImpl->Take(
                *m_pStrategy, pszFilename, pText, pText ? pOverlay->Share(native) : nullptr, taken))
            return Took(pszFilename, pList, taken, true);
    }
    AI_nParseLine = 1;
    AI_SetParseFilename(pszFilename);
    AI_pParser = this;
    AI_ScanBegin();
    const AI_CDiagnosticCollector *pCollector = m_pStrategy->GetCollector();
    AI_FeedBegin(pCollector && pCollector->IsAllErrors() && !bAhead);
    AI_FeedStringConstants(m_pStrategy->GetLanguageOptions().bStringConstants);
    m_pValueText = nullptr;
    m_nBlockDepth = 0;
    m_pTopList = nullptr;
    m_posFailed = m_posBadInteger = AI_SourcePosition();
    m_pArgFunction = nullptr;
    m_aArguments.clear();
    // Everything the parse builds lives in the strategy's arena.
    korvax::ObjectArenaScope scope(bAhead ? korvax::ObjectArena::Current()
                                          : &m_pStrategy->GetObjectArena());
    // The scanner reads the options only while the parse runs.
    struct Options {
        explicit Options(const AI_LanguageOptions &options) { AI_pLanguageOptions = &options; }
        ~Options() { AI_pLanguageOptions = nullptr; }
    } options(m_pStrategy->GetLanguageOptions());
    return ParseFile(pszFilename);
}

AI_CCommandList *AI_CParser::Took(char const *pszFilename, AI_CCommandList *pList,
                                   const AI_AheadTaken &taken, bool bBorrowed)
{
    // Told as the parse tells them.
    for (const AI_AheadTaken::Constant &constant : taken.constants)
        Defined(constant.name, constant.nSID, {pszFilename, constant.range});
    if (AI_CDiagnosticCollector *pCollector = m_pStrategy->GetCollector())
        for (const AI_SourceSpan &range : taken.escapedLoadNames)
            pCollector->EscapedLoadName({pszFilename, range});
    if (!taken.readAs.empty())
        m_pStrategy->SetReadAs(pszFilename, taken.readAs);
    AI_pParser = this;
    if (bBorrowed)
        m_pStrategy->BorrowCommandList(pszFilename, pList);
    else
        m_pStrategy->AddCommandList(pszFilename, pList);
    return pList;
}

AI_CCommandList *AI_CParser::ParseFile(char const *pszFilename)
{
    const korvax::PathParts parts = korvax::SplitPath(pszFilename);
    m_strDirectory = parts.drive + parts.dir;
    m_strExtension = parts.ext;

    // An unsaved buffer that stands in for the file is read in its place,
    // under a name the file system could open: a longer one fails as on
    // disk, which is what ends a file that loads itself under ever longer
    // names ("/a" from a.per is dir//a.per, then dir///a.per, ...).
    const AI_CSourceOverlay *pOverlay = m_pStrategy->GetSourceOverlay();
    const std::string native = korvax::NativePath(pszFilename);
    const std::string *pText =
        pOverlay && native.size() <= kLongestPath ? pOverlay->Find(native) : nullptr;
    // A file missing under its name may be found when case is ignored, as
    // the scripts' own platform finds it.
    std::string readAs;
    if (!pText && native.size() <= kLongestPath &&
        m_pStrategy->GetLanguageOptions().bCaseInsensitiveLoads) {
        readAs = korvax::FindIgnoringCase(native);
        if (!readAs.empty()) {
            if (AI_pConstantsAhead)
                AI_pConstantsAhead->ReadAs(readAs);
            else
                m_pStrategy->SetReadAs(pszFilename, readAs);
            pText = pOverlay ? pOverlay->Find(readAs) : nullptr;
        }
    }
    ScriptFile file(pText ? nullptr : readAs.empty() ? pszFilename : readAs.c_str());
    korvax::CTextInput input = pText ? korvax::CTextInput(*pText) : korvax::CTextInput(file.Descriptor());
    AI_ScanRestart(&input);
    int nResult = 0;
    try {
        // The fast path first, where the file stops at its first error.
        const bool bAhead = AI_pConstantsAhead != nullptr;
        const bool bFast = (bAhead || (!AI_FeedIsResumable() && AI_bFastParseEnabled)) && AI_FastParse();
        if (bAhead && !bFast)
            nResult = 1;
        // After a syntax error that the analysis goes on from, the parse
        // resumes at the next top-level command, into the same list.
        while (!bFast && !bAhead) {
            try {
                nResult = AI_yyparse();
                break;
            } catch (const AI_SyntaxResync &) {
                DiscardPartial();
                m_posFailed = m_posBadInteger = AI_SourcePosition();
                if (!AI_FeedSkipToCommand())
                    break;
            }
        }
    } catch (...) {
        m_lstDiscarded.clear();
        AI_ForgetRule();
        AI_ScanRestart(nullptr);
        file.Close();
        DeleteObjects();
        DeleteStrings();
        throw;
    }
    // Nothing is destroyed for what the parser discarded at its end.
    m_lstDiscarded.clear();
    AI_ForgetRule();
    AI_ScanRestart(nullptr);
    file.Close();

    if (nResult != 0) {
        DeleteObjects();
        DeleteStrings();
        return nullptr;
    }
    // The start symbol's list has taken over everything else the parse
    // built. A file whose every command was abandoned after errors still
    // gets a list, so that it is not read again.
    if (m_lstObjects.empty()) {
        ReserveObject();
        m_lstObjects.push_back(new AI_CCommandList);
    }
    auto *pList = static_cast<AI_CCommandList *>(m_lstObjects.front());
    m_lstObjects.clear();
    m_pTopList = nullptr;
    pList->ShrinkToFit();
    if (!AI_pConstantsAhead)
        m_pStrategy->AddCommandList(pszFilename, pList);
    return pList;
}

void AI_CParser::DiscardPartial()
{
    m_lstDiscarded.clear();
    for (CObject *pObject : m_lstObjects)
        if (pObject != m_pTopList)
            delete pObject;
    m_lstObjects.clear();
    if (m_pTopList)
        m_lstObjects.push_back(m_pTopList);
    DeleteStrings();
}

int AI_CParser::ParseError(char const *pszMessage)
{
    RecordSyntaxError(pszMessage);
    throw AI_SyntaxResync();
}

void AI_CParser::RecordSyntaxError(char const *pszMessage)
{
    // At the end of input the error blames the innermost construct left
    // open, and says where the file ended.
    AI_SourceSpan range = AI_FeedTokenRange();
    std::vector<AI_DiagnosticNote> related;
    if (AI_FeedAtEnd()) {
        if (const AI_SourceSpan *pOpen = AI_FeedInnermostOpen()) {
            related.push_back({{AI_pszParseFilename, range}, "the file ends here"});
            range = *pOpen;
        }
    }
    Fail(AI_CParseException::parseError, pszMessage, range, {}, std::move(related));
    RefuseUnfinishedConstant();
}

void AI_CParser::DeleteObjects()
{
    for (CObject *pObject : m_lstObjects)
        delete pObject;
    m_lstObjects.clear();
}

void AI_CParser::DeleteStrings()
{
    for (std::string *pString : m_lstStrings)
        delete pString;
    m_lstStrings.clear();
}
