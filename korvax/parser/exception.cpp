// SPDX-License-Identifier: MIT
#include "korvax/parser/parser.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns a parse error into its message text. AI_CParseException keeps a cause number, which
// selects a printf format, along with the file, line and two parameters that fill it; the text is
// put together only when GetErrorMessage is called. FormatText makes the same text without the
// file and line, through the same formatter and with no exception object. AI_CScanFailure bypasses
// the format table and carries its text ready-made.
IMPLEMENT_DYNAMIC(AI_CException, CException)
IMPLEMENT_DYNAMIC(AI_CParseException, AI_CException)
IMPLEMENT_DYNAMIC(AI_CScanFailure, CException)

namespace {

// ORDER CAUSES: one format per value of AI_CParseException::Cause. Each
// receives the file name, the line, the first and the second parameter.
constexpr const char *kCauseFormats[] = {
    "%s(%d): Invalid character(s) encountered: '%s'.",
    "%s(%d): Parse error, Bison says: %s.",
    "%s(%d): Can't convert '%s' to an integer number.",
    "%s(%d): Fact function name expected, found: '%s'.",
    "%s(%d): Action function name expected, found: '%s'.",
    "%s(%d): Expression expected, found: '%s'.",
    "%s(%d): Define expected, found: '%s'.",
    "%s(%d): Unknown symbol: '%s'.",
    "%s(%d): Wrong number of parameters for '%s'.",
    "%s(%d): Wrong parameter: '%s'.",
    "%s(%d): Invalid probability: %s.",
    "%s(%d): Invalid probability sum: %s.",
    "%s(%d): Duplicate symbol: '%s'.",
    "%s(%d): Non-const symbol in constant definition: '%s'.",
    "Unknown parse error",
};
// With 15 formats, unknownError has to be 14 and stay the last cause. A cause added without its
// format stops the build here; two formats in swapped order do not.
static_assert(sizeof kCauseFormats / sizeof *kCauseFormats
              == AI_CParseException::unknownError + 1);

const char *CauseFormat(int nCause)
{
    // A number outside the table, such as -1 or 15, is read as 14 and gives "Unknown parse error".
    if (nCause < 0 || nCause > AI_CParseException::unknownError)
        nCause = AI_CParseException::unknownError;
    return kCauseFormats[nCause];
}

// Every format but the last begins with the file and line; the text of a
// diagnostic is the rest.
constexpr char kLocationPart[] = "%s(%d): ";
// The array holds 9 bytes with its terminating zero, so 8 characters are skipped.
constexpr std::size_t kLocationLength = sizeof kLocationPart - 1;

#if defined(__GNUC__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wformat-nonliteral"
#  pragma GCC diagnostic ignored "-Wformat-security"
#endif
template <class... Args>
std::string Print(const char *format, Args... args)
{
    // The first pass writes nothing and returns the length needed; the second pass below fills a
    // string of exactly that size.
    int size = std::snprintf(nullptr, 0, format, args...);
    // A negative size is a formatting error; it gives an empty string, like an empty result.
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    // The extra byte is for the terminating zero, which lands on the one the string already keeps
    // after its last character.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}
#if defined(__GNUC__)
#  pragma GCC diagnostic pop
#endif

// The one place an analyzer message is formatted. The format always comes
// from kCauseFormats (through the exception's copy of it), never from script
// text; the result is as long as it needs to be. Without the location, the
// format's location part is left out.
std::string FormatParseMessage(const char *format, const std::string &filename,
                               int line, const std::string &param1,
                               const std::string &param2, bool bLocation = true)
{
    if (!bLocation) {
        // The last format has no location part and must stay whole, hence the test. In the others
        // the skip also removes the conversions for file and line, so param1 becomes the first
        // argument.
        if (std::strncmp(format, kLocationPart, kLocationLength) == 0)
            format += kLocationLength;
        return Print(format, param1.c_str(), param2.c_str());
    }
    // printf ignores arguments beyond its conversions, so one call serves formats that use three
    // values or none. With "a", 12 and "x", the unknown symbol format gives "a(12): Unknown
    // symbol: 'x'."
    return Print(format, filename.c_str(), line, param1.c_str(), param2.c_str());
}

} // namespace

AI_CException::AI_CException() = default;

AI_CException::~AI_CException() = default;

AI_CParseException::AI_CParseException()
    : m_nLine(0), m_nCause(unknownError), m_bInitialized(0), m_bLoaded(0),
      m_szFormat{}
{
}

// Null texts become empty strings. The cause is stored unchecked, because CauseFormat brings it
// into range when the message is made.
AI_CParseException::AI_CParseException(char const *pszFilename, int nLine,
                                       int nCause, char const *pszParam1,
                                       char const *pszParam2)
    : m_strFilename(pszFilename ? pszFilename : ""), m_nLine(nLine),
      m_nCause(nCause), m_strParam1(pszParam1 ? pszParam1 : ""),
      m_strParam2(pszParam2 ? pszParam2 : ""), m_bInitialized(0), m_bLoaded(0),
      m_szFormat{}
{
}

AI_CParseException::AI_CParseException(char const *pszFilename, int nLine,
                                       int nCause, char const *pszParam1,
                                       char const *pszParam2,
                                       const AI_SourceSpan &range)
    : AI_CParseException(pszFilename, nLine, nCause, pszParam1, pszParam2)
{
    // A constructor that delegates cannot initialize members as well, so the range is assigned
    // afterwards.
    m_range = range;
}

AI_CParseException::~AI_CParseException() = default;

std::string AI_CParseException::FormatText(int nCause, char const *pszParam1,
                                           char const *pszParam2)
{
    return FormatParseMessage(CauseFormat(nCause), std::string(), 0,
                              pszParam1 ? pszParam1 : "", pszParam2 ? pszParam2 : "",
                              false);
}

int AI_CParseException::GetErrorMessage(char *pszError, unsigned int nMaxError,
                                        unsigned int *pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // The first call settles the format; later calls reuse the copy in m_szFormat.
    if (!m_bInitialized) {
        m_bInitialized = 1;
        m_bLoaded = 1;
        std::strncpy(m_szFormat, CauseFormat(m_nCause), sizeof m_szFormat);
        // strncpy writes no terminating zero when the format fills the buffer, so the last byte is
        // set by hand.
        m_szFormat[sizeof m_szFormat - 1] = '\0';
    }
    if (m_bLoaded)
        korvax::CopyMessage(FormatParseMessage(m_szFormat, m_strFilename, m_nLine,
                                       m_strParam1, m_strParam2),
                    pszError, nMaxError);
    else
        korvax::CopyMessage(std::string(), pszError, nMaxError);
    return m_bLoaded;
}

AI_CScanFailure::AI_CScanFailure(char const *pszFilename, int nLine,
                                 char const *pszText)
    : m_strFilename(pszFilename ? pszFilename : ""), m_nLine(nLine),
      m_strText(pszText ? pszText : "")
{
}

AI_CScanFailure::~AI_CScanFailure() = default;

int AI_CScanFailure::GetErrorMessage(char *pszError, unsigned int nMaxError,
                                     unsigned int *pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // The text is joined on, not used as a format, so a percent sign in it stays as it is.
    korvax::CopyMessage(m_strFilename + "(" + std::to_string(m_nLine) + "): " + m_strText,
                pszError, nMaxError);
    return 1;
}
