// SPDX-License-Identifier: MIT
#include "korvax/project/vocabularyfile.h"

#include "korvax/project/jsonpositions.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace korvaxproject {

namespace {

using json = nlohmann::ordered_json;

// The text of the file, kept by the locator for messages about it.
struct Source {
    std::string path;
    std::string text;
    std::map<std::string, TextPosition> positions; // filled on first need

    // Finds the place of a pointer, or of its nearest recorded parent, by cutting the last part
    // until something matches. With no "params" in the third fact, /facts/2/params is cut to
    // /facts/2 and the entry's own place is returned. The loop ends because a non-empty pointer
    // here begins with '/', and the empty one stops it.
    TextPosition At(std::string pointer)
    {
        // The walk records at least the whole text under "", so an empty map means it has not run
        // yet, and it runs once for each source.
        if (positions.empty())
            positions = JsonPositions(text);
        // A member left out is reported at the entry that lacks it.
        for (;;) {
            auto it = positions.find(pointer);
            if (it != positions.end() || pointer.empty())
                return it != positions.end() ? it->second : TextPosition{};
            pointer.erase(pointer.rfind('/'));
        }
    }

    // Throws, so code after a call may count on the checked condition. Positions are worked out
    // only here and in the locator, and a file read without a fault never pays for the second walk
    // over its text.
    [[noreturn]] void Fail(const std::string &pointer, const std::string &message)
    {
        const TextPosition at = At(pointer);
        throw VocabularyFileError(path, at.line, at.column, message);
    }
};

// Turns the parsed JSON of a vocabulary file into an AI_VocabularyAddition. Each method takes a
// value together with its JSON pointer and passes a longer pointer down, so that a fault found at
// any depth can be reported at its line and column. The first fault ends the reading by an
// exception, and no partly filled addition is handed out.
class Reader {
public:
    explicit Reader(Source &source) : m_source(source) {}

    AI_VocabularyAddition Read(const json &root)
    {
        AI_VocabularyAddition a;
        a.origin = m_source.path;
        if (!root.is_object())
            m_source.Fail("", "a vocabulary file is an object");
        for (const auto &[key, value] : root.items()) {
            const std::string at = JsonPointer("", key);
            // These two are checked to be strings and then dropped; nothing of them reaches the
            // addition.
            if (key == "$schema" || key == "description")
                Text(value, at, true);
            else if (key == "types")
                Each(value, at, [&](const json &v, const std::string &p) { a.types.push_back(Type(v, p)); });
            else if (key == "ranges")
                Each(value, at, [&](const json &v, const std::string &p) { a.ranges.push_back(Range(v, p)); });
            else if (key == "facts")
                Each(value, at, [&](const json &v, const std::string &p) { a.facts.push_back(Function(v, p)); });
            else if (key == "actions")
                Each(value, at, [&](const json &v, const std::string &p) { a.actions.push_back(Function(v, p)); });
            else if (key == "parameters")
                Each(value, at, [&](const json &v, const std::string &p) { a.params.push_back(Param(v, p)); });
            else if (key == "defines")
                Each(value, at, [&](const json &v, const std::string &p) { a.defines.push_back(Define(v, p)); });
            else if (key == "options")
                a.options = ReadOptions(value, at);
            else
                m_source.Fail(at, "unknown key \"" + key +
                                      "\" (types, ranges, facts, actions, parameters, defines, options)");
        }
        return a;
    }

private:
    template <class F>
    void Each(const json &value, const std::string &at, F each)
    {
        if (!value.is_array())
            m_source.Fail(at, "must be an array");
        // Elements are handed over in file order, so an element's index in the file is also its
        // index in the list being filled. PointerOf depends on this when it turns an index back
        // into a place.
        for (std::size_t i = 0; i < value.size(); ++i)
            each(value[i], JsonPointer(at, i));
    }

    std::string Text(const json &v, const std::string &at, bool mayBeEmpty = false)
    {
        if (!v.is_string() || (!mayBeEmpty && v.get<std::string>().empty()))
            m_source.Fail(at, mayBeEmpty ? "must be a string" : "must be a non-empty string");
        return v.get<std::string>();
    }

