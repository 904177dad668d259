// SPDX-License-Identifier: MIT
// Completion, hover, signature help, definition, references, symbols,
// folding and semantic tokens, each case a script with its cursor marked.

#include "fixture.h"

#include <algorithm>

namespace {

using namespace korvax::service;
using servicetest::ServiceTest;

std::vector<std::string> Labels(const std::vector<CompletionItem> &items)
{
    std::vector<std::string> out;
    for (const auto &i : items)
        out.push_back(i.label);
    return out;
}

bool Has(const std::vector<std::string> &v, const std::string &s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(ServiceTest, CompletionOffersWhatTheContextAccepts)
{
    // Completion inside a load string offers the script files that exist, so these two must be on
    // disk; empty ones are enough. The script being edited, main, is not offered to itself.
    Write("economy.per", "");
    Write("sub.per", "");
    struct Case {
        // The cursor's distance from the last word matters. In "(food-amount >^" the operator is
        // still being typed, so ">" and ">=" are offered; after one more space the value is next,
        // and the operators must be gone.
        const char *script;
        std::vector<std::string> present;
        // Names that would be wrong at the cursor. A constant is judged by its value: where a
        // player is wanted, five (5) fits the integers 1 to 8 and is offered, while big (500) is
        // not. Names in neither list are not checked.
        std::vector<std::string> absent;
    } cases[] = {
        {"(defrule (fo^", {"food-amount"}, {"true", "train"}},
        {"(defrule (^", {"true", "food-amount", "not", "and"}, {"train", "defrule"}},
        {"(defrule (true) => (tr^", {"train", "tribute-to-player"}, {"true"}},
        {"(defrule (true)\n  => (resign)\n  (^))", {"train", "resign"}, {"true"}},
        {"(de^", {"defrule", "defconst"}, {"load"}},
        {"(^", {"defrule", "defconst", "load", "load-random"}, {}},
        {"#^", {"load-if-defined", "load-if-not-defined", "else", "end-if"}, {}},
        {"#load-if-defined SM^", {"SMALL-MAP"}, {"small", "MEDIUM-MAP"}},
        {"(defrule (map-size ^", {"tiny", "giant"}, {"arabia", "food"}},
        {"(defrule (food-amount ^", {"less-than", "not-equal", "<", ">=", "==", "!="}, {"food"}},
        {"(defrule (food-amount >^", {">", ">="}, {"<", "less-than"}},
        {"(defrule (food-amount > ^", {}, {"less-than", "food", "<"}},
        {"(defrule (map-size ^", {}, {"<"}},
        {"(defrule (not (current-age == ^", {"feudal-age", "dark-age"}, {"ri-loom"}},
        {"(defconst five 5)\n(defconst big 500)\n(defrule (player-valid ^",
         {"five", "any-enemy", "this-any-ally"}, {"big", "ally"}},
        {"(defconst five 5)\n(defconst other ^", {"five"}, {"food"}},
        {"; (defrule (fo^", {}, {"food-amount"}},
        {"(load \"ec^\")", {"economy"}, {"sub", "main"}},
        {"(load-random 20 \"^\")", {"economy", "sub"}, {"main"}},
        {"(defrule (chat-to-all \"fo^\")", {}, {"food-amount"}},
    };
    for (const Case &c : cases) {
        auto a = servicetest::Annotate(c.script);
        m_service->Open(Path("main.per"), a.text, 1);
        const auto labels = Labels(m_service->Complete(Path("main.per"), a.cursor));
        for (const auto &p : c.present)
            EXPECT_TRUE(Has(labels, p)) << c.script << " lacks " << p;
        for (const auto &p : c.absent)
            EXPECT_FALSE(Has(labels, p)) << c.script << " offers " << p;
    }
}

TEST_F(ServiceTest, CompletionItemsCarryKindAndSignature)
{
    auto a = Open("(defrule (food-am^");
    const auto items = m_service->Complete(Path("main.per"), a.cursor);
    // The prefix "food-am" must leave a single item, which also makes items[0] below certain to be
    // food-amount.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, CompletionKind::fact);
    EXPECT_EQ(items[0].detail, "(food-amount relop value)");
    a = Open("(defrule (true) => (train arch^");
    const auto units = m_service->Complete(Path("main.per"), a.cursor);
    // Stops the test before units[0] is read from an empty list. Several units may match "arch",
    // so the number is left open and just the first is examined.
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units[0].kind, CompletionKind::parameter);
    EXPECT_EQ(units[0].detail, "Units");
}

TEST_F(ServiceTest, HoverTellsWhatANameIs)
{
    struct Case {
        const char *script;
        // Each part is searched for anywhere in the hover text, so a hover may say more than is
        // listed here, and the order of the parts is not checked.
        std::vector<std::string> parts;
    } cases[] = {
        {"(defrule (food-am^ount > 1) => (resign))",
         {"(food-amount relop value)\na fact: a condition that a rule tests; 2 parameters",
          "value: an integer from -32768 to 32767",
          "relop: Comparison operators (less-than, less-or-equal, greater-than",
          "not-equal), or the signs < <= > >= == !="}},
        {"(defrule (escrow-am^ount food > 1) => (resign))",
         {"(escrow-amount resource relop value)", "resource: Resources (food, gold, stone, wood)"}},
        {"(defrule (true) => (chat-to-pl^ayer 1 \"hi\"))",
         {"an action: what a rule does when it fires; 2 parameters", "player: Player wildcards",
          "or an integer from 1 to 8", "string: a string"}},
        {"#load-if-defined SMALL-M^AP\n#end-if",
         {"define 131: holds when the map size setting is 1", "under the current settings: holds"}},
        {"#load-if-defined DEATH-MA^TCH\n#end-if", {"death match setting is on", "does not hold"}},
        {"(defrule (current-age == feudal-^age) => (resign))",
         {"Ages, symbol 1202", "accepted as age, research-or-age"}},
        {"(defrule (current-age ^< feudal-age) => (resign))", {"less-than", "Comparison operators"}},
        {"(defconst five 5)\n(defrule (player-valid fi^ve) => (resign))",
         {"five\nconstant, value 5", "main.per:1"}},
        {"(defrule (player-valid fiv^e) => (resign))", {"five\nunknown symbol"}},
        {"(def^rule (true) => (resign))", {"a rule"}},
        {"(defrule (player-valid ^4) => (resign))", {"player: "}},
        {"(load \"eco^nomy\")", {"loads " + Path("economy.per")}},
    };
    for (const Case &c : cases) {
        auto a = servicetest::Annotate(c.script);
        m_service->Open(Path("main.per"), a.text, 1);
        auto hover = m_service->HoverAt(Path("main.per"), a.cursor);
        // A missing hover ends the test here, because the loop below dereferences it.
        ASSERT_TRUE(hover) << c.script;
        for (const auto &p : c.parts)
            EXPECT_NE(hover->text.find(p), std::string::npos) << c.script << "\n" << hover->text;
    }
    // The cursor has a space on both sides and so touches no word. With "^<" in the table above,
    // the cursor stands right at a token's start, and that does give a hover.
    auto a = Open("(defrule (true)  ^ => (resign))");
    EXPECT_FALSE(m_service->HoverAt(Path("main.per"), a.cursor));
}

// The reference holds every built-in name once, each with exactly the text
// its hover shows, keywords first and each class in name order.
TEST_F(ServiceTest, ReferenceListsEveryNameWithItsHoverText)
{
    using korvax::service::CompletionKind;
    const auto entries = m_service->Reference(AI_gsSettings);
    // Counts the entries by kind. A kind that never occurs reads as 0 below, so it shows up as a
    // wrong count.
    std::map<CompletionKind, int> counts;
    for (const auto &e : entries)
        ++counts[e.kind];
    // These are exact totals of the built-in vocabulary: adding or removing a name of one of these
    // kinds changes a number here.
    EXPECT_EQ(counts[CompletionKind::fact], 110);
    EXPECT_EQ(counts[CompletionKind::action], 54);
    EXPECT_EQ(counts[CompletionKind::define], 66);
    EXPECT_EQ(counts[CompletionKind::parameter], 547);
    EXPECT_EQ(entries.front().name, "defrule");
    EXPECT_EQ(entries.front().kind, CompletionKind::keyword);

    struct Case {
        const char *script;
        const char *name;
        const char *detail;
    } cases[] = {
        {"(defrule (food-am^ount > 1) => (resign))", "food-amount", "(food-amount relop value)"},
        {"#load-if-defined SMALL-M^AP\n#end-if", "SMALL-MAP", "define 131: holds when the map size setting is 1"},
        {"(defrule (current-age == feudal-^age) => (resign))", "feudal-age", "Ages, symbol 1202"},
        {"(def^rule (true) => (resign))", "defrule", "(defrule condition... => action...)"},
        {"#load-if-^defined SMALL-MAP\n#end-if", "load-if-defined", "#load-if-defined DEFINE ... #else ... #end-if"},
    };
    for (const Case &c : cases) {
        auto a = servicetest::Annotate(c.script);
        m_service->Open(Path("main.per"), a.text, 1);
        const auto hover = m_service->HoverAt(Path("main.per"), a.cursor);
        ASSERT_TRUE(hover) << c.script;
        // Finds the entry by name, then holds it against the hover of the same name in a real
        // script. The texts must be equal as a whole, so the reference and the hover cannot drift
        // apart for these names.
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto &e) { return e.name == c.name; });
        ASSERT_NE(it, entries.end()) << c.name;
        EXPECT_EQ(it->text, hover->text);
        EXPECT_EQ(it->detail, c.detail);
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Neighbours are compared when they are of the same kind, and just for kinds that come
        // after directive in the enumeration; keywords and directives may stand in another order.
        // The comparison is strict, so a name listed twice in a row fails as well.
        if (entries[i].kind == entries[i - 1].kind && entries[i].kind > CompletionKind::directive) {
            EXPECT_LT(entries[i - 1].name, entries[i].name);
        }
    }
}

