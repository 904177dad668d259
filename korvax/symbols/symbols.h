// SPDX-License-Identifier: MIT
#ifndef KORVAX_SYMBOLS_SYMBOLS_H
#define KORVAX_SYMBOLS_SYMBOLS_H

// The symbol table and the built-in vocabulary.
//
// Every name of the script language is interned to a symbol id whose range
// is its class:
//
//   100-299    defines            AI_IsDefine     AI_AddDefine
//   300-499    facts              AI_IsFact       AI_AddFact
//   500-699    actions            AI_IsAction     AI_AddAction
//   1100-3499  parameter symbols  AI_IsParam      AI_AddParam
//              (one kind per block of one hundred, see AI_IsOfType)
//   4001-      constants          AI_IsConstant   AI_AddConstant
//
// The tables are process-wide, guarded by the library's StateLock
// (korvax/base/statelock.h): an analysis run holds it, AI_AddBuiltins and
// AI_DeleteAll take it, any other use holds it while it reads. The table
// owns every name, signature record and value list it holds; callers never
// free what it hands out. Truth values are int, 1 or 0.

#include "korvax/base/export.h"
#include "korvax/base/object.h"
#include "korvax/symbols/gamesettings.h"

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

// The id range of each class of symbol (the table above), named once.
namespace korvax {
struct SymbolIdRange {
    unsigned int first;
    unsigned int last;
};
inline constexpr SymbolIdRange kDefineIds{100, 299};
inline constexpr SymbolIdRange kFactIds{300, 499};
inline constexpr SymbolIdRange kActionIds{500, 699};
inline constexpr SymbolIdRange kParamIds{1100, 3499};
inline constexpr SymbolIdRange kConstantIds{4001, UINT_MAX};
} // namespace korvax

// ---------------------------------------------------------------------------
// Parameter type codes
// ---------------------------------------------------------------------------

// A parameter type code says which arguments one position of a fact or
// action accepts: which parameter symbols, which integers, and whether a
// string. Plain int values 1-37.
typedef int AI_ParamType;

inline constexpr AI_ParamType AI_ptRelOp = 1;
inline constexpr AI_ParamType AI_ptValue = 2;
inline constexpr AI_ParamType AI_ptBuilding = 3;
inline constexpr AI_ParamType AI_ptResearch = 4;
inline constexpr AI_ParamType AI_ptUnit = 5;
inline constexpr AI_ParamType AI_ptCommodity = 6;
inline constexpr AI_ParamType AI_ptCiv = 7;
inline constexpr AI_ParamType AI_ptAge = 8;
inline constexpr AI_ParamType AI_ptDifficulty = 9;
inline constexpr AI_ParamType AI_ptResource = 10;
inline constexpr AI_ParamType AI_ptEventType = 11;
inline constexpr AI_ParamType AI_ptEventId = 12;
inline constexpr AI_ParamType AI_ptGoalId = 13;
inline constexpr AI_ParamType AI_ptMapSize = 14;
inline constexpr AI_ParamType AI_ptMapType = 15;
inline constexpr AI_ParamType AI_ptPlayer = 16;
inline constexpr AI_ParamType AI_ptAchievement = 17;
inline constexpr AI_ParamType AI_ptScore = 18;
inline constexpr AI_ParamType AI_ptStance = 19;
inline constexpr AI_ParamType AI_ptStartingResources = 20;
inline constexpr AI_ParamType AI_ptStrategicNumber = 21;
inline constexpr AI_ParamType AI_ptTimerId = 22;
inline constexpr AI_ParamType AI_ptVictoryCondition = 23;
inline constexpr AI_ParamType AI_ptString = 24;
inline constexpr AI_ParamType AI_ptStringId = 25;
inline constexpr AI_ParamType AI_ptStringIdStart = 26;
inline constexpr AI_ParamType AI_ptStringIdRange = 27;
inline constexpr AI_ParamType AI_ptDifficultyParameter = 28;
inline constexpr AI_ParamType AI_ptTauntStart = 29;
inline constexpr AI_ParamType AI_ptTauntRange = 30;
inline constexpr AI_ParamType AI_ptWallType = 31;
inline constexpr AI_ParamType AI_ptResearchOrAge = 32;
inline constexpr AI_ParamType AI_ptBuildingOrWall = 33;
inline constexpr AI_ParamType AI_ptWallNumber = 34;
inline constexpr AI_ParamType AI_ptSharedGoalId = 35;
inline constexpr AI_ParamType AI_ptSignalId = 36;
inline constexpr AI_ParamType AI_ptTauntId = 37;

