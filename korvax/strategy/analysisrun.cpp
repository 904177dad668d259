// SPDX-License-Identifier: MIT
#include "korvax/strategy/analysisrun.h"

#include "korvax/base/exception.h"
#include "korvax/base/path.h"
#include "korvax/base/random.h"
#include "korvax/parser/filesahead_p.h"
#include "korvax/parser/parsecache_p.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

using Failure = AI_AnalysisResult::Failure;

// The request's source texts, found by the name the parser opens.
class RequestTexts : public AI_CSourceOverlay {
public:
    // Stores only the address of each text, so the vector must stay unchanged while this object is
    // used; the run passes its own m_request.sourceTexts, which is destroyed after it. When a name
    // occurs twice, the later text wins.
    explicit RequestTexts(const std::vector<std::pair<std::string, std::string>> &texts)
    {
        for (const auto &[name, text] : texts)
            m_texts.insert_or_assign(korvax::NativePath(name), &text);
    }

    const std::string *Find(const std::string &nativePath) const override
    {
        auto it = m_texts.find(nativePath);
        return it == m_texts.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, const std::string *> m_texts;
};

// The exception's whole message: the buffer grows until the text fits (a
// message quotes the script's text, which may be long). Empty when the
// exception gives none.
std::string MessageOf(CException &e)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // Terminated before the call so that strlen below has an end to find even if nothing is
        // written.
        buffer[0] = '\0';
        if (!e.GetErrorMessage(buffer.data(), static_cast<unsigned int>(buffer.size())))
            return std::string();
        const std::size_t length = std::strlen(buffer.data());
        // A text that fills the buffer exactly can't be told from one that was cut, so at least
        // one byte must stay spare. With 65536 bytes, a length of 65534 is accepted but 65535
        // doubles the buffer. At 2^28 bytes, twelve doublings on, the text is taken as it is,
        // which bounds the loop.
        if (length + 1 < buffer.size() || buffer.size() >= (std::size_t(1) << 28))
            return std::string(buffer.data(), length);
        buffer.assign(buffer.size() * 2, '\0');
    }
}

AI_AnalysisResult FailureOf(Failure failure, std::string message = std::string())
{
    AI_AnalysisResult result;
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

// Runs one step of the run; whatever it throws becomes the failure it
// returns. Reading the message may itself run out of memory.
template <class Step>
AI_AnalysisResult Guarded(Step step) noexcept
{
    // Two levels are needed because a handler doesn't catch what a sibling handler of the same try
    // throws. Building a failure copies strings, and a bad_alloc from that reaches the outer
    // handler. An exception of a type not listed here meets noexcept and terminates the program.
    try {
        try {
            step();
            AI_AnalysisResult result;
            result.success = true;
            return result;
        } catch (CException &e) {
            AI_AnalysisResult result;
            // Parse errors are told apart first, since only they carry a place and a cause; any
            // other CException becomes a FileError, with cause left at -1.
            if (const auto *parse = dynamic_cast<const AI_CParseException *>(&e)) {
                result = FailureOf(Failure::ParseError, MessageOf(e));
                result.file = parse->GetFilename();
                result.line = parse->GetLine();
                result.cause = parse->GetCause();
                result.quoted = parse->GetParam1();
            } else {
                result = FailureOf(Failure::FileError, MessageOf(e));
                if (const auto *file = dynamic_cast<const CFileException *>(&e))
                    result.unreadFile = file->m_strFileName;
            }
            return result;
        } catch (const std::bad_alloc &) {
            return FailureOf(Failure::OutOfMemory);
        } catch (const std::exception &e) {
            return FailureOf(Failure::OtherError, e.what());
        }
    } catch (const std::bad_alloc &) {
        // Built with an empty message, so reporting exhaustion needs no text of its own.
        return FailureOf(Failure::OutOfMemory);
    }
}

} // namespace

std::string AI_RefusedConstantMessage(const std::string &name)
{
    return "Can't use the built-in symbol '" + name + "' as a constant.";
}

