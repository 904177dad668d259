// SPDX-License-Identifier: MIT
// The library's published interface, as an embedder writes against it: each
// operation named, with its exact type, and used the way a caller uses it.
// Compiled only (never run): a change of any of these signatures stops the
// build. The platform's types stand as the port maps them: a string is
// std::string, an int array std::vector<int>, a typed pointer list
// AI_CTypedPtrList<T> (a std::vector<T *> in every way a reader needs), the
// caller's list of children AI_CObjectList.

#include "korvax/korvax.h"

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The operation exists with exactly this type: a cast to a pointer type
// picks the one overload that matches it, and no conversion is allowed.
#define KORVAX_HAS(type, name) static_assert(sizeof(static_cast<type>(&name)) > 0, #name)

using CString = std::string;
using IntArray = std::vector<int>;

// --- The symbol table ---------------------------------------------------------

KORVAX_HAS(unsigned int (*)(char const *), AI_Symbol);
// The reverse of AI_Symbol above: text goes in there and an unsigned int comes out, which is how
// symbols are passed through the rest of this interface. The string is returned by value, so the
// caller holds its own copy.
KORVAX_HAS(CString (*)(unsigned int), AI_String);
// The result points to a const AI_CFunction: a caller can read the signature through it but cannot
// alter the table's entry.
KORVAX_HAS(AI_CFunction const *(*)(unsigned int), AI_Fact);
KORVAX_HAS(AI_CFunction const *(*)(unsigned int), AI_Action);
KORVAX_HAS(int (*)(unsigned int, int), AI_Constant);
KORVAX_HAS(int (*)(unsigned int), AI_Define);
// The answers are int, not bool, and the return type is part of what the cast compares. Changing
// one of these to bool would stop the build even though most callers would still compile.
KORVAX_HAS(int (*)(unsigned int), AI_IsFact);
KORVAX_HAS(int (*)(unsigned int), AI_IsAction);
KORVAX_HAS(int (*)(unsigned int), AI_IsDefine);
KORVAX_HAS(int (*)(unsigned int), AI_IsParam);
KORVAX_HAS(int (*)(unsigned int), AI_IsConstant);
// The six int parameters after the name are the same in number and type as those of the
// AI_CFunction constructor checked below. Default arguments are not part of a function's type, so
// this line cannot tell whether there are any.
KORVAX_HAS(void (*)(unsigned int, char const *, int, int, int, int, int, int), AI_AddFact);
KORVAX_HAS(void (*)(unsigned int, char const *, int, int, int, int, int, int), AI_AddAction);
KORVAX_HAS(void (*)(unsigned int, char const *), AI_AddDefine);
KORVAX_HAS(void (*)(unsigned int, char const *), AI_AddParam);
// Unlike the other operations that add a single name, this one takes no symbol and returns an
// unsigned int. AI_AddConstantValue takes the symbol first, as the others do.
KORVAX_HAS(unsigned int (*)(char const *, int), AI_AddConstant);
KORVAX_HAS(void (*)(unsigned int, int), AI_AddConstantValue);
KORVAX_HAS(void (*)(), AI_AddFacts);
KORVAX_HAS(void (*)(), AI_AddActions);
KORVAX_HAS(void (*)(), AI_AddDefines);
KORVAX_HAS(void (*)(), AI_AddParams);
// Deleting one entry returns an int, while the operations that clear a whole table return nothing.
KORVAX_HAS(int (*)(unsigned int), AI_DeleteFact);
KORVAX_HAS(int (*)(unsigned int), AI_DeleteAction);
KORVAX_HAS(int (*)(unsigned int), AI_DeleteDefine);
KORVAX_HAS(int (*)(unsigned int), AI_DeleteParam);
KORVAX_HAS(int (*)(unsigned int), AI_DeleteConstant);
KORVAX_HAS(void (*)(), AI_DeleteFacts);
KORVAX_HAS(void (*)(), AI_DeleteActions);
KORVAX_HAS(void (*)(), AI_DeleteConstants);
KORVAX_HAS(void (*)(), AI_DeleteAll);

// --- Function signatures ------------------------------------------------------

