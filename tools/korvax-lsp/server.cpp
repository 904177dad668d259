// SPDX-License-Identifier: MIT
#include "server.h"

#include "messagejson.h"
#include "outofmemory.h"

#include "korvax/project/projectcache.h"
#include "korvax/project/projectfile.h"
#include "korvax/project/vocabularyfile.h"

#include "korvax/base/wholefile.h"
#include "korvax/lexical/lexical.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <thread>

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif

#ifndef KORVAX_LSP_VERSION
// Reported as the server's version in the initialize answer. The surrounding #ifndef lets a build
// define its own value instead.
#define KORVAX_LSP_VERSION "1.0"
#endif

namespace korvaxlsp {

namespace {

using json = nlohmann::json;
namespace sv = korvax::service;

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestCancelled = -32800;
constexpr int kRequestFailed = -32803;

// How long a request answered from the analyses waits for them to settle.
constexpr std::chrono::milliseconds kAnalysisWait(10000);

const char *const kLegendTypes[] = {"function", "method", "enumMember", "macro",
                                    "variable", "unknownSymbol", "keyword", "operator",
                                    "string", "number", "comment"};
// The modifier bits, each the index of its name in kLegendModifiers.
constexpr int kReadonly = 1 << 0;
// The bits add up in TokenLegend::modifiers and are sent as they are, so the client reads bit 1
// (value 2) as kLegendModifiers[1], "defaultLibrary". A new modifier needs both a bit here and a
// name at the same index.
constexpr int kDefaultLibrary = 1 << 1;
const char *const kLegendModifiers[] = {"readonly", "defaultLibrary"};

// ORDER SEMANTICKINDS: one entry per korvax::service::SemanticKind, in its order:
// the index into kLegendTypes (a directive is coloured as a keyword) and
// the modifiers (the built-in names are the default library's, a constant
// is read-only).
struct TokenLegend {
    // Not read when a token is written: it is there so that LegendInOrder can prove the entry
    // stands at its kind's index.
    sv::SemanticKind kind;
    int type;
    int modifiers;
};
constexpr TokenLegend kTokenLegend[] = {
    {sv::SemanticKind::fact, 0, kDefaultLibrary},
    {sv::SemanticKind::action, 1, kDefaultLibrary},
    {sv::SemanticKind::parameter, 2, kDefaultLibrary},
    {sv::SemanticKind::define, 3, kDefaultLibrary},
    {sv::SemanticKind::constant, 4, kReadonly},
    {sv::SemanticKind::unknown, 5, 0},
    {sv::SemanticKind::keyword, 6, 0},
    {sv::SemanticKind::directive, 6, 0},
    {sv::SemanticKind::operation, 7, 0},
    {sv::SemanticKind::string, 8, 0},
    {sv::SemanticKind::number, 9, 0},
    {sv::SemanticKind::comment, 10, 0},
};
// OnSemanticTokens indexes kTokenLegend by the kind itself, with no search, so an entry out of
// place would colour one kind as another. Evaluated at compile time, this turns such a slip, or a
// type past the end of kLegendTypes, into a build error.
constexpr bool LegendInOrder()
{
    for (std::size_t i = 0; i < std::size(kTokenLegend); ++i)
        if (static_cast<std::size_t>(kTokenLegend[i].kind) != i ||
            kTokenLegend[i].type >= static_cast<int>(std::size(kLegendTypes)))
            return false;
    return true;
}
static_assert(LegendInOrder(), "kTokenLegend: one entry per SemanticKind, in its order");
// Kind and type numbers part ways after keyword, because a directive shares type 6: comment is
// kind 11 here but type 10 in the legend. The table must therefore be as long as the enumeration
// (11 + 1 = 12 entries), not as long as kLegendTypes (11).
static_assert(static_cast<std::size_t>(sv::SemanticKind::comment) + 1 == std::size(kTokenLegend),
              "kTokenLegend: every SemanticKind (comment is the last)");

// Thrown by the helpers that take parameters apart, from any depth of a handler. Dispatch turns it
// into a kInvalidParams reply for a request and drops it for a notification.
class InvalidParams : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Carries the bare method name as its text. Dispatch puts "unknown method: " in front of it.
class MethodNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request that was understood but cannot be answered (a script to format
// that does not parse).
class RequestFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unwinds a handler whose client has given up on it. AwaitAnalysis throws it during the work and
// Dispatch once a finished result is no longer wanted; both end in the same kRequestCancelled
// reply.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("the request was cancelled") {}
};

std::string Dump(const json &value)
{
    // With the replace handler, bytes that are not valid UTF-8 come out as U+FFFD. The default
    // handler would throw, and script text, names and paths can hold any bytes. The indent of -1
    // keeps the output on one line.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendInt(std::string &out, int value)
{
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes eleven. The result
    // of to_chars therefore needs no error check.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A request that $/cancelRequest may name: all but those that change the
// server's own state.
bool IsCancellable(const json &message)
{
    // Without an id nothing could be replied to, so a notification never counts. This also decides
    // which messages ChangesState lets pass ahead and whether MakeCurrent records an id.
    return message.is_object() && message.contains("id") && message.contains("method") &&
           message["method"] != "initialize" && message["method"] != "shutdown";
}

// The requests answered from the analysis: they wait for it to settle.
bool IsAnsweredFromAnalysis(const json &message)
{
    // These are the methods whose handlers reach AwaitAnalysis, directly or through LocationsAt
    // and RenamedAt. Run sets them aside while the analysis is busy. A handler that calls
    // AwaitAnalysis without being listed here would still be answered, but would hold up the
    // serving thread for as long as it waits.
    static const std::set<std::string, std::less<>> kMethods = {
        "textDocument/codeAction",        "textDocument/definition",
        "textDocument/references",        "textDocument/documentHighlight",
        "textDocument/prepareRename",     "textDocument/rename"};
    return message.is_object() && message.contains("id") && message.contains("method") &&
           message["method"].is_string() &&
           kMethods.contains(message["method"].get_ref<const std::string &>());
}

bool IsNotification(const json &message, const char *method)
{
    // An entry that was not parsed holds a null message, which fails is_object, so callers may
    // pass any Incoming's message without looking at its kind first.
    return message.is_object() && !message.contains("id") && message.contains("method") &&
           message["method"] == method;
}

// The text of a file that is not open; empty for anything but a regular
// file (a device or a FIFO could be read for ever), opened without blocking
// and checked once open.
std::shared_ptr<const std::string> ReadFile(const std::string &path)
{
    // The returned pointer is never null: a file that gives no text yields an empty string.
    // SharedTextFor and PublishDiagnostics build a ClientText from it without a check.
    std::string text;
    korvax::ReadRegularFile(path, text);
    return std::make_shared<const std::string>(std::move(text));
}

int CompletionKindOf(sv::CompletionKind kind)
{
    // The numbers are the protocol's completion item kinds. There is no default case, so a
    // compiler that warns about unhandled enumerators can point out a new kind. The return after
    // the switch (1, plain text) covers a value outside the enumeration.
    switch (kind) {
    case sv::CompletionKind::keyword: return 14;
    case sv::CompletionKind::fact: return 3;
    case sv::CompletionKind::action: return 2;
    case sv::CompletionKind::parameter: return 20;
    case sv::CompletionKind::constant: return 21;
    case sv::CompletionKind::define: return 12;
    case sv::CompletionKind::directive: return 14;
    case sv::CompletionKind::file: return 17;
    case sv::CompletionKind::operation: return 24;
    }
    return 1;
}

int SymbolKindOf(sv::SymbolKind kind)
{
    // These are the protocol's symbol kinds, a different numbering from CompletionKindOf: a
    // constant is 14 here and 21 there.
    switch (kind) {
    case sv::SymbolKind::rule: return 12;
    case sv::SymbolKind::constant: return 14;
    case sv::SymbolKind::load: return 1;
    case sv::SymbolKind::block: return 3;
    }
    return 12;
}

const json &Member(const json &object, const char *key)
{
    // Testing is_object first makes a value of the wrong shape, such as a string where an object
    // belongs, report a missing member like an absent key does. The reference points into the
    // object passed in, which must outlive its use.
    if (!object.is_object() || !object.contains(key))
        throw InvalidParams(std::string("missing \"") + key + "\"");
    return object.at(key);
}

// An integer member that fits an int. A number of another kind or size is
// refused: converting it would be undefined or would silently change it.
int IntMember(const json &object, const char *key)
{
    const json &v = Member(object, key);
    // The library keeps non-negative integers it parses as unsigned, so each form is compared in
    // its own 64-bit type before narrowing. 2147483647 passes, 2147483648 is refused, and 2.0 is
    // refused too because it is a floating-point number. Negative values pass; ToService rules
    // them out for positions.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                v.get<std::int64_t>() <= INT_MAX;
    if (!fits)
        throw InvalidParams(std::string("\"") + key + "\" must be an integer of 32 bits");
    return static_cast<int>(v.get<std::int64_t>());
}

int VersionOf(const json &textDocument)
{
    // A missing version counts as 0, but one that is present must still be an integer, or
    // InvalidParams is thrown.
    return textDocument.contains("version") ? IntMember(textDocument, "version") : 0;
}

} // namespace

// No language service exists yet: Initialize creates it and hands it the delay as its debounce
// time. Until then m_service is null, which AnalysisSettled and Serve allow for.
Server::Server(Transport &transport, int analysisDelayMilliseconds)
    : m_transport(transport), m_analysisDelay(analysisDelayMilliseconds)
{
}

Server::~Server()
{
    // The service's worker calls back into this object through PublishDiagnostics, so the service
    // has to be gone before the members that callback uses are destroyed. Running it again after
    // Run has already done so is harmless, since resetting an empty pointer does nothing.
    StopService();
}

void Server::StopService()
{
    {
        // Taking the lock waits for a publication in progress to finish. Any later one sees
        // m_stopping and returns before it touches m_service, which reset() clears before it
        // destroys the service. The lock is let go before the reset, because a worker blocked on
        // it could otherwise not finish.
        std::lock_guard<std::mutex> lock(m_publishing);
        m_stopping = true;
    }
    m_service.reset();
}

bool Server::AnalysisSettled() const
{
    // A poll, not a wait: the timeout is zero and the callback asks to give up at once. Without a
    // service there is nothing to settle, so the answer is true.
    return !m_service || m_service->WaitIdle(std::chrono::milliseconds(0), [] { return true; });
}

bool Server::ChangesState(const Incoming &incoming)
{
    // The end of input counts as a change of state, so requests still waiting aside are answered
    // before the server stops.
    if (incoming.kind == Incoming::Kind::end)
        return true;
    // Entries that will merely be answered with an error (bad JSON, a refused size, no method)
    // change nothing and may overtake waiting requests.
    if (incoming.kind != Incoming::Kind::message || !incoming.message.is_object() ||
        !incoming.message.contains("method"))
        return false;
    // Notifications count whatever their method is, as do the initialize and shutdown requests.
    // Take a definition request that waits, followed by a didChange and a hover: the didChange
    // stays at the head of the queue and the hover behind it, so the definition is answered from
    // the text it was asked about.
    return !incoming.message.contains("id") || !IsCancellable(incoming.message);
}

// Hands out the next message to serve and makes it current. Waiting requests come first, once the
// analysis has settled or their deadline has passed; then the queue's head, if it may go ahead of
// those still waiting. It returns false when memory has run out, and waited tells Run whether the
// message came from m_waiting.
bool Server::NextToServe(Incoming &next, bool &waited)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        // An allocation that fails in another thread is noticed while
        // waiting too.
        if (MemoryRanOut())
            return false;
        // Looking at the front is enough: requests are appended in order with the same allowance
        // of time, so the front one has the earliest deadline.
        if (!m_waiting.empty()) {
            const bool due = std::chrono::steady_clock::now() >= m_waiting.front().deadline;
            // The queue's lock is not held while the service is asked, so the reader can go on
            // queueing and cancelling meanwhile. A cancellation may have emptied m_waiting in that
            // time, hence the second test of empty() after locking again.
            lock.unlock();
            const bool settled = due || AnalysisSettled();
            lock.lock();
            if (settled && !m_waiting.empty()) {
                next = std::move(m_waiting.front().incoming);
                m_waiting.pop_front();
                waited = true;
                MakeCurrent(next);
                return true;
            }
        }
        // What changes the state waits for the requests that wait, so that
        // they are answered as the state was when they came.
        if (!m_queue.empty() && (m_waiting.empty() || !ChangesState(m_queue.front()))) {
            // The head goes at once when nothing waits; otherwise it must be a message that leaves
            // the state alone.
            next = std::move(m_queue.front());
            m_queue.pop_front();
            waited = false;
            // Current from the moment it leaves the queue: a cancellation
            // read before it is served must still find it.
            MakeCurrent(next);
            return true;
        }
        // Nothing signals m_queued when the analysis settles or when another thread runs out of
        // memory, so both are polled: every 5 ms while a request waits for the analysis, every 100
        // ms otherwise. A newly queued message wakes it sooner.
        m_queued.wait_for(lock, std::chrono::milliseconds(m_waiting.empty() ? 100 : 5));
    }
}

// The serving loop. A second thread reads and queues messages while this one takes them out
// through NextToServe and answers them, until an exit notification, the end of input, broken
// output or exhausted memory. The reader is joined before the service is stopped, and the exit
// status comes last.
int Server::Run()
{
    std::thread reader(&Server::ReadMessages, this);
    bool outOfMemory = false;
    while (!m_exit) {
        Incoming next;
        bool waited = false;
        if (!NextToServe(next, waited)) {
            outOfMemory = true;
            break;
        }
        // Whatever was waiting has been answered by now, because NextToServe holds the end back
        // until m_waiting is empty.
        if (next.kind == Incoming::Kind::end)
            break;
        // A request answered from an analysis that has not settled waits
        // for it aside, while the messages after it that only read are
        // served.
        if (!waited && next.kind == Incoming::Kind::message && IsAnsweredFromAnalysis(next.message) &&
            m_initialized && !m_shutdown && !AnalysisSettled()) {
            // Only a request that has not waited before comes here, so none is set aside twice.
            // Before initialize or after shutdown it is served at once, since Dispatch will refuse
            // it anyway. Once it is in m_waiting, Cancel finds it there, so it stops being the
            // current request.
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_waiting.push_back({std::move(next), std::chrono::steady_clock::now() + kAnalysisWait});
            m_currentId.reset();
            continue;
        }
        // Tells AwaitAnalysis that this request has had its wait. After a deadline that passed
        // with the analysis still busy, it is answered from what there is instead of waiting
        // another ten seconds.
        m_analysisAwaited = waited;
        try {
            Serve(std::move(next));
        } catch (const std::bad_alloc &) {
            NoteMemoryRanOut();
        }
        m_analysisAwaited = false;
        EndCurrent();
        // Checked after each message, not just on an exception: an allocation that failed in the
        // reader or in the service's worker also ends the loop here.
        if (MemoryRanOut()) {
            outOfMemory = true;
            break;
        }
        if (m_transport.OutputBroken())
            break;
    }
    // The reader has stopped: at the end of input, or after the exit it
    // queued; or it is stopped because the output is gone or memory ran
    // out.
    if (m_transport.OutputBroken() || outOfMemory)
        StopReading(reader);
    // A joinable std::thread must not be destroyed, as that ends the process. Each way out of the
    // loop therefore comes through this join.
    reader.join();
    StopService();
    // MemoryRanOut is asked again because another thread may have noted a failure after the loop
    // had already ended for a different reason.
    if (outOfMemory || MemoryRanOut()) {
        std::fputs("korvax-lsp: out of memory\n", stderr);
        return kExitOutOfMemory;
    }
    return ExitStatus();
}

Server::Incoming Server::Parse(const std::string &body)
{
    // Failures become a kind and a text in the entry instead of exceptions, so a bad message keeps
    // its place in the queue and is answered in turn by Serve. std::bad_alloc is not caught here;
    // ReadAll deals with it.
    Incoming in;
    try {
        in.message = ParseMessage(body);
    } catch (const json::exception &e) {
        in.kind = Incoming::Kind::badJson;
        in.error = e.what();
    } catch (const NestingTooDeep &e) {
        in.kind = Incoming::Kind::refused;
        in.error = e.what();
    }
    return in;
}

namespace {

#if !defined(_WIN32)
// Having a handler at all is what matters: SIGUSR2 without one would end the process.
extern "C" void IgnoreSignal(int) {}
#endif

} // namespace

void Server::StopReading(std::thread &reader)
{
    // Set before the first signal, so that a reader woken from its read finds the flag and queues
    // the end instead of reading again.
    m_stopReading = true;
#if !defined(_WIN32)
    // A signal with a handler that does nothing, installed without
    // SA_RESTART, ends the read the reader is blocked in (EINTR); it is sent
    // again until the reader has noticed, in case it came just before the
    // read began.
    struct sigaction action = {};
    action.sa_handler = IgnoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
    // m_readerDone is guarded by the queue's lock. wait_for releases that lock while it sleeps,
    // which lets the reader set the flag; the signal is repeated about every 10 ms until then. The
    // thread is joined only after this returns, so its handle stays valid for pthread_kill.
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (!m_readerDone) {
        pthread_kill(reader.native_handle(), SIGUSR2);
        m_queued.wait_for(lock, std::chrono::milliseconds(10));
    }
#else
    (void)reader;
#endif
}

void Server::ReadMessages()
{
    // The reader thread's entry point. An exception that left it would call std::terminate, so a
    // failed allocation is noted here for Run to see.
    try {
        ReadAll();
    } catch (const std::bad_alloc &) {
        // The serving thread ends the server.
        NoteMemoryRanOut();
    }
    {
        // Set on each way out, including the returns of ReadAll that queue nothing, because
        // StopReading loops until it sees it.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_readerDone = true;
    }
    m_queued.notify_all();
}

// Reads messages until the end of input or an exit notification and queues them in order.
// Cancellations are the exception: they act at once from this thread, since one that had to queue
// behind the request it names would come too late.
void Server::ReadAll()
{
    std::string body;
    for (;;) {
        if (MemoryRanOut())
            return;
        Incoming in;
        Transport::Read r;
        try {
            // Once the reader is to stop, Next is not called again, as it could block on input
            // that never comes.
            r = m_stopReading ? Transport::Read::end : m_transport.Next(body);
        } catch (const std::bad_alloc &) {
            // A message that does not fit: refused, and the reading goes on
            // from where it stopped (a client that sends more finds out).
            std::string().swap(body);
            // The buffer is given back first, by swapping it with an empty string, and the noted
            // failure is cleared after that. Otherwise the next test of MemoryRanOut would end the
            // reader over a message that has merely been refused.
            MemoryIsBack();
            r = Transport::Read::tooLarge;
        }
        // m_stopReading is tested again after the read, since it may have been set while the read
        // was blocked; whatever the read brought is then dropped.
        if (r == Transport::Read::end || m_stopReading) {
            in.kind = Incoming::Kind::end;
        } else if (r == Transport::Read::badHeader) {
            in.kind = Incoming::Kind::badHeader;
        } else if (r == Transport::Read::tooLarge) {
            in.kind = Incoming::Kind::refused;
            in.error = "a message longer than " + std::to_string(m_transport.MaxBody()) +
                       " bytes is refused";
        } else {
            try {
                in = Parse(body);
            } catch (const std::bad_alloc &) {
                in = Incoming();
                // The assignment before this drops a half-built message, so what is queued holds
                // just the kind and the text.
                in.kind = Incoming::Kind::refused;
                in.error = "out of memory reading the message";
            }
            // A document's whole text is not kept once read.
            if (body.capacity() > (std::size_t(1) << 16))
                std::string().swap(body);
        }
        if (IsNotification(in.message, "$/cancelRequest")) {
            const json &params = in.message.contains("params") ? in.message["params"] : json();
            if (params.is_object() && params.contains("id"))
                Cancel(params["id"]);
            // Taken here and not queued. A cancellation without a usable id is ignored, as a
            // notification has no reply to carry an error.
            continue;
        }
        // Nothing is read after an exit, so the reader does not block on input that a client about
        // to close will not send. The exit itself is still queued and served in order.
        const bool last = in.kind == Incoming::Kind::end || IsNotification(in.message, "exit");
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_queue.push_back(std::move(in));
            // Set under the same lock as the push, so whoever sees the reader done also finds its
            // last entry in the queue.
            m_readerDone = last;
        }
        m_queued.notify_all();
        if (last)
            return;
    }
}

