// SPDX-License-Identifier: MIT
#include "server_harness.h"

#include "harness.h"

#include "messagejson.h"
#include "server.h"
#include "transport.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korvaxfuzz {

namespace {

using json = nlohmann::json;

// A read-only stream over the case's bytes.
struct Source {
    // What has not been read yet. Reading uses it up, so every pass over the case needs a Source
    // of its own.
    std::string_view rest;

    static ssize_t Read(void *cookie, char *buffer, std::size_t size)
    {
        auto *self = static_cast<Source *>(cookie);
        // At the end of the case this is 0, which stdio takes as the end of the file.
        const std::size_t n = std::min(size, self->rest.size());
        std::memcpy(buffer, self->rest.data(), n);
        self->rest.remove_prefix(n);
        return static_cast<ssize_t>(n);
    }
};

// Everything the server writes, from its own thread and its worker's.
struct Sink {
    std::mutex mutex;
    std::string bytes;

    static ssize_t Write(void *cookie, const char *buffer, std::size_t size)
    {
        auto *self = static_cast<Sink *>(cookie);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->bytes.append(buffer, size);
        return static_cast<ssize_t>(size);
    }
};

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The stream keeps the bare cookie pointer, so the Source or Sink must outlive the File returned.
File OpenStream(void *cookie, const char *mode, cookie_io_functions_t io)
{
    File file(fopencookie(cookie, mode, io));
    if (!file)
        throw std::runtime_error("cannot open a stream over the case");
    return file;
}

File OpenSource(Source &source)
{
    cookie_io_functions_t io{};
    io.read = &Source::Read;
    return OpenStream(&source, "r", io);
}

File OpenSink(Sink &sink)
{
    cookie_io_functions_t io{};
    io.write = &Sink::Write;
    return OpenStream(&sink, "w", io);
}

// Half the longest case a long run is given: a longer body is refused,
// a shorter one reaches deep nesting and long lines.
constexpr std::size_t kMaxBody = std::size_t(1) << 19;

// The answer a message must get.
struct Expected {
    enum class Kind { nothing, response, error } kind = Kind::nothing;
    // Null unless an id could be taken from the message, which is also the id looked for when a
    // malformed message is answered.
    json id;              // the response's id
    int code = 0;         // the error's code, 0: any error
    std::string method;   // a request's method
    bool exit = false;    // the exit notification: the server stops reading
};

// Works through the cases in order: unparsable body, wrong shape, notification, bad id, then the
// session's state. The flags matter only for the last, so a message can be examined for exit
// without knowing them.
Expected Classify(const std::string &body, bool initialized, bool shutDown)
{
    Expected e;
    json message;
    try {
        message = korvaxlsp::ParseMessage(body);
    } catch (const json::exception &) {
        e.kind = Expected::Kind::error;
        e.code = -32700;
        return e;
    } catch (const korvaxlsp::NestingTooDeep &) {
        e.kind = Expected::Kind::error;
        e.code = -32600;
        return e;
    }
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A client's own response, with a result or an error and no method, is due no answer; any
        // other object without a string method, and any value that is no object, is due an error.
        if (message.is_object() && !message.contains("method")
            && (message.contains("result") || message.contains("error")))
            return e;
        e.kind = Expected::Kind::error;
        e.code = -32600;
        // Here the id is echoed whatever its type, unlike below, where an id that is neither
        // string nor integer leaves the expected id null.
        if (message.is_object() && message.contains("id"))
            e.id = message["id"];
        return e;
    }
    e.method = message["method"].get<std::string>();
    // Without an id it is a notification, which gets no answer. "exit" ends the session only in
    // this form; with an id it counts as an ordinary request.
    if (!message.contains("id")) {
        e.exit = e.method == "exit";
        return e;
    }
    const json &id = message["id"];
    if (!id.is_string() && !id.is_number_integer()) {
        e.kind = Expected::Kind::error;
        e.code = -32600;
        return e;
    }
    e.id = id;
    // The check for initialization comes first, so a shutdown sent before a successful initialize
    // is due -32002, not a result.
    if (!initialized && e.method != "initialize") {
        e.kind = Expected::Kind::error;
        e.code = -32002;
    } else if (shutDown) {
        e.kind = Expected::Kind::error;
        e.code = -32600;
    } else {
        // The request must be answered, but with a result or an error: code stays 0, which lets
        // any error code through.
        e.kind = Expected::Kind::response;
    }
    return e;
}

