// SPDX-License-Identifier: MIT
#include "support/barescan.h"

#include "korvax/korvax.h"
#include "korvax/base/textinput.h"
#include "korvax/parser/context_p.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace barescan {

// Points the scanner's global state at one file and counts tokens until AI_ScanToken returns 0;
// that final 0 is not counted.
long ScanTokens(AI_CParser &parser, const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    korvax::CTextInput input(fd);
    AI_pszParseFilename = path.c_str();
    AI_nParseLine = 1;
    AI_pParser = &parser;
    AI_ScanBegin();
    AI_ScanRestart(&input);
    long tokens = 0;
    while (AI_ScanToken() != 0)
        ++tokens;
    // Replaces the scanner's pointer to input, a local that is destroyed on return.
    AI_ScanRestart(nullptr);
    ::close(fd);
    return tokens;
}

} // namespace barescan