// Runs on the reader thread. An id is looked for where a request can be: still queued, set aside
// for the analysis, or being served. The first two are removed and answered here; the third is
// only flagged, and the serving thread answers it. An id found nowhere has been answered already
// and is ignored.
void Server::Cancel(const json &id)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        // Ids are compared as JSON values, so the number 7 and the string "7" are different
        // requests. Notifications, initialize and shutdown are passed over by IsCancellable, which
        // also makes sure that "id" exists before it is read.
        if (it->kind == Incoming::Kind::message && IsCancellable(it->message) &&
            it->message["id"] == id) {
            m_queue.erase(it);
            ReplyError(id, kRequestCancelled, "the request was cancelled");
            return;
        }
    }
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        // No kind or id check is needed: Run puts nothing but requests with an id into m_waiting.
        if (it->incoming.message["id"] == id) {
            m_waiting.erase(it);
            ReplyError(id, kRequestCancelled, "the request was cancelled");
            return;
        }
    }
    // A result may already be half computed, so the flag is all that is set. AwaitAnalysis polls
    // it while it waits, and Dispatch looks at it once more before it replies.
    if (m_currentId && *m_currentId == id)
        m_currentCancelled = true;
}

// The caller holds m_queueMutex, as NextToServe and Handle both do, because Cancel compares
// m_currentId from the reader thread. The flag is cleared first so that a cancellation of the
// previous request does not hit this one.
void Server::MakeCurrent(const Incoming &incoming)
{
    m_currentCancelled = false;
    if (incoming.kind == Incoming::Kind::message && IsCancellable(incoming.message))
        m_currentId = incoming.message["id"];
    else
        m_currentId.reset();
}