TEST_F(ServiceTest, SignatureHelpFollowsTheArgument)
{
    struct Case {
        const char *script;
        // Index of the parameter being typed, from 0: relop is 0 and value is 1. A cursor touching
        // the operator is still on relop, and the space after it moves on to value. A surplus
        // argument, as in "> 10 20 ^", stays on the last parameter.
        int active;
    } cases[] = {
        {"(defrule (food-amount ^", 0},
        {"(defrule (food-amount >^", 0},
        {"(defrule (food-amount > ^", 1},
        {"(defrule (food-amount > 10^)", 1},
        {"(defrule (food-amount > 10 20 ^", 1},
    };
    for (const Case &c : cases) {
        auto a = servicetest::Annotate(c.script);
        m_service->Open(Path("main.per"), a.text, 1);
        auto help = m_service->SignatureAt(Path("main.per"), a.cursor);
        ASSERT_TRUE(help) << c.script;
        EXPECT_EQ(help->label, "(food-amount relop value)");
        EXPECT_EQ(help->activeParameter, c.active) << c.script;
        ASSERT_EQ(help->parameters.size(), 2u);
        // A parameter is given as a start and an end offset into the label, the end not included.
        // In "(food-amount relop value)" the second is 19 to 24, so substr(19, 5) gives "value".
        EXPECT_EQ(help->label.substr(help->parameters[1].first,
                                     help->parameters[1].second - help->parameters[1].first),
                  "value");
    }
    // Here the cursor is inside the rule but outside its conditions and actions, so there is no
    // signature to show.
    auto a = Open("(defrule (true) ^=> (resign))");
    EXPECT_FALSE(m_service->SignatureAt(Path("main.per"), a.cursor));
}

