// SPDX-License-Identifier: MIT
// The fast path: the grammar of grammar.y read by recursive descent, for a
// file that stops at its first error.
//
// Each function reads one nonterminal and, like the generated parser's
// reduction, calls the production's operations once all of its symbols are
// read, bottom-up and left to right, with the places of its symbols set for
// AI_RuleRange (an empty rule stands where the symbol before it ends). An
// operation is called before the token after its rule is scanned, so the
// texts it receives are still the scanner's. At the first token that fits
// no production, or at an operation's error (the parser's Fail declines
// while the fast path runs), the parse gives up; the caller has the
// generated parser read the file again and report what it finds.
//
//   command_list : command+
//   command      : '(' load file_name ')' | '(' load-random option* [file_name] ')'
//                | '(' defrule ce+ '=>' action+ ')' | '(' defconst SYMBOL const_value ')'
//                | '(' defconst SYMBOL STRING ')'   (string constants on)
//                | '#' if_dir symbol command_list '#' [else command_list '#'] end-if
//   ce           : '(' SYMBOL expression* ')' | '(' not ce ')' | '(' and|or|... ce ce ')'
//   action       : '(' SYMBOL expression* ')'
//   expression   : SYMBOL | STRING | INTEGER | relational operator
//                | OPERAND_PREFIX (SYMBOL | INTEGER)

#include "korvax/parser/context_p.h"
#include "korvax/parser/parser.h"
#include "korvax/parser/tokenfeed_p.h"
#include "grammar.hpp"

// Drives one AI_CParser from the scanner with a single token of lookahead. AI_FastParse passes the
// running parser to Run, which raises AI_bFastParseRunning and reads the input through File and
// Commands; a decline thrown at any depth unwinds to Run, which clears the partial results and
// rewinds. The readers of commands, conditions and actions start with their first token at hand,
// finish with the token after them at hand, and report their place through span. Before an
// operation, AI_SetRule receives a local array of places, which must stay in scope until that
// operation returns.
KORVAX_PARSE_LOCAL bool AI_bFastParseRunning = false;
bool AI_bFastParseEnabled = true;
KORVAX_PARSE_LOCAL AI_FastParseCounts AI_fastParseCounts;

namespace {

using Range = AI_SourceRange;

// The nesting of conditions and blocks the fast path reads; the generated
// parser's stacks (at most four entries a level) hold far more.
constexpr int kMaxNesting = 1000;

Range Span(const Range &first, const Range &last)
{
    return {first.first_line, first.first_column, last.last_line, last.last_column};
}

// Where an empty rule after prev stands.
Range EmptyAfter(const Range &prev)
{
    // Start and end are both the end of prev, which makes the range empty.
    return {prev.last_line, prev.last_column, prev.last_line, prev.last_column};
}

// Since this does not return, callers can leave a variable unset or a switch without a result on
// the path that declines.
[[noreturn]] void Decline()
{
    throw AI_FastParseDecline{};
}

// Only these two directives open a block. After '#', any other token means that the '#' closes the
// list being read.
bool IsIfDirective(int nCode)
{
    return nCode == TOK_D_LOAD_IF_DEFINED || nCode == TOK_D_LOAD_IF_NOT_DEFINED;
}

} // namespace

// Reads one file. Its state is the token at hand, the current nesting depth, and a '#' that
// Commands has read but its caller has not yet claimed. After a decline the object is discarded,
// so its members need no repair.
class AI_CFastParse {
public:
    AI_CFastParse(const AI_CFastParse &) = delete;
    AI_CFastParse &operator=(const AI_CFastParse &) = delete;

    // AI_FastParse for the parser.
    static bool Run(AI_CParser &parser);

private:
    explicit AI_CFastParse(AI_CParser &parser) : m_parser(parser) {}

    void File();