void Server::EndCurrent()
{
    // From here on a late cancellation of the request just answered matches nothing.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_currentId.reset();
}

void Server::Serve(Incoming incoming)
{
    switch (incoming.kind) {
    case Incoming::Kind::badHeader:
        // No id could be read from a message in this state, so the reply carries null, as JSON-RPC
        // asks. The same holds for the two kinds below.
        ReplyError(nullptr, kParseError, "malformed message header");
        return;
    case Incoming::Kind::badJson:
        ReplyError(nullptr, kParseError, "malformed JSON: " + incoming.error);
        return;
    case Incoming::Kind::refused:
        ReplyError(nullptr, kInvalidRequest, incoming.error);
        return;
    case Incoming::Kind::end:
        return;
    case Incoming::Kind::message:
        break;
    }
    json &message = incoming.message;
    // A batch is not part of the protocol; each of its entries is answered
    // as an invalid request.
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // The id is echoed when the object has one, so the client can match the error to what it
        // sent; anything else gets null.
        const json id = message.is_object() && message.contains("id") ? message["id"] : json(nullptr);
        if (message.is_object() && !message.contains("method") && (message.contains("result") || message.contains("error")))
            return; // a response to a request of ours: none is made
        ReplyError(id, kInvalidRequest, "not a JSON-RPC request or notification");
        return;
    }
    // Dispatch also runs any streaming producer before it returns. The texts cached in m_texts are
    // therefore still in place while an answer is being written and are dropped only afterwards.
    Dispatch(std::move(message));
    // Texts of files that are not open are read afresh for each message.
    for (auto it = m_texts.begin(); it != m_texts.end();)
        it = m_service && m_service->TextRef(it->first) ? std::next(it) : m_texts.erase(it);
}

