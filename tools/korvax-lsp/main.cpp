// korvax-lsp: the language server of the script language, over standard
// input and output.

#include "server.h"

#include "korvax/korvax.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

// Options are read in order, and --version or --help ends the program at once with 0. A bad option
// gives 2, and otherwise the status is the server's. --stdio is accepted and changes nothing.
int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // One malloc arena for the process: the analysis thread would otherwise
    // get an arena of its own, whose memory the reader's thread never reuses.
    mallopt(M_ARENA_MAX, 1);
#endif
    int delay = korvaxlsp::Server::kAnalysisDelayMilliseconds;
    for (int i = 1; i < argc; ++i) {
        // Without a value after it the option does not match here and is reported below as
        // unknown.
        if (std::strcmp(argv[i], "--analysis-delay") == 0 && i + 1 < argc) {
            const char *value = argv[++i];
            const char *end = value + std::strlen(value);
            const auto parsed = std::from_chars(value, end, delay);
            // The whole argument has to be the number: "30ms" stops before its end and is refused,
            // as are values that do not fit an int.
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
            std::cout << "Usage: korvax-lsp [--stdio] [--analysis-delay MS]\n"
                         "A Language Server Protocol 3.17 server for strategy scripts, over\n"
                         "standard input and output. It reads korvax.json, the nearest one above\n"
                         "an opened file, for the strategy the file belongs to.\n"
                         "  --analysis-delay MS  wait this long after an edit before analysing\n"
                         "                       (default 30)\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--stdio") != 0) {
            std::cerr << "korvax-lsp: unknown option '" << argv[i] << "'\n";
            return 2;
        }
    }
    {
        // The builtins are added before the server exists, and the lock is released again before
        // it runs.
        std::lock_guard<std::mutex> lock(korvax::service::VocabularyMutex());
        AI_AddBuiltins();
    }
    int status;
    {
        // The block ends the server's life before AI_DeleteAll removes the vocabulary. The
        // transport is declared first, so it outlives the server that writes through it.
        korvaxlsp::Transport transport(stdin, stdout);
        korvaxlsp::Server server(transport, delay);
        status = server.Run();
    }
    std::lock_guard<std::mutex> lock(korvax::service::VocabularyMutex());
    AI_DeleteAll();
    return status;
}
