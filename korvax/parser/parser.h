// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_PARSER_H
#define KORVAX_PARSER_PARSER_H

// The script parser: the analyzer's exceptions and the parser
// object that reads one script file into its command list.
//
// A script error ends the analysis with one AI_CParseException (file name,
// line, cause, quoted text); a script file that cannot be opened with a
// CFileException. Both are thrown by value and caught as CException &.

#include "korvax/base/exception.h"
#include "korvax/base/export.h"
#include "korvax/base/sourcespan.h"
#include "korvax/strategy/diagnostic.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AI_AheadTaken;
class AI_CAction;
class AI_CActionList;
class AI_CCE;
class AI_CCEList;
class AI_CCommand;
class AI_CCommandList;
class AI_CExprList;
class AI_CExpression;
class AI_CFunction;
struct AI_LanguageOptions;
class AI_CLoadOption;
class AI_CLoadOptionList;
class AI_CNameIndex;
class AI_CStrategy;

// ---------------------------------------------------------------------------
// Token codes
// ---------------------------------------------------------------------------

// The token codes live in korvax::tokens, out of the global namespace, so
// that they never meet a program's own generated parser (whose tokens are
// often named the same): write korvax::tokens::TOK_SYMBOL, or bring them
// in with `using namespace korvax::tokens;`. Defining
// KORVAX_GLOBAL_TOKEN_NAMES before the first include puts them in the global
// namespace as well. (A parser generated in Yacc mode defines its token
// names as macros: include this header before that parser's.)
//
// ORDER TOKENS: the codes of the grammar's named tokens, which the scanner
// delivers and rel_op and if_dir receive; the grammar's %token table, the
// names in its messages (kTokenNames) and the scanner's keyword rules follow
// this order. The character tokens are their own codes ('(', ')', '#'), and
// 0 is the end of the input.
namespace korvax::tokens {

enum AI_Token : int {
    TOK_RW_DEFRULE = 258,
    TOK_RW_DEFCONST = 259,
    TOK_RW_LOAD = 260,
    TOK_RW_LOAD_RANDOM = 261,
    TOK_RW_NOT = 262,
    TOK_RW_AND = 263,
    TOK_RW_XOR = 264,
    TOK_RW_OR = 265,
    TOK_RW_NOR = 266,
    TOK_RW_XNOR = 267,
    TOK_RW_NAND = 268,
    TOK_RW_LESS_THAN = 269,
    TOK_RW_LESS_OR_EQUAL = 270,
    TOK_RW_GREATER_THAN = 271,
    TOK_RW_GREATER_OR_EQUAL = 272,
    TOK_RW_EQUAL = 273,
    TOK_RW_NOT_EQUAL = 274,
    TOK_D_LOAD_IF_DEFINED = 275,
    TOK_D_LOAD_IF_NOT_DEFINED = 276,
    TOK_D_ELSE = 277,
    TOK_D_END_IF = 278,
    TOK_ARROW = 279,
    TOK_SYMBOL = 280,
    TOK_STRING = 281,
    TOK_INTEGER = 282,
    // A typed operand's prefix word with its colon ("g:"), delivered only
    // where the language options declare the word; its value is the word's
    // index in AI_LanguageOptions::operandPrefixes.
    TOK_OPERAND_PREFIX = 283
};

} // namespace korvax::tokens

using korvax::tokens::AI_Token;
#if defined(KORVAX_GLOBAL_TOKEN_NAMES)
using namespace korvax::tokens;
#endif

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

// The root of the analyzer's own exceptions. Holds nothing.
class KORVAX_API AI_CException : public CException {
    DECLARE_DYNAMIC(AI_CException)
public:
    AI_CException();
    ~AI_CException() override;
};

// An error in a script: where it was found, what kind of error (the cause)
// and the text the message quotes. The message is made from the cause's
// fixed format when GetErrorMessage is first asked. Owns copies of its texts.
class KORVAX_API AI_CParseException : public AI_CException {
    DECLARE_DYNAMIC(AI_CParseException)
public:
    // ORDER CAUSES: the values index the message formats.
    // ORDER CAUSES: each cause is the AI_DiagnosticCode of the same number
    // (checked in korvax/strategy/diagnostic.cpp).
    enum Cause {
        invalidCharacter,
        parseError,
        notAnInteger,
        factExpected,
        actionExpected,
        expressionExpected,
        defineExpected,
        unknownSymbol,
        wrongParamCount,
        wrongParam,
        invalidProbability,
        invalidProbabilitySum,
        duplicateSymbol,
        nonConstSymbol,
        unknownError
    };