// The messages of the server's output, each body parsed.
std::string SplitOutput(const std::string &bytes, std::vector<json> &messages)
{
    std::size_t at = 0;
    // Each turn takes one header and its body and leaves the position on the next header. For
    // "Content-Length: 2\r\n\r\n{}" the blank line is found at 17, the body starts at 21 and the
    // next message at 23.
    while (at < bytes.size()) {
        static constexpr std::string_view kHeader = "Content-Length: ";
        if (bytes.compare(at, kHeader.size(), kHeader) != 0)
            return "an output message without its Content-Length header";
        const std::size_t blank = bytes.find("\r\n\r\n", at);
        if (blank == std::string::npos)
            return "an output header without its blank line";
        // Everything between the header's name and the blank line must be digits, so a second
        // header line fails here as well.
        const std::string digits = bytes.substr(at + kHeader.size(), blank - at - kHeader.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return "an output header of length '" + digits + "'";
        const std::size_t length = std::stoul(digits);
        const std::size_t start = blank + 4;
        if (start + length > bytes.size())
            return "an output message shorter than its Content-Length";
        try {
            messages.push_back(json::parse(bytes.substr(start, length)));
        } catch (const json::exception &e) {
            return std::string("an output message that is not JSON: ") + e.what();
        }
        at = start + length;
    }
    return {};
}

// Every {"start": position, "end": position} anywhere in the value.
std::string CheckRanges(const json &value)
{
    if (value.is_array()) {
        for (const json &item : value)
            if (std::string problem = CheckRanges(item); !problem.empty())
                return problem;
        return {};
    }
    if (!value.is_object())
        return {};
    // A "start" that is not an object is not taken for a range; its value is still visited below.
    if (value.contains("start") && value.contains("end") && value["start"].is_object()) {
        auto position = [](const json &p) -> std::optional<std::pair<long long, long long>> {
            if (!p.is_object() || !p.contains("line") || !p.contains("character")
                || !p["line"].is_number_integer() || !p["character"].is_number_integer())
                return std::nullopt;
            return std::make_pair(p["line"].get<long long>(), p["character"].get<long long>());
        };
        const auto start = position(value["start"]);
        const auto end = position(value["end"]);
        if (!start || !end)
            return "a range without integer positions: " + value.dump();
        if (start->first < 0 || start->second < 0 || end->first < 0 || end->second < 0)
            return "a range with a negative position: " + value.dump();
        // Pairs compare by line, then by character: 2:5 to 2:3 is refused, 2:5 to 3:0 passes, and
        // so does an empty range.
        if (*end < *start)
            return "a range that ends before it starts: " + value.dump();
    }
    for (const auto &[key, item] : value.items())
        if (std::string problem = CheckRanges(item); !problem.empty())
            return problem;
    return {};
}

std::string CheckNotification(const json &message)
{
    const std::string method = message.value("method", "");
    if (method == "window/logMessage" || method == "window/showMessage") {
        const json &params = message.contains("params") ? message["params"] : json();
        if (!params.is_object() || !params.contains("type") || !params["type"].is_number_integer()
            || !params.contains("message") || !params["message"].is_string())
            return "a message to the user without a type or a text: " + message.dump();
        return {};
    }
    // Diagnostics are the only other notification the server may send, so a new kind has to be
    // allowed here before the fuzzer accepts it.
    if (method != "textDocument/publishDiagnostics")
        return "an unexpected notification: " + message.dump();
    const json &params = message.contains("params") ? message["params"] : json();
    if (!params.is_object() || !params.contains("uri") || !params["uri"].is_string()
        || !params.contains("diagnostics") || !params["diagnostics"].is_array())
        return "diagnostics published without a uri or a list: " + message.dump();
    return CheckRanges(params["diagnostics"]);
}

std::string CheckResponse(const json &response, const Expected &expected)
{
    const bool hasResult = response.contains("result");
    const bool hasError = response.contains("error");
    if (hasResult == hasError)
        return "a response without exactly one of result and error: " + response.dump();
    if (response["id"] != expected.id)
        return "a response of id " + response["id"].dump() + " where " + expected.id.dump()
               + " was due";
    if (hasError) {
        const json &error = response["error"];
        if (!error.is_object() || !error.contains("code") || !error["code"].is_number_integer()
            || !error.contains("message") || !error["message"].is_string())
            return "an error without an integer code and a message: " + response.dump();
        if (expected.code != 0 && error["code"].get<int>() != expected.code)
            return "error " + error["code"].dump() + " where " + std::to_string(expected.code)
                   + " was due, answering " + expected.method;
        return {};
    }
    if (expected.kind == Expected::Kind::error)
        return "a result where an error was due, answering '" + expected.method + "'";
    return CheckRanges(response["result"]);
}

} // namespace