KORVAX_HAS(int (*)(int, unsigned int), AI_IsOfType);
// AI_IsOfType has three overloads, so its bare address would be ambiguous and the cast is what
// selects one. Signedness matters to callers too: a second argument of 5 picks this overload, and
// 5u picks the unsigned one.
KORVAX_HAS(int (*)(int, int), AI_IsOfType);
KORVAX_HAS(int (*)(int, CString const &), AI_IsOfType);
// The const after the parameter list belongs to the member pointer's type, so dropping it from the
// operator would fail here.
KORVAX_HAS(int (AI_CFunction::*)(AI_CFunction const &) const, AI_CFunction::operator==);
KORVAX_HAS(AI_CFunction &(AI_CFunction::*)(AI_CFunction const &), AI_CFunction::operator=);
KORVAX_HAS(unsigned int (AI_CFunction::*)() const, AI_CFunction::GetSID);
KORVAX_HAS(char const *(AI_CFunction::*)() const, AI_CFunction::GetName);
// The parameters come back by const reference. Returning the vector by value would be a different
// type and would fail, even though a loop over it would look the same.
KORVAX_HAS(IntArray const &(AI_CFunction::*)() const, AI_CFunction::GetParams);
static_assert(std::is_default_constructible_v<AI_CFunction>);
// is_constructible asks whether a call with these argument types compiles, so implicit conversions
// count. It is therefore looser than KORVAX_HAS, which compares parameter types exactly.
static_assert(std::is_constructible_v<AI_CFunction, unsigned int, char const *, int, int, int,
                                      int, int, int>);
static_assert(std::is_constructible_v<AI_CFunction, unsigned int, char const *, IntArray const &>);
static_assert(std::is_copy_constructible_v<AI_CFunction>);
// With a virtual destructor, an object of a derived class may be deleted through a pointer to
// AI_CFunction.
static_assert(std::has_virtual_destructor_v<AI_CFunction>);
// An embedder's compiled code carries these numbers, so the values are pinned as well as the
// names. The samples lie far apart: if the codes are numbered in sequence, one inserted after the
// first would move AI_ptString from 24 to 25 and stop the build.
static_assert(AI_ptRelOp == 1 && AI_ptString == 24 && AI_ptTauntId == 37);
// The smallest 32-bit int is written as a subtraction because 2147483648 does not fit in an int,
// so putting a minus sign before it would not give an expression of type int.
static_assert(AI_NoValue == -2147483647 - 1);

// --- Game settings --------------------------------------------------------------

static_assert(std::is_same_v<decltype(AI_gsSettings), AI_GameSettings>);

// --- The object root and the typed lists --------------------------------------

// Every virtual operation the family shares, overridden as a subclass of an
// embedder does: `override` fails unless each is virtual with this type.
class EmbedderObject : public AI_CObject {
public:
    // GetDescription is the one function here that is not const. The overrides have no bodies,
    // which is enough for a check at compile time, since no EmbedderObject is ever created.
    CString GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;
    const CRuntimeClass *GetRuntimeClass() const override;
};
static_assert(std::has_virtual_destructor_v<AI_CObject>);
KORVAX_HAS(void (AI_CObject::*)(std::ostream &, int) const, AI_CObject::Offset);
// A plain function pointer type matches a static member, so CreateObject can be called without an
// object. A non-static member would need the AI_CObject::* form used for Offset.
KORVAX_HAS(CObject *(*)(), AI_CObject::CreateObject);
static_assert(std::is_base_of_v<CObject, AI_CObject>);

// The argument and the result have the same pointer type, so a caller can add a new action and
// keep the pointer in one expression. Returning void instead would fail the check.
KORVAX_HAS(AI_CAction *(AI_CActionList::*)(AI_CAction *), AI_CActionList::Add);
KORVAX_HAS(int (AI_CActionList::*)(), AI_CActionList::Execute);
// KORVAX_HAS is a macro with two arguments, so its type may hold commas inside parentheses but not
// between angle brackets. A template with two arguments, such as std::map<int, int>, would need an
// alias first, as IntArray is one for the vector.
KORVAX_HAS(AI_CTypedPtrList<AI_CAction> const &(AI_CActionList::*)() const,
           AI_CActionList::GetActions);
