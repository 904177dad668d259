// SPDX-License-Identifier: MIT
// The language server run on recorded exchanges: each "-->" line is sent,
// each "<--" line must match a response (in order) and each "<==" line a
// notification (in order), as a subset: every key the record names must be
// there with that value; arrays must match element for element. At a "<--"
// line the exchange waits until it has received as many responses as the
// record has named so far, and at a "<==" line for that notification,
// before it sends more, as a client that waits for answers does.
//
//   --> {json}          a message
//   --> raw: text       a message whose body is the text (malformed JSON)
//   --> header: text    a header block that cannot be understood
//   file: NAME = text   a file written beside the scripts (\n, \xNN escapes)
//   copy: NAME          the strategy tests/strategies/NAME copied there
//   args: A B ...       the server's arguments (the first line only)
//   ${DIR}              the scratch directory of the exchange
//   ${TEXT:NAME}        the text of the file NAME there, as a JSON string

#include "tests/support/scratchdir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string Replace(std::string s, const std::string &from, const std::string &to)
{
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

std::string Unescape(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Each ${TEXT:NAME} of the line replaced by the JSON string of that file of
// the directory.
std::string WithTexts(std::string line, const fs::path &dir)
{
    const std::string mark = "${TEXT:";
    for (std::size_t at; (at = line.find(mark)) != std::string::npos;) {
        const std::size_t end = line.find('}', at);
        const std::string name = line.substr(at + mark.size(), end - at - mark.size());
        line.replace(at, end + 1 - at, json(korvaxtest::ReadFile(dir / name)).dump());
    }
    return line;
}

std::string Frame(const std::string &body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Whether expected is a subset of actual; why not, in where.
bool Matches(const json &expected, const json &actual, std::string &where)
{
    if (expected.is_object()) {
        if (!actual.is_object()) {
            where = "not an object: " + actual.dump();
            return false;
        }
        for (const auto &[key, value] : expected.items()) {
            if (!actual.contains(key)) {
                where = "no \"" + key + "\" in " + actual.dump();
                return false;
            }
            if (!Matches(value, actual[key], where)) {
                where = key + "." + where;
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) {
            where = "expected " + expected.dump() + ", got " + actual.dump();
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], actual[i], where))
                return false;
        return true;
    }
    if (expected != actual) {
        where = "expected " + expected.dump() + ", got " + actual.dump();
        return false;
    }
    return true;
}

// The server as a child process, spoken to through two pipes.
class Child {
public:
    explicit Child(const std::vector<std::string> &args)
    {
        std::vector<char *> argv{const_cast<char *>(KORVAX_LSP_PROGRAM)};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            execv(KORVAX_LSP_PROGRAM, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Child()
    {
        if (m_in >= 0)
            close(m_in);
        if (m_out >= 0)
            close(m_out);
    }
    void Send(const std::string &bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(m_in, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }
    // The next message, or null after 20 s or at the end of output.
    std::optional<json> Receive()
    {
        for (;;) {
            const std::size_t header = m_buffer.find("\r\n\r\n");
            if (header != std::string::npos) {
                const std::size_t length = std::stoul(m_buffer.substr(16));
                if (m_buffer.size() >= header + 4 + length) {
                    json message = json::parse(m_buffer.substr(header + 4, length));
                    m_buffer.erase(0, header + 4 + length);
                    return message;
                }
            }
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0)
                return std::nullopt;
            char chunk[65536];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    int Wait()
    {
        close(m_in);
        m_in = -1;
        int status = 0;
        waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The client stops reading what the server writes.
    void CloseOutput()
    {
        close(m_out);
        m_out = -1;
    }
    // The exit status, the signal as a negative number, or nothing when the
    // server is still running after 20 s (it is killed then), with its
    // input still open.
    std::optional<int> WaitOpen()
    {
        for (int waited = 0; waited < 2000; ++waited) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            usleep(10000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        return std::nullopt;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

struct Played {
    std::vector<json> responses;
    std::vector<json> notifications;
    std::vector<std::string> missing; // awaited notifications that never came
    int status = -1;
};

Played Play(const std::string &name, std::vector<json> &wantResponses,
            std::vector<json> &wantNotifications)
{
    const korvaxtest::ScratchDir scratch("korvax-lsp-");
    const fs::path &dir = scratch.Dir();
    std::ifstream record(std::string(KORVAX_EXCHANGES) + "/" + name);
    std::string line;
    std::vector<std::string> args;
    while (record.peek() == '#' || record.peek() == 'a') {
        std::getline(record, line);
        if (line.rfind("args: ", 0) == 0) {
            std::istringstream words(line.substr(6));
            for (std::string w; words >> w;)
                args.push_back(w);
        }
    }
    Played run;
    Child child(args);
    auto keep = [&](json message) {
        (message.contains("id") ? run.responses : run.notifications).push_back(std::move(message));
    };
    while (std::getline(record, line)) {
        line = WithTexts(Replace(line, "${DIR}", dir.string()), dir);
        if (line.rfind("--> raw: ", 0) == 0) {
            child.Send(Frame(line.substr(9)));
        } else if (line.rfind("--> header: ", 0) == 0) {
            child.Send(line.substr(12) + "\r\n\r\n");
        } else if (line.rfind("--> ", 0) == 0) {
            child.Send(Frame(line.substr(4)));
        } else if (line.rfind("<-- ", 0) == 0) {
            wantResponses.push_back(json::parse(line.substr(4)));
            while (run.responses.size() < wantResponses.size()) {
                auto message = child.Receive();
                if (!message)
                    break;
                keep(std::move(*message));
            }
        } else if (line.rfind("<== ", 0) == 0) {
            const json want = json::parse(line.substr(4));
            wantNotifications.push_back(want);
            for (;;) {
                auto message = child.Receive();
                if (!message) {
                    run.missing.push_back(want.dump());
                    break;
                }
                std::string why;
                const bool found = !message->contains("id") && Matches(want, *message, why);
                keep(std::move(*message));
                if (found)
                    break;
            }
        } else if (line.rfind("file: ", 0) == 0) {
            const std::size_t eq = line.find(" = ");
            scratch.Write(line.substr(6, eq - 6), Unescape(line.substr(eq + 3)));
        } else if (line.rfind("copy: ", 0) == 0) {
            fs::copy(fs::path(KORVAX_STRATEGIES) / line.substr(6), dir, fs::copy_options::recursive);
        }
    }
    run.status = child.Wait();
    while (auto message = child.Receive())
        keep(std::move(*message));
    return run;
}

// Every expected message matches one actual message, in order.
void ExpectInOrder(const std::vector<json> &want, const std::vector<json> &got, const char *what)
{
    std::size_t next = 0;
    for (const json &w : want) {
        std::string why;
        std::size_t i = next;
        for (; i < got.size(); ++i) {
            if (Matches(w, got[i], why))
                break;
        }
        if (i == got.size()) {
            std::string all;
            for (const json &g : got)
                all += g.dump() + "\n";
            ADD_FAILURE() << what << " not found: " << w.dump() << "\nlast mismatch: " << why
                          << "\nreceived:\n" << all;
            return;
        }
        next = i + 1;
    }
}

class Exchange : public ::testing::TestWithParam<const char *> {};

TEST_P(Exchange, Replays)
{
    std::vector<json> responses, notifications;
    const Played run = Play(GetParam(), responses, notifications);
    EXPECT_EQ(run.status, 0);
    for (const std::string &m : run.missing)
        ADD_FAILURE() << "never received: " << m;
    EXPECT_EQ(run.responses.size(), responses.size());
    ExpectInOrder(responses, run.responses, "response");
    ExpectInOrder(notifications, run.notifications, "notification");
}

INSTANTIATE_TEST_SUITE_P(Recorded, Exchange, ::testing::Values("lifecycle.txt", "utf8.txt", "cancel.txt", "resync.txt", "formatting.txt", "rename.txt", "watched.txt",
                                                               "project_change.txt", "project_settings.txt", "waiting.txt", "typed_operands.txt",
                                                               "every_option.txt"),
                         [](const auto &info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// Answers far larger than one block of the server's message text, on CR LF
// lines with a character that takes fewer UTF-16 units than UTF-8 bytes:
// each message's length must match its body, and the positions at the end
// of the document must still be the client's.
TEST(ExchangeLarge, LongAnswersAndLateDiagnosticsKeepTheirPositions)
{
    const korvaxtest::ScratchDir scratch("korvax-lsp-");
    const std::string uri = "file://" + (scratch.Dir() / "big.per").string();
    constexpr int kRules = 3000;
    const std::string rule = "(defrule (true)\r\n  => (chat-to-all \"\u00e9\"))\r\n";
    const std::string last = "(defrule (true)\r\n  => (chat-to-all \"\u00e9\") (trein))\r\n";
    std::string text;
    for (int i = 1; i < kRules; ++i)
        text += rule;
    text += last;
    const int lastLine = 2 * kRules - 1;

    Child child({});
    auto request = [&](int id, const char *method, json params) {
        child.Send(Frame(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump()));
    };
    auto notify = [&](const char *method, json params) {
        child.Send(Frame(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
    };
    auto next = [&](auto &&wanted) {
        for (;;) {
            auto message = child.Receive();
            if (!message || wanted(*message))
                return message;
        }
    };
    request(1, "initialize", {{"capabilities", json::object()}});
    notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", "per"}, {"version", 1}, {"text", text}}}});
    auto published = next([](const json &m) { return m.value("method", "") == "textDocument/publishDiagnostics"; });
    ASSERT_TRUE(published);
    const json &diagnostics = (*published)["params"]["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
    // "  => (chat-to-all \"\u00e9\") (" is 24 UTF-16 units.
    EXPECT_EQ(diagnostics[0]["range"], (json{{"start", {{"line", lastLine}, {"character", 24}}},
                                             {"end", {{"line", lastLine}, {"character", 29}}}}));

    const json doc = {{"textDocument", {{"uri", uri}}}};
    request(2, "textDocument/documentSymbol", doc);
    auto symbols = next([](const json &m) { return m.value("id", 0) == 2; });
    ASSERT_TRUE(symbols);
    const json &list = (*symbols)["result"];
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kRules));
    EXPECT_EQ(list.back()["range"]["start"], (json{{"line", lastLine - 1}, {"character", 0}}));

    request(3, "textDocument/semanticTokens/full", doc);
    auto tokens = next([](const json &m) { return m.value("id", 0) == 3; });
    ASSERT_TRUE(tokens);
    const json &data = (*tokens)["result"]["data"];
    ASSERT_GT(data.size(), 5u * kRules);
    ASSERT_EQ(data.size() % 5, 0u);
    int line = 0, start = 0;
    for (std::size_t i = 0; i < data.size(); i += 5) {
        start = data[i].get<int>() == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
        line += data[i].get<int>();
    }
    EXPECT_EQ(line, lastLine);
    EXPECT_EQ(start, 24); // the unknown symbol the diagnostic is about

    request(4, "shutdown", nullptr);
    EXPECT_TRUE(next([](const json &m) { return m.value("id", 0) == 4; }));
    notify("exit", json::object());
    EXPECT_EQ(child.Wait(), 0);
}

TEST(ExchangeEnd, InputEndingWithoutShutdownExitsWithOne)
{
    const std::string command = std::string("printf '' | '") + KORVAX_LSP_PROGRAM + "' > /dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

json Message(const json &id, const char *method, json params)
{
    json m = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    if (!id.is_null())
        m["id"] = id;
    return m;
}

// JSON nested 100,000 deep: refused with an error, never copied or written
// out again; the server goes on.
TEST(ExchangeHostile, DeeplyNestedJsonIsRefusedWithAnError)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Child child({});
    child.Send(Frame(Message(1, "initialize", {{"capabilities", json::object()}}).dump()));
    child.Send(Frame(R"({"jsonrpc":"2.0","id":)" + deep + R"(,"method":"shutdown"})"));
    child.Send(Frame(R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"korvax":)" +
                     deep + "}}}"));
    child.Send(Frame(Message(2, "shutdown", nullptr).dump()));
    std::vector<json> answers;
    for (int i = 0; i < 4; ++i)
        if (auto m = child.Receive())
            answers.push_back(std::move(*m));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1]["id"], nullptr);
    EXPECT_EQ(answers[1]["error"]["code"], -32600);
    EXPECT_EQ(answers[2]["id"], nullptr);
    EXPECT_EQ(answers[2]["error"]["code"], -32600);
    EXPECT_EQ(answers[3]["id"], 2);
    EXPECT_TRUE(answers[3].contains("result"));
    child.Send(Frame(Message(nullptr, "exit", json::object()).dump()));
    EXPECT_EQ(child.Wait(), 0);
}

TEST(ExchangeHostile, AMessageOverTheLimitIsAnsweredWithAnError)
{
    Child child({"--max-message-size", "200"});
    child.Send(Frame(Message(1, "initialize", {{"capabilities", json::object()}}).dump()));
    ASSERT_TRUE(child.Receive());
    child.Send(Frame(Message(2, "textDocument/hover", {{"padding", std::string(300, 'x')}}).dump()));
    child.Send(Frame(Message(3, "shutdown", nullptr).dump()));
    const auto refused = child.Receive();
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["error"]["code"], -32600);
    const auto shutdown = child.Receive();
    ASSERT_TRUE(shutdown);
    EXPECT_EQ((*shutdown)["id"], 3);
    child.Send(Frame(Message(nullptr, "exit", json::object()).dump()));
    EXPECT_EQ(child.Wait(), 0);
}

// A client that closes the server's output, and keeps its input open: the
// failed write ends the server (no SIGPIPE, no wait for more input).
TEST(ExchangeHostile, AClosedOutputEndsTheServer)
{
    Child child({});
    child.Send(Frame(Message(1, "initialize", {{"capabilities", json::object()}}).dump()));
    ASSERT_TRUE(child.Receive());
    child.CloseOutput();
    child.Send(Frame(Message(2, "textDocument/foldingRange", {{"textDocument", {{"uri", "file:///a.per"}}}}).dump()));
    EXPECT_EQ(child.WaitOpen(), std::optional<int>(1));
}

// 12,000 blocks, each inside the one before: the outline comes back whole,
// as deep as the blocks.
TEST(ExchangeHostile, DeeplyNestedBlocksHaveTheirWholeOutline)
{
    constexpr int kDepth = 12000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "#load-if-defined SMALL-MAP\n";
    text += "(defconst inner 1)\n";
    for (int i = 0; i < kDepth; ++i)
        text += "#end-if\n";
    const korvaxtest::ScratchDir scratch("korvax-lsp-");
    const std::string uri = "file://" + (scratch.Dir() / "deep.per").string();
    Child child({});
    child.Send(Frame(Message(1, "initialize", {{"capabilities", json::object()}}).dump()));
    child.Send(Frame(Message(nullptr, "textDocument/didOpen",
                             {{"textDocument", {{"uri", uri}, {"languageId", "per"}, {"version", 1}, {"text", text}}}})
                         .dump()));
    child.Send(Frame(Message(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}).dump()));
    std::optional<json> answer;
    while ((answer = child.Receive()) && answer->value("id", json()) != 2) {
    }
    ASSERT_TRUE(answer);
    const json *level = &(*answer)["result"];
    int depth = 0;
    while (level->is_array() && level->size() == 1 && (*level)[0]["detail"] == "block") {
        level = &(*level)[0]["children"];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    ASSERT_EQ(level->size(), 1u);
    EXPECT_EQ((*level)[0]["name"], "inner");
    child.Send(Frame(Message(3, "shutdown", nullptr).dump()));
    child.Send(Frame(Message(nullptr, "exit", json::object()).dump()));
    EXPECT_EQ(child.Wait(), 0);
}

} // namespace