    // The token being looked at: its code, place and value.
    void Next()
    {
        // The scan comes first because it sets the place and value copied below. For a text,
        // m_value holds only the scanner's pointer, not the characters.
        m_nCode = AI_ScanToken();
        m_loc = AI_tokenPlace;
        m_value = AI_tokenValue;
    }
    void Expect(int nCode) const
    {
        // Checks the token without consuming it, so m_loc and m_value still describe it
        // afterwards.
        if (m_nCode != nCode)
            Decline();
    }
    void Enter()
    {
        // Level 1000 is still read and level 1001 gives up. The flag lets Run count this apart
        // from a file that has an error.
        if (++m_nDepth > kMaxNesting)
            throw AI_FastParseDecline{true};
    }
    void Leave() { --m_nDepth; }

    // Reads commands while they last; at least one. A '#' that no block
    // directive follows ends the list: it is read, and m_bHash says so.
    AI_CCommandList *Commands(const Range &prev, Range &span);
    AI_CCommand *Block(const Range &hash, Range &span);
    AI_CCommand *Parenthesised(Range &span);
    AI_CCommand *Load(const Range &open, Range &span);
    AI_CCommand *LoadRandom(const Range &open, Range &span);
    AI_CCommand *Defrule(const Range &open, Range &span);
    AI_CCommand *Defconst(const Range &open, Range &span);
    // (defconst name "text") from the string on: a string constant.
    AI_CCommand *StringConstant(const Range &open, const Range &word, char const *pszName,
                                const Range &name, Range &span);
    // file_name: the string at hand, read.
    std::string *FileName(const Range &prev);
    AI_CCE *Condition(Range &span);
    AI_CAction *Action(Range &span);
    // ce_list, action_list: items read by read until the token nEnd, the
    // first passed to first, each further one to more.
    template <class List, class Read, class First, class More>
    List *OneOrMore(const Range &prev, int nEnd, Range &span, Read read, First first, More more);
    // expr_list: the arguments after the function name at prev.
    AI_CExprList *Arguments(const Range &prev, Range &span);
    // A typed operand, its prefix at hand, after the place before: the
    // prefix, then the operand, read; span is set to its place.
    AI_CExpression *TypedOperand(const Range &before, Range &span);
    // The '#' that ends a command list.
    Range TakeHash();

    AI_CParser &m_parser;
    int m_nCode = 0;
    Range m_loc{};
    AI_TokenValue m_value{};
    // Blocks and conditions share this count. It measures how many are open at once, so the two
    // operands of an "and" both stand at the same depth.
    int m_nDepth = 0;
    // True from the moment Commands stops at a closing '#' until TakeHash claims it; m_hash is
    // meaningful only in between.
    bool m_bHash = false;
    Range m_hash{};
};

void AI_CFastParse::File()
{
    Next();
    const Range start{1, 1, 1, 1};
    Range span;
    Commands(start, span);
    // Commands also returns at a token that starts no command, such as a stray ')'. Only code 0,
    // the end of the input, with no unclaimed '#' makes a complete file.
    if (m_bHash || m_nCode != 0)
        Decline();
}

AI_CCommandList *AI_CFastParse::Commands(const Range &prev, Range &span)
{
    // Stays null until the first command is read, which is how the exits below recognize an empty
    // list and decline.
    AI_CCommandList *pList = nullptr;
    for (;;) {
        AI_CCommand *pCommand;
        Range command;
        if (m_nCode == '#') {
            // One token cannot tell a new block from the end of the list. The place of '#' is
            // saved before reading on, and then goes either to Block or into m_hash.
            const Range hash = m_loc;
            Next();
            if (!IsIfDirective(m_nCode)) {
                if (!pList)
                    Decline();
                m_bHash = true;
                m_hash = hash;
                return pList;
            }
            pCommand = Block(hash, command);
        } else if (m_nCode == '(') {
            pCommand = Parenthesised(command);
        } else {
            if (!pList)
                Decline();
            return pList;
        }
        if (!pList) {
            // Element 0 is the symbol before the rule and element 1 the command, so the count
            // passed is 1, one less than the array's length.
            const Range rhs[] = {prev, command};
            AI_SetRule(rhs, 1);
            pList = m_parser.command_list(pCommand);
            span = command;
        } else {
            // From the second command on, the rule has two symbols: the list so far and the new
            // command. The list's place then grows to the new command's end.
            const Range rhs[] = {prev, span, command};
            AI_SetRule(rhs, 2);
            pList = m_parser.command_list(pList, pCommand);
            span = Span(span, command);
        }
    }
}