    // Empty file name and parameters, line 0, cause unknownError.
    AI_CParseException();
    // Copies the texts; a null pointer gives an empty text.
    AI_CParseException(char const *pszFilename, int nLine, int nCause,
                       char const *pszParam1, char const *pszParam2);
    // The same, with the range of what the error blames.
    AI_CParseException(char const *pszFilename, int nLine, int nCause,
                       char const *pszParam1, char const *pszParam2,
                       const AI_SourceSpan &range);
    ~AI_CParseException() override;

    // The cause's text with the parameters in place, without the file and
    // line: "Unknown symbol: 'x'." (for unknownError the bare text).
    static std::string FormatText(int nCause, char const *pszParam1,
                                  char const *pszParam2);

    // "<file>(<line>): <the cause's text with the first parameter>" (for
    // unknownError the bare text), cut to nMaxError - 1 characters and
    // terminated. Stores 0 through pnHelpContext when it is not null.
    // Returns 1.
    int GetErrorMessage(char *pszError, unsigned int nMaxError,
                        unsigned int *pnHelpContext = nullptr) override;

    int GetCause() const { return m_nCause; }
    int GetLine() const { return m_nLine; }
    const std::string &GetFilename() const { return m_strFilename; }
    const std::string &GetParam1() const { return m_strParam1; }
    const std::string &GetParam2() const { return m_strParam2; }
    // What the error blames (no position when raised without one).
    const AI_SourceSpan &GetRange() const { return m_range; }

private:
    std::string m_strFilename;
    int m_nLine;
    int m_nCause;
    std::string m_strParam1;
    std::string m_strParam2;
    int m_bInitialized;
    int m_bLoaded;
    char m_szFormat[128];
    AI_SourceSpan m_range;
};

// What a parse raises when it cannot go on for a reason outside the script:
// the file could not be read ("input in flex scanner failed"), or its text
// did not fit in memory ("out of memory"). The message names the file and the line reached in
// the analyzer's form, "<file>(<line>): <text>". Owns its texts.
class KORVAX_API AI_CScanFailure : public CException {
    DECLARE_DYNAMIC(AI_CScanFailure)
public:
    AI_CScanFailure(char const *pszFilename, int nLine, char const *pszText);
    ~AI_CScanFailure() override;

    int GetErrorMessage(char *pszError, unsigned int nMaxError,
                        unsigned int *pnHelpContext = nullptr) override;

    int GetLine() const { return m_nLine; }
    const std::string &GetFilename() const { return m_strFilename; }
    const std::string &GetText() const { return m_strText; }

private:
    std::string m_strFilename;
    int m_nLine;
    std::string m_strText;
};

// ---------------------------------------------------------------------------
// Parse results kept from one analysis to the next
// ---------------------------------------------------------------------------

// The command lists of the files one analysis parsed, kept for the next
// analyses of the same strategy (a language service analyses it again on
// every edit). An analysis given the cache (AI_AnalysisRequest::parseCache)
// takes a kept list in place of a parse when it is what the parse would
// build now: the file's text is the one it was built from (the same open
// text, shared through AI_CSourceOverlay::Share and still held by the
// overlay, which the cache does not keep alive; or a file on disk whose
// settled stamp, korvax::StampOf, is the same), the game settings and the
// expand switch are the same, every constant the file used has the value
// the parse would give it now (and was not refused), and no name it defines
// has become anything but a constant. A file with an error is never kept;
// one whose inputs changed is parsed again. So nothing of this changes a
// result.
//
// One analysis at a time uses a cache, under the library's StateLock; the
// vocabulary registered must be the same for every analysis given it. A
// file the last analysis did not ask for is dropped when it ends.
class KORVAX_API AI_CParseCache {
public:
    AI_CParseCache();
    AI_CParseCache(const AI_CParseCache &) = delete;
    AI_CParseCache &operator=(const AI_CParseCache &) = delete;
    ~AI_CParseCache();