// The no-value mark: what a constant lookup answers when it finds no value
// (AI_Constant, AI_CStrategy::Constant).
inline constexpr int AI_NoValue = INT_MIN;

// ---------------------------------------------------------------------------
// AI_CFunction, the signature of one fact or action
// ---------------------------------------------------------------------------

// Symbol id, name and the parameter type codes in argument order; the
// length of the list is the number of arguments. Owns its name and list.
// Records handed out by AI_Fact and AI_Action are owned by the symbol table.
class KORVAX_API AI_CFunction : public CObject {
    DECLARE_DYNAMIC(AI_CFunction)
public:
    // Id 0, empty name, no parameters.
    AI_CFunction();
    // The non-zero codes, in order; a 0 is skipped and does not end the
    // list (16, 0, 2 gives 16, 2).
    AI_CFunction(unsigned int nSID, char const *pszName, int nParam1,
                 int nParam2, int nParam3, int nParam4, int nParam5,
                 int nParam6);
    // The list copied element by element, zeros included.
    AI_CFunction(unsigned int nSID, char const *pszName,
                 std::vector<int> const &aParams);
    AI_CFunction(AI_CFunction const &other) = default;
    ~AI_CFunction() override;

    AI_CFunction &operator=(AI_CFunction const &other) = default;
    // 1 when the ids are equal; names and lists are not compared.
    int operator==(AI_CFunction const &other) const;

    unsigned int GetSID() const;
    // Valid while the record lives and is not assigned to.
    char const *GetName() const;
    std::vector<int> const &GetParams() const;

private:
    unsigned int m_nSID;
    std::string m_strName;
    std::vector<int> m_aParams;
};

// Whether a parameter symbol is acceptable where the code stands: the id
// lies in one of the code's symbol ranges (or an added type's set) and is
// registered. A code without a record accepts every registered symbol.
KORVAX_API int AI_IsOfType(int nType, unsigned int nSID);
// Whether an integer (a literal, or a constant's value) is acceptable: the
// code has an integer range and the value lies in it, bounds included.
KORVAX_API int AI_IsOfType(int nType, int nValue);
// Whether a string literal is acceptable: only for AI_ptString (24); the
// text is not examined.
KORVAX_API int AI_IsOfType(int nType, std::string const &strText);

// What a parameter type code accepts, as AI_IsOfType tests it; the one
// table that descriptions of signatures (hover texts, completion details)
// are written from.
struct AI_ParamTypeInfo {
    struct IdRange {
        unsigned int nFirst, nLast; // inclusive; {0, 0} for none
    };
    struct IntRange {
        int bAny;        // whether any integer is accepted
        int nLow, nHigh; // inclusive
    };
    int nCode;
    char const *pszName; // "AI_ptRelOp"
    IdRange aSymbols[2];
    IntRange integers;
    int bString;
};

// The record of a code: 1-37, then the codes of types that vocabulary
// additions declared; null for any other.
KORVAX_API AI_ParamTypeInfo const *AI_GetParamType(int nType);
// Whether the id lies in one of the type's symbol ranges (registered or
// not).
KORVAX_API int AI_ParamTypeAcceptsId(AI_ParamTypeInfo const &type, unsigned int nSID);

// The kind of parameter symbol a block of one hundred ids holds ("Units",
// "Strategic numbers"); empty for an id outside every block of symbols.
KORVAX_API char const *AI_ParamKind(unsigned int nSID);

// The game setting a define tests: its name as the settings name it
// ("map size") and the value that makes the define hold, or -1 for a flag
// that holds when non-zero. Returns 0 (and leaves out unchanged) for an id
// that no setting decides.
struct AI_DefineSetting {
    char const *pszSetting;
    int nValue;
};
KORVAX_API int AI_GetDefineSetting(unsigned int nSID, AI_DefineSetting &out);

// ---------------------------------------------------------------------------
// The symbol table
// ---------------------------------------------------------------------------