Range AI_CFastParse::TakeHash()
{
    // If the list ended at something other than '#', the block is not closed and the file is
    // declined. Clearing the flag keeps an enclosing list from taking the same '#' as its own.
    if (!m_bHash)
        Decline();
    m_bHash = false;
    return m_hash;
}

AI_CCommand *AI_CFastParse::Block(const Range &hash, Range &span)
{
    // Entered with the directive at hand, its '#' already read. The matching Leave is skipped on a
    // decline, which does no harm because the reader is then dropped.
    Enter();
    const Range directive = m_loc;
    int bIf;
    {
        const Range rhs[] = {hash, directive};
        AI_SetRule(rhs, 1);
        bIf = m_parser.if_dir(m_nCode);
    }
    Next();
    Expect(TOK_SYMBOL);
    const Range name = m_loc;
    unsigned int nSID;
    {
        const Range rhs[] = {directive, name};
        AI_SetRule(rhs, 1);
        // Must run before Next, while the scanner's text for the name is still current.
        nSID = m_parser.symbol(m_value.text);
    }
    Next();
    Range ifSpan;
    AI_CCommandList *pIf = Commands(name, ifSpan);
    // Commands has already moved past this '#', so the token at hand is now either the else or the
    // end-if directive.
    const Range hashElse = TakeHash();
    AI_CCommandList *pElse;
    Range elseSpan;
    if (m_nCode == TOK_D_ELSE) {
        const Range word = m_loc;
        Next();
        Range commands;
        AI_CCommandList *pCommands = Commands(word, commands);
        const Range hashEnd = TakeHash();
        // The else part covers three symbols: the directive, its commands and the '#' after them.
        // That second '#' therefore belongs to the else part and not to the block's own rule.
        const Range rhs[] = {hashElse, word, commands, hashEnd};
        AI_SetRule(rhs, 3);
        pElse = m_parser.opt_else(pCommands);
        elseSpan = Span(word, hashEnd);
    } else {
        // A count of 0 marks an empty rule, the case in which element 0 is read to find where it
        // stands.
        const Range rhs[] = {hashElse};
        AI_SetRule(rhs, 0);
        pElse = m_parser.opt_else();
        elseSpan = EmptyAfter(hashElse);
    }
    Expect(TOK_D_END_IF);
    // The opening '#' appears twice: element 0 is read only for an empty rule, so the first symbol
    // serves as filler there. The seven symbols proper start at element 1, and m_loc is the end-if
    // directive.
    const Range rhs[] = {hash, hash, directive, name, ifSpan, hashElse, elseSpan, m_loc};
    AI_SetRule(rhs, 7);
    // Two operations run under one set of places: the block is made first, then wrapped as a
    // command.
    AI_CCommand *pCommand = m_parser.command(m_parser.block(bIf, nSID, pIf, pElse));
    span = Span(hash, m_loc);
    Leave();
    Next();
    return pCommand;
}

AI_CCommand *AI_CFastParse::Parenthesised(Range &span)
{
    const Range open = m_loc;
    // The word after '(' selects the reader, which starts with that word at hand and receives the
    // place of '(' separately.
    Next();
    switch (m_nCode) {
    case TOK_RW_LOAD:
        return Load(open, span);
    case TOK_RW_LOAD_RANDOM:
        return LoadRandom(open, span);
    case TOK_RW_DEFRULE:
        return Defrule(open, span);
    case TOK_RW_DEFCONST:
        return Defconst(open, span);
    default:
        Decline();
    }
}