    // Files kept.
    std::size_t GetCount() const;
    // Of the files analyses asked for: those taken from the cache, and
    // those parsed (and kept when they had no error), since the cache was
    // made.
    std::size_t GetTaken() const;
    std::size_t GetParsed() const;
    // Drops every kept file whose name (as the analysis named it) which
    // accepts: a caller that knows a file is about to change frees its
    // list early.
    void Forget(const std::function<bool(const std::string &name)> &which);

private:
    friend class AI_CParser;
    friend class AI_CAnalysisRun;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// ---------------------------------------------------------------------------
// The parser object
// ---------------------------------------------------------------------------

// Parses script files for one strategy: each production of the grammar
// calls one of the operations below, which check the script against the
// vocabulary and build the object model bottom-up. Refers to the strategy,
// does not own it; during a parse it holds every object and string that is
// not yet part of another object (the remembered lists) and destroys them if
// the parse fails. Between parses both lists are empty.
//
// A parse uses the process-wide parse context (the scanner, the grammar's
// stacks, the token feed): one parse runs at a time in the process, under the
// library's StateLock, which an analysis run holds. What the operations
// promise depends on the mode of the strategy's collector: without one, or
// with one that stops at the first error (the default), the first error of
// the script raises AI_CParseException, and ScanError and ParseError never
// return; with one that goes on after errors, the error is recorded, ScanError
// returns, and the parse resumes at the next command of the conditional block
// the error is in, or at the file's next top-level command. Called
// when no parse runs, an operation that raises blames no place in the file,
// with the file and line where the last parse ended.
class KORVAX_API AI_CParser {
public:
    // pStrategy, which must not be null, answers for files already parsed,
    // for defines and for constants' values, and receives each new list.
    explicit AI_CParser(AI_CStrategy *pStrategy);
    AI_CParser(const AI_CParser &) = delete;
    AI_CParser &operator=(const AI_CParser &) = delete;
    virtual ~AI_CParser();

    // The command list of the file, which the strategy owns: the list
    // registered under exactly this name, or the file read, parsed and
    // registered now. Throws AI_CParseException for an error in the script,
    // CFileException when the file cannot be opened or is not a regular file,
    // AI_CScanFailure when it cannot be read or its text does not fit in
    // memory, and std::bad_alloc when memory runs out while the parse builds
    // the objects; nothing of a failed parse survives it.
    AI_CCommandList *Parse(char const *pszFilename);

    // Raises the syntax error (cause parseError) with the parser's message,
    // the file name and the line counter; never returns. In the mode that
    // goes on after errors, during a parse, it records the error and leaves
    // the parse to resume at the next top-level command.
    [[noreturn]] int ParseError(char const *pszMessage);

    // Whether conditional blocks are replaced by their chosen branch while
    // parsing (library-wide, on by default; under the library's StateLock).
    static int IsExpandBlocks();
    static void EnableExpandBlocks(int bExpand);

protected:
    // The generated parser and the fast path (context_p.h) call the
    // productions' operations, which are named after the grammar's
    // nonterminals; the generated scanner calls tok_integer and ScanError.
    friend int AI_yyparse();
    friend int AI_ScanToken();
    friend void AI_yyerror(char const *pszMessage);
    // A command list the generated parser discards (see resumed_command).
    friend void AI_DiscardedList(AI_CCommandList *pList);
    friend class AI_CFastParse;
    // A parse cache keeps a file only when its parse marked nothing failed.
    friend struct AI_CParseCache::Impl;

    CObject *Remember(CObject *pObject);
    std::string *Remember(std::string *pString);
    CObject *Forget(CObject *pObject);
    std::string *Forget(std::string *pString);
    void DeleteObjects();
    void DeleteStrings();

    // Raises the invalid character: in the first-error mode (the default) it
    // never returns. When the analysis goes on after errors it records the
    // error and returns instead, and the parse resumes at the next command.
    int ScanError(char const *pszText);
    // Converts the integer token's text into nValue and returns TOK_INTEGER;
    // raises notAnInteger for text not consumed to its end or a 32-bit
    // overflow (2147483647 and -2147483648 included). The first form reads
    // a NUL-terminated text, the second nLength bytes not ended by a NUL
    // (what the scanner passes).
    int tok_integer(char const *pszText, int &nValue);
    int tok_integer(char const *pText, std::size_t nLength, int &nValue);

