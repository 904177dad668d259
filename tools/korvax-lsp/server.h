#ifndef KORVAX_LSP_SERVER_H
#define KORVAX_LSP_SERVER_H

// The Language Server Protocol over the language service: each message
// turned into a call, each answer into a message. Positions are converted
// between the client's units and the service's byte columns here, and
// nowhere else.

#include "encoding.h"
#include "transport.h"

#include "korvax/service/service.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace korvaxlsp {

class Server {
public:
    // How long an analysis waits for further edits before it starts.
    static constexpr int kAnalysisDelayMilliseconds = 30;

    explicit Server(Transport &transport, int analysisDelayMilliseconds = kAnalysisDelayMilliseconds);
    ~Server();
    // Serves until exit or the end of input; returns the exit status (0
    // after a shutdown request, 1 otherwise).
    int Run();

    // Handles one message body (what Run does with each one read).
    void Handle(const std::string &body);
    bool ExitRequested() const { return m_exit; }
    int ExitStatus() const { return m_shutdown ? 0 : 1; }

private:
    using json = nlohmann::json;
    void Dispatch(const json &message);
    json Request(const std::string &method, const json &params);
    void Notification(const std::string &method, const json &params);

    json Initialize(const json &params);
    void Configure(const json &settings);
    void PublishDiagnostics(const std::string &file, int version,
                            const std::vector<korvax::service::Diagnostic> &diagnostics);

    // Documents and positions.
    std::string PathOf(const json &textDocument) const;
    korvax::service::Position ToService(const std::string &path, const json &position) const;
    json ToClient(const std::string &text, korvax::service::Range range) const;
    json Location(const korvax::service::Location &location) const;
    std::string TextOf(const std::string &path) const;

    // Ends the service; an analysis still running publishes nothing more
    // (a publication reads the service, which is going).
    void StopService();

    void Reply(const json &id, const json &result);
    void ReplyError(const json &id, int code, const std::string &message);
    void Notify(const std::string &method, const json &params);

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
    std::unique_ptr<korvax::service::AI_CLanguageService> m_service;
};

} // namespace korvaxlsp

#endif