std::string *AI_CFastParse::FileName(const Range &prev)
{
    // Leaves the string at hand, unlike the readers of whole commands. Callers take its place from
    // m_loc and then call Next themselves.
    Expect(TOK_STRING);
    const Range rhs[] = {prev, m_loc};
    AI_SetRule(rhs, 1);
    return m_parser.file_name(m_parser.string(m_value.text));
}

AI_CCommand *AI_CFastParse::Load(const Range &open, Range &span)
{
    const Range word = m_loc;
    Next();
    std::string *pName = FileName(word);
    // FileName did not move on, so m_loc is still the place of the string.
    const Range name = m_loc;
    Next();
    Expect(')');
    const Range rhs[] = {open, open, word, name, m_loc};
    AI_SetRule(rhs, 4);
    AI_CCommand *pCommand = m_parser.command(m_parser.load_command(pName));
    span = Span(open, m_loc);
    Next();
    return pCommand;
}

AI_CCommand *AI_CFastParse::LoadRandom(const Range &open, Range &span)
{
    const Range word = m_loc;
    Next();
    AI_CLoadOptionList *pOptions;
    // The list starts empty just after the keyword and keeps that start as it grows. With the
    // keyword ending at column 13, the list runs from 13 to the end of its last option, even if
    // the first option starts at 14.
    Range options = EmptyAfter(word);
    {
        const Range rhs[] = {word};
        AI_SetRule(rhs, 0);
        pOptions = m_parser.load_option_list();
    }
    // An integer always begins an option here, so a string at this point can only be the fallback
    // file, taken after the loop.
    while (m_nCode == TOK_INTEGER) {
        const Range probability = m_loc;
        // Saved now, because reading the file name overwrites m_value.
        const int nProbability = m_value.number;
        Next();
        std::string *pName = FileName(probability);
        const Range name = m_loc;
        const Range option = Span(probability, name);
        {
            // Two rules finish here, each with its own places: first the option from its number
            // and name, then the list extended by that option.
            const Range rhs[] = {options, probability, name};
            AI_SetRule(rhs, 2);
            AI_CLoadOption *pOption = m_parser.load_option(nProbability, pName);
            const Range listRhs[] = {word, options, option};
            AI_SetRule(listRhs, 2);
            pOptions = m_parser.load_option_list(pOptions, pOption);
        }
        options = Span(options, option);
        Next();
    }
    std::string *pDefault;
    Range fallback;
    // At most one fallback is read; a second string fails the check for ')' below.
    if (m_nCode == TOK_STRING) {
        std::string *pName = FileName(options);
        fallback = m_loc;
        const Range rhs[] = {options, fallback};
        AI_SetRule(rhs, 1);
        pDefault = m_parser.opt_file_name(pName);
        Next();
    } else {
        const Range rhs[] = {options};
        AI_SetRule(rhs, 0);
        pDefault = m_parser.opt_file_name();
        fallback = EmptyAfter(options);
    }
    Expect(')');
    const Range rhs[] = {open, open, word, options, fallback, m_loc};
    AI_SetRule(rhs, 5);
    AI_CCommand *pCommand = m_parser.command(m_parser.load_random_command(pOptions, pDefault));
    span = Span(open, m_loc);
    Next();
    return pCommand;
}

template <class List, class Read, class First, class More>
List *AI_CFastParse::OneOrMore(const Range &prev, int nEnd, Range &span, Read read, First first,
                               More more)
{
    List *pList = nullptr;
    // The first item is read before nEnd is tested, so an empty list declines inside read, which
    // expects '('. Any other token that is not nEnd declines the same way, including the end of
    // the input, so the loop cannot run past it.
    do {
        Range one;
        auto *pItem = (this->*read)(one);
        if (!pList) {
            const Range rhs[] = {prev, one};
            AI_SetRule(rhs, 1);
            pList = first(pItem);
            span = one;
        } else {
            const Range rhs[] = {prev, span, one};
            AI_SetRule(rhs, 2);
            pList = more(pList, pItem);
            span = Span(span, one);
        }
    } while (m_nCode != nEnd);
    return pList;
}