// Lookups. They never fail: an unknown name gives 0, an unknown id an empty
// name, a missing record null, a missing value the no-value mark.

// The id of the symbol of exactly that name (byte for byte); 0 if none.
KORVAX_API unsigned int AI_Symbol(char const *pszName);
// The symbol's name; empty if the id is not registered.
KORVAX_API std::string AI_String(unsigned int nSID);
// The fact's signature record; null if the fact table has none for the id.
// Valid until the record is deleted or replaced.
KORVAX_API AI_CFunction const *AI_Fact(unsigned int nSID);
// The action's signature record; null if none.
KORVAX_API AI_CFunction const *AI_Action(unsigned int nSID);
// The value at that index of the constant's value list (index 0 is the
// value given to AI_AddConstant); AI_NoValue if the id has no value list or
// the index lies outside it.
KORVAX_API int AI_Constant(unsigned int nSID, int nIndex);
// Non-zero when the define holds under AI_gsSettings.
KORVAX_API int AI_Define(unsigned int nSID);

// Classification: the id lies in the class's range and is registered (has
// a name). Only the id table is consulted.
KORVAX_API int AI_IsFact(unsigned int nSID);     // 300-499
KORVAX_API int AI_IsAction(unsigned int nSID);   // 500-699
KORVAX_API int AI_IsDefine(unsigned int nSID);   // 100-299
KORVAX_API int AI_IsParam(unsigned int nSID);    // 1100-3499
KORVAX_API int AI_IsConstant(unsigned int nSID); // above 4000
// Every registered id from nFirst to nLast, ascending.
KORVAX_API std::vector<unsigned int> AI_SymbolsInRange(unsigned int nFirst,
                                                       unsigned int nLast);

// Registration. Interning sets name -> id and id -> name, overwriting what
// either held and testing nothing else: re-registering a name under another
// id moves the name and leaves the old id's name in place.

// Interns (id, name) and stores a record built from the non-zero codes,
// replacing (and releasing) any record the table held for the id.
KORVAX_API void AI_AddFact(unsigned int nSID, char const *pszName,
                           int nParam1, int nParam2, int nParam3,
                           int nParam4, int nParam5, int nParam6);
KORVAX_API void AI_AddAction(unsigned int nSID, char const *pszName,
                             int nParam1, int nParam2, int nParam3,
                             int nParam4, int nParam5, int nParam6);
KORVAX_API void AI_AddDefine(unsigned int nSID, char const *pszName);
KORVAX_API void AI_AddParam(unsigned int nSID, char const *pszName);
// Registers the name under the next-constant counter's id (4001 at load,
// never reset or rewound) with a value list holding nValue; returns the id.
// Does not look the name up first.
KORVAX_API unsigned int AI_AddConstant(char const *pszName, int nValue);
// A constant that reuses the name of a registered symbol (a parameter
// symbol's or a fact's, where the language options let a defconst do so):
// registered under the next-constant counter's id with that name and a
// value list holding nValue, while the name still leads to the symbol
// (AI_Symbol). Returns the constant's id; AI_ShadowConstant finds it from
// the symbol's, until the constant is removed.
KORVAX_API unsigned int AI_AddShadowConstant(unsigned int nBuiltinSID, int nValue);
// The constant that reuses the symbol's name; 0 when none does.
KORVAX_API unsigned int AI_ShadowConstant(unsigned int nBuiltinSID);
// Appends a value to the id's value list; an id without a list leaves every
// table unchanged.
KORVAX_API void AI_AddConstantValue(unsigned int nSID, int nValue);

// The built-in vocabulary: 110 facts, 54 actions, 66
// defines, 547 parameter symbols. Calling one again re-registers the same
// entries.
KORVAX_API void AI_AddFacts();
KORVAX_API void AI_AddActions();
KORVAX_API void AI_AddDefines();
KORVAX_API void AI_AddParams();
// All four, in that order, under the StateLock.
KORVAX_API void AI_AddBuiltins();
// What an analysis does before anything else (AI_CStrategy::Analyze,
// AI_CAnalysisRun): at the first call in the process, registers the
// built-in vocabulary (AI_AddBuiltins) when no define, fact, action or
// parameter symbol is registered, so that a program that forgot it still
// reads "true" as a fact. A program that registers a vocabulary of its own
// (or the built-in one) before its first analysis keeps exactly that; later
// calls do nothing, whatever the tables hold by then. Takes the StateLock.
KORVAX_API void AI_EnsureVocabulary();