void Server::Handle(const std::string &body)
{
    // Serves one body on the calling thread, without queue or reader. m_analysisAwaited is not set
    // here, so a request that needs the analysis blocks in AwaitAnalysis instead of being set
    // aside.
    Incoming in = Parse(body);
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        MakeCurrent(in);
    }
    Serve(std::move(in));
    EndCurrent();
}

// Runs one call and turns each exception into the matching error reply. A notification has no id
// to answer, so its failures end here silently. The handlers for specific types must stand before
// the one for std::exception, their common base, which would otherwise report them all as internal
// errors.
void Server::Dispatch(json message)
{
    const std::string method = message["method"];
    json params = message.contains("params") ? std::move(message["params"]) : json::object();
    const bool isRequest = message.contains("id");
    const json id = isRequest ? message["id"] : json(nullptr);
    // Such an id (null, 1.5, an object) cannot be echoed as a valid one, so the error goes out
    // with null and the method is not run.
    if (isRequest && !id.is_string() && !id.is_number_integer()) {
        ReplyError(nullptr, kInvalidRequest, "the id must be a number or a string");
        return;
    }
    try {
        if (!isRequest) {
            Notification(method, params);
            return;
        }
        // This check lets the request handlers use m_service without a null test: m_initialized is
        // set only after the service has been created.
        if (!m_initialized && method != "initialize") {
            ReplyError(id, kServerNotInitialized, "the server is not initialized");
            return;
        }
        if (m_shutdown) {
            ReplyError(id, kInvalidRequest, "the server is shutting down");
            return;
        }
        Result result = Request(method, params);
        // A cancellation can arrive while the handler computes. The finished result is then thrown
        // away, so the client gets one reply, the cancelled one.
        if (m_currentCancelled)
            throw Cancelled();
        Reply(id, std::move(result));
    } catch (const Cancelled &e) {
        ReplyError(id, kRequestCancelled, e.what());
    } catch (const MethodNotFound &e) {
        if (isRequest)
            ReplyError(id, kMethodNotFound, std::string("unknown method: ") + e.what());
    } catch (const InvalidParams &e) {
        if (isRequest)
            ReplyError(id, kInvalidParams, e.what());
    } catch (const RequestFailed &e) {
        if (isRequest)
            ReplyError(id, kRequestFailed, e.what());
    } catch (const json::exception &e) {
        if (isRequest)
            ReplyError(id, kInvalidParams, e.what());
    } catch (const korvaxproject::ProjectFileError &e) {
        if (isRequest)
            ReplyError(id, kInvalidParams, e.what());
    } catch (const korvaxproject::VocabularyFileError &e) {
        if (isRequest)
            ReplyError(id, kInvalidParams, e.what());
    } catch (const std::exception &e) {
        if (isRequest)
            ReplyError(id, kInternalError, e.what());
    }
}

// One handler per request method. A method is added by writing its handler
// and one line here (and, where the client must be told, a capability in
// Initialize).
const std::map<std::string, Server::RequestHandler, std::less<>> &Server::RequestHandlers()
{
    // Built on the first call and shared from then on. The transparent comparison allows a lookup
    // by any string-like key without building a std::string.
    static const std::map<std::string, RequestHandler, std::less<>> handlers = {
        {"initialize", &Server::OnInitialize},
        {"shutdown", &Server::OnShutdown},
        {"textDocument/documentSymbol", &Server::OnDocumentSymbol},
        {"textDocument/foldingRange", &Server::OnFoldingRange},
        {"textDocument/semanticTokens/full", &Server::OnSemanticTokens},
        {"textDocument/codeAction", &Server::OnCodeAction},
        {"textDocument/completion", &Server::OnCompletion},
        {"textDocument/hover", &Server::OnHover},
        {"textDocument/signatureHelp", &Server::OnSignatureHelp},
        {"textDocument/definition", &Server::OnDefinition},
        {"textDocument/references", &Server::OnReferences},
        {"textDocument/documentHighlight", &Server::OnDocumentHighlight},
        {"textDocument/prepareRename", &Server::OnPrepareRename},
        {"textDocument/rename", &Server::OnRename},
        {"workspace/symbol", &Server::OnWorkspaceSymbol},
        {"korvax/inactiveBranches", &Server::OnInactiveBranches},
        {"textDocument/formatting", &Server::OnFormatting},
        {"textDocument/rangeFormatting", &Server::OnRangeFormatting},
        {"textDocument/onTypeFormatting", &Server::OnTypeFormatting},
    };
    return handlers;
}

Server::Result Server::Request(const std::string &method, json &params)
{
    const auto &handlers = RequestHandlers();
    const auto handler = handlers.find(method);
    if (handler == handlers.end())
        throw MethodNotFound(method);
    // A handler returns either finished JSON text or a producer that Reply runs later. It may move
    // parts out of params, which belong to this call alone.
    return (this->*(handler->second))(params);
}

std::string Server::DocumentOf(const json &params) const
{
    return PathOf(Member(params, "textDocument"));
}

sv::Position Server::PositionOf(const std::string &path, const json &params) const
{
    return ToService(path, Member(params, "position"));
}

Server::Result Server::OnInitialize(json &params)
{
    // A second initialize would replace the service and lose the open documents. After an attempt
    // that failed m_initialized is still false, so the client may try again.
    if (m_initialized)
        throw InvalidParams("initialize was already received");
    return Dump(Initialize(params));
}

Server::Result Server::OnShutdown(json &)
{
    m_shutdown = true;
    // Lets the pending analyses finish and publish before the reply goes out. Later requests are
    // refused by Dispatch and later notifications, apart from exit, are dropped.
    m_service->WaitIdle();
    return "null";
}

Server::Result Server::OnDocumentSymbol(json &params)
{
    const std::string path = DocumentOf(params);
    // The producer below runs inside Reply, after this function has returned. That is why the
    // snapshot and the path are moved or copied into it: it may hold no reference to a local.
    auto snapshot = m_service->Snapshot(path);
    if (!snapshot)
        return "[]";
    // Written one symbol at a time: the answer for a large script is never
    // held, neither as JSON nor as text.
    return [this, path, snapshot = std::move(*snapshot)](const Transport::Put &put) {
        bool first = true;
        put("[");
        snapshot.EachSymbol([&](const sv::DocumentSymbol &s) {
            put(first ? "" : ",");
            first = false;
            PutSymbol(path, s, put);
        });
        put("]");
    };
}

Server::Result Server::OnFoldingRange(json &params)
{
    const std::string path = DocumentOf(params);
    json out = json::array();
    // The service's lines are passed on unconverted: they count from zero as the protocol's do,
    // and without columns no encoding comes into play.
    for (const auto &f : m_service->Folding(path))
        out.push_back({{"startLine", f.startLine}, {"endLine", f.endLine}, {"kind", "region"}});
    return Dump(out);
}