TEST_F(ServiceTest, DefinitionAndReferencesOfAConstant)
{
    Write("other.per", "(defconst far 2)\n(defrule (player-valid far) => (resign))\n");
    // The ranges do not nest, so they are numbered in text order: 0 is the name in the defconst, 1
    // the use under the cursor, 2 the use in the last rule. The uses of far must not be among the
    // references to five.
    auto a = Open("(defconst [[five]] 5)\n(load \"other\")\n"
                  "(defrule (player-valid [[fi^ve]]) (player-valid far) => (resign))\n"
                  "(defrule (player-valid [[five]]) => (resign))");
    EXPECT_EQ(m_service->Definition(Path("main.per"), a.cursor),
              (std::vector<Location>{{Path("main.per"), a.ranges[0]}}));
    EXPECT_EQ(m_service->References(Path("main.per"), a.cursor, true),
              (std::vector<Location>{{Path("main.per"), a.ranges[0]},
                                     {Path("main.per"), a.ranges[1]},
                                     {Path("main.per"), a.ranges[2]}}));
    // The last argument says whether the defconst itself counts: three places with it, the two
    // uses without it.
    EXPECT_EQ(m_service->References(Path("main.per"), a.cursor, false).size(), 2u);

    // A constant of another file of the strategy, known once analysed: user
    // is loaded by main, after main's defconst.
    Write("user.per", "");
    Open("(defconst far 2)\n(load \"user\")\n(defrule (player-valid far) => (resign))");
    auto b = Open("(defrule (player-valid f^ar) => (resign))", "user.per");
    // No diagnostics means that the analysis accepts far in user.per, which has no defconst of its
    // own; the definition asked for next depends on that knowledge.
    EXPECT_TRUE(m_service->Diagnostics(Path("user.per")).empty());
    const auto where = m_service->Definition(Path("user.per"), b.cursor);
    ASSERT_EQ(where.size(), 1u);
    EXPECT_EQ(where[0].file, Path("main.per"));
    // "(defconst " is 10 characters long, so far takes columns 10 to 13 of main's first line, the
    // end not included.
    EXPECT_EQ(where[0].range, (Range{{0, 10}, {0, 13}}));
    // The three are the defconst and the rule in main.per, and the use in user.per.
    EXPECT_EQ(m_service->References(Path("user.per"), b.cursor, true).size(), 3u);
    m_service->Close(Path("user.per"));

    auto c = Open("(load \"oth^er\")");
    // The definition of a loaded name is the file itself, given as an empty range at its start.
    EXPECT_EQ(m_service->Definition(Path("main.per"), c.cursor),
              (std::vector<Location>{{Path("other.per"), {}}}));
    // A built-in name is defined in no script, so the answer is empty.
    auto d = Open("(defrule (fo^od-amount > 1) => (resign))");
    EXPECT_TRUE(m_service->Definition(Path("main.per"), d.cursor).empty());
}