    AI_CCommandList *command_list(AI_CCommand *pCommand);
    AI_CCommandList *command_list(AI_CCommandList *pList, AI_CCommand *pCommand);
    AI_CCommand *command(AI_CCommand *pCommand);
    AI_CCommand *load_command(std::string *pFilename);
    AI_CCommand *load_random_command(AI_CLoadOptionList *pOptions,
                                     std::string *pFilename);
    AI_CLoadOptionList *load_option_list();
    AI_CLoadOptionList *load_option_list(AI_CLoadOptionList *pList,
                                         AI_CLoadOption *pOption);
    AI_CLoadOption *load_option(int nProbability, std::string *pFilename);
    std::string *opt_file_name();
    std::string *opt_file_name(std::string *pFilename);
    AI_CCommand *defrule_command(AI_CCEList *pCEs, AI_CActionList *pActions);
    AI_CCEList *ce_list(AI_CCE *pCE);
    AI_CCEList *ce_list(AI_CCEList *pList, AI_CCE *pCE);
    AI_CActionList *action_list(AI_CAction *pAction);
    AI_CActionList *action_list(AI_CActionList *pList, AI_CAction *pAction);
    AI_CCommand *defconst_command(char const *pszName, int nValue);
    // A string constant's defconst (a language option).
    AI_CCommand *defconst_command(char const *pszName, std::string *pText);
    int const_value(int nValue);
    int const_value(unsigned int nSID);
    AI_CCommand *block(int bIf, unsigned int nSID, AI_CCommandList *pIfCommands,
                       AI_CCommandList *pElseCommands);
    int if_dir(int nToken);
    AI_CCommandList *opt_else();
    AI_CCommandList *opt_else(AI_CCommandList *pCommands);
    AI_CCE *conditional_element(AI_CCE *pCE);
    AI_CCE *test_CE(unsigned int nSID, AI_CExprList *pExpressions);
    AI_CCE *not_CE(AI_CCE *pCE);
    AI_CCE *and_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CCE *xor_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CCE *or_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CCE *nor_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CCE *xnor_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CCE *nand_CE(AI_CCE *pCE1, AI_CCE *pCE2);
    AI_CAction *action(unsigned int nSID, AI_CExprList *pExpressions);
    AI_CExprList *expr_list();
    AI_CExprList *expr_list(AI_CExprList *pList, AI_CExpression *pExpression);
    unsigned int fact_function_name(unsigned int nSID);
    unsigned int action_function_name(unsigned int nSID);
    AI_CExpression *expression(unsigned int nSID);
    AI_CExpression *expression(std::string *pString);
    AI_CExpression *expression(int nValue);
    // A typed operand: the operand (a symbol's or an integer's expression)
    // marked with the prefix of that index.
    AI_CExpression *typed_operand(int nPrefix, AI_CExpression *pOperand);
    std::string *file_name(std::string *pFilename);
    unsigned int symbol(char const *pszText);
    std::string *string(char const *pszText);
    unsigned int rel_op(int nToken);

private:
    // Parse after the context is set: reads, parses and registers the file.
    AI_CCommandList *ParseFile(char const *pszFilename);
    void CheckParams(AI_CFunction const *pFunction, AI_CExprList *pExpressions);

    // Reports an error of the script at range. Without a collector, or with
    // one that stops at the first error, throws AI_CParseException (after
    // recording it); with one that goes on, records it, marks the command
    // being read as failed, and returns.
    void Fail(int nCause, const std::string &param, const AI_SourceSpan &range,
              std::vector<std::string> suggestions = {},
              std::vector<AI_DiagnosticNote> related = {});
    // The command being read fails without a report of its own: it uses a
    // constant whose definition was refused.
    void MarkFailed(const AI_SourcePosition &position);
    // Whether an error was found in this file at or after the position (the
    // start of the command being reduced).
    bool FailedSince(const AI_SourcePosition &position) const;
    // Parses the loaded file now (a language option: loads read where they
    // stand), on a thread of its own, so that its constants are known after
    // the load; name is where the load names it.
    void ReadInPlace(const std::string &filename, const AI_SourceSpan &name);
    // A constant the parse registered (place: its name in the defconst), for
    // the suggestions and the collector.
    void Defined(const std::string &name, unsigned int nSID, const AI_SourceLocation &place);
    // A list taken in place of a parse (read ahead, or from a parse cache:
    // borrowed): registered, with what the parse would have told.
    AI_CCommandList *Took(char const *pszFilename, AI_CCommandList *pList, const AI_AheadTaken &taken,
                          bool bBorrowed);
    // With errors collected: the names that would be accepted in place of
    // the symbol at its place; empty otherwise.
    std::vector<std::string> Suggest(const std::string &name, int nPlace,
                                     std::size_t nArgument) const;
    // The fact or action named by the symbol, whose arguments follow; 0 when
    // the symbol names none (reported, unless the symbol was unknown).
    unsigned int FunctionName(unsigned int nSID, bool bIsFunction, int nCause, int nPlace,
                              AI_CFunction const *pFunction);
    // An argument that stands for one whose error was reported: a symbol
    // expression of id 0, never judged again.
    AI_CExpression *UnjudgedExpression();
    // Destroys parts of a command that is dropped.
    template <class... Parts>
    void Drop(Parts *...pParts);
    // After a syntax error: destroys everything of the parse but the file's
    // list, which the next parse goes on filling.
    void DiscardPartial();
    // Records the syntax error as ParseError does, and returns when the
    // analysis goes on after errors; a defconst it cuts short is refused.
    void RecordSyntaxError(char const *pszMessage);
    // The generated parser's recovery after an error inside a conditional
    // block: destroys what was built of the abandoned commands (the lists
    // of the blocks the parse is inside stay), reads on to where the block
    // goes on, and stands for no command.
    AI_CCommand *resumed_command();
    // A defconst cut short by a syntax or lexical error when errors are
    // collected: a new name is registered, known by name, and every use of
    // it is left unjudged.
    void RefuseUnfinishedConstant();