Server::Result Server::OnSemanticTokens(json &params)
{
    const std::string path = DocumentOf(params);
    // The line table is fetched once and shared with the producer, so converting columns for each
    // token needs no lookup by path.
    std::shared_ptr<const ClientText> text = SharedTextFor(path);
    auto snapshot = m_service->Snapshot(path);
    if (!snapshot)
        return "{\"data\":[]}";
    // Five integers a token, written straight out as the service finds it.
    return [this, text, snapshot = std::move(*snapshot)](const Transport::Put &put) {
        put("{\"data\":[");
        // The protocol sends positions as differences from the token before: the line always, the
        // start only on the same line. Tokens at (2,4), (2,10) and (5,3) give 2,4 then 0,6 then
        // 3,3. This relies on the service delivering the tokens in order of position.
        int lastLine = 0, lastStart = 0;
        bool first = true;
        std::string numbers;
        snapshot.EachSemanticToken([&](const sv::SemanticToken &t) {
            const int start = text->Column(t.line, t.column, m_units);
            // The end is converted on its own instead of converting the length, because a token
            // with non-ASCII characters has a different length in UTF-16 units than in bytes.
            const int end = text->Column(t.line, t.column + t.length, m_units);
            const TokenLegend &legend = kTokenLegend[static_cast<std::size_t>(t.kind)];
            numbers.clear();
            for (int value : {t.line - lastLine, t.line == lastLine ? start - lastStart : start,
                              end - start, legend.type, legend.modifiers}) {
                if (!first)
                    numbers += ',';
                first = false;
                AppendInt(numbers, value);
            }
            put(numbers);
            // Updated after the five numbers are written, since the start's difference depends on
            // the previous line.
            lastLine = t.line;
            lastStart = start;
        });
        put("]}");
    };
}

Server::Result Server::OnCodeAction(json &params)
{
    const std::string path = DocumentOf(params);
    const json &r = Member(params, "range");
    // Positions are converted before the wait, so a malformed range is refused at once and not
    // after up to ten seconds.
    const sv::Range range{ToService(path, Member(r, "start")), ToService(path, Member(r, "end"))};
    AwaitAnalysis();
    json out = json::array();
    bool first = true;
    for (const auto &fix : m_service->QuickFixes(path, range)) {
        const json fixRange = ToClient(fix.file, fix.range);
        // The diagnostic is sent along with its own file and range, which may differ from the
        // range the edit replaces, so that the client can tie the fix to the problem it shows.
        json diagnostic = {{"range", ToClient(fix.diagnostic.file, fix.diagnostic.range)},
                           {"severity", static_cast<int>(fix.diagnostic.severity)},
                           {"code", fix.diagnostic.code},
                           {"source", "korvax"},
                           {"message", fix.diagnostic.message}};
        out.push_back({{"title", fix.title},
                       {"kind", "quickfix"},
                       {"isPreferred", first},
                       {"diagnostics", json::array({diagnostic})},
                       {"edit",
                        {{"changes",
                          {{PathToUri(fix.file),
                            json::array({{{"range", fixRange}, {"newText", fix.newText}}})}}}}}});
        // Only the first fix is marked as preferred, so the order in which QuickFixes returns them
        // decides what a client applies by default.
        first = false;
    }
    return Dump(out);
}

Server::Result Server::OnCompletion(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    json items = json::array();
    for (const auto &c : m_service->Complete(path, at)) {
        json item = {{"label", c.label}, {"kind", CompletionKindOf(c.kind)}, {"detail", c.detail}};
        if (!c.documentation.empty())
            item["documentation"] = {{"kind", "plaintext"}, {"value", c.documentation}};
        items.push_back(std::move(item));
    }
    // With isIncomplete false the client may narrow the list itself as the user types, without
    // asking again.
    return Dump({{"isIncomplete", false}, {"items", items}});
}

Server::Result Server::OnHover(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    auto hover = m_service->HoverAt(path, at);
    if (!hover)
        return "null";
    return Dump({{"contents", {{"kind", "plaintext"}, {"value", hover->text}}},
                 {"range", ToClient(path, hover->range)}});
}

Server::Result Server::OnSignatureHelp(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    auto help = m_service->SignatureAt(path, at);
    if (!help)
        return "null";
    json parameters = json::array();
    // A label of two elements is, in the protocol, a pair of offsets into the signature's own
    // label. parameterDocs is read by the same index, so it must have an entry for each parameter.
    for (std::size_t i = 0; i < help->parameters.size(); ++i)
        parameters.push_back({{"label", {help->parameters[i].first, help->parameters[i].second}},
                              {"documentation", help->parameterDocs[i]}});
    return Dump({{"signatures",
                  json::array({{{"label", help->label},
                                {"documentation", help->documentation},
                                {"parameters", parameters}}})},
                 {"activeSignature", 0},
                 {"activeParameter", help->activeParameter}});
}

Server::Result Server::OnDefinition(json &params)
{
    return LocationsAt(params, false);
}

Server::Result Server::OnReferences(json &params)
{
    return LocationsAt(params, true);
}

// The layout is the project's ("format" in korvax.json), not the client's
// tab options: every tool writes the one style.
Server::Result Server::FormatEdits(const std::string &path, std::optional<std::pair<int, int>> lines,
                                   bool quiet)
{
    // Open documents alone can be formatted: the edit is made against the client's text, which for
    // any other file the server does not have.
    const std::shared_ptr<const std::string> text = m_service->TextRef(path);
    if (!text)
        throw InvalidParams("the document is not open: " + path);
    sv::FormatRequest request;
    const sv::Project project = m_service->ProjectOf(path);
    request.style = project.format;
    request.operandPrefixes = sv::OperandPrefixes(project);
    // Lines count from 1 here and both ends are included, unlike the protocol's, which count from
    // 0; the callers add the 1. Without a value the whole script is formatted.
    request.lines = lines;
    const sv::FormatResult result = sv::FormatScript(*text, request);
    if (!result.parsed) {
        // While typing, a script that does not parse yet is the normal case, so on-type formatting
        // answers with no edits instead of an error.
        if (quiet)
            return "[]";
        const auto line = 1 + std::count(text->begin(),
                                         text->begin() + static_cast<std::ptrdiff_t>(result.errorOffset), '\n');
        throw RequestFailed("the script does not parse (line " + std::to_string(line) +
                            "): it is left as it is");
    }
    // One edit covers the span that differs, which leaves the rest of the client's text untouched.
    // A replacement of nothing by nothing means the script already has the right layout.
    const sv::ByteEdit edit = sv::SmallestEdit(*text, result.text);
    if (edit.length == 0 && edit.text.empty())
        return "[]";
    // The index is built over the old text, because the edit's offset and length count bytes
    // there. ToClient then converts the columns to the client's units.
    const korvax::lexical::LineIndex index(*text);
    const sv::Range range{index.PositionOf(edit.offset), index.PositionOf(edit.offset + edit.length)};
    return Dump(json::array({{{"range", ToClient(path, range)}, {"newText", edit.text}}}));
}

Server::Result Server::OnFormatting(json &params)
{
    return FormatEdits(DocumentOf(params), std::nullopt, false);
}

Server::Result Server::OnRangeFormatting(json &params)
{
    const std::string path = DocumentOf(params);
    const json &r = Member(params, "range");
    const sv::Position start = ToService(path, Member(r, "start"));
    sv::Position end = ToService(path, Member(r, "end"));
    // A range that ends at the start of a line leaves that line out.
    if (end.column == 0 && end.line > start.line)
        --end.line;
    return FormatEdits(path, std::pair{start.line + 1, end.line + 1}, false);
}

// After a ')': the command it closed, once the script parses.
Server::Result Server::OnTypeFormatting(json &params)
{
    const std::string path = DocumentOf(params);
    // The position's own line is both the first and the last line of the request.
    const int line = PositionOf(path, params).line + 1;
    return FormatEdits(path, std::pair{line, line}, true);
}

Server::Result Server::LocationsAt(json &params, bool references)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    // A definition request has no context, so this stays false for it. For references it decides
    // whether the places that define the name are listed with its uses.
    const bool declaration = params.contains("context") && params["context"].is_object() &&
                             params["context"].value("includeDeclaration", false);
    AwaitAnalysis();
    const auto locations = references ? m_service->References(path, at, declaration)
                                      : m_service->Definition(path, at);
    json out = json::array();
    for (const auto &l : locations)
        out.push_back(Location(l));
    return Dump(out);
}