AI_CCommand *AI_CFastParse::Defrule(const Range &open, Range &span)
{
    const Range word = m_loc;
    Next();
    Range conditions;
    // The lambdas choose between the two overloads of ce_list, one starting a list and one
    // extending it.
    AI_CCEList *pCEs = OneOrMore<AI_CCEList>(
        word, TOK_ARROW, conditions, &AI_CFastParse::Condition,
        [this](AI_CCE *pCE) { return m_parser.ce_list(pCE); },
        [this](AI_CCEList *pList, AI_CCE *pCE) { return m_parser.ce_list(pList, pCE); });
    // OneOrMore returns only with its end token at hand, so no Expect is needed for the arrow
    // here, nor for the ')' after the actions.
    const Range arrow = m_loc;
    Next();
    Range actions;
    AI_CActionList *pActions = OneOrMore<AI_CActionList>(
        arrow, ')', actions, &AI_CFastParse::Action,
        [this](AI_CAction *pAction) { return m_parser.action_list(pAction); },
        [this](AI_CActionList *pList, AI_CAction *pAction) {
            return m_parser.action_list(pList, pAction);
        });
    const Range rhs[] = {open, open, word, conditions, arrow, actions, m_loc};
    AI_SetRule(rhs, 6);
    AI_CCommand *pCommand = m_parser.command(m_parser.defrule_command(pCEs, pActions));
    span = Span(open, m_loc);
    Next();
    return pCommand;
}

AI_CCommand *AI_CFastParse::Defconst(const Range &open, Range &span)
{
    const Range word = m_loc;
    Next();
    Expect(TOK_SYMBOL);
    // The name's text stays the scanner's: only one symbol, the value's,
    // is scanned after it before the operation runs.
    char const *pszName = m_value.text;
    const Range name = m_loc;
    Next();
    // With string constants off, a string falls through to the value test below and is declined.
    if (m_nCode == TOK_STRING && korvax::feed::g_bStringConstants)
        return StringConstant(open, word, pszName, name, span);
    int nValue;
    {
        // The value is a rule of its own with one symbol, so its places are set before its
        // operation and replaced below by those of the whole command.
        const Range rhs[] = {name, m_loc};
        AI_SetRule(rhs, 1);
        if (m_nCode == TOK_INTEGER)
            nValue = m_parser.const_value(m_value.number);
        else if (m_nCode == TOK_SYMBOL)
            nValue = m_parser.const_value(m_parser.symbol(m_value.text));
        else
            Decline();
    }
    const Range value = m_loc;
    Next();
    Expect(')');
    const Range rhs[] = {open, open, word, name, value, m_loc};
    AI_SetRule(rhs, 5);
    AI_CCommand *pCommand = m_parser.command(m_parser.defconst_command(pszName, nValue));
    span = Span(open, m_loc);
    Next();
    return pCommand;
}

AI_CCommand *AI_CFastParse::StringConstant(const Range &open, const Range &word,
                                           char const *pszName, const Range &name, Range &span)
{
    // The string operation runs only after ')' has been scanned, under the places of the whole
    // command, so this pointer has to outlast that one scan.
    char const *pszText = m_value.text;
    const Range value = m_loc;
    Next();
    Expect(')');
    const Range rhs[] = {open, open, word, name, value, m_loc};
    AI_SetRule(rhs, 5);
    AI_CCommand *pCommand =
        m_parser.command(m_parser.defconst_command(pszName, m_parser.string(pszText)));
    span = Span(open, m_loc);
    Next();
    return pCommand;
}

