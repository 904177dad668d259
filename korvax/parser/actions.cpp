#include "korvax/parser/parser.h"

#include "korvax/base/number.h"
#include "korvax/parser/context.h"
#include "grammar.hpp"

#include <cstdint>

int AI_CParser::ScanError(char const *pszText)
{
    AI_RaiseParseException(AI_CParseException::invalidCharacter, pszText);
}

int AI_CParser::tok_integer(char const *pszText, int &nValue)
{
    char const *pszEnd = pszText;
    const std::int32_t n = StrToLong32(pszText, &pszEnd);
    nValue = n;
    if (*pszEnd != '\0' || n == INT32_MAX || n == INT32_MIN)
        AI_RaiseParseException(AI_CParseException::notAnInteger, pszText);
    return TOK_INTEGER;
}

AI_CCommandList *AI_CParser::command_list(AI_CCommand *) { return nullptr; }
AI_CCommandList *AI_CParser::command_list(AI_CCommandList *pList, AI_CCommand *) { return pList; }
AI_CCommand *AI_CParser::command(AI_CCommand *pCommand) { return pCommand; }
AI_CCommand *AI_CParser::load_command(std::string *) { return nullptr; }
AI_CCommand *AI_CParser::load_random_command(AI_CLoadOptionList *, std::string *) { return nullptr; }
AI_CLoadOptionList *AI_CParser::load_option_list() { return nullptr; }
AI_CLoadOptionList *AI_CParser::load_option_list(AI_CLoadOptionList *pList, AI_CLoadOption *) { return pList; }
AI_CLoadOption *AI_CParser::load_option(int, std::string *) { return nullptr; }
std::string *AI_CParser::opt_file_name() { return nullptr; }
std::string *AI_CParser::opt_file_name(std::string *pFilename) { return pFilename; }
AI_CCommand *AI_CParser::defrule_command(AI_CCEList *, AI_CActionList *) { return nullptr; }
AI_CCEList *AI_CParser::ce_list(AI_CCE *) { return nullptr; }
AI_CCEList *AI_CParser::ce_list(AI_CCEList *pList, AI_CCE *) { return pList; }
AI_CActionList *AI_CParser::action_list(AI_CAction *) { return nullptr; }
AI_CActionList *AI_CParser::action_list(AI_CActionList *pList, AI_CAction *) { return pList; }
AI_CCommand *AI_CParser::defconst_command(char const *, int) { return nullptr; }
int AI_CParser::const_value(int nValue) { return nValue; }
int AI_CParser::const_value(unsigned int) { return 0; }
AI_CCommand *AI_CParser::block(int, unsigned int, AI_CCommandList *, AI_CCommandList *) { return nullptr; }
int AI_CParser::if_dir(int nToken) { return nToken == TOK_D_LOAD_IF_DEFINED; }
AI_CCommandList *AI_CParser::opt_else() { return nullptr; }
AI_CCommandList *AI_CParser::opt_else(AI_CCommandList *pCommands) { return pCommands; }
AI_CCE *AI_CParser::conditional_element(AI_CCE *pCE) { return pCE; }
AI_CCE *AI_CParser::test_CE(unsigned int, AI_CExprList *) { return nullptr; }
AI_CCE *AI_CParser::not_CE(AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::and_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::xor_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::or_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::nor_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::xnor_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CCE *AI_CParser::nand_CE(AI_CCE *, AI_CCE *) { return nullptr; }
AI_CAction *AI_CParser::action(unsigned int, AI_CExprList *) { return nullptr; }
AI_CExprList *AI_CParser::expr_list() { return nullptr; }
AI_CExprList *AI_CParser::expr_list(AI_CExprList *pList, AI_CExpression *) { return pList; }
unsigned int AI_CParser::fact_function_name(unsigned int nSID) { return nSID; }
unsigned int AI_CParser::action_function_name(unsigned int nSID) { return nSID; }
AI_CExpression *AI_CParser::expression(unsigned int) { return nullptr; }
AI_CExpression *AI_CParser::expression(std::string *) { return nullptr; }
AI_CExpression *AI_CParser::expression(int) { return nullptr; }
std::string *AI_CParser::file_name(std::string *pFilename) { return pFilename; }
unsigned int AI_CParser::symbol(char const *) { return 0; }
std::string *AI_CParser::string(char const *) { return nullptr; }
unsigned int AI_CParser::rel_op(int) { return 0; }
void AI_CParser::CheckParams(AI_CFunction const *, AI_CExprList *) {}
