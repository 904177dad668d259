// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_VOCABULARY_P_H
#define KORVAX_SERVICE_VOCABULARY_P_H

// A copy of the built-in tables and the texts written from them
// (vocabulary.cpp). Not part of the library's interface.

#include "korvax/service/service.h"
#include "korvax/symbols/symbols.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvax::service {

enum class SymbolClass { none, define, fact, action, parameter };

struct Word {
    unsigned int id = 0;
    std::string name;
    SymbolClass cls = SymbolClass::none;
    std::vector<int> params; // facts and actions
    // For a name a vocabulary file added: the file, its description and,
    // for a parameter symbol, the value it stands for (0: none given).
    std::string origin;
    std::string description;
    int value = 0;
};

// A parameter type as the tables held it when the copy was taken.
struct TypeRecord {
    int code = 0;
    std::string name;
    AI_ParamTypeInfo::IdRange symbols[2] = {};
    AI_ParamTypeInfo::IntRange integers = {};
    bool string = false;
    std::vector<unsigned int> members; // a set type's symbols, sorted
    std::string origin;                // for a type a vocabulary file added
    std::string description;
};

class Vocabulary {
public:
    // Reads the process-wide tables; the caller holds the StateLock.
    Vocabulary();
    const Word *Find(std::string_view name) const;
    const Word *ById(unsigned int id) const;
    const std::vector<const Word *> &OfClass(SymbolClass cls) const;
    // The type of a code; null when the tables had none.
    const TypeRecord *Type(int code) const;

    // The comparison operators written as signs, and the symbols they name.
    struct RelOpSign {
        std::string_view sign, name;
    };
    static std::span<const RelOpSign> RelOpSigns();
    // A type code's name for people: "relop", "value", "strategic-number".
    std::string ParameterName(int code) const;
    // "(food-amount relop value)".
    std::string Signature(const Word &function) const;
    // What a type code accepts: "player: Player wildcards, ..., or an
    // integer from 1 to 8".
    std::string TypeText(int code) const;
    // Whether a parameter symbol or an integer fits the type.
    bool Accepts(int code, const Word &parameter) const;
    bool AcceptsValue(int code, int value) const;
    // The hover text of a name; an added name's says so after its first
    // line.
    std::string Describe(const Word &word, const AI_GameSettings &settings) const;

private:
    std::string DescribeBuiltin(const Word &word, const AI_GameSettings &settings) const;

    std::vector<Word> m_words;
    std::vector<TypeRecord> m_types; // by code, from 1
    std::unordered_map<std::string_view, const Word *> m_byName;
    std::map<unsigned int, const Word *> m_byId;
    std::map<SymbolClass, std::vector<const Word *>> m_byClass;
};

} // namespace korvax::service

#endif
