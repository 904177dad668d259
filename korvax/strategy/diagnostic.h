// SPDX-License-Identifier: MIT
#ifndef KORVAX_STRATEGY_DIAGNOSTIC_H
#define KORVAX_STRATEGY_DIAGNOSTIC_H

// One error the analysis found, as a plain value: where it is, what it is
// and what would fix it. The analysis run collects them (every error, or
// the first only); writers, the editor and the language service read them.
// Nothing here refers to the parser or the strategy, so a diagnostic stays
// valid after both are gone.

#include "korvax/base/export.h"
#include "korvax/base/sourcespan.h"

#include <string>
#include <vector>

// The stable code of each kind of diagnostic. 0 to 13 are the causes of
// AI_CParseException with the same numbers; 14 is that class's unknown
// cause, which nothing raises. ORDER CODES: diagnostic.cpp's kCodes has one
// entry per value, "K" and the value; ORDER CAUSES: the causes in the same
// order (both checked there).
enum AI_DiagnosticCode : int {
    AI_dcInvalidCharacter = 0,
    AI_dcSyntaxError = 1,
    AI_dcInvalidInteger = 2,
    AI_dcFactExpected = 3,
    AI_dcActionExpected = 4,
    AI_dcExpressionExpected = 5,
    AI_dcDefineExpected = 6,
    AI_dcUnknownSymbol = 7,
    AI_dcWrongParameterCount = 8,
    AI_dcWrongParameter = 9,
    AI_dcInvalidProbability = 10,
    AI_dcInvalidProbabilitySum = 11,
    AI_dcDuplicateSymbol = 12,
    AI_dcNonConstantSymbol = 13,
    AI_dcUnknownError = 14,
    // A script file that could not be opened, or not read to its end.
    AI_dcCannotOpenFile = 15,
    AI_dcCannotReadFile = 16,
    AI_dcCount
};

// A place that explains a diagnostic: the construct an error leaves open,
// the end of file where that was found, a load through which the file was
// reached.
struct AI_DiagnosticNote {
    AI_SourceLocation location;
    std::string message;

    friend bool operator==(const AI_DiagnosticNote &, const AI_DiagnosticNote &) = default;
};

struct AI_Diagnostic {
    enum Severity : int { severityError, severityWarning, severityNote };

    // The file the error is in, exactly as the analysis named it.
    std::string file;
    // The line the analyzer's message gives (where the first-error report
    // puts the caret); 0 for an error about a file as a whole.
    int line = 0;
    // What the error blames: a token or a construct. It may begin on an
    // earlier line than line when the construct spans lines.
    AI_SourceSpan range;
    Severity severity = severityError;
    int code = AI_dcUnknownError;
    // The analyzer's text without its "file(line): " part.
    std::string message;
    // The analyzer's message exactly as the first-error report shows it.
    std::string analyzerMessage;
    // Related places, the chain of loads last (innermost load first).
    std::vector<AI_DiagnosticNote> related;
    // Names that would be accepted in place of the blamed one, best first.
    std::vector<std::string> suggestions;

    friend bool operator==(const AI_Diagnostic &, const AI_Diagnostic &) = default;
};

// "K007"; "K???" outside the known codes.
KORVAX_API const char *AI_DiagnosticCodeText(int nCode);
// The short kebab-case name of the code: "unknown-symbol".
KORVAX_API const char *AI_DiagnosticName(int nCode);
// One line that says what the code means, for rule lists.
KORVAX_API const char *AI_DiagnosticSummary(int nCode);

#endif