std::string RunServerCase(std::string_view input)
{
    korvaxtest::RegisterVocabulary();

    // What the server is sent, as its reader frames it.
    struct Sent {
        std::optional<std::string> body; // nothing: a header or length refused
        int code = -32700;               // the error due when there is no body
    };
    std::vector<Sent> sent;
    {
        // First pass: the case is framed by the same Transport class with the same body limit as
        // the server's, so that both agree on where messages begin and end. There is no output
        // stream, since nothing is answered.
        Source source{input};
        File in = OpenSource(source);
        korvaxlsp::Transport reader(in.get(), nullptr, kMaxBody);
        std::string body;
        for (;;) {
            const auto r = reader.Next(body);
            if (r == korvaxlsp::Transport::Read::end)
                break;
            if (r == korvaxlsp::Transport::Read::badHeader) {
                // A refused header or length is noted and reading goes on, as an error is due for
                // each, with a null id.
                sent.push_back({});
                continue;
            }
            if (r == korvaxlsp::Transport::Read::tooLarge) {
                sent.push_back({std::nullopt, -32600});
                continue;
            }
            sent.push_back({body});
            // The server reads nothing after exit, so later messages are due no answer. The two
            // flags passed do not affect this field.
            if (Classify(body, true, false).exit)
                break;
        }
    }

    // Declared before the streams, so it is destroyed after them. Closing the output at the end of
    // the block flushes it, and with the server gone too, bytes is complete and can be read
    // without the lock.
    Sink sink;
    int status;
    {
        Source source{input};
        File in = OpenSource(source);
        File out = OpenSink(sink);
        korvaxlsp::Transport transport(in.get(), out.get(), kMaxBody);
        korvaxlsp::Server server(transport, 0);
        status = server.Run();
    }

    std::vector<json> written;
    if (std::string problem = SplitOutput(sink.bytes, written); !problem.empty())
        return problem;
    std::vector<json> responses;
    for (json &message : written) {
        if (!message.is_object() || message.value("jsonrpc", "") != "2.0")
            return "an output message that is not JSON-RPC 2.0: " + message.dump();
        // Responses keep the order in which they were written, which the matching below relies on.
        if (message.contains("id")) {
            // Moved: an outline is as deep as the script's blocks, and
            // copying it recurses as deep.
            responses.push_back(std::move(message));
            continue;
        }
        if (std::string problem = CheckNotification(message); !problem.empty())
            return problem;
    }

    // A request that waits for the analysis may be answered after requests
    // that came later: each is matched with the first response not yet
    // matched that bears its id.
    std::vector<bool> matched(responses.size(), false);
    // The session's state is replayed in sending order from the answers received: only a result
    // for initialize or shutdown changes what later messages are due.
    bool initialized = false;
    bool shutDown = false;
    for (const Sent &message : sent) {
        Expected expected;
        if (message.body) {
            expected = Classify(*message.body, initialized, shutDown);
        } else {
            expected.kind = Expected::Kind::error;
            expected.code = message.code;
        }
        if (expected.kind == Expected::Kind::nothing)
            continue;
        // If two requests share id 1, the first takes the earlier response and the second the
        // later; null ids of malformed messages pair up the same way.
        std::size_t next = 0;
        while (next < responses.size() && (matched[next] || responses[next]["id"] != expected.id))
            ++next;
        if (next == responses.size())
            return "no response to message " + std::to_string(&message - sent.data() + 1) + " ("
                   + (expected.method.empty() ? std::string("malformed") : expected.method) + ")";
        matched[next] = true;
        const json &response = responses[next];
        if (std::string problem = CheckResponse(response, expected); !problem.empty())
            return problem;
        if (response.contains("result")) {
            if (expected.method == "initialize")
                initialized = true;
            else if (expected.method == "shutdown")
                shutDown = true;
        }
    }
    // Each message claimed at most one response, so any left over answers nothing that was sent.
    for (std::size_t i = 0; i < responses.size(); ++i)
        if (!matched[i])
            return "a response to no request: " + responses[i].dump();
    // Initialize, shutdown and exit in turn must give 0. A stream that ends without a shutdown, or
    // a shutdown refused because it came before initialize, leaves shutDown false and must give 1.
    if (status != (shutDown ? 0 : 1))
        return "exit status " + std::to_string(status) + (shutDown ? " after" : " without")
               + " a successful shutdown";
    return {};
}

} // namespace korvaxfuzz