// Removal of one symbol: 1 if the id was registered (and is now removed,
// whatever its class), 0 otherwise. AI_DeleteFact, AI_DeleteAction and
// AI_DeleteConstant also release the record or value list held for the id.
KORVAX_API int AI_DeleteFact(unsigned int nSID);
KORVAX_API int AI_DeleteAction(unsigned int nSID);
KORVAX_API int AI_DeleteDefine(unsigned int nSID);
KORVAX_API int AI_DeleteParam(unsigned int nSID);
KORVAX_API int AI_DeleteConstant(unsigned int nSID);

// Removal of a class: every id of the fact (action, constant) table is
// unregistered and its record (value list) released.
KORVAX_API void AI_DeleteFacts();
KORVAX_API void AI_DeleteActions();
KORVAX_API void AI_DeleteConstants();
// Facts, actions, constants, then every other name, under the StateLock;
// the next-constant counter keeps its value.
KORVAX_API void AI_DeleteAll();

// ---------------------------------------------------------------------------
// Vocabulary additions
// ---------------------------------------------------------------------------

// What one vocabulary file adds to the built-in vocabulary, as plain data
// (the front end reads the file). Types are named by their record's name
// ("AI_ptGoalId") or by a name this addition or an earlier one declares.
struct AI_VocabularyAddition {
    // A new parameter type: an integer range, or a set of parameter symbols
    // (existing ones, or new ones registered for the type).
    struct Type {
        std::string name;
        bool bRange = false;
        int nLow = 0, nHigh = 0;          // with bRange, inclusive
        std::vector<std::string> symbols; // without bRange, at least one
        std::string description;
    };
    struct Function {
        std::string name;
        std::vector<std::string> params; // type names, in argument order
        std::string description;
    };
    // A new parameter symbol of a type that holds symbols; value is the
    // object id it stands for (0 when not given).
    struct Param {
        std::string name;
        std::string type;
        int nValue = 0;
        std::string description;
    };
    // A wider integer range for a type that has one.
    struct Range {
        std::string type;
        int nLow = 0, nHigh = 0;
    };
    struct Define {
        std::string name;
        std::string description;
    };
    // The language options the addition turns on (see AI_LanguageOptions);
    // types are named as above.
    struct Options {
        // A typed operand's prefix word and the type of what it marks.
        struct Prefix {
            std::string word;
            std::string type;
        };
        // The integers that may stand for a symbol of a type.
        struct Numbers {
            std::string type;
            int nLow = 0, nHigh = 0;
        };
        std::vector<Prefix> typedOperands;
        bool bStringConstants = false;
        std::vector<Numbers> numbersForSymbols;
        bool bDefconstOverParams = false;
        bool bDefconstOverFacts = false;
        bool bLoadsInPlace = false;
        std::vector<std::string> directiveSymbols;
        bool bBackslashLoadNames = false;
        bool bCaseInsensitiveLoads = false;
    };
    // The file the addition comes from, as the front end names it.
    std::string origin;
    std::vector<Type> types;
    std::vector<Range> ranges;
    std::vector<Function> facts;
    std::vector<Function> actions;
    std::vector<Param> params;
    std::vector<Define> defines;
    Options options;
};

// Where a refused addition went wrong: the list ("types", "ranges",
// "facts", "actions", "parameters", "defines", or one of the options'
// "typedOperands", "numbersForSymbols", "directiveSymbols"), the entry's
// index in it, the entry's field ("name", "params", "type", "symbols",
// "low", "high", "word"; empty for an entry that is a plain name; with an
// index into a list field in nItem, else -1) and what is wrong.
struct AI_VocabularyError {
    std::string list;
    std::size_t nIndex = 0;
    std::string field;
    int nItem = -1;
    std::string message;
};

// Registers everything the addition holds, or nothing: a name that is
// registered already (built in, a constant, or added before) or given
// twice, an unknown type name, an empty or reversed range, a range that
// does not widen, no free id left in a class, make it return 0 and fill
// error; otherwise 1. New facts and actions take the lowest free ids of
// their class, new symbols of a built-in type the lowest free id of the
// type's symbol ranges, symbols of a new type ids from 1500-1599, new
// defines free ids from 230-299 (they never hold), new types the codes
// after 37.
KORVAX_API int AI_AddVocabulary(AI_VocabularyAddition const &addition,
                                AI_VocabularyError &error);