KORVAX_HAS(AI_CCE *(AI_CCEList::*)(AI_CCE *), AI_CCEList::Add);
// IsTrue is const while AI_CActionList::Execute is not: conditions can be tested through the const
// list that GetCEs of a rule returns, but its actions cannot be executed through the const list
// from GetActions.
KORVAX_HAS(int (AI_CCEList::*)() const, AI_CCEList::IsTrue);
KORVAX_HAS(AI_CTypedPtrList<AI_CCE> const &(AI_CCEList::*)() const, AI_CCEList::GetCEs);
// Add is overloaded with different results: the form that takes another list returns nothing, and
// the form that takes a single command returns a command pointer.
KORVAX_HAS(void (AI_CCommandList::*)(AI_CCommandList *), AI_CCommandList::Add);
KORVAX_HAS(AI_CCommand *(AI_CCommandList::*)(AI_CCommand *), AI_CCommandList::Add);
KORVAX_HAS(int (AI_CCommandList::*)(), AI_CCommandList::Check);
KORVAX_HAS(void (AI_CCommandList::*)(), AI_CCommandList::Load);
KORVAX_HAS(AI_CTypedPtrList<AI_CCommand> const &(AI_CCommandList::*)() const,
           AI_CCommandList::GetCommands);
KORVAX_HAS(AI_CExpression *(AI_CExprList::*)(AI_CExpression *), AI_CExprList::Add);
KORVAX_HAS(AI_CTypedPtrList<AI_CExpression> const &(AI_CExprList::*)() const,
           AI_CExprList::GetExpressions);
KORVAX_HAS(AI_CLoadOption *(AI_CLoadOptionList::*)(AI_CLoadOption *), AI_CLoadOptionList::Add);
KORVAX_HAS(AI_CTypedPtrList<AI_CLoadOption> const &(AI_CLoadOptionList::*)() const,
           AI_CLoadOptionList::GetLoadOptions);
KORVAX_HAS(int (AI_CLoadOptionList::*)() const, AI_CLoadOptionList::GetTotalProbability);

// The lists are what the accessors return them as: containers of pointers
// that copy, compare and convert as std::vector does.
[[maybe_unused]] void UseTypedLists(const AI_CCommandList &commands, const AI_CExprList &arguments)
{
    // auto drops the reference and the const, so copy is a list of its own. Its elements are
    // pointers, so the commands themselves are shared with the original list. The next line
    // exercises assignment as well as construction.
    auto copy = commands.GetCommands();
    copy = commands.GetCommands();
    [[maybe_unused]] const bool same = copy == commands.GetCommands();
    // The list and the vector are compared in both orders, since an operator written as a member
    // of one type need not accept that type on its right. The last vector holds one null pointer
    // and so is not an empty one.
    [[maybe_unused]] const bool asVector =
        commands.GetCommands() == std::vector<AI_CCommand *>{} &&
        std::vector<AI_CCommand *>{} == commands.GetCommands() &&
        commands.GetCommands() != std::vector<AI_CCommand *>{nullptr};
    // The initialization with = needs an implicit conversion to std::vector. A conversion marked
    // explicit would not compile here.
    const std::vector<AI_CExpression *> converted = arguments.GetExpressions();
    // The begin and end iterators come from two separate calls, a pattern that is valid because
    // the accessor returns a reference to one list. If it returned a copy, the iterators would
    // belong to different containers.
    for (auto it = arguments.GetExpressions().cbegin(); it != arguments.GetExpressions().cend(); ++it)
        static_cast<void>(*it);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        static_cast<void>(*it);
    for (AI_CCommand *pCommand : copy)
        static_cast<void>(pCommand);
    static_cast<void>(copy.size() + copy.empty() + converted.size());
    // The element type has to be exactly AI_CCommand *, not a pointer to const. Because copy was
    // declared with auto, decltype gives the plain list type, whose value_type can be named
    // directly.
    static_assert(std::is_same_v<decltype(copy)::value_type, AI_CCommand *>);
}

// --- Rules, conditions, actions, expressions -----------------------------------