AI_CCE *AI_CFastParse::Condition(Range &span)
{
    Expect('(');
    Enter();
    const Range open = m_loc;
    Next();
    // Kept because reading the operands overwrites m_nCode, and the operator is needed again to
    // choose the operation.
    const int nOperator = m_nCode;
    const Range first = m_loc;
    AI_CCE *pCE;
    if (nOperator == TOK_SYMBOL) {
        unsigned int nSID;
        {
            const Range rhs[] = {open, first};
            AI_SetRule(rhs, 1);
            // The symbol operation's result feeds fact_function_name, and both finish before the
            // next token is scanned.
            nSID = m_parser.fact_function_name(m_parser.symbol(m_value.text));
        }
        Next();
        Range arguments;
        AI_CExprList *pArguments = Arguments(first, arguments);
        Expect(')');
        const Range rhs[] = {open, open, first, arguments, m_loc};
        AI_SetRule(rhs, 4);
        pCE = m_parser.conditional_element(m_parser.test_CE(nSID, pArguments));
    } else if (nOperator == TOK_RW_NOT) {
        Next();
        Range operand;
        // The operand is a full condition one level deeper, so "not" around a plain test reaches
        // depth 2.
        AI_CCE *pOperand = Condition(operand);
        Expect(')');
        const Range rhs[] = {open, open, first, operand, m_loc};
        AI_SetRule(rhs, 4);
        pCE = m_parser.conditional_element(m_parser.not_CE(pOperand));
    } else if (nOperator >= TOK_RW_AND && nOperator <= TOK_RW_NAND) {
        Next();
        Range left, right;
        // Exactly two operands are read, left before right; a third fails the check for ')'.
        AI_CCE *pLeft = Condition(left);
        AI_CCE *pRight = Condition(right);
        Expect(')');
        const Range rhs[] = {open, open, first, left, right, m_loc};
        AI_SetRule(rhs, 5);
        AI_CCE *pOperator;
        // The range test above lets in the codes from TOK_RW_AND to TOK_RW_NAND. The default
        // stands for TOK_RW_NAND, which relies on that range holding just these six operators.
        switch (nOperator) {
        case TOK_RW_AND:
            pOperator = m_parser.and_CE(pLeft, pRight);
            break;
        case TOK_RW_XOR:
            pOperator = m_parser.xor_CE(pLeft, pRight);
            break;
        case TOK_RW_OR:
            pOperator = m_parser.or_CE(pLeft, pRight);
            break;
        case TOK_RW_NOR:
            pOperator = m_parser.nor_CE(pLeft, pRight);
            break;
        case TOK_RW_XNOR:
            pOperator = m_parser.xnor_CE(pLeft, pRight);
            break;
        default:
            pOperator = m_parser.nand_CE(pLeft, pRight);
            break;
        }
        pCE = m_parser.conditional_element(pOperator);
    } else {
        Decline();
    }
    span = Span(open, m_loc);
    Leave();
    Next();
    return pCE;
}

AI_CAction *AI_CFastParse::Action(Range &span)
{
    // No depth is counted here, because the arguments of an action are flat and cannot contain
    // another action.
    Expect('(');
    const Range open = m_loc;
    Next();
    Expect(TOK_SYMBOL);
    const Range name = m_loc;
    unsigned int nSID;
    {
        const Range rhs[] = {open, name};
        AI_SetRule(rhs, 1);
        nSID = m_parser.action_function_name(m_parser.symbol(m_value.text));
    }
    Next();
    Range arguments;
    AI_CExprList *pArguments = Arguments(name, arguments);
    Expect(')');
    const Range rhs[] = {open, open, name, arguments, m_loc};
    AI_SetRule(rhs, 4);
    AI_CAction *pAction = m_parser.action(nSID, pArguments);
    span = Span(open, m_loc);
    Next();
    return pAction;
}