AI_CAnalysisRun::AI_CAnalysisRun(AI_AnalysisRequest request) : m_request(std::move(request)) {}

AI_CAnalysisRun::~AI_CAnalysisRun()
{
    End();
}

void AI_CAnalysisRun::End() noexcept
{
    // A run that was never prepared stays Fresh, so Prepare can still act on it later.
    if (m_stage != Stage::Fresh)
        m_stage = Stage::Ended;
    m_pStrategy.reset();
    // The flag makes a second End harmless to constants that a later run has registered: Settle
    // may already have ended this run when the destructor calls End again.
    if (m_bConstantsAdded) {
        AI_DeleteConstants();
        m_bConstantsAdded = false;
    }
    // Released last, so that no other thread can take the lock while this run's strategy or
    // constants still exist.
    m_lock.reset();
}

const AI_AnalysisResult &AI_CAnalysisRun::Settle(AI_AnalysisResult result, Stage reached) noexcept
{
    if (result.success) {
        m_stage = reached;
    } else if (m_request.keepOnFailure) {
        // Strategy, constants and lock all stay until End. As the stage is not Prepared, a
        // following Analyze returns the stored result instead of running.
        m_stage = Stage::Failed;
    } else {
        End();
        // Set here too because End leaves a Fresh stage alone, and a failing Prepare is still
        // Fresh at this point. Without it, a later call would prepare the run again.
        m_stage = Stage::Ended;
    }
    m_result = std::move(result);
    return m_result;
}

const AI_AnalysisResult &AI_CAnalysisRun::Prepare()
{
    if (m_stage != Stage::Fresh)
        return m_result;
    // Taken before any shared state is touched: the vocabulary, the random generator and the
    // constants below are all changed under it.
    m_lock.emplace();
    // Before the extra constants are told from the built-in symbols.
    AI_EnsureVocabulary();
    if (m_request.seedGenerator)
        korvax::RandomSeed(m_request.seed ? *m_request.seed
                                          : static_cast<unsigned int>(std::time(nullptr)));
    // Raised before the first constant is added, so that End also cleans up when the step fails
    // halfway through the list.
    m_bConstantsAdded = true;
    std::optional<std::string> refused;
    AI_AnalysisResult result = Guarded([&] {
        m_pStrategy = std::make_unique<AI_CStrategy>("Strategy", m_request.file.c_str(),
                                                     m_request.settings);
        m_pStrategy->SetSourceOverlay(m_request.overlay);
        if (m_request.languageOptions)
            m_pStrategy->SetLanguageOptions(*m_request.languageOptions);
        for (const std::string &extra : m_request.extraFiles)
            m_pStrategy->AddFilename(extra.c_str());
        // A new name becomes a constant, a constant gains a further value; a
        // built-in symbol refuses the run.
        for (const auto &[name, value] : m_request.constants) {
            unsigned int id = AI_Symbol(name.c_str());
            // Id 0 means that the name is not known yet. For the pairs A=1 and A=2, the first
            // registers A and gives it the value 1; the second finds A already a constant and only
            // adds the value 2.
            if (id == 0) {
                id = AI_AddConstant(name.c_str(), value);
            } else if (!AI_IsConstant(id)) {
                refused = name;
                // Leaves the lambda, not Prepare. Guarded therefore reports success, and the
                // refusal is picked up from the variable afterwards.
                return;
            }
            m_pStrategy->AddConstantValue(id, value);
        }
        if (!m_request.sourceTexts.empty()) {
            m_pTexts = std::make_unique<RequestTexts>(m_request.sourceTexts);
            // Replaces the overlay set above, so the request's own texts take precedence over
            // request.overlay and the two are never combined.
            m_pStrategy->SetSourceOverlay(m_pTexts.get());
        }
        // Both branches are loaded only where blocks stay in the model.
        AI_CParser::EnableExpandBlocks(m_request.expandBlocks && !m_request.allBranches ? 1 : 0);
    });
    if (result.success && refused) {
        result = FailureOf(Failure::RefusedConstant);
        // The message stays empty here; AI_RefusedConstantMessage builds the text from this name.
        result.constant = std::move(*refused);
    }
    return Settle(std::move(result), Stage::Prepared);
}