static_assert(std::is_constructible_v<AI_CTestCE, unsigned int, AI_CExprList *>);
static_assert(std::is_constructible_v<AI_COpCE, AI_COpCE::Op, AI_CCE *, AI_CCE *>);
static_assert(std::is_constructible_v<AI_CAction, unsigned int, AI_CExprList *>);
// An expression can be built from an unsigned int, a string pointer or an int, so the argument's
// type decides which constructor runs: AI_CExpression(5) takes the int one and AI_CExpression(5u)
// the unsigned one.
static_assert(std::is_constructible_v<AI_CExpression, unsigned int>);
static_assert(std::is_constructible_v<AI_CExpression, CString *>);
static_assert(std::is_constructible_v<AI_CExpression, int>);
static_assert(std::is_constructible_v<AI_CDefruleCommand, AI_CCEList *, AI_CActionList *>);
// The trait judges access from an unrelated context, so a protected constructor counts as none. A
// derived class can still call it.
static_assert(!std::is_default_constructible_v<AI_CCE>, "protected: for the factory only");
// The whole run from 0 to 6 is pinned, so reordering the enumerators fails here even if every name
// is kept.
static_assert(AI_COpCE::opNot == 0 && AI_COpCE::opAnd == 1 && AI_COpCE::opOr == 2 &&
              AI_COpCE::opXor == 3 && AI_COpCE::opNand == 4 && AI_COpCE::opNor == 5 &&
              AI_COpCE::opXnor == 6);
// These three are static members, as their plain function pointer types show, so an id can be
// tested before there is an object to hold it.
KORVAX_HAS(int (*)(unsigned int), AI_CTestCE::IsFactID);
KORVAX_HAS(int (*)(unsigned int), AI_CAction::IsActionID);
KORVAX_HAS(int (*)(unsigned int), AI_CExpression::IsExpressionID);
KORVAX_HAS(int (AI_CCE::*)() const, AI_CCE::IsValid);
KORVAX_HAS(int (AI_CCE::*)() const, AI_CCE::IsTrue);
KORVAX_HAS(unsigned int (AI_CTestCE::*)() const, AI_CTestCE::GetSID);
// The arguments are returned as a pointer to a const list, so a reader can walk them but cannot
// call the list's non-const Add.
KORVAX_HAS(const AI_CExprList *(AI_CTestCE::*)() const, AI_CTestCE::GetExpressions);
KORVAX_HAS(void (AI_CTestCE::*)(), AI_CTestCE::Invalidate);
KORVAX_HAS(AI_COpCE::Op (AI_COpCE::*)() const, AI_COpCE::GetOp);
// AI_COpCE gives access to its operands as pointers to const AI_CCE, through which IsValid and
// IsTrue remain callable because both are const.
KORVAX_HAS(const AI_CCE *(AI_COpCE::*)() const, AI_COpCE::GetCE1);
KORVAX_HAS(const AI_CCE *(AI_COpCE::*)() const, AI_COpCE::GetCE2);
KORVAX_HAS(void (AI_COpCE::*)(), AI_COpCE::Invalidate);
KORVAX_HAS(unsigned int (AI_CAction::*)() const, AI_CAction::GetSID);
KORVAX_HAS(const AI_CExprList *(AI_CAction::*)() const, AI_CAction::GetExpressions);
KORVAX_HAS(int (AI_CAction::*)() const, AI_CAction::IsValid);
KORVAX_HAS(void (AI_CAction::*)(), AI_CAction::Invalidate);
// Execute is not const, unlike IsValid, so an action that is to be executed must be reached
// through a non-const pointer.
KORVAX_HAS(int (AI_CAction::*)(), AI_CAction::Execute);
KORVAX_HAS(int (AI_CExpression::*)() const, AI_CExpression::GetType);
KORVAX_HAS(const AI_CExpression::Contents &(AI_CExpression::*)() const, AI_CExpression::GetContents);
KORVAX_HAS(int (AI_CExpression::*)() const, AI_CExpression::IsValid);
KORVAX_HAS(void (AI_CExpression::*)(), AI_CExpression::Invalidate);
KORVAX_HAS(const AI_CCEList *(AI_CDefruleCommand::*)() const, AI_CDefruleCommand::GetCEs);
KORVAX_HAS(const AI_CActionList *(AI_CDefruleCommand::*)() const, AI_CDefruleCommand::GetActions);
KORVAX_HAS(void (AI_CDefruleCommand::*)(), AI_CDefruleCommand::Invalidate);

// --- Loading commands -------------------------------------------------------------

