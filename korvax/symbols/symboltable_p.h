// SPDX-License-Identifier: MIT
#ifndef KORVAX_SYMBOLS_SYMBOLTABLE_P_H
#define KORVAX_SYMBOLS_SYMBOLTABLE_P_H

// Internal to korvax/symbols: not installed, not exported.

#include "korvax/symbols/symbols.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvax::symbols {

// Whether the id has an entry in the id table (whatever its range).
bool IsRegistered(unsigned int nSID);

// One built-in fact or action: id, name and up to six parameter type codes
// in argument order (the unused ones 0).
struct BuiltinFunction {
    unsigned int id;
    char const *name;
    int params[6];
};

// Types of vocabulary additions (types.cpp). AddType records a new type
// under the next code after the last one and returns the code; the symbol
// set is what AI_ParamTypeAcceptsId accepts besides the type's ranges.
int AddType(std::string const &name, AI_ParamTypeInfo::IntRange integers,
            std::vector<unsigned int> symbols);
// Replaces a built-in code's integer range.
void SetTypeIntegers(int nType, AI_ParamTypeInfo::IntRange integers);
// Removes the added types from that code on.
void RemoveTypesFrom(int nType);
// Every built-in range as it was built, and no added type.
void RestoreTypes();
// The code of the type of that record name, built in or added; 0 if none.
int TypeCode(std::string_view name);

// A fact or action record of any number of parameter codes (symboltable.cpp).
void AddFunction(bool bFact, unsigned int nSID, std::string const &name, std::vector<int> params);

} // namespace korvax::symbols

#endif
