// SPDX-License-Identifier: MIT
#include "korvax/strategy/diagnostic.h"

#include "korvax/parser/parser.h"

#include <iterator>
#include <utility>

namespace {

// Describes every diagnostic code in one constant table, indexed by the code's number. The three
// public functions share one bounds-checked lookup and differ only in the column they return and
// in their fallback text. Compile-time checks tie the table to AI_DiagnosticCode and to the
// parser's causes, so a mismatch in count or order stops the build. The returned strings are
// literals or table entries that live as long as the program, and callers don't free them.
struct CodeInfo {
    const char *code;
    const char *name;
    const char *summary;
};

// ORDER CODES: one entry per value of AI_DiagnosticCode. The codes and
// names are stable: tools match on them.
constexpr CodeInfo kCodes[] = {
    {"K000", "invalid-character", "a byte that is no part of the script language"},
    {"K001", "syntax-error", "a token where the grammar does not allow it"},
    {"K002", "invalid-integer", "an integer outside -2147483647 to 2147483646"},
    {"K003", "fact-expected", "a condition that does not name a fact"},
    {"K004", "action-expected", "an action that does not name an action"},
    {"K005", "expression-expected",
     "an argument that is neither a parameter symbol nor a constant"},
    {"K006", "define-expected", "a conditional block over something other than a define"},
    {"K007", "unknown-symbol", "a name the vocabulary does not know"},
    {"K008", "wrong-parameter-count",
     "a fact or action with more or fewer arguments than it takes"},
    {"K009", "wrong-parameter", "an argument of a type its position does not accept"},
    {"K010", "invalid-probability", "a load-random option's probability outside 1 to 100"},
    {"K011", "invalid-probability-sum",
     "load-random options whose probabilities total 100 or more"},
    {"K012", "duplicate-symbol", "a constant named like a built-in symbol"},
    {"K013", "non-constant-symbol", "a constant defined as a symbol that is no constant"},
    {"K014", "unknown-error", "an error of unknown cause"},
    {"K015", "cannot-open-file", "a script file that cannot be opened"},
    {"K016", "cannot-read-file", "a script file that cannot be read to its end"},
};
// The array takes its size from its rows, so a code added to the enum without a row here is caught
// by this count.
static_assert(sizeof kCodes / sizeof *kCodes == AI_dcCount);

// Each entry's code is "K" and its index in three digits.
constexpr bool CodesInOrder()
{
    for (int i = 0; i < AI_dcCount; ++i) {
        const char *c = kCodes[i].code;
        // Index 12 must read K012: 12 / 100 is 0, 12 / 10 % 10 is 1 and 12 % 10 is 2. Two swapped
        // rows therefore fail even though the count is right.
        const bool digits = c[1] - '0' == i / 100 && c[2] - '0' == i / 10 % 10 && c[3] - '0' == i % 10;
        if (c[0] != 'K' || !digits || c[4] != '\0')
            return false;
    }
    return true;
}
static_assert(CodesInOrder(), "kCodes: one entry per AI_DiagnosticCode, in its order");

// ORDER CAUSES: a parse exception's cause is the code of its diagnostic.
using Cause = AI_CParseException::Cause;
constexpr std::pair<int, int> kCauseCodes[] = {
    {Cause::invalidCharacter, AI_dcInvalidCharacter},
    {Cause::parseError, AI_dcSyntaxError},
    {Cause::notAnInteger, AI_dcInvalidInteger},
    {Cause::factExpected, AI_dcFactExpected},
    {Cause::actionExpected, AI_dcActionExpected},
    {Cause::expressionExpected, AI_dcExpressionExpected},
    {Cause::defineExpected, AI_dcDefineExpected},
    {Cause::unknownSymbol, AI_dcUnknownSymbol},
    {Cause::wrongParamCount, AI_dcWrongParameterCount},
    {Cause::wrongParam, AI_dcWrongParameter},
    {Cause::invalidProbability, AI_dcInvalidProbability},
    {Cause::invalidProbabilitySum, AI_dcInvalidProbabilitySum},
    {Cause::duplicateSymbol, AI_dcDuplicateSymbol},
    {Cause::nonConstSymbol, AI_dcNonConstantSymbol},
    {Cause::unknownError, AI_dcUnknownError},
};
// The equality matters because the numbers are used interchangeably: the collector stores a parse
// exception's cause as the diagnostic's code, and the analysis run copies a code back as the
// cause.
constexpr bool CausesAreCodes()
{
    for (const auto &[cause, code] : kCauseCodes)
        if (cause != code)
            return false;
    return true;
}
// The size check is needed as well, since the loop can't notice an absent row. It asks for 15
// rows, codes 0 to 14; the two file codes, 15 and 16, have no cause.
static_assert(CausesAreCodes() && std::size(kCauseCodes) == AI_dcUnknownError + 1,
              "AI_CParseException's causes and AI_DiagnosticCode agree");

const CodeInfo *Find(int nCode)
{
    // Both bounds matter because callers pass a plain int: -1, the cause of a result without a
    // parse error, and 17 both give null.
    return nCode >= 0 && nCode < AI_dcCount ? &kCodes[nCode] : nullptr;
}

} // namespace

const char *AI_DiagnosticCodeText(int nCode)
{
    const CodeInfo *info = Find(nCode);
    return info ? info->code : "K???";
}

const char *AI_DiagnosticName(int nCode)
{
    const CodeInfo *info = Find(nCode);
    return info ? info->name : "unknown-error";
}

const char *AI_DiagnosticSummary(int nCode)
{
    const CodeInfo *info = Find(nCode);
    return info ? info->summary : "an error of unknown cause";
}