    // Makes room for one more remembered entry, so that remembering an
    // object that has taken over its parts cannot fail.
    void ReserveObject();
    void ReserveString();
    // Remembers a new command, condition, action or load option in place of
    // the parts it took over; one that is not valid is destroyed with them
    // and null is returned.
    template <class T, class... Parts>
    T *Keep(T *pObject, Parts *...pParts);
    // Remembers a new expression in place of the string it took over.
    AI_CExpression *KeepExpression(AI_CExpression *pExpression,
                                   std::string *pString = nullptr);
    void ForgetPart(CObject *pPart);
    void ForgetPart(std::string *pPart);
    // The logical operator over one condition (not) or two.
    AI_CCE *OperatorCE(int nOp, AI_CCE *pCE1, AI_CCE *pCE2);
    // Appends the command, or with block expansion on, a block's chosen
    // branch in its place.
    void AddCommand(AI_CCommandList *pList, AI_CCommand *pCommand);
    // The value a constant stands for: its first value in the strategy, else
    // its registered value.
    int ConstantValue(unsigned int nSID) const;
    // The language options the file is read with: the strategy's.
    const AI_LanguageOptions &Options() const;
    // Whether an integer is acceptable where the type code stands: in its
    // range, or standing for one of its symbols (the language options'
    // numbers for symbols).
    bool ValueFits(int nType, int nValue) const;
    // Whether the argument is acceptable where the type code stands; for a
    // typed operand, also where its prefix's type stands.
    bool ArgumentFits(int nType, const AI_CExpression &expression) const;
    // For a symbol read as an argument or a constant's value: the constant
    // that reuses its name, where it is to be read as that constant (a value
    // fits, or only a value can stand there); otherwise the symbol.
    unsigned int ReadAsConstant(unsigned int nSID, bool bValueOnly) const;

    std::vector<CObject *> m_lstObjects;
    std::vector<std::string *> m_lstStrings;
    std::string m_strDirectory;
    std::string m_strExtension;
    AI_CStrategy *m_pStrategy;

    // When errors are collected: the file's list, which parses resumed
    // after a syntax error go on filling; the start of the latest error in
    // the file (the commands that hold it are dropped); the latest integer
    // that could not be converted.
    AI_CCommandList *m_pTopList = nullptr;
    // The lists the generated parser discarded since the last recovery.
    std::vector<AI_CCommandList *> m_lstDiscarded;
    AI_SourcePosition m_posFailed;
    AI_SourcePosition m_posBadInteger;
    // The fact or action whose arguments are being read, and the place and
    // symbol (0 for a string or integer) of each argument read so far.
    struct Argument {
        AI_SourceSpan range;
        unsigned int nSID;
    };
    AI_CFunction const *m_pArgFunction = nullptr;
    std::vector<Argument> m_aArguments;
    unsigned int m_nArgumentSID = 0;
    // The conditional blocks open at the command being read (in a parse
    // that stops at its first error; the token feed counts them in one that
    // goes on); the files whose parse this one runs in the middle of, each
    // reading a load where it stands, outermost first.
    int m_nBlockDepth = 0;
    std::vector<std::string> m_inPlace;
    // The text of the string constant the value of the defconst being read
    // names; null when it names none.
    const std::string *m_pValueText = nullptr;
    // The names suggestions are drawn from; made on the first one.
    mutable std::unique_ptr<AI_CNameIndex> m_pNames;

    static int s_bExpandBlocks;
};

#endif