    bool Bool(const json &v, const std::string &at)
    {
        if (!v.is_boolean())
            m_source.Fail(at, "must be true or false");
        return v.get<bool>();
    }

    // The unsigned case is tested first because a large unsigned number would change its value
    // when read as long long: 18446744073709551615 would come out as -1 and seem to fit.
    // 2147483648 is refused, -2147483648 is taken, and 3.0 is refused because it is not stored as
    // an integer.
    int Int32(const json &v, const std::string &at)
    {
        const bool fits = v.is_number_unsigned()
                              ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                              : v.is_number_integer() && v.get<long long>() >= INT_MIN &&
                                    v.get<long long>() <= INT_MAX;
        if (!fits)
            m_source.Fail(at, "must be a 32-bit integer");
        return static_cast<int>(v.get<long long>());
    }

    // An entry's members: each known one read by its handler, any other
    // refused; the required ones must be there.
    template <class F>
    void Members(const json &v, const std::string &at, std::initializer_list<const char *> known,
                 std::initializer_list<const char *> required, F member)
    {
        if (!v.is_object())
            m_source.Fail(at, "must be an object");
        // Checked before any handler runs, so a missing name is reported ahead of faults inside
        // the other members. The place is the entry itself, as the absent member has none.
        for (const char *name : required)
            if (!v.contains(name))
                m_source.Fail(at, std::string("\"") + name + "\" is missing");
        for (const auto &[key, value] : v.items()) {
            bool ok = false;
            for (const char *name : known)
                ok = ok || key == name;
            if (!ok) {
                std::string list;
                for (const char *name : known)
                    list += std::string(list.empty() ? "" : ", ") + name;
                m_source.Fail(JsonPointer(at, key), "unknown key \"" + key + "\" (" + list + ")");
            }
            // Only names from the known list get here. The handlers rely on that: their last else
            // takes the one name left over, so a name added to a list needs its own branch in the
            // handler too.
            member(key, value, JsonPointer(at, key));
        }
    }

    std::vector<std::string> Names(const json &v, const std::string &at)
    {
        std::vector<std::string> out;
        Each(v, at, [&](const json &e, const std::string &p) { out.push_back(Text(e, p)); });
        return out;
    }

    AI_VocabularyAddition::Type Type(const json &v, const std::string &at)
    {
        AI_VocabularyAddition::Type t;
        // Note whether each end was given, since 0 is a valid end and the numbers alone cannot
        // tell.
        bool low = false, high = false;
        Members(v, at, {"name", "low", "high", "symbols", "description"}, {"name"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "name")
                        t.name = Text(value, p);
                    else if (key == "low")
                        t.nLow = Int32(value, p), low = true;
                    else if (key == "high")
                        t.nHigh = Int32(value, p), high = true;
                    else if (key == "symbols")
                        t.symbols = Names(value, p);
                    else
                        t.description = Text(value, p, true);
                });
        // Can be judged only after all members are read, because they may come in any order.
        // Giving neither end is allowed and makes a type without a range.
        if (low != high)
            m_source.Fail(at, "a range needs both \"low\" and \"high\"");
        // Past the check above low and high are equal, so testing low alone covers both ends.
        if (low && v.contains("symbols"))
            m_source.Fail(JsonPointer(at, "symbols"), "a type has a range or symbols, not both");
        t.bRange = low;
        return t;
    }

