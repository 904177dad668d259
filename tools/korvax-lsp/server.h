// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_SERVER_H
#define KORVAX_LSP_SERVER_H

// The Language Server Protocol over the language service: each message
// turned into a call, each answer into a message. Positions are converted
// between the client's units and the service's byte columns here, and
// nowhere else.
//
// Run reads the input on a thread of its own into a queue that the serving
// thread works through in order, so that a $/cancelRequest is seen while
// the request it names waits: in the queue, or for the analysis its answer
// depends on. Such a request is answered with the RequestCancelled error.
// A request that waits for the analysis waits aside: the requests after it
// that only read are served meanwhile, and what changes the state (an
// edit, any notification, shutdown, the end of input) waits until it is
// answered, so that every answer is the one the state when it came gives.

#include "clienttext.h"
#include "encoding.h"
#include "transport.h"

#include "korvax/project/projectcache.h"
#include "korvax/service/service.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>

namespace korvaxlsp {

class Server {
public:
    // How long an analysis waits for further edits before it starts.
    static constexpr int kAnalysisDelayMilliseconds = 30;

    explicit Server(Transport &transport, int analysisDelayMilliseconds = kAnalysisDelayMilliseconds);
    ~Server();
    // Serves until exit or the end of input; returns the exit status (0
    // after a shutdown request, 1 otherwise). When memory runs out
    // (outofmemory.h) it ends after the message being served, with "out of
    // memory" on standard error and kExitOutOfMemory.
    int Run();
    static constexpr int kExitOutOfMemory = 2;

    // Handles one message body at once, as Run does with each one it reads
    // (without a queue, nothing can be cancelled).
    void Handle(const std::string &body);
    bool ExitRequested() const { return m_exit; }
    int ExitStatus() const { return m_shutdown ? 0 : 1; }

private:
    using json = nlohmann::json;

    // One message read, or what kept it from being read.
    struct Incoming {
        // refused: a message the server will not take (too long, nested too
        // deep), answered with an error that says why.
        enum class Kind { message, badHeader, badJson, refused, end } kind = Kind::message;
        json message;
        std::string error;
    };

    // The reading thread: fills the queue until exit or the end of input;
    // answers the cancelled requests that are still queued.
    void ReadMessages();
    void ReadAll();
    // The message of a body, or what is wrong with it.
    static Incoming Parse(const std::string &body);
    // Ends the reading thread once nothing more can be answered, though
    // the client may never end the input.
    void StopReading(std::thread &reader);
    void Cancel(const json &id);
    // The next message to serve: a waiting request once the analysis has
    // settled (or it has waited long enough; waited is then set), else the
    // queue's first unless it changes the state while requests wait. False
    // when memory ran out.
    bool NextToServe(Incoming &next, bool &waited);
    static bool ChangesState(const Incoming &incoming);
    bool AnalysisSettled() const;
    // Makes the message the one being served, which a cancellation names;
    // with m_queueMutex held.
    void MakeCurrent(const Incoming &incoming);
    void EndCurrent();
    // Serves the current message.
    void Serve(Incoming incoming);

    void Dispatch(json message);
    // The result of a request, as JSON text, or written in pieces.
    using Result = std::variant<std::string, Transport::Producer>;
    // The handler of each request method, by name; each handler reads its
    // params and returns the result.
    using RequestHandler = Result (Server::*)(json &params);
    static const std::map<std::string, RequestHandler, std::less<>> &RequestHandlers();
    Result Request(const std::string &method, json &params);
    Result OnInitialize(json &params);
    Result OnShutdown(json &params);
    Result OnDocumentSymbol(json &params);
    Result OnFoldingRange(json &params);
    Result OnSemanticTokens(json &params);
    Result OnCodeAction(json &params);
    Result OnCompletion(json &params);
    Result OnHover(json &params);
    Result OnSignatureHelp(json &params);
    Result OnDefinition(json &params);
    Result OnReferences(json &params);
    Result OnFormatting(json &params);
    Result OnRangeFormatting(json &params);
    Result OnTypeFormatting(json &params);
    // The edit that formats the document (only the commands on lines, when
    // given); a script that does not parse fails the request, unless quiet
    // (as while typing), when it gets no edit.
    Result FormatEdits(const std::string &path, std::optional<std::pair<int, int>> lines, bool quiet);
    Result LocationsAt(json &params, bool references);
    Result OnDocumentHighlight(json &params);
    Result OnPrepareRename(json &params);
    Result OnRename(json &params);
    Result OnWorkspaceSymbol(json &params);
    Result OnInactiveBranches(json &params);
    // The constant's place at the position, and all of its places in all.
    std::optional<korvax::service::Location> RenamedAt(const std::string &path,
                                                       korvax::service::Position at,
                                                       std::vector<korvax::service::Location> &all);
    // A symbol and all it holds, as JSON text in pieces.
    void PutSymbol(const std::string &path, const korvax::service::DocumentSymbol &symbol,
                   const Transport::Put &put) const;
    std::string SymbolHead(const std::string &path, const korvax::service::DocumentSymbol &symbol) const;