const AI_AnalysisResult &AI_CAnalysisRun::Analyze()
{
    if (m_stage == Stage::Fresh)
        Prepare();
    // Reached after a failed Prepare, an earlier Analyze or an End: each leaves another stage, and
    // the stored result is returned untouched.
    if (m_stage != Stage::Prepared)
        return m_result;
    AI_CDiagnosticCollector collector(m_request.allErrors,
                                      m_request.allErrors ? m_request.maxErrors : 0,
                                      m_request.allBranches);
    if (m_request.allErrors && m_request.onDiagnostic)
        collector.SetSink(m_request.onDiagnostic, m_request.onDiagnosticAtOnce);
    collector.SetSuggestions(m_request.suggestions);
    m_pStrategy->SetCollector(&collector);
    // The job count is a global, so a local object puts it back to 1 on every way out of the
    // function.
    struct Jobs {
        explicit Jobs(int nJobs) { AI_nParseJobs = nJobs; }
        ~Jobs() { AI_nParseJobs = 1; }
    } jobs(m_request.jobs);
    // Publishes the request's cache through a global and brackets its use with Begin and End. A
    // null cache leaves pImpl null, and both calls are skipped.
    struct Cache {
        explicit Cache(AI_CParseCache *pCache) : pImpl(pCache ? pCache->m_pImpl.get() : nullptr)
        {
            AI_pParseCache = pCache;
            if (pImpl)
                pImpl->Begin();
        }
        ~Cache()
        {
            AI_pParseCache = nullptr;
            if (pImpl)
                pImpl->End();
        }
        AI_CParseCache::Impl *pImpl;
    } cache(m_request.parseCache);
    AI_AnalysisResult result = Guarded([&] {
        // Reaching maxErrors is an ordinary end, not a failure of its own. The step counts as
        // successful, and the first recorded error fails the run further down.
        try {
            m_pStrategy->Analyze();
        } catch (const AI_DiagnosticLimitReached &) {
        }
    });
    // The collector is a local of this function, while the strategy may live on until End, so the
    // pointer must not stay behind.
    m_pStrategy->SetCollector(nullptr);
    // What is still held goes too, however the analysis ended.
    AI_AnalysisResult handedOn = Guarded([&] { collector.HandOnAll(); });
    // A failure of the analysis itself outranks one met while handing on the held diagnostics,
    // which is reported only if nothing failed before it.
    if (result.success && !handedOn.success)
        result = std::move(handedOn);
    result.nDiagnostics = collector.Count();
    try {
        // Errors that did not end the analysis fail it as the first would
        // have.
        if (const AI_Diagnostic *first = collector.First(); result.success && first) {
            // Codes below AI_dcUnknownError (14) are script errors: 7 gives ParseError with cause
            // 7, while 15 gives FileError and no place.
            result.success = false;
            result.failure =
                first->code < AI_dcUnknownError ? Failure::ParseError : Failure::FileError;
            result.message = first->analyzerMessage;
            if (result.failure == Failure::ParseError) {
                result.file = first->file;
                result.line = first->line;
                result.cause = first->code;
            }
        }
        // Comes after the use of first, which may point into the very list that is moved out here.
        result.diagnostics = collector.TakeDiagnostics();
    } catch (const std::bad_alloc &) {
        result = FailureOf(Failure::OutOfMemory);
    }
    // Read before Settle, which deletes the strategy on a failure that is not kept. The strategy
    // exists here because the Prepared stage is reached only when Prepare succeeded.
    result.nFiles = m_pStrategy->GetCommandLists().GetCount();
    result.nConstants = m_pStrategy->GetConstants().GetCount();
    return Settle(std::move(result), Stage::Analyzed);
}

const AI_AnalysisResult &AI_CAnalysisRun::Run()
{
    // The result can be ignored: after a failure the stage is not Prepared, so Analyze hands back
    // that same failure.
    Prepare();
    return Analyze();
}