// Removes every addition: the tables hold the built-in vocabulary exactly
// as before the first one (the constants are not touched), and every
// language option is off again.
KORVAX_API void AI_RemoveVocabularies();
// The addition's origin for a symbol id or type code it added, or null for
// a built-in one.
KORVAX_API char const *AI_AddedSymbolOrigin(unsigned int nSID);
KORVAX_API char const *AI_AddedTypeOrigin(int nType);
// The description given for an added symbol or type; empty when none.
KORVAX_API std::string AI_AddedDescription(unsigned int nSID);
KORVAX_API std::string AI_AddedTypeDescription(int nType);
// The value given for an added parameter symbol; 0 when none.
KORVAX_API int AI_AddedParamValue(unsigned int nSID);

// ---------------------------------------------------------------------------
// Language options
// ---------------------------------------------------------------------------

// Ways of writing a script that the built-in language refuses, each off
// (the built-in language exactly) unless a vocabulary addition turns it on.
// What the registered additions turn on is merged: a switch is on when one
// of them turns it on, lists hold every addition's entries.
struct AI_LanguageOptions {
    // Typed operands: an argument written as a prefix word, a colon and a
    // value ("g: my-goal"); the word marks the type of that value.
    struct OperandPrefix {
        std::string word;
        int nType = 0;
        bool operator==(OperandPrefix const &) const = default;
    };
    std::vector<OperandPrefix> operandPrefixes;
    // String constants: (defconst name "text").
    bool bStringConstants = false;
    // Numbers for symbols: an integer in nLow-nHigh (inclusive), or a
    // constant of such a value, where a parameter symbol of the type is
    // expected.
    struct SymbolNumbers {
        int nType = 0;
        int nLow = 0, nHigh = 0;
        bool operator==(SymbolNumbers const &) const = default;
    };
    std::vector<SymbolNumbers> symbolNumbers;
    // A defconst may reuse a parameter symbol's (a fact's) name.
    bool bDefconstOverParams = false;
    bool bDefconstOverFacts = false;
    // Loads read where they stand: a loaded file's constants are known
    // after its load command.
    bool bLoadsInPlace = false;
    // Names accepted after #load-if-defined and #load-if-not-defined beside
    // the defines.
    std::vector<std::string> directiveSymbols;
    // Load names: a single backslash is a folder separator, not an escape.
    bool bBackslashLoadNames = false;
    // Load names: a file missing under its name is looked up ignoring case.
    bool bCaseInsensitiveLoads = false;

    // The type a prefix word marks; 0 when it is none.
    int OperandType(std::string const &word) const
    {
        for (OperandPrefix const &p : operandPrefixes)
            if (p.word == word)
                return p.nType;
        return 0;
    }
    // Whether the integer may stand for a parameter symbol of the type.
    bool NumberStandsForSymbol(int nType, int nValue) const
    {
        for (SymbolNumbers const &n : symbolNumbers)
            if (n.nType == nType && nValue >= n.nLow && nValue <= n.nHigh)
                return true;
        return false;
    }
    bool operator==(AI_LanguageOptions const &) const = default;
};

// The options the registered vocabulary additions turn on, merged; all off
// when none is registered. Valid until the next addition or removal.
KORVAX_API AI_LanguageOptions const &AI_RegisteredLanguageOptions();

// ---------------------------------------------------------------------------
// Define evaluation (shared with AI_CStrategy::Define)
// ---------------------------------------------------------------------------

// Evaluates a define id against a settings record: ids 100, 101, 190, 200
// give their flag unchanged; an id in 110-119, 120-129, 130-139, 140-159,
// 160-169, 170-179, 180-189 or 210-229 gives 1 when its field equals the id
// minus the range's first id; any other id 0. The symbol table is not
// consulted. AI_Define(id) is AI_EvaluateDefine(AI_gsSettings, id).
KORVAX_API int AI_EvaluateDefine(AI_GameSettings const &settings,
                                 unsigned int nSID);

#endif