TEST_F(ServiceTest, AConstantIsKnownFromItsFirstDefconstInTheOrderFilesAreParsed)
{
    // main is parsed to its end before a and b are loaded; a is parsed
    // before b, so only b's rules after its defconst know late.
    const std::map<std::string, std::string> loaded = {
        {"a.per", "(defrule (player-valid top) => (resign))\n"},
        {"b.per", "(defrule (player-valid top) => (resign))\n(defconst late 2)\n"
                  "(defrule (player-valid late) => (resign))\n"},
    };
    // The loaded files are written before main is opened, so that its analysis finds them.
    for (const auto &[name, text] : loaded)
        Write(name, text);
    Open("(defconst top 1)\n(load \"a\")\n(load \"b\")\n(defrule (player-valid top) => (resign))\n");
    ASSERT_TRUE(m_service->Diagnostics(Path("main.per")).empty());
    struct Case {
        const char *file;
        // Column 23 is where the argument starts, since "(defrule (player-valid " is 23 characters
        // long. With nothing typed before the cursor no prefix narrows the list, and both names
        // can be looked for at the same place.
        Position at; // on the argument of a player-valid
        bool late;
    } cases[] = {
        {"main.per", {3, 23}, false},
        {"a.per", {0, 23}, false},
        {"b.per", {0, 23}, false},
        {"b.per", {2, 23}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.at.line));
        // main.per is open already and has no entry in the map, so loaded.at would throw for it.
        // The others are opened with the text they have on disk, and the wait lets the analysis
        // finish before completion is asked.
        if (loaded.count(c.file)) {
            m_service->Open(Path(c.file), loaded.at(c.file), 1);
            m_service->WaitIdle();
        }
        const auto labels = Labels(m_service->Complete(Path(c.file), c.at));
        EXPECT_TRUE(Has(labels, "top"));
        EXPECT_EQ(Has(labels, "late"), c.late);
    }

    // A use before the defconst in the same file is an unknown symbol, to
    // every feature as to the analyzer.
    auto z = Open("(defrule (player-valid [[^x]]) => (resign))\n(defconst [[x]] 1)\n"
                  "(defrule (player-valid [[x]]) => (resign))\n",
                  "z.per");
    // Of the marked ranges, 0 is the early use, 1 the defconst and 2 the later use. The single
    // diagnostic must lie on range 0.
    ASSERT_EQ(m_service->Diagnostics(Path("z.per")).size(), 1u);
    EXPECT_EQ(m_service->Diagnostics(Path("z.per"))[0].range, z.ranges[0]);
    const auto hover = m_service->HoverAt(Path("z.per"), z.cursor);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->text, "x\nunknown symbol");
    EXPECT_TRUE(m_service->Definition(Path("z.per"), z.cursor).empty());
    EXPECT_TRUE(m_service->References(Path("z.per"), z.cursor, true).empty());
    EXPECT_EQ(m_service->Definition(Path("z.per"), z.ranges[2].start),
              (std::vector<Location>{{Path("z.per"), z.ranges[1]}}));
    // Asked from the defconst, the references leave out the early use, although it is spelled the
    // same.
    EXPECT_EQ(m_service->References(Path("z.per"), z.ranges[1].start, true),
              (std::vector<Location>{{Path("z.per"), z.ranges[1]}, {Path("z.per"), z.ranges[2]}}));
    std::vector<SemanticKind> kinds;
    // Leaves just the three x tokens: the value 1 is also one character long, but is dropped as a
    // number. Their kinds come in text order, the early use first.
    for (const auto &t : m_service->SemanticTokens(Path("z.per")))
        if (t.length == 1 && t.kind != SemanticKind::number)
            kinds.push_back(t.kind);
    EXPECT_EQ(kinds, (std::vector<SemanticKind>{SemanticKind::unknown, SemanticKind::constant, SemanticKind::constant}));
}