AI_CExprList *AI_CFastParse::Arguments(const Range &prev, Range &span)
{
    AI_CExprList *pList;
    {
        const Range rhs[] = {prev};
        AI_SetRule(rhs, 0);
        // The list exists before any argument is read, so a call without arguments still gets an
        // empty list and not a null one.
        pList = m_parser.expr_list();
    }
    span = EmptyAfter(prev);
    for (;;) {
        // Places for an argument made of one token. A typed operand replaces them with its own
        // inside TypedOperand.
        const Range rhs[] = {span, m_loc};
        AI_SetRule(rhs, 1);
        AI_CExpression *pExpression;
        Range expression = m_loc;
        switch (m_nCode) {
        case TOK_SYMBOL:
            pExpression = m_parser.expression(m_parser.symbol(m_value.text));
            break;
        case TOK_STRING:
            pExpression = m_parser.expression(m_parser.string(m_value.text));
            break;
        case TOK_RW_LESS_THAN:
        case TOK_RW_LESS_OR_EQUAL:
        case TOK_RW_GREATER_THAN:
        case TOK_RW_GREATER_OR_EQUAL:
        case TOK_RW_EQUAL:
        case TOK_RW_NOT_EQUAL:
            pExpression = m_parser.expression(m_parser.rel_op(m_nCode));
            break;
        case TOK_INTEGER:
            pExpression = m_parser.expression(m_value.number);
            break;
        case TOK_OPERAND_PREFIX:
            pExpression = TypedOperand(span, expression);
            break;
        default:
            // A token that starts no expression ends the list and stays at hand; the caller's
            // check for ')' decides whether it belongs there.
            return pList;
        }
        const Range listRhs[] = {prev, span, expression};
        AI_SetRule(listRhs, 2);
        pList = m_parser.expr_list(pList, pExpression);
        span = Span(span, expression);
        // Done once for every kind of argument, since TypedOperand also returns with its last
        // token still at hand.
        Next();
    }
}

AI_CExpression *AI_CFastParse::TypedOperand(const Range &before, Range &span)
{
    const Range prefix = m_loc;
    // Read before Next, which replaces m_value with that of the operand.
    const int nPrefix = m_value.number;
    Next();
    const Range operand = m_loc;
    AI_CExpression *pOperand;
    {
        // The operand is first reduced as an expression of its own, with the prefix as the symbol
        // before it. The outer rule then covers prefix and operand together.
        const Range rhs[] = {prefix, operand};
        AI_SetRule(rhs, 1);
        if (m_nCode == TOK_SYMBOL)
            pOperand = m_parser.expression(m_parser.symbol(m_value.text));
        else if (m_nCode == TOK_INTEGER)
            pOperand = m_parser.expression(m_value.number);
        else
            Decline();
    }
    const Range rhs[] = {before, prefix, operand};
    AI_SetRule(rhs, 2);
    span = Span(prefix, operand);
    return m_parser.typed_operand(nPrefix, pOperand);
}

bool AI_CFastParse::Run(AI_CParser &parser)
{
    try {
        // The destructor runs on success, on a decline and when some other exception passes
        // through. On a decline it runs before the handler, so the flag is already down while the
        // cleanup below works, and no rule place refers to an array that is gone.
        struct Running {
            Running() { AI_bFastParseRunning = true; }
            ~Running()
            {
                AI_bFastParseRunning = false;
                AI_ForgetRule();
            }
        } running;
        AI_CFastParse(parser).File();
        return true;
    } catch (const AI_FastParseDecline &decline) {
        // A file that nests too deep raises both counts, so nTooDeep is a part of nDeclined.
        ++AI_fastParseCounts.nDeclined;
        if (decline.bTooDeep)
            ++AI_fastParseCounts.nTooDeep;
    }
    // Reached only after a decline. What the operations had built is dropped first, then the
    // scanner and the token feed go back to the start, so that the next reading does not add to
    // half of this one.
    parser.DeleteObjects();
    parser.DeleteStrings();
    parser.m_pArgFunction = nullptr;
    parser.m_aArguments.clear();
    AI_ScanRewind();
    AI_FeedBegin(false);
    return false;
}

bool AI_FastParse()
{
    // AI_pParser is dereferenced unchecked, so it must be set before this call.
    return AI_CFastParse::Run(*AI_pParser);
}