class EmbedderCommand : public AI_CCommand {
public:
    // The const in each override matters: without it, IsValid here would be a new function instead
    // of an override, and the override keyword would turn that into an error. Check and Load are
    // not const.
    int IsValid() const override;
    int Check() override;
    void Load() override;
    int IsLoaded() const override;
};
// The strategy is passed as a pointer to non-const, here and in the two load commands that follow,
// so an embedder who holds a const strategy cannot build these.
static_assert(std::is_constructible_v<AI_CDefconstCommand, unsigned int, int, AI_CStrategy *>);
static_assert(std::is_constructible_v<AI_CLoadCommand, CString *, AI_CStrategy *>);
static_assert(std::is_constructible_v<AI_CLoadRandomCommand, AI_CLoadOptionList *, CString *,
                                      AI_CStrategy *>);
static_assert(std::is_constructible_v<AI_CLoadOption, int, CString *>);
// The argument types match those of the parser's block production below: an int, a symbol, and
// then two command lists.
static_assert(std::is_constructible_v<AI_CBlock, int, unsigned int, AI_CCommandList *,
                                      AI_CCommandList *>);
KORVAX_HAS(int (*)(unsigned int), AI_CDefconstCommand::IsConstantID);
KORVAX_HAS(int (*)(unsigned int), AI_CBlock::IsDefineID);
KORVAX_HAS(unsigned int (AI_CDefconstCommand::*)() const, AI_CDefconstCommand::GetSID);
KORVAX_HAS(int (AI_CDefconstCommand::*)() const, AI_CDefconstCommand::GetValue);
KORVAX_HAS(void (AI_CDefconstCommand::*)(), AI_CDefconstCommand::Invalidate);
// The file name is returned as a pointer, which can be null, whereas
// AI_CParseException::GetFilename returns a reference. Callers of the two have to be written
// differently.
KORVAX_HAS(CString const *(AI_CLoadCommand::*)() const, AI_CLoadCommand::GetFilename);
KORVAX_HAS(AI_CCommandList const *(AI_CLoadCommand::*)() const, AI_CLoadCommand::GetCommands);
KORVAX_HAS(void (AI_CLoadCommand::*)(), AI_CLoadCommand::Invalidate);
KORVAX_HAS(AI_CLoadOptionList const *(AI_CLoadRandomCommand::*)() const,
           AI_CLoadRandomCommand::GetOptions);
KORVAX_HAS(CString const *(AI_CLoadRandomCommand::*)() const, AI_CLoadRandomCommand::GetFilename);
KORVAX_HAS(AI_CCommandList const *(AI_CLoadRandomCommand::*)() const,
           AI_CLoadRandomCommand::GetCommands);
KORVAX_HAS(void (AI_CLoadRandomCommand::*)(), AI_CLoadRandomCommand::Invalidate);
// Matches the int that the AI_CLoadOption constructor takes first. GetTotalProbability of the
// option list has the same result type.
KORVAX_HAS(int (AI_CLoadOption::*)() const, AI_CLoadOption::GetProbability);
KORVAX_HAS(CString const *(AI_CLoadOption::*)() const, AI_CLoadOption::GetFilename);
KORVAX_HAS(int (AI_CLoadOption::*)() const, AI_CLoadOption::IsValid);
KORVAX_HAS(void (AI_CLoadOption::*)(), AI_CLoadOption::Invalidate);
KORVAX_HAS(int (AI_CBlock::*)() const, AI_CBlock::GetIf);
KORVAX_HAS(unsigned int (AI_CBlock::*)() const, AI_CBlock::GetSID);
KORVAX_HAS(AI_CCommandList const *(AI_CBlock::*)() const, AI_CBlock::GetIfCommands);
KORVAX_HAS(AI_CCommandList const *(AI_CBlock::*)() const, AI_CBlock::GetElseCommands);
KORVAX_HAS(void (AI_CBlock::*)(), AI_CBlock::Invalidate);

// --- The parser -------------------------------------------------------------------

// The token codes under their own names, out of the global namespace.
using namespace korvax::tokens;
// decltype of an enumerator is the plain enumeration type. A const variable of that type would
// yield const AI_Token and fail this check, and a macro that expands to a number would fail it as
// well.
static_assert(std::is_same_v<decltype(TOK_SYMBOL), AI_Token>);
// Bison gives 258 to the first named token, since lower codes are kept for single characters and
// its own special tokens. The other samples catch shifts: with codes given in sequence, a token
// inserted after TOK_RW_NAND would move TOK_RW_NOT_EQUAL from 274 to 275.
static_assert(TOK_RW_DEFRULE == 258 && TOK_RW_NAND == 268 && TOK_RW_NOT_EQUAL == 274 &&
              TOK_D_LOAD_IF_DEFINED == 275 && TOK_D_END_IF == 278 && TOK_ARROW == 279 &&
              TOK_SYMBOL == 280 && TOK_STRING == 281 && TOK_INTEGER == 282);
