// SPDX-License-Identifier: MIT
#include "scriptgen.h"

#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scriptgen {

namespace {

// Builds random script text out of the registered vocabulary. Vocabulary first asks the AI_
// functions which symbols, integers and strings each parameter code accepts, and keeps only the
// facts and actions whose parameters can all be written. Generator then appends rules, constants,
// comments and conditional blocks to one string until it is long enough. Its choices come from one
// seeded random engine, so equal seeds, sizes and vocabularies give equal text. The vocabulary
// must be registered before GenerateScript is called, which throws otherwise.
constexpr int kFirstCode = 1;
// Inclusive. The tables below have kLastCode + 1 slots so that a code is its own index; slot 0
// stays unused.
constexpr int kLastCode = 37;

// Names the scanner reads as something other than a symbol.
bool IsSymbolText(const std::string &name)
{
    // These words consist of symbol characters only, so the character test below would let them
    // pass.
    static const std::set<std::string> reserved = {
        "defrule", "defconst", "load", "load-random", "not", "and", "xor",
        "or", "nor", "xnor", "nand", "load-if-defined", "load-if-not-defined",
        "else", "end-if"};
    if (name.empty() || reserved.count(name))
        return false;
    for (char c : name)
        if (!(c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')
              || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// A constant's value follows from its number alone, so that every text the
// generator makes agrees with the constants an earlier text registered.
int ConstantValue(int n)
{
    // Cycles through 1 to 8: constant 0 is 1, constant 7 is 8 and constant 8 is 1 again.
    return n % 8 + 1;
}

struct Signature {
    std::string name;
    std::vector<int> params;
};

// What the vocabulary accepts, gathered once per text.
class Vocabulary {
public:
    Vocabulary()
    {
        for (unsigned int id = 1100; id <= 3499; ++id) {
            const std::string name = AI_String(id);
            if (!AI_IsParam(id) || name.empty())
                continue;
            // These six ids skip the text test, so a name written in other characters, such as an
            // operator sign, is kept.
            const bool relOp = id >= 2300 && id <= 2305;
            if (!relOp && !IsSymbolText(name))
                continue;
            // A name is filed under every code that accepts it, so it may appear in several lists.
            for (int code = kFirstCode; code <= kLastCode; ++code)
                if (AI_IsOfType(code, id))
                    m_symbols[static_cast<std::size_t>(code)].push_back(name);
        }
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            for (int value : {1, 2, 0, 5, 8, 10, 40, 100, 255, -1, 1000, 32767})
                if (AI_IsOfType(code, value))
                    m_integers[static_cast<std::size_t>(code)].push_back(value);
            m_strings[static_cast<std::size_t>(code)] = AI_IsOfType(code, std::string()) != 0;
        }
        // Must follow the loops above: Collect asks CanWrite, which reads the tables they fill.
        // Run earlier, it would drop every function that has parameters.
        Collect(300, 499, AI_Fact, m_facts);
        Collect(500, 699, AI_Action, m_actions);
        for (unsigned int id = 100; id <= 299; ++id)
            if (AI_IsDefine(id))
                m_defines.push_back(AI_String(id));
    }

    // Checks the range first, because the accessors below index without a check. A code that
    // passes has at least one form Argument can write.
    bool CanWrite(int code) const
    {
        if (code < kFirstCode || code > kLastCode)
            return false;
        const auto i = static_cast<std::size_t>(code);
        return !m_symbols[i].empty() || !m_integers[i].empty() || m_strings[i];
    }

    const std::vector<std::string> &Symbols(int code) const { return m_symbols[static_cast<std::size_t>(code)]; }
    const std::vector<int> &Integers(int code) const { return m_integers[static_cast<std::size_t>(code)]; }
    bool Strings(int code) const { return m_strings[static_cast<std::size_t>(code)]; }
    const std::vector<Signature> &Facts() const { return m_facts; }
    const std::vector<Signature> &Actions() const { return m_actions; }
    const std::vector<std::string> &Defines() const { return m_defines; }

private:
    template <class Lookup>
    void Collect(unsigned int first, unsigned int last, Lookup lookup,
                 std::vector<Signature> &into)
    {
        for (unsigned int id = first; id <= last; ++id) {
            const AI_CFunction *function = lookup(id);
            if (!function || !IsSymbolText(function->GetName()))
                continue;
            // Stays true for a function without parameters, which is kept.
            bool writable = true;
            for (int code : function->GetParams())
                writable = writable && CanWrite(code);
            if (writable)
                into.push_back({function->GetName(), function->GetParams()});
        }
    }

    std::array<std::vector<std::string>, kLastCode + 1> m_symbols;
    std::array<std::vector<int>, kLastCode + 1> m_integers;
    std::array<bool, kLastCode + 1> m_strings{};
    std::vector<Signature> m_facts;
    std::vector<Signature> m_actions;
    std::vector<std::string> m_defines;
};

class Generator {
public:
    Generator(const Vocabulary &vocabulary, unsigned int seed, RuleSize size)
        : m_vocabulary(vocabulary), m_random(seed), m_bShort(size == RuleSize::shortRules)
    {
    }

    // Writes whole items only, so the text runs past minBytes rather than stopping inside a rule.
    // The heading line is written even for 0.
    std::string Make(std::size_t minBytes)
    {
        // The extra room is for the last item's overshoot, to spare a reallocation of a large
        // string.
        m_text.reserve(minBytes + 4096);
        Line("; generated strategy");
        while (m_text.size() < minBytes) {
            if (m_bShort) {
                ShortRule();
                continue;
            }
            // Out of 100 draws about 4 give a constant, 4 a block, 4 a comment and 88 a rule.
            // Without defines the block's share falls to comments.
            const int pick = Below(100);
            if (pick < 4)
                Constant();
            else if (pick < 8 && !m_vocabulary.Defines().empty())
                Block(0);
            else if (pick < 12)
                Comment();
            else
                Rule(0);
        }
        // Moves the text out, so a Generator serves for one call of Make.
        return std::move(m_text);
    }

private:
    // A number from 0 to n - 1; n must be positive, so Pick needs a list that is not empty.
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned int>(n)); }

    template <class T>
    const T &Pick(const std::vector<T> &from)
    {
        return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
    }

    // About one line in four ends in CR LF, so the text mixes both line ends.
    void EndLine() { m_text += Below(4) == 0 ? "\r\n" : "\n"; }

    void Line(const char *text)
    {
        m_text += text;
        EndLine();
    }

    void Indent(int level) { m_text.append(static_cast<std::size_t>(level), '\t'); }

    void Comment()
    {
        m_text += "; rule group " + std::to_string(m_nRules);
        Line(", a comment; with (parentheses)");
    }

    void Constant()
    {
        // Constants are written at top level only, never inside a block, so gen-const-0 to
        // m_nConstants - 1 are all defined unconditionally before later text uses them.
        const int n = m_nConstants++;
        m_text += "(defconst gen-const-" + std::to_string(n) + " "
                  + std::to_string(ConstantValue(n));
        Line(")");
    }

    // A block whose branches hold rules, now and then another block.
    void Block(int depth)
    {
        m_text += Below(2) ? "#load-if-defined " : "#load-if-not-defined ";
        m_text += Pick(m_vocabulary.Defines());
        EndLine();
        BlockPart(depth);
        if (Below(2)) {
            Line("#else");
            BlockPart(depth);
        }
        Line("#end-if");
    }

    void BlockPart(int depth)
    {
        const int n = 1 + Below(3);
        for (int i = 0; i < n; ++i) {
            // Blocks nest at most three deep, at depths 0, 1 and 2; this bounds the recursion
            // between Block and BlockPart.
            if (depth < 2 && Below(6) == 0)
                Block(depth + 1);
            else
                Rule(1);
        }
    }

    void Rule(int level)
    {
        // Counted before the rule is written, so message strings in the first rule carry the
        // number 1.
        ++m_nRules;
        Indent(level);
        Line("(defrule");
        const int conditions = 1 + Below(3);
        for (int i = 0; i < conditions; ++i) {
            Indent(level + 1);
            Condition(0);
            EndLine();
        }
        Indent(level);
        Line("=>");
        const int actions = 1 + Below(3);
        for (int i = 0; i < actions; ++i) {
            Indent(level + 1);
            Call(Pick(m_vocabulary.Actions()));
            EndLine();
        }
        Indent(level);
        Line(")");
    }

    // (defrule (fact args) => (action args)) on one line.
    void ShortRule()
    {
        ++m_nRules;
        m_text += "(defrule ";
        Call(PickFew(m_vocabulary.Facts()));
        m_text += " => ";
        Call(PickFew(m_vocabulary.Actions()));
        Line(")");
    }

    // One of the first few: a small vocabulary.
    const Signature &PickFew(const std::vector<Signature> &from)
    {
        constexpr int kFew = 12;
        const int n = std::min(kFew, static_cast<int>(from.size()));
        return from[static_cast<std::size_t>(Below(n))];
    }

    void Condition(int depth)
    {
        static const char *const ops[] = {"and", "or", "xor", "nor", "xnor", "nand"};
        // From depth 2 on the pick is fixed at 9, which writes a plain fact and ends the
        // recursion. Above that, one condition in ten is a negation and one in ten joins two
        // conditions.
        const int pick = depth < 2 ? Below(10) : 9;
        if (pick == 0) {
            m_text += "(not ";
            Condition(depth + 1);
            m_text += ")";
        } else if (pick == 1) {
            m_text += std::string("(") + ops[Below(6)] + " ";
            Condition(depth + 1);
            m_text += " ";
            Condition(depth + 1);
            m_text += ")";
        } else {
            Call(Pick(m_vocabulary.Facts()));
        }
    }

    void Call(const Signature &signature)
    {
        m_text += "(" + signature.name;
        for (int code : signature.params) {
            m_text += " ";
            Argument(code);
        }
        m_text += ")";
    }

    void Argument(int code)
    {
        const auto &symbols = m_vocabulary.Symbols(code);
        const auto &integers = m_vocabulary.Integers(code);
        // Draws again while the form drawn is not accepted by the code. It ends because Collect
        // kept only signatures that pass CanWrite; a code that takes integers alone needs three
        // draws on average.
        for (;;) {
            const int kind = Below(3);
            if (kind == 0 && !symbols.empty()) {
                Symbol(Pick(symbols));
                return;
            }
            if (kind == 1 && !integers.empty()) {
                Integer(code, Pick(integers));
                return;
            }
            if (kind == 2 && m_vocabulary.Strings(code)) {
                // One string in three holds escaped quotes and a backslash-t, so that escapes
                // occur in the text as well.
                m_text += Below(3) ? "\"message number " + std::to_string(m_nRules) + "\""
                                   : "\"say \\\"hi\\\"\\tthen go\"";
                return;
            }
        }
    }

    void Symbol(const std::string &name)
    {
        static const std::pair<const char *, const char *> signs[] = {
            {"less-than", "<"},   {"less-or-equal", "<="}, {"greater-than", ">"},
            {"greater-or-equal", ">="}, {"equal", "=="},   {"not-equal", "!="}};
        // A relation named by its word is written as the sign half of the time, so both spellings
        // occur.
        for (const auto &[word, sign] : signs) {
            if (name == word) {
                m_text += Below(2) ? sign : word;
                return;
            }
        }
        m_text += name;
    }

    // The value itself, or a constant defined earlier that has it.
    void Integer(int code, int value)
    {
        if (m_nConstants > 0 && Below(4) == 0) {
            const int n = Below(m_nConstants);
            // The constant's value need only be accepted by the code, not equal value: with 100
            // drawn, gen-const-9, which is 2, may be written instead. If it is refused, the
            // literal follows.
            if (AI_IsOfType(code, ConstantValue(n))) {
                m_text += "gen-const-" + std::to_string(n);
                return;
            }
        }
        m_text += std::to_string(value);
    }

    // Held by reference, so the vocabulary must outlive the generator.
    const Vocabulary &m_vocabulary;
    std::mt19937 m_random;
    std::string m_text;
    int m_nRules = 0;
    int m_nConstants = 0;
    bool m_bShort;
};

} // namespace

std::string GenerateScript(std::size_t nMinBytes, unsigned int nSeed, RuleSize size)
{
    const Vocabulary vocabulary;
    // An empty list would make Below divide by zero in Pick.
    if (vocabulary.Facts().empty() || vocabulary.Actions().empty())
        throw std::logic_error("scriptgen: the built-in vocabulary is not registered");
    return Generator(vocabulary, nSeed, size).Make(nMinBytes);
}

} // namespace scriptgen