    AI_VocabularyAddition::Range Range(const json &v, const std::string &at)
    {
        AI_VocabularyAddition::Range r;
        bool low = false, high = false;
        Members(v, at, {"type", "low", "high"}, {"type"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "type")
                        r.type = Text(value, p);
                    else if (key == "low")
                        r.nLow = Int32(value, p), low = true;
                    else
                        r.nHigh = Int32(value, p), high = true;
                });
        // An end left out stays as the type has it.
        const AI_ParamTypeInfo *type = AI_GetParamType(KnownCode(r.type));
        // With only "high": 50 given, nLow is taken from the known type's own range. A type name
        // not found among the known ones is not refused here; its missing ends become 0.
        if (!low)
            r.nLow = type ? type->integers.nLow : 0;
        if (!high)
            r.nHigh = type ? type->integers.nHigh : 0;
        return r;
    }

    // Tries the codes upward from 1 until there is no type for one, so the codes must run without
    // a gap. 0 is never tried and stands for a name that was not found.
    static int KnownCode(const std::string &name)
    {
        for (int code = 1; const AI_ParamTypeInfo *t = AI_GetParamType(code); ++code)
            if (name == t->pszName)
                return code;
        return 0;
    }

    // Reads an entry of "facts" and of "actions" alike; the caller's choice of list is the only
    // thing that tells them apart. The params are taken as names, with no check here that such
    // types exist.
    AI_VocabularyAddition::Function Function(const json &v, const std::string &at)
    {
        AI_VocabularyAddition::Function f;
        Members(v, at, {"name", "params", "description"}, {"name"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "name")
                        f.name = Text(value, p);
                    else if (key == "params")
                        f.params = Names(value, p);
                    else
                        f.description = Text(value, p, true);
                });
        return f;
    }

    // A parameter may leave out "value"; nValue then stays as the new Param has it.
    AI_VocabularyAddition::Param Param(const json &v, const std::string &at)
    {
        AI_VocabularyAddition::Param q;
        Members(v, at, {"name", "type", "value", "description"}, {"name", "type"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "name")
                        q.name = Text(value, p);
                    else if (key == "type")
                        q.type = Text(value, p);
                    else if (key == "value")
                        q.nValue = Int32(value, p);
                    else
                        q.description = Text(value, p, true);
                });
        return q;
    }

    AI_VocabularyAddition::Define Define(const json &v, const std::string &at)
    {
        AI_VocabularyAddition::Define d;
        // A bare string is short for an object with only a name: "X" reads the same as {"name":
        // "X"}.
        if (v.is_string()) {
            d.name = Text(v, at);
            return d;
        }
        Members(v, at, {"name", "description"}, {"name"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "name")
                        d.name = Text(value, p);
                    else
                        d.description = Text(value, p, true);
                });
        return d;
    }

    using Options = AI_VocabularyAddition::Options;

    // No option is required, and one left out stays as a new Options has it. Lists are read
    // element by element with their own pointers, so a fault in one names that element and not the
    // whole option.
    Options ReadOptions(const json &v, const std::string &at)
    {
        Options o;
        Members(v, at,
                {"typedOperands", "stringConstants", "numbersForSymbols", "defconstReuses",
                 "loadsInPlace", "directiveSymbols", "backslashLoadNames", "caseInsensitiveLoads"},
                {}, [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "typedOperands")
                        Each(value, p, [&](const json &e, const std::string &q) {
                            o.typedOperands.push_back(Prefix(e, q));
                        });
                    else if (key == "numbersForSymbols")
                        Each(value, p, [&](const json &e, const std::string &q) {
                            o.numbersForSymbols.push_back(Numbers(e, q));
                        });
                    else if (key == "defconstReuses")
                        Each(value, p, [&](const json &e, const std::string &q) {
                            // The two words set separate flags, so their order does not matter and
                            // a repeated word changes nothing.
                            const std::string what = Text(e, q);
                            if (what == "parameters")
                                o.bDefconstOverParams = true;
                            else if (what == "facts")
                                o.bDefconstOverFacts = true;
                            else
                                m_source.Fail(q, "must be \"parameters\" or \"facts\"");
                        });
                    else if (key == "directiveSymbols")
                        o.directiveSymbols = Names(value, p);
                    else if (key == "stringConstants")
                        o.bStringConstants = Bool(value, p);
                    else if (key == "loadsInPlace")
                        o.bLoadsInPlace = Bool(value, p);
                    else if (key == "backslashLoadNames")
                        o.bBackslashLoadNames = Bool(value, p);
                    else
                        o.bCaseInsensitiveLoads = Bool(value, p);
                });
        return o;
    }

    // Both members are required, so neither field can be left empty once Members returns.
    Options::Prefix Prefix(const json &v, const std::string &at)
    {
        Options::Prefix prefix;
        Members(v, at, {"word", "type"}, {"word", "type"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    (key == "word" ? prefix.word : prefix.type) = Text(value, p);
                });
        return prefix;
    }

    // Unlike a range entry, this one must give both ends; none is filled in from the type.
    Options::Numbers Numbers(const json &v, const std::string &at)
    {
        Options::Numbers numbers;
        Members(v, at, {"type", "low", "high"}, {"type", "low", "high"},
                [&](const std::string &key, const json &value, const std::string &p) {
                    if (key == "type")
                        numbers.type = Text(value, p);
                    else
                        (key == "low" ? numbers.nLow : numbers.nHigh) = Int32(value, p);
                });
        return numbers;
    }

    Source &m_source;
};

