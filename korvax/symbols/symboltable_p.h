#ifndef KORVAX_SYMBOLS_SYMBOLTABLE_P_H
#define KORVAX_SYMBOLS_SYMBOLTABLE_P_H

// Internal to korvax/symbols: not installed, not exported.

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

} // namespace korvax::symbols

#endif