static_assert(std::is_constructible_v<AI_CParser, AI_CStrategy *>);
static_assert(std::has_virtual_destructor_v<AI_CParser>);
KORVAX_HAS(AI_CCommandList *(AI_CParser::*)(char const *), AI_CParser::Parse);
KORVAX_HAS(int (AI_CParser::*)(char const *), AI_CParser::ParseError);
// Both functions are static and take no parser, so this switch belongs to the class and not to a
// single parser object. Turning it on or off is not limited to the parser at hand.
KORVAX_HAS(int (*)(), AI_CParser::IsExpandBlocks);
KORVAX_HAS(void (*)(int), AI_CParser::EnableExpandBlocks);

// The productions' operations are protected: an embedder's parser reaches
// them as a subclass does.
class EmbedderParser : public AI_CParser {
public:
    using AI_CParser::AI_CParser;

    // A protected member is named through the subclass, in a complete-class
    // context.
    static void Signatures()
    {
        using P = EmbedderParser;
        // Remember and Forget hand back the type they are given, so a call can be wrapped around
        // an expression. Each needs two overloads because CString is std::string here and does not
        // derive from CObject.
        KORVAX_HAS(CObject *(P::*)(CObject *), P::Remember);
        KORVAX_HAS(CString *(P::*)(CString *), P::Remember);
        KORVAX_HAS(CObject *(P::*)(CObject *), P::Forget);
        KORVAX_HAS(CString *(P::*)(CString *), P::Forget);
        // Objects and strings also have separate clean-up operations, matching the two overloads
        // of Remember and Forget.
        KORVAX_HAS(void (P::*)(), P::DeleteObjects);
        KORVAX_HAS(void (P::*)(), P::DeleteStrings);
        KORVAX_HAS(int (P::*)(char const *), P::ScanError);
        // The int result is the token code, and the number read comes back through the reference.
        // Integer below shows the two used together.
        KORVAX_HAS(int (P::*)(char const *, int &), P::tok_integer);
        // Productions for lists come in pairs: one overload starts the list and the other takes
        // the list so far with the next element. For load_option_list and expr_list the first
        // overload takes nothing, so those lists can start out empty.
        KORVAX_HAS(AI_CCommandList *(P::*)(AI_CCommand *), P::command_list);
        KORVAX_HAS(AI_CCommandList *(P::*)(AI_CCommandList *, AI_CCommand *), P::command_list);
        KORVAX_HAS(AI_CCommand *(P::*)(AI_CCommand *), P::command);
        KORVAX_HAS(AI_CCommand *(P::*)(CString *), P::load_command);
        KORVAX_HAS(AI_CCommand *(P::*)(AI_CLoadOptionList *, CString *), P::load_random_command);
        KORVAX_HAS(AI_CLoadOptionList *(P::*)(), P::load_option_list);
        KORVAX_HAS(AI_CLoadOptionList *(P::*)(AI_CLoadOptionList *, AI_CLoadOption *),
                   P::load_option_list);
        KORVAX_HAS(AI_CLoadOption *(P::*)(int, CString *), P::load_option);
        // An optional part has two overloads: the one without parameters stands for its absence,
        // and the other passes on what was parsed. opt_else follows the same pattern.
        KORVAX_HAS(CString *(P::*)(), P::opt_file_name);
        KORVAX_HAS(CString *(P::*)(CString *), P::opt_file_name);
        KORVAX_HAS(AI_CCommand *(P::*)(AI_CCEList *, AI_CActionList *), P::defrule_command);
        KORVAX_HAS(AI_CCEList *(P::*)(AI_CCE *), P::ce_list);
        KORVAX_HAS(AI_CCEList *(P::*)(AI_CCEList *, AI_CCE *), P::ce_list);
        KORVAX_HAS(AI_CActionList *(P::*)(AI_CAction *), P::action_list);
        KORVAX_HAS(AI_CActionList *(P::*)(AI_CActionList *, AI_CAction *), P::action_list);
        // The constant's name arrives as text here, whereas the AI_CDefconstCommand constructor
        // takes a symbol's unsigned int.
        KORVAX_HAS(AI_CCommand *(P::*)(char const *, int), P::defconst_command);
        // A constant's value can be given as an int or as an unsigned int, and both overloads
        // yield an int, which is what defconst_command takes as its second argument.
        KORVAX_HAS(int (P::*)(int), P::const_value);
        KORVAX_HAS(int (P::*)(unsigned int), P::const_value);
        KORVAX_HAS(AI_CCommand *(P::*)(int, unsigned int, AI_CCommandList *, AI_CCommandList *),
                   P::block);
        KORVAX_HAS(int (P::*)(int), P::if_dir);
        KORVAX_HAS(AI_CCommandList *(P::*)(), P::opt_else);
        KORVAX_HAS(AI_CCommandList *(P::*)(AI_CCommandList *), P::opt_else);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *), P::conditional_element);
        KORVAX_HAS(AI_CCE *(P::*)(unsigned int, AI_CExprList *), P::test_CE);
        // Negation takes one operand, while the six productions after it take two. All of them
        // return the base type AI_CCE *, so their results can be nested as operands of one
        // another.
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *), P::not_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::and_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::xor_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::or_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::nor_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::xnor_CE);
        KORVAX_HAS(AI_CCE *(P::*)(AI_CCE *, AI_CCE *), P::nand_CE);
        KORVAX_HAS(AI_CAction *(P::*)(unsigned int, AI_CExprList *), P::action);
        KORVAX_HAS(AI_CExprList *(P::*)(), P::expr_list);
        KORVAX_HAS(AI_CExprList *(P::*)(AI_CExprList *, AI_CExpression *), P::expr_list);
        KORVAX_HAS(unsigned int (P::*)(unsigned int), P::fact_function_name);
        KORVAX_HAS(unsigned int (P::*)(unsigned int), P::action_function_name);
        // The overloads mirror the three constructors of AI_CExpression, in the same order.
        KORVAX_HAS(AI_CExpression *(P::*)(unsigned int), P::expression);
        KORVAX_HAS(AI_CExpression *(P::*)(CString *), P::expression);
        KORVAX_HAS(AI_CExpression *(P::*)(int), P::expression);
        KORVAX_HAS(CString *(P::*)(CString *), P::file_name);
        KORVAX_HAS(unsigned int (P::*)(char const *), P::symbol);
        KORVAX_HAS(CString *(P::*)(char const *), P::string);
        KORVAX_HAS(unsigned int (P::*)(int), P::rel_op);
    }

    // The scanner's call as the scanner writes it.
    int Integer(char const *pszText)
    {
        // The zero gives nValue a defined value even if tok_integer returns without setting it.
        int nValue = 0;
        // The call is completed before either branch is evaluated, so nValue already holds the
        // result when it is read. Any token other than TOK_INTEGER yields 0, which a caller cannot
        // tell from a number that is itself 0.
        return tok_integer(pszText, nValue) == TOK_INTEGER ? nValue : 0;
    }
};

