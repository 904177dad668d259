// SPDX-License-Identifier: MIT
// The analyzer's exceptions and their messages.

#include "korvax/parser/parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exceptions are built directly, without a parser, and their formatted text, stored fields and
// runtime class are compared with fixed expectations. Most checks go through this helper, which
// fills the buffer with # so that a missing terminator would show, and sets the help context to 99
// so that its reset to 0 is visible. The returned string stops at the terminator, so a small
// capacity shows exactly how much was copied.
std::string Message(AI_CParseException &e, unsigned int capacity = 1024)
{
    std::string buffer(capacity, '#');
    unsigned int help = 99;
    EXPECT_EQ(e.GetErrorMessage(buffer.data(), capacity, &help), 1);
    EXPECT_EQ(help, 0u);
    return buffer.c_str();
}

TEST(ParseException, EveryCauseHasItsText)
{
    // The position in this table is the cause number, so a new cause needs its text at the
    // matching index. The last entry carries neither file nor line.
    const char *expected[] = {
        "a.per(3): Invalid character(s) encountered: 'P'.",
        "a.per(3): Parse error, Bison says: P.",
        "a.per(3): Can't convert 'P' to an integer number.",
        "a.per(3): Fact function name expected, found: 'P'.",
        "a.per(3): Action function name expected, found: 'P'.",
        "a.per(3): Expression expected, found: 'P'.",
        "a.per(3): Define expected, found: 'P'.",
        "a.per(3): Unknown symbol: 'P'.",
        "a.per(3): Wrong number of parameters for 'P'.",
        "a.per(3): Wrong parameter: 'P'.",
        "a.per(3): Invalid probability: P.",
        "a.per(3): Invalid probability sum: P.",
        "a.per(3): Duplicate symbol: 'P'.",
        "a.per(3): Non-const symbol in constant definition: 'P'.",
        "Unknown parse error",
    };
    for (int cause = 0; cause <= AI_CParseException::unknownError; ++cause) {
        AI_CParseException e("a.per", 3, cause, "P", "second");
        EXPECT_EQ(Message(e), expected[cause]) << cause;
        // Asking again must give the same text, so formatting may not use up or alter the stored
        // parts.
        EXPECT_EQ(Message(e), expected[cause]) << "second call, cause " << cause;
        EXPECT_EQ(e.GetCause(), cause);
    }
}

TEST(ParseException, FieldsAndEmptyTexts)
{
    // Null texts are stored as empty strings, and the message then quotes nothing between its
    // apostrophes.
    AI_CParseException e("dir/b.per", 12, AI_CParseException::unknownSymbol, nullptr,
                         nullptr);
    EXPECT_EQ(e.GetFilename(), "dir/b.per");
    EXPECT_EQ(e.GetLine(), 12);
    EXPECT_EQ(e.GetParam1(), "");
    EXPECT_EQ(e.GetParam2(), "");
    EXPECT_EQ(Message(e), "dir/b.per(12): Unknown symbol: ''.");
    // A null buffer of capacity 0 and a null help pointer are accepted, and the call still reports
    // success.
    EXPECT_EQ(e.GetErrorMessage(nullptr, 0, nullptr), 1);

    AI_CParseException empty;
    EXPECT_EQ(empty.GetFilename(), "");
    EXPECT_EQ(Message(empty), "Unknown parse error");
}

TEST(ParseException, CapacityCutsTheCopy)
{
    AI_CParseException e("a.per", 7, AI_CParseException::wrongParam, "xyz", nullptr);
    // Capacity includes the terminator: 10 leaves room for the nine characters of "a.per(7):", and
    // 1 leaves room for none.
    EXPECT_EQ(Message(e, 10), "a.per(7):");
    EXPECT_EQ(Message(e, 1), "");
    EXPECT_EQ(Message(e), "a.per(7): Wrong parameter: 'xyz'.");
}

TEST(ParseException, LongMessagesAreWholeAndTextIsNeverAFormat)
{
    const std::string file(700, 'f');
    // The percent sequences must come out unchanged, in the file name as well as in the parameter.
    const std::string param = std::string(600, 'p') + "%s%d%n%%";
    AI_CParseException e((file + "%d.per").c_str(), 1, AI_CParseException::wrongParam,
                         param.c_str(), nullptr);
    const std::string whole = file + "%d.per(1): Wrong parameter: '" + param + "'.";
    EXPECT_EQ(Message(e, 4096), whole);
    EXPECT_EQ(e.what(), whole);
    // Only the copy is cut, to 1023 characters plus the terminator; what() keeps the whole text.
    EXPECT_EQ(Message(e, 1024), whole.substr(0, 1023));
}

TEST(ParseException, IsKnownByItsRuntimeClassAndCaughtAsCException)
{
    try {
        throw AI_CParseException("a.per", 1, AI_CParseException::parseError, "x", nullptr);
    } catch (CException &e) {
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(AI_CParseException)));
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(AI_CException)));
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
        const CRuntimeClass *cls = e.GetRuntimeClass();
        EXPECT_STREQ(cls->m_lpszClassName, "AI_CParseException");
        // In MFC, schema 0xFFFF marks a class that has runtime type information but no
        // serialization, and CreateObject gives null for a class that can't be created
        // dynamically.
        EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
        EXPECT_EQ(cls->CreateObject(), nullptr);
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(AI_CException));
        EXPECT_STREQ(RUNTIME_CLASS(AI_CException)->m_lpszClassName, "AI_CException");
        EXPECT_EQ(RUNTIME_CLASS(AI_CException)->m_pBaseClass, RUNTIME_CLASS(CException));
    }
    CFileException file(CFileException::fileNotFound, -1, "x", 0);
    EXPECT_FALSE(file.IsKindOf(RUNTIME_CLASS(AI_CParseException)));
}

} // namespace
