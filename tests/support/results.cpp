// SPDX-License-Identifier: MIT
#include "tests/support/results.h"

#include "korvax/korvax.h"

#include <sstream>

namespace korvaxtest {

// Turns what a library call gave into plain values that a test can compare: how it ended, what it
// printed, how often a text occurs. Capture copies the details out of the exception while it is
// being handled, and an exception that is no CException passes through to the caller.
Outcome Capture(const std::function<void()> &fn)
{
    Outcome outcome;
    try {
        fn();
        outcome.ok = true;
    } catch (CException &e) {
        // Room for the whole message: the names and the text it quotes, and
        // the longest fixed text.
        std::size_t room = 1024;
        if (auto *parse = dynamic_cast<AI_CParseException *>(&e)) {
            outcome.parseException = true;
            outcome.cause = parse->GetCause();
            outcome.line = parse->GetLine();
            outcome.file = parse->GetFilename();
            outcome.param = parse->GetParam1();
            room += outcome.file.size() + outcome.param.size();
        } else if (auto *file = dynamic_cast<CFileException *>(&e)) {
            outcome.fileException = true;
            outcome.file = file->m_strFileName;
            room += outcome.file.size();
        }
        outcome.message.resize(room);
        e.GetErrorMessage(outcome.message.data(), static_cast<unsigned int>(room));
        // The buffer was sized generously, so the string is cut at the terminating null to compare
        // equal to the bare message.
        outcome.message.resize(outcome.message.find('\0'));
    }
    return outcome;
}

std::string Printed(const AI_CObject &object, int level)
{
    std::ostringstream os;
    object.PrettyPrint(os, level);
    return os.str();
}

std::size_t Count(std::string_view text, std::string_view needle)
{
    std::size_t n = 0;
    // The search resumes after the whole match, so "aa" counts once in "aaa". The needle must not
    // be empty, or the position would never advance.
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

} // namespace korvaxtest