// --- The exceptions -----------------------------------------------------------

static_assert(std::is_base_of_v<CException, AI_CException>);
// is_base_of also accepts a private base. The static_cast in LineOf asks for more: it compiles
// only if CException is an accessible base of AI_CParseException.
static_assert(std::is_base_of_v<AI_CException, AI_CParseException>);
static_assert(std::is_default_constructible_v<AI_CParseException>);
static_assert(std::is_constructible_v<AI_CParseException, char const *, int, int, char const *,
                                      char const *>);
// The buffer's size is an unsigned int, so a size_t from sizeof is converted at the call. All
// three parameters belong to the type, even where a caller leaves the last one to a default.
KORVAX_HAS(int (AI_CParseException::*)(char *, unsigned int, unsigned int *),
           AI_CParseException::GetErrorMessage);
KORVAX_HAS(int (AI_CParseException::*)() const, AI_CParseException::GetCause);
KORVAX_HAS(int (AI_CParseException::*)() const, AI_CParseException::GetLine);
// The three strings are returned by const reference, so they must be copied if they are needed
// after the handler has ended and the exception is gone.
KORVAX_HAS(CString const &(AI_CParseException::*)() const, AI_CParseException::GetFilename);
KORVAX_HAS(CString const &(AI_CParseException::*)() const, AI_CParseException::GetParam1);
KORVAX_HAS(CString const &(AI_CParseException::*)() const, AI_CParseException::GetParam2);
// The first three causes and the one numbered 14 are pinned. If the causes are numbered in
// sequence, one added in between shifts unknownError and stops the build.
static_assert(AI_CParseException::invalidCharacter == 0 && AI_CParseException::parseError == 1 &&
              AI_CParseException::notAnInteger == 2 && AI_CParseException::unknownError == 14);