Server::Result Server::OnDocumentHighlight(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    AwaitAnalysis();
    json out = json::array();
    // Asked with the declaration included, as all occurrences are to be marked. The service looks
    // through the whole strategy, so places in other files are filtered out here.
    for (const auto &l : m_service->References(path, at, true))
        if (l.file == path)
            out.push_back({{"range", ToClient(path, l.range)}, {"kind", 1}});
    return Dump(out);
}

// The place of the constant at the position, among its definitions and
// uses; none where no constant of the strategy is (a built-in name, a
// keyword, a number): only a strategy's own constants can be renamed.
std::optional<sv::Location> Server::RenamedAt(const std::string &path, sv::Position at,
                                              std::vector<sv::Location> &all)
{
    AwaitAnalysis();
    all = m_service->References(path, at, true);
    // The end counts as inside, so a cursor just behind the name finds it too: a name on columns 4
    // to 9 matches from 4 through 9. The full list stays in all, from which OnRename builds its
    // edits.
    for (const auto &l : all)
        if (l.file == path && l.range.start <= at && at <= l.range.end)
            return l;
    return std::nullopt;
}

Server::Result Server::OnPrepareRename(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    std::vector<sv::Location> all;
    // Uses the same test as OnRename, so a place accepted here is not turned down there for lack
    // of a constant.
    const std::optional<sv::Location> here = RenamedAt(path, at, all);
    if (!here)
        throw RequestFailed("only a constant that the strategy defines can be renamed");
    return Dump(ToClient(path, here->range));
}

Server::Result Server::OnRename(json &params)
{
    const std::string path = DocumentOf(params);
    const sv::Position at = PositionOf(path, params);
    const json &name = Member(params, "newName");
    if (!name.is_string())
        throw InvalidParams("\"newName\" must be a string");
    const std::string newName = name.get<std::string>();
    const bool symbolChars = !newName.empty() && std::all_of(newName.begin(), newName.end(), [](char c) {
        return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z');
    });
    // A leading sign is skipped before looking for a character that is no digit. "12" and "-5" are
    // numbers and refused, and so is "-" alone, as nothing follows its sign; "5a" and "a-5" are
    // accepted.
    const bool number = newName.find_first_not_of("0123456789", newName[0] == '-' || newName[0] == '+') ==
                        std::string::npos;
    if (!symbolChars || number)
        throw InvalidParams("'" + newName + "' is no constant's name: letters, digits, '-' and '_', "
                            "and not a number");
    std::vector<sv::Location> all;
    if (!RenamedAt(path, at, all))
        throw RequestFailed("only a constant that the strategy defines can be renamed");
    json changes = json::object();
    // A file's entry starts as null and becomes an array at the first push_back, so the edits end
    // up grouped by URI.
    for (const auto &l : all)
        changes[PathToUri(l.file)].push_back({{"range", ToClient(l.file, l.range)}, {"newText", newName}});
    return Dump({{"changes", changes}});
}

// The symbols of the open documents whose names hold the query, letters in
// either case.
// The lines a document's conditional blocks leave out under its project's
// settings, for a client to dim (no request of the protocol says so).
Server::Result Server::OnInactiveBranches(json &params)
{
    const std::string path = DocumentOf(params);
    json out = json::array();
    for (const sv::Range &range : m_service->InactiveBranches(path))
        out.push_back(ToClient(path, range));
    return Dump(out);
}