// Turns an error's list, index, field and item back into the pointer the reader would have used.
// List "facts", index 2, field "params" and item 1 give /facts/2/params/1; list "typedOperands",
// index 0 and field "word" give /options/typedOperands/0/word. A negative nItem means the error is
// not about one item of the field.
std::string PointerOf(const AI_VocabularyError &e)
{
    // The options' lists are members of "options".
    const bool bOption =
        e.list == "typedOperands" || e.list == "numbersForSymbols" || e.list == "directiveSymbols";
    std::string p = JsonPointer(JsonPointer(bOption ? "/options" : "", e.list), e.nIndex);
    if (!e.field.empty())
        p = JsonPointer(p, e.field);
    return e.nItem >= 0 ? JsonPointer(p, static_cast<std::size_t>(e.nItem)) : p;
}

} // namespace

// The base is initialized before the members, so file is still whole when the text for what() is
// put together, and is moved away only afterwards. The text has the form file:line:column:
// message; the parts are also kept singly.
VocabularyFileError::VocabularyFileError(std::string file, int line, int column,
                                         const std::string &message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                         message),
      m_file(std::move(file)), m_line(line), m_column(column), m_message(message)
{
}

korvax::service::VocabularyFile ReadVocabularyFile(const std::string &path)
{
    // Shared because the locator stored in the result needs the text after this function has
    // returned; its copy of the pointer keeps the source alive.
    auto source = std::make_shared<Source>();
    source->path = path;
    std::error_code status;
    // Asked before opening, since opening a pipe could wait for a writer. A missing path passes
    // this test and is reported by the failed open below.
    if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status))
        throw VocabularyFileError(path, 1, 1, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw VocabularyFileError(path, 1, 1, "cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    source->text = std::move(content).str();
    json root;
    try {
        root = json::parse(source->text);
    } catch (const json::parse_error &e) {
        // The byte the parser stopped at, counted from 1.
        int line = 1, column = 1;
        const std::size_t end = std::min(e.byte > 0 ? e.byte - 1 : 0, source->text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (source->text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The library's own prefix up to the first colon and space is cut off, since the exception
        // already carries the place; a text without one is used whole.
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        const std::size_t colon = what.find(": ");
        throw VocabularyFileError(path, line, column,
                                  "not valid JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2)));
    }
    korvax::service::VocabularyFile file;
    file.path = path;
    file.addition = Reader(*source).Read(root);
    // Runs only when an addition is refused later. The service's positions count from 0, the
    // text's from 1.
    file.locate = [source](const AI_VocabularyError &e) {
        const TextPosition at = source->At(PointerOf(e));
        return korvax::service::Position{at.line - 1, at.column - 1};
    };
    return file;
}

// Adds the files in the order given and stops at the first one refused, so the files after it are
// not tried. That file's own locator turns the error into a place in its text.
void RegisterVocabularies(const std::vector<korvax::service::VocabularyFile> &files)
{
    for (const korvax::service::VocabularyFile &f : files) {
        AI_VocabularyError error;
        if (AI_AddVocabulary(f.addition, error))
            continue;
        // Has to come before the throw, which leaves the loop with earlier files already added.
        AI_RemoveVocabularies();
        const korvax::service::Position at = f.locate(error);
        // Adds back the 1 that the locator took off, as the exception counts from 1.
        throw VocabularyFileError(f.path, at.line + 1, at.column + 1, error.message);
    }
}

} // namespace korvaxproject