// --- The strategy -----------------------------------------------------------------

static_assert(std::is_constructible_v<AI_CStrategy, char const *, char const *,
                                      AI_GameSettings const &>);
class EmbedderStrategy : public AI_CStrategy {
public:
    // Declared without a body: no EmbedderStrategy is created, so no arguments for the base class
    // constructor have to be chosen.
    EmbedderStrategy();
    void Analyze() override;
    CString GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;
    // The parts of the printed strategy are virtual one by one, so an embedder can replace a
    // single section without rewriting PrettyPrint.
    void PrettyPrintGameSettings(std::ostream &os, int nLevel) const override;
    void PrettyPrintFiles(std::ostream &os, int nLevel) const override;
    void PrettyPrintConstants(std::ostream &os, int nLevel) const override;
    void PrettyPrintCommands(std::ostream &os, int nLevel) const override;

    // As in EmbedderParser, these members are named through the subclass from inside it.
    // DeleteConstants and DeleteCommandLists are checked from namespace scope below, which works
    // because they are public.
    static void Signatures()
    {
        using S = EmbedderStrategy;
        KORVAX_HAS(void (S::*)(), S::DestroyConstants);
        KORVAX_HAS(void (S::*)(), S::DestroyCommandLists);
    }
};
static_assert(std::is_base_of_v<AI_CObject, AI_CStrategy>);
KORVAX_HAS(int (AI_CStrategy::*)(unsigned int) const, AI_CStrategy::Define);
// The int that AddFilename returns has the type that Filename takes, and Filename gives back a
// plain character pointer, not a string of the caller's own.
KORVAX_HAS(int (AI_CStrategy::*)(char const *), AI_CStrategy::AddFilename);
KORVAX_HAS(char const *(AI_CStrategy::*)(int) const, AI_CStrategy::Filename);
KORVAX_HAS(void (AI_CStrategy::*)(), AI_CStrategy::DeleteFilenames);
KORVAX_HAS(void (AI_CStrategy::*)(unsigned int, int), AI_CStrategy::AddConstantValue);
// The parameters and the result are the same as those of the global AI_Constant, but this one is a
// const member and so can be called on a const strategy.
KORVAX_HAS(int (AI_CStrategy::*)(unsigned int, int) const, AI_CStrategy::Constant);
KORVAX_HAS(int (AI_CStrategy::*)(unsigned int), AI_CStrategy::DeleteConstant);
KORVAX_HAS(void (AI_CStrategy::*)(), AI_CStrategy::DeleteConstants);
// The function is const, yet the list it returns is not: a const strategy still hands out command
// lists that can be changed.
KORVAX_HAS(AI_CCommandList *(AI_CStrategy::*)(char const *) const, AI_CStrategy::CommandList);
KORVAX_HAS(void (AI_CStrategy::*)(char const *, AI_CCommandList *), AI_CStrategy::AddCommandList);
KORVAX_HAS(void (AI_CStrategy::*)(), AI_CStrategy::DeleteCommandLists);

// How an embedder's handler tells the analyzer's exception from the others.
[[maybe_unused]] int LineOf(CException &e)
{
    // IsKindOf also accepts classes derived from AI_CParseException. The test has to come before
    // the cast, because static_cast checks nothing at run time and would be undefined behaviour
    // for another kind of exception.
    if (e.IsKindOf(RUNTIME_CLASS(AI_CParseException)))
        return static_cast<AI_CParseException &>(e).GetLine();
    // Other exceptions have no line to report, so 0 stands for "no line".
    return 0;
}

} // namespace