Server::Result Server::OnWorkspaceSymbol(json &params)
{
    std::string query = params.contains("query") && params["query"].is_string() ? params["query"].get<std::string>() : "";
    const auto lower = [](std::string text) {
        // Only A to Z are folded, so bytes of non-ASCII characters stay as they are and the result
        // does not depend on a locale.
        for (char &c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    query = lower(query);
    json out = json::array();
    // A std::function, because a lambda cannot call itself by name. The walk goes into the
    // children of symbols that do not match as well, since a block may hold a rule whose name
    // does.
    std::function<void(const std::string &, const sv::DocumentSymbol &, const std::string &)> add =
        [&](const std::string &path, const sv::DocumentSymbol &s, const std::string &container) {
            // An empty query is found in every name, so it lists all symbols.
            if (lower(s.name).find(query) != std::string::npos) {
                json item = {{"name", s.name.empty() ? std::string("?") : s.name},
                             {"kind", SymbolKindOf(s.kind)},
                             {"location", {{"uri", PathToUri(path)}, {"range", ToClient(path, s.range)}}}};
                if (!container.empty())
                    item["containerName"] = container;
                out.push_back(std::move(item));
            }
            for (const auto &c : s.children)
                add(path, c, s.name);
        };
    // Every file of the open documents' strategies, open or not.
    for (const std::string &path : m_service->StrategyFiles())
        for (const auto &s : m_service->FileSymbols(path))
            add(path, s, "");
    return Dump(out);
}

void Server::AwaitAnalysis()
{
    // Returns once the analysis is idle, ten seconds have passed or the request has been
    // cancelled. The outcome of the wait is not looked at: after a timeout the caller goes on with
    // the results there are.
    if (!m_analysisAwaited)
        m_service->WaitIdle(kAnalysisWait, [this] { return m_currentCancelled.load(); });
    if (m_currentCancelled)
        throw Cancelled();
}

// One handler per notification method, as for the requests. initialized,
// $/setTrace and the rest need nothing ($/cancelRequest is taken by the
// reader).
const std::map<std::string, Server::NotificationHandler, std::less<>> &Server::NotificationHandlers()
{
    // A method missing from this table is ignored by Notification without an error, unlike an
    // unknown request.
    static const std::map<std::string, NotificationHandler, std::less<>> handlers = {
        {"textDocument/didOpen", &Server::OnDidOpen},
        {"textDocument/didChange", &Server::OnDidChange},
        {"textDocument/didSave", &Server::OnDidSave},
        {"textDocument/didClose", &Server::OnDidClose},
        {"workspace/didChangeConfiguration", &Server::OnDidChangeConfiguration},
        {"workspace/didChangeWatchedFiles", &Server::OnDidChangeWatchedFiles},
        {"initialized", &Server::OnInitialized},
    };
    return handlers;
}

void Server::Notification(const std::string &method, json &params)
{
    // Handled before the check of the state, so that exit works before initialize and after
    // shutdown too. Run leaves its loop when it next tests m_exit.
    if (method == "exit") {
        m_exit = true;
        return;
    }
    // Before initialize, notifications are dropped (the protocol says so).
    if (!m_initialized || m_shutdown)
        return;
    const auto &handlers = NotificationHandlers();
    const auto handler = handlers.find(method);
    if (handler != handlers.end())
        (this->*(handler->second))(params);
}

void Server::OnDidOpen(json &params)
{
    json &doc = params.at("textDocument");
    // The text is moved out of the message, not copied.
    Member(doc, "text");
    // get_ref throws when the text is no string; Dispatch catches that, and the document is not
    // opened. The check above reports a missing member before anything is moved.
    std::string text = std::move(doc.at("text").get_ref<std::string &>());
    const std::string path = PathOf(doc);
    // Opening hands over the whole text, so a document that had fallen out of step is in step
    // again.
    m_unsynced.erase(path);
    m_open.insert(path);
    m_service->Open(path, std::move(text), VersionOf(doc));
}

void Server::OnDidChange(json &params)
{
    const json &doc = Member(params, "textDocument");
    const std::string path = PathOf(doc);
    const int version = VersionOf(doc);
    // Each change's range is in the text the changes before it left, so they
    // are converted and applied one by one.
    Member(params, "contentChanges");
    for (json &change : params.at("contentChanges")) {
        sv::TextEdit edit;
        // Moved, not copied: a whole text may be many megabytes.
        Member(change, "text");
        json &text = change.at("text");
        edit.text = text.is_string() ? std::move(text.get_ref<std::string &>()) : text.get<std::string>();
        if (change.contains("range")) {
            const json &r = change["range"];
            // ToService reads the text as it is at this moment, which is why this conversion must
            // come after the earlier changes have been applied: an insertion before this range
            // moves what its line and column point at.
            edit.range = sv::Range{ToService(path, Member(r, "start")), ToService(path, Member(r, "end"))};
        }
        // Once a change could not be placed, only the whole text again (a
        // change without a range, or opening it anew) makes the server's copy
        // the client's.
        if (edit.range && m_unsynced.count(path))
            continue;
        std::vector<sv::TextEdit> edits;
        edits.push_back(std::move(edit));
        // Take four changes: the first has a range that does not fit, so the path goes into
        // m_unsynced; the second has a range and is skipped; the third has none, replaces the
        // whole text and clears the mark; the fourth, with a range, is applied again.
        if (m_service->Change(path, edits, version)) {
            m_unsynced.erase(path);
            continue;
        }
        m_unsynced.insert(path);
        const std::string message =
            "korvax-lsp: a change to " + path +
            " lies outside its text (past its last line, or ending before it starts), or the "
            "document is not open; the server's copy no longer matches: close and reopen the "
            "document to go on";
        // A notification cannot be answered with an error, so the user is told through the log and
        // a message window. Further ranged changes are skipped above without a new message until
        // the text is whole again.
        Notify("window/logMessage", Dump({{"type", 1}, {"message", message}}));
        Notify("window/showMessage", Dump({{"type", 1}, {"message", message}}));
    }
}

void Server::OnDidSave(json &params)
{
    // The text is not taken from this message: the capabilities ask for saves without it, since
    // the changes have already brought it.
    m_service->Reanalyze(DocumentOf(params));
}

void Server::OnDidClose(json &params)
{
    const std::string path = DocumentOf(params);
    // The marks go with the document. A path left in m_open would be analysed again at each
    // watched change although no client has it open.
    m_unsynced.erase(path);
    m_open.erase(path);
    m_service->Close(path);
}

// A script or a project file changed on disk: every open document's
// strategy is analysed again, reading the files afresh (an open document's
// own text stays the client's).
void Server::OnDidChangeWatchedFiles(json &)
{
    for (const std::string &path : m_open)
        m_service->Reanalyze(path);
}

// Asks a client that can watch files for the client to do so (one that
// cannot is left to its saves and edits).
void Server::OnInitialized(json &)
{
    // Set by Initialize from the client's capabilities. The registration waits for this
    // notification because the protocol allows a server few messages before it has been
    // initialized.
    if (!m_watchRegistration)
        return;
    const json watchers = json::array({{{"globPattern", "**/*.{per,PER}"}}, {{"globPattern", "**/korvax.json"}}});
    const json registration = {{"id", "korvax-watched-files"},
                               {"method", "workspace/didChangeWatchedFiles"},
                               {"registerOptions", {{"watchers", watchers}}}};
    // This is a request to the client, so it has an id. The response has a result or an error but
    // no method, and Serve drops it by that shape.
    m_transport.Write(Dump({{"jsonrpc", "2.0"},
                            {"id", "korvax-register-watchers"},
                            {"method", "client/registerCapability"},
                            {"params", {{"registrations", json::array({registration})}}}}));
}

void Server::OnDidChangeConfiguration(json &params)
{
    // Settings that Configure refuses throw out of here. Dispatch drops the error, and the
    // defaults in use before stay in force.
    if (params.contains("settings"))
        Configure(params["settings"]);
}

Server::json Server::Initialize(const json &params)
{
    // The root must be known before Configure runs further down, since relative paths in the
    // options are resolved against it.
    if (params.contains("rootUri") && params["rootUri"].is_string())
        m_root = UriToPath(params["rootUri"]);
    // UTF-8 columns are used when the client offers them in either of two lists,
    // general.positionEncodings or offsetEncoding. Otherwise it is UTF-16, the encoding the
    // protocol takes for granted.
    bool utf8 = false;
    if (params.contains("capabilities") && params["capabilities"].is_object()) {
        const json &caps = params["capabilities"];
        if (caps.contains("general") && caps["general"].is_object() &&
            caps["general"].contains("positionEncodings") && caps["general"]["positionEncodings"].is_array())
            for (const json &e : caps["general"]["positionEncodings"])
                if (e == "utf-8")
                    utf8 = true;
        if (caps.contains("offsetEncoding") && caps["offsetEncoding"].is_array())
            for (const json &e : caps["offsetEncoding"])
                if (e == "utf-8")
                    utf8 = true;
    }
    // Each conversion of a column reads m_units, on the serving thread and on the service's
    // worker, so it is set before the service is created.
    m_units = utf8 ? Units::utf8 : Units::utf16;
    const json *caps = params.contains("capabilities") && params["capabilities"].is_object() ? &params["capabilities"] : nullptr;
    m_watchRegistration = caps && caps->contains("workspace") && (*caps)["workspace"].is_object() &&
                          (*caps)["workspace"].contains("didChangeWatchedFiles") &&
                          (*caps)["workspace"]["didChangeWatchedFiles"].is_object() &&
                          (*caps)["workspace"]["didChangeWatchedFiles"].value("dynamicRegistration", false) == true;

    sv::ServiceOptions options;
    options.debounceMilliseconds = m_analysisDelay;
    // Looked for at every edit: read again only once changed.
    options.loadProject = [this](const std::string &file, std::string &error) {
        return m_projects.Read(file, error);
    };
    // The service calls this on its worker thread. PublishDiagnostics takes a lock of its own for
    // that, and StopService uses the same lock to shut it out.
    options.publish = [this](const std::string &file, int version, const std::vector<sv::Diagnostic> &d) {
        PublishDiagnostics(file, version, d);
    };
    m_service = std::make_unique<sv::AI_CLanguageService>(std::move(options));
    // Options that cannot be used fail the request and leave the server
    // uninitialized, as it was: the client may initialize again.
    if (params.contains("initializationOptions") && params["initializationOptions"].is_object()) {
        try {
            Configure(params["initializationOptions"]);
        } catch (...) {
            // Without this the service would live on with m_initialized still false. The exception
            // goes on to Dispatch, which answers with the error.
            m_service.reset();
            throw;
        }
    }
    m_initialized = true;

    // The two lists go out in table order, because tokens refer to types by index and to modifiers
    // by bit.
    json legend = {{"tokenTypes", kLegendTypes}, {"tokenModifiers", kLegendModifiers}};
    // These have to agree with RequestHandlers: a client asks for what is announced here. A change
    // value of 2 asks for incremental changes, the ones OnDidChange applies one by one.
    json capabilities = {
        {"positionEncoding", utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"completionProvider", {{"triggerCharacters", {"(", "#", "\"", " "}}}},
        {"hoverProvider", true},
        {"signatureHelpProvider", {{"triggerCharacters", {" ", "("}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"documentSymbolProvider", true},
        {"foldingRangeProvider", true},
        {"semanticTokensProvider", {{"legend", legend}, {"full", true}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"documentHighlightProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"workspaceSymbolProvider", true},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
        {"documentOnTypeFormattingProvider", {{"firstTriggerCharacter", ")"}}},
    };
    if (utf8)
        capabilities["offsetEncoding"] = "utf-8";
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "korvax-lsp"}, {"version", KORVAX_LSP_VERSION}}}};
}

void Server::Configure(const json &settings)
{
    // {"korvax": {...}} as the editors send it, or the object itself.
    const json &value = settings.is_object() && settings.contains("korvax") ? settings["korvax"] : settings;
    // Anything but an object, such as null settings, leaves the present defaults untouched.
    if (!value.is_object())
        return;
    sv::Project p = korvaxproject::ProjectFromJson(korvaxproject::ParseProjectJson(value.dump()), {},
                                                   "configuration");
    auto resolve = [&](std::string &file) {
        // Empty and absolute paths stay as they are, and without a root relative ones do too. With
        // the root /work, "rules/main.per" becomes "/work/rules/main.per".
        if (!file.empty() && !std::filesystem::path(file).is_absolute() && !m_root.empty())
            file = (std::filesystem::path(m_root) / file).string();
    };
    resolve(p.topLevel);
    for (std::string &f : p.extraFiles)
        resolve(f);
    korvaxproject::ReadVocabularies(p, m_root);
    // Parsing and reading the vocabularies can throw, and both are done by now. Settings that fail
    // therefore change neither m_defaults nor the service.
    m_defaults = p;
    m_service->SetDefaults(p);
}

void Server::PublishDiagnostics(const std::string &file, int version,
                                const std::vector<sv::Diagnostic> &diagnostics)
{
    // Held until the diagnostics are written, so StopService cannot begin to destroy the service
    // while its texts are being read here.
    std::lock_guard<std::mutex> lock(m_publishing);
    if (m_stopping)
        return;
    // On the worker: its own copy of the positions, none of the serving
    // thread's.
    auto textOf = [this](const std::string &f) {
        std::shared_ptr<const std::string> open = m_service->TextRef(f);
        return open ? open : ReadFile(f);
    };
    // The file's line table is built only once a diagnostic needs it: a
    // clean file is published without one.
    std::optional<ClientText> fileText;
    auto rangeIn = [&](const std::string &f, sv::Range range) {
        // Related places may lie in other files. Each of those gets a line table for this one
        // conversion, while the table of the published file is kept for all its diagnostics.
        if (f != file)
            return ClientText(textOf(f)).Range(range, m_units);
        if (!fileText)
            fileText.emplace(textOf(file));
        return fileText->Range(range, m_units);
    };
    // Written as text one diagnostic at a time: no JSON document of them all
    // is built (an analysis reports at most a thousand).
    std::string params = "{\"diagnostics\":[";
    bool first = true;
    for (const auto &d : diagnostics) {
        json related = json::array();
        for (const auto &r : d.related) {
            const json range = rangeIn(r.location.file, r.location.range);
            json location = {{"uri", PathToUri(r.location.file)}, {"range", range}};
            related.push_back({{"location", std::move(location)}, {"message", r.message}});
        }
        json item = {{"range", rangeIn(file, d.range)},
                     {"severity", static_cast<int>(d.severity)},
                     {"code", d.code},
                     {"source", "korvax"},
                     {"message", d.message}};
        if (!related.empty())
            item["relatedInformation"] = related;
        // Under "data" the protocol lets a server attach values of its own to a diagnostic, so the
        // suggestions travel there without getting in the way of other clients.
        if (!d.suggestions.empty())
            item["data"] = {{"suggestions", d.suggestions}};
        if (!first)
            params += ',';
        first = false;
        params += Dump(item);
    }
    params += "],\"uri\":";
    params += Dump(PathToUri(file));
    // A negative version means there is none to report, so the member is left out. A client that
    // gets one can tell which state of the text the diagnostics belong to.
    if (version >= 0) {
        params += ",\"version\":";
        AppendInt(params, version);
    }
    params += '}';
    Notify("textDocument/publishDiagnostics", params);
}

std::string Server::PathOf(const json &textDocument) const
{
    const std::string path = UriToPath(Member(textDocument, "uri").get<std::string>());
    // UriToPath gives an empty path for a URI it cannot turn into a file, such as an untitled
    // buffer's.
    if (path.empty())
        throw InvalidParams("only file: URIs are served");
    // The normal form is the key in m_open, m_unsynced and m_texts and in the service, so two
    // spellings of one file must come out the same here.
    return sv::AI_CLanguageService::NormalPath(path);
}

// A cache of line tables for one message at a time; Serve drops the entries of files that are not
// open. It has no lock, which is why PublishDiagnostics on the worker builds its own tables
// instead.
std::shared_ptr<const ClientText> Server::SharedTextFor(const std::string &path) const
{
    std::shared_ptr<const std::string> open = m_service->TextRef(path);
    auto &cached = m_texts[path];
    // The pointers are compared, not the texts: an edit gives the document a new string, and the
    // table over the old one is then replaced. A file that is not open keeps its entry until Serve
    // drops it, so all positions of one answer are converted against the same content.
    if (!cached || (open && cached->Text() != open))
        cached = std::make_shared<const ClientText>(open ? open : ReadFile(path));
    return cached;
}

sv::Position Server::ToService(const std::string &path, const json &position) const
{
    const int line = IntMember(position, "line");
    const int character = IntMember(position, "character");
    if (line < 0 || character < 0)
        throw InvalidParams("a position is never negative");
    // The client counts characters in m_units and the service in bytes, so the line's text is
    // needed for the conversion.
    return TextFor(path).ToService(line, character, m_units);
}

Server::json Server::ToClient(const std::string &file, sv::Range range) const
{
    return TextFor(file).Range(range, m_units);
}

Server::json Server::Location(const sv::Location &location) const
{
    return {{"uri", PathToUri(location.file)}, {"range", ToClient(location.file, location.range)}};
}

void Server::Reply(const json &id, Result result)
{
    // The id is put into the head before the write begins; from there on the answer goes out piece
    // by piece.
    const std::string head = "{\"jsonrpc\":\"2.0\",\"id\":" + Dump(id) + ",\"result\":";
    const std::string *text = std::get_if<std::string>(&result);
    m_transport.Write([&](const Transport::Put &put) {
        put(head);
        // Finished text goes in as it is and so must be valid JSON already. A producer writes its
        // own parts through put, between the same head and closing brace.
        if (text)
            put(*text);
        else
            std::get<Transport::Producer>(result)(put);
        put("}");
    });
}

// A symbol with its children's list left open, for them to follow.
std::string Server::SymbolHead(const std::string &path, const sv::DocumentSymbol &s) const
{
    std::string head = Dump(json{{"name", s.name.empty() ? std::string("?") : s.name},
                                 {"detail", s.detail},
                                 {"kind", SymbolKindOf(s.kind)},
                                 {"range", ToClient(path, s.range)},
                                 {"selectionRange", ToClient(path, s.selectionRange)}});
    // Takes off the closing brace, so that the children's list can be appended as a further
    // member. PutSymbol writes the matching "]}" once the children are done.
    head.pop_back();
    head += ",\"children\":[";
    return head;
}

void Server::PutSymbol(const std::string &path, const sv::DocumentSymbol &symbol, const Transport::Put &put) const
{
    // Depth first with a stack of its own: blocks nest as deep as a script
    // makes them.
    struct Level {
        const sv::DocumentSymbol *symbol;
        std::size_t next; // the next child to write
    };
    // Each level points into the symbol tree, which must stay alive and unchanged until the last
    // one is closed. For a block A holding B and C the output is A's head, B's head, "]}", a
    // comma, C's head, "]}" and the final "]}" for A.
    std::vector<Level> open{{&symbol, 0}};
    put(SymbolHead(path, symbol));
    while (!open.empty()) {
        Level &level = open.back();
        if (level.next == level.symbol->children.size()) {
            put("]}");
            open.pop_back();
            continue;
        }
        const sv::DocumentSymbol &child = level.symbol->children[level.next];
        // The post-increment does two things: it tells the first child, which gets no comma, from
        // the later ones, and it moves on before the child is opened.
        put(level.next++ == 0 ? "" : ",");
        put(SymbolHead(path, child));
        // This may move the vector's storage and leave the reference level dangling, so level must
        // not be used after it. The child itself lies in the tree and is not affected.
        open.push_back({&child, 0});
    }
}

void Server::ReplyError(const json &id, int code, const std::string &message)
{
    // Called from the serving thread and, for cancellations, from the reader. The message may
    // quote text the client sent, such as a method's name, so invalid UTF-8 is replaced here too.
    m_transport.Write(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}
                          .dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::Notify(const std::string &method, const std::string &params)
{
    // The params are inserted as they are and must be complete JSON text; the method is a plain
    // name and gets its quotes from Dump.
    const std::string head = "{\"jsonrpc\":\"2.0\",\"method\":" + Dump(method) + ",\"params\":";
    m_transport.Write([&](const Transport::Put &put) {
        put(head);
        put(params);
        put("}");
    });
}

} // namespace korvaxlsp
