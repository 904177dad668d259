// SPDX-License-Identifier: MIT
// korvax-lsp: the language server of the script language, over standard
// input and output.

#include "outofmemory.h"
#include "server.h"

#include "korvax/korvax.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <new>

namespace {

// What memory running out gives back, so that the server can end cleanly.
constexpr std::size_t kReserve = std::size_t(16) << 20;

} // namespace

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // One malloc arena for the process: the analysis thread would otherwise
    // get an arena of its own, whose memory the reader's thread never reuses.
    mallopt(M_ARENA_MAX, 1);
#endif
#if defined(SIGPIPE)
    // A client that closes the server's output makes a write fail, which
    // ends the server, instead of killing it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int delay = korvaxlsp::Server::kAnalysisDelayMilliseconds;
    std::size_t maxMessage = korvaxlsp::Transport::kDefaultMaxBody;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-message-size") == 0 && i + 1 < argc) {
            const char *value = argv[++i];
            const char *end = value + std::strlen(value);
            const auto parsed = std::from_chars(value, end, maxMessage);
            if (parsed.ec != std::errc() || parsed.ptr != end || maxMessage == 0) {
                std::cerr << "korvax-lsp: --max-message-size takes a number of bytes above 0\n";
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[i], "--analysis-delay") == 0 && i + 1 < argc) {
            const char *value = argv[++i];
            const char *end = value + std::strlen(value);
            const auto parsed = std::from_chars(value, end, delay);
            if (parsed.ec != std::errc() || parsed.ptr != end || delay < 0 || delay > 60000) {
                std::cerr << "korvax-lsp: --analysis-delay takes milliseconds from 0 to 60000\n";
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "korvax-lsp " << KORVAX_LSP_VERSION << '\n';
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << "Usage: korvax-lsp [--stdio] [--analysis-delay MS] [--max-message-size BYTES]\n"
                         "A Language Server Protocol 3.17 server for strategy scripts, over\n"
                         "standard input and output. It reads korvax.json, the nearest one above\n"
                         "an opened file, for the strategy the file belongs to.\n"
                         "  --analysis-delay MS  wait this long after an edit before analysing\n"
                         "                       (default 30)\n"
                         "  --max-message-size BYTES  refuse longer messages with an error\n"
                         "                       (default 1073741824)\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--stdio") != 0) {
            std::cerr << "korvax-lsp: unknown option '" << argv[i] << "'\n";
            return 2;
        }
    }
    korvaxlsp::ReserveMemoryForTheEnd(kReserve);
    int status;
    try {
        AI_AddBuiltins();
        korvaxlsp::Transport transport(stdin, stdout, maxMessage);
        korvaxlsp::Server server(transport, delay);
        status = server.Run();
    } catch (const std::bad_alloc &) {
        std::fputs("korvax-lsp: out of memory\n", stderr);
        return korvaxlsp::Server::kExitOutOfMemory;
    }
    AI_DeleteAll();
    return status;
}