TEST_F(ServiceTest, SymbolsFoldingRangesAndBlocks)
{
    // Ranges are numbered as they close: 0 is five, 1 the whole defconst, 2 SMALL-MAP, 3 the rule,
    // and 4 the whole block, which opened before 2 and 3 but closes last.
    auto a = Open("[[(defconst [[five]] 5)]]\n"
                  "[[#load-if-defined [[SMALL-MAP]]\n"
                  "[[(defrule (food-amount > 1)\n  => (resign))]]\n"
                  "#else\n(load \"other\")\n#end-if]]\n");
    const auto symbols = m_service->Symbols(Path("main.per"));
    // Just the constant and the block are at the top level. The rule and the load are children of
    // the block, although they stand on different sides of #else.
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].name, "five");
    EXPECT_EQ(symbols[0].kind, SymbolKind::constant);
    EXPECT_EQ(symbols[0].detail, "5");
    EXPECT_EQ(symbols[0].range, a.ranges[1]);
    EXPECT_EQ(symbols[0].selectionRange, a.ranges[0]);
    EXPECT_EQ(symbols[1].name, "#load-if-defined SMALL-MAP");
    EXPECT_EQ(symbols[1].kind, SymbolKind::block);
    EXPECT_EQ(symbols[1].range, a.ranges[4]);
    EXPECT_EQ(symbols[1].selectionRange, a.ranges[2]);
    ASSERT_EQ(symbols[1].children.size(), 2u);
    EXPECT_EQ(symbols[1].children[0].name, "(food-amount > 1)");
    EXPECT_EQ(symbols[1].children[0].kind, SymbolKind::rule);
    EXPECT_EQ(symbols[1].children[0].range, a.ranges[3]);
    EXPECT_EQ(symbols[1].children[1].name, "other");
    EXPECT_EQ(symbols[1].children[1].kind, SymbolKind::load);

    EXPECT_EQ(m_service->Folding(Path("main.per")),
              (std::vector<FoldingRange>{{1, 3}, {2, 3}, {4, 6}}));
}

TEST_F(ServiceTest, SemanticTokensTellNamesApart)
{
    Open("(defconst five 5)\n"
         "(defrule (escrow-amount food > five) (fod-amount)\n => (train militiaman)) ; x\n"
         "#load-if-defined SMALL-MAP\n#end-if");
    const std::string text = *m_service->Text(Path("main.per"));
    std::map<std::string, SemanticKind> kinds;
    const auto tokens = m_service->SemanticTokens(Path("main.per"));
    std::vector<std::string> lines;
    // Splits the text so that a token's line number can index it. The last line has no line break:
    // nl is then set to the text's size, the rest is stored, and start moves past the size, which
    // ends the loop.
    for (std::size_t start = 0, nl; start <= text.size(); start = nl + 1) {
        nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(start, nl - start));
    }
    // Maps each token's text to its kind. A text that occurs more than once, such as five, keeps
    // the kind of its last token.
    for (const auto &t : tokens)
        kinds[lines[t.line].substr(t.column, t.length)] = t.kind;
    EXPECT_EQ(kinds["escrow-amount"], SemanticKind::fact);
    EXPECT_EQ(kinds["train"], SemanticKind::action);
    EXPECT_EQ(kinds["militiaman"], SemanticKind::parameter);
    EXPECT_EQ(kinds["food"], SemanticKind::parameter);
    EXPECT_EQ(kinds["five"], SemanticKind::constant);
    // The misspelled fod-amount stands where a fact is expected, yet must be marked unknown and
    // not as a fact.
    EXPECT_EQ(kinds["fod-amount"], SemanticKind::unknown);
    EXPECT_EQ(kinds["SMALL-MAP"], SemanticKind::define);
    EXPECT_EQ(kinds["defrule"], SemanticKind::keyword);
    EXPECT_EQ(kinds[">"], SemanticKind::operation);
    EXPECT_EQ(kinds["; x"], SemanticKind::comment);
    EXPECT_EQ(kinds["5"], SemanticKind::number);
}

} // namespace