    // The handler of each notification method but exit, by name.
    using NotificationHandler = void (Server::*)(json &params);
    static const std::map<std::string, NotificationHandler, std::less<>> &NotificationHandlers();
    void Notification(const std::string &method, json &params);
    void OnDidOpen(json &params);
    void OnDidChange(json &params);
    void OnDidSave(json &params);
    void OnDidClose(json &params);
    void OnDidChangeConfiguration(json &params);
    void OnDidChangeWatchedFiles(json &params);
    void OnInitialized(json &params);
    // Waits for the analyses to settle, for requests answered from them;
    // throws when the request is cancelled meanwhile.
    void AwaitAnalysis();

    json Initialize(const json &params);
    void Configure(const json &settings);
    void PublishDiagnostics(const std::string &file, int version,
                            const std::vector<korvax::service::Diagnostic> &diagnostics);

    // Documents and positions.
    std::string PathOf(const json &textDocument) const;
    // The params' textDocument, and the position in it.
    std::string DocumentOf(const json &params) const;
    korvax::service::Position PositionOf(const std::string &path, const json &params) const;
    // The text of a file as the client sees it: the open document's, else
    // the disk's. Kept while current (serving thread only).
    const ClientText &TextFor(const std::string &path) const { return *SharedTextFor(path); }
    std::shared_ptr<const ClientText> SharedTextFor(const std::string &path) const;
    korvax::service::Position ToService(const std::string &path, const json &position) const;
    json ToClient(const std::string &file, korvax::service::Range range) const;
    json Location(const korvax::service::Location &location) const;

    // Ends the service; an analysis still running publishes nothing more
    // (a publication reads the service, which is going).
    void StopService();

    // result: JSON text, or the pieces of it, written between the
    // message's own.
    void Reply(const json &id, Result result);
    void ReplyError(const json &id, int code, const std::string &message);
    // params: JSON text.
    void Notify(const std::string &method, const std::string &params);

    Transport &m_transport;
    int m_analysisDelay;
    Units m_units = Units::utf16;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exit = false;
    std::string m_root;
    korvax::service::Project m_defaults;
    std::mutex m_publishing; // held by a publication, and to stop them
    bool m_stopping = false;
    korvaxproject::ProjectCache m_projects; // outlives the service, which reads it
    std::unique_ptr<korvax::service::AI_CLanguageService> m_service;
    mutable std::map<std::string, std::shared_ptr<const ClientText>> m_texts;
    // Open documents a change could not be applied to: the client's text
    // and the server's differ until the whole text is sent again.
    std::set<std::string> m_unsynced;
    std::set<std::string> m_open;     // the documents the client has open
    bool m_watchRegistration = false; // the client watches files when asked

    std::mutex m_queueMutex; // the queue and the current request's id
    std::condition_variable m_queued;
    std::deque<Incoming> m_queue;
    // The requests waiting for the analysis, in the order they came.
    struct Waiting {
        Incoming incoming;
        std::chrono::steady_clock::time_point deadline;
    };
    std::deque<Waiting> m_waiting;
    bool m_analysisAwaited = false; // the request served has waited already
    std::optional<json> m_currentId; // the request being served
    std::atomic<bool> m_currentCancelled = false;
    std::atomic<bool> m_stopReading = false;
    bool m_readerDone = false; // with m_queueMutex held
};

} // namespace korvaxlsp

#endif
