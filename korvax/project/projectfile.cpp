// SPDX-License-Identifier: MIT
#include "korvax/project/projectfile.h"
#include "korvax/project/vocabularyfile.h"

#include "korvax/base/wholefile.h"
#include "korvax/symbols/gamesettings.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvaxproject {

namespace {

int Int32(const nlohmann::ordered_json &v, const std::string &what)
{
    // A number above the signed range is unsigned and never fits.
    const bool fits = v.is_number_unsigned()
                          ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                          : v.is_number_integer() && v.get<long long>() >= INT_MIN &&
                                v.get<long long>() <= INT_MAX;
    if (!fits)
        throw ProjectFileError(what + " must be a 32-bit integer");
    return static_cast<int>(v.get<long long>());
}

// A name is cut at a NUL by everything that opens a file or prints it.
void RefuseNul(const std::string &name, const std::string &what)
{
    if (name.find('\0') != std::string::npos)
        throw ProjectFileError(what + " holds a NUL character (\\u0000)");
}

std::string Text(const nlohmann::ordered_json &v, const std::string &what)
{
    if (!v.is_string() || v.get<std::string>().empty())
        throw ProjectFileError(what + " must be a non-empty string");
    RefuseNul(v.get<std::string>(), what);
    return v.get<std::string>();
}

// Objects and arrays nested inside each other in a project file, at most
// (its own structure is two deep).
constexpr int kMaxNesting = 64;

// Builds the JSON value of a project file in time linear in its size: an
// ordered object found its keys one by one, which is quadratic in an
// object's keys (2 MB of them: many seconds). Keys are appended and found
// through an index of each open object; a key given twice keeps its first
// place and its last value, as the ordered object does.
class LinearBuilder {
public:
    using json = nlohmann::ordered_json;

    explicit LinearBuilder(json &root) : m_root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t &) { return Put(v); }
    bool string(json::string_t &v) { return Put(std::move(v)); }
    bool binary(json::binary_t &v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t &k)
    {
        m_key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        throw ProjectFileError(std::string("not valid JSON: ") + e.what());
    }

private:
    struct Level {
        json *value;
        std::unordered_map<std::string, std::size_t> keys; // of an object: where each is
    };

    json *Place(json v)
    {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Level &level = m_open.back();
        if (level.value->is_array()) {
            auto &array = level.value->get_ref<json::array_t &>();
            array.push_back(std::move(v));
            return &array.back();
        }
        auto &object = level.value->get_ref<json::object_t &>();
        const auto [at, added] = level.keys.try_emplace(m_key, object.size());
        if (!added) {
            json &existing = (object.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
            existing = std::move(v);
            return &existing;
        }
        object.emplace_back(m_key, std::move(v));
        return &object.back().second;
    }
    bool Put(json v)
    {
        Place(std::move(v));
        return true;
    }
    bool Open(json v)
    {
        if (static_cast<int>(m_open.size()) >= kMaxNesting)
            throw ProjectFileError("nests arrays and objects deeper than " + std::to_string(kMaxNesting) +
                                   " levels");
        // A container stays where it is while it is open: nothing is added
        // to the one holding it until it closes.
        m_open.push_back({Place(std::move(v)), {}});
        return true;
    }
    bool Close()
    {
        m_open.pop_back();
        return true;
    }

    json &m_root;
    std::vector<Level> m_open;
    std::string m_key;
};

// The game setting the key names (the checker's --setting keys).
const AI_GameSettingInfo *FindSetting(const std::string &key)
{
    for (const AI_GameSettingInfo &info : AI_GameSettingTable())
        if (key == info.pszKey)
            return &info;
    return nullptr;
}

std::string SettingKeys()
{
    std::string out;
    for (const AI_GameSettingInfo &info : AI_GameSettingTable())
        out += std::string(out.empty() ? "" : ", ") + info.pszKey;
    return out;
}

// The "format" object: "indent" is "tab" or a number of spaces, 1 to 16;
// "blankLines" the blank lines kept between forms, 0 to 16.
korvax::service::FormatStyle FormatFromJson(const nlohmann::ordered_json &value,
                                            korvax::service::FormatStyle style, const std::string &at)
{
    if (!value.is_object())
        throw ProjectFileError(at + " must be an object (indent, blankLines)");
    for (const auto &[key, v] : value.items()) {
        const std::string what = at + ": \"" + key + "\"";
        if (key == "indent") {
            if (v.is_string() && v.get<std::string>() == "tab") {
                style.indent = 0;
                continue;
            }
            const int n = v.is_number_integer() ? Int32(v, what) : 0;
            if (n < 1 || n > 16)
                throw ProjectFileError(what + " must be \"tab\" or a number of spaces from 1 to 16");
            style.indent = n;
        } else if (key == "blankLines") {
            const int n = v.is_number_integer() ? Int32(v, what) : -1;
            if (n < 0 || n > 16)
                throw ProjectFileError(what + " must be an integer from 0 to 16");
            style.blankLines = n;
        } else {
            throw ProjectFileError(at + ": unknown key \"" + key + "\" (indent, blankLines)");
        }
    }
    return style;
}

} // namespace

korvax::service::Project ProjectFromJson(const nlohmann::ordered_json &value,
                                         korvax::service::Project p, const std::string &where)
{
    if (!value.is_object())
        throw ProjectFileError(where + ": expected an object");
    for (const auto &[key, v] : value.items()) {
        const std::string at = where + ": \"" + key + "\"";
        if (key == "topLevel") {
            p.topLevel = Text(v, at);
        } else if (key == "extraFiles") {
            if (!v.is_array())
                throw ProjectFileError(at + " must be an array of file names");
            p.extraFiles.clear();
            for (const auto &f : v)
                p.extraFiles.push_back(Text(f, at + " entry"));
        } else if (key == "constants") {
            if (!v.is_object())
                throw ProjectFileError(at + " must be an object of NAME: value");
            p.constants.clear();
            for (const auto &[name, c] : v.items()) {
                if (name.empty())
                    throw ProjectFileError(at + ": a constant's name is empty");
                RefuseNul(name, at + ": a constant's name");
                p.constants.emplace_back(name, Int32(c, at + " \"" + name + "\""));
            }
        } else if (key == "settings") {
            if (!v.is_object())
                throw ProjectFileError(at + " must be an object of KEY: value");
            for (const auto &[name, s] : v.items()) {
                const AI_GameSettingInfo *k = FindSetting(name);
                if (!k)
                    throw ProjectFileError(at + ": unknown setting \"" + name + "\" (one of " +
                                           SettingKeys() + ")");
                p.settings.*(k->pMember) = Int32(s, at + " \"" + name + "\"");
            }
        } else if (key == "vocabulary") {
            if (!v.is_array())
                throw ProjectFileError(at + " must be an array of file names");
            p.vocabularyFiles.clear();
            for (const auto &f : v)
                p.vocabularyFiles.push_back(Text(f, at + " entry"));
        } else if (key == "expandBlocks") {
            if (!v.is_boolean())
                throw ProjectFileError(at + " must be true or false");
            p.expand = v.get<bool>();
        } else if (key == "format") {
            p.format = FormatFromJson(v, p.format, at);
        } else {
            throw ProjectFileError(where + ": unknown key \"" + key +
                                   "\" (topLevel, extraFiles, constants, settings, expandBlocks, vocabulary, format)");
        }
    }
    return p;
}

nlohmann::ordered_json ParseProjectJson(std::string_view text)
{
    nlohmann::ordered_json value;
    LinearBuilder builder(value);
    nlohmann::ordered_json::sax_parse(text, &builder);
    return value;
}

korvax::service::Project LoadProjectFile(const std::string &path)
{
    // Opened without blocking and checked once open: a device or a pipe
    // would be read without end, or block the open.
    std::string text;
    const korvax::ReadResult read = korvax::ReadRegularFile(path, text);
    if (read.outcome == korvax::ReadOutcome::notRegular)
        throw ProjectFileError(path + ": not a regular file");
    if (!read.Ok())
        throw ProjectFileError(path + ": cannot be read: " + read.error);
    nlohmann::ordered_json value;
    try {
        value = ParseProjectJson(text);
    } catch (const ProjectFileError &e) {
        throw ProjectFileError(path + ": " + e.what());
    }
    korvax::service::Project p = ProjectFromJson(value, {}, path);
    p.file = path;
    ReadVocabularies(p, std::filesystem::path(path).parent_path().string());
    return p;
}

void ReadVocabularies(korvax::service::Project &project, const std::string &folder)
{
    project.vocabulary.clear();
    for (const std::string &name : project.vocabularyFiles) {
        std::filesystem::path file(name);
        if (file.is_relative() && !folder.empty())
            file = std::filesystem::path(folder) / file;
        project.vocabulary.push_back(ReadVocabularyFile(file.lexically_normal().string()));
    }
}

std::optional<korvax::service::Project> ReadProjectFile(const std::string &path, std::string &error)
{
    try {
        return LoadProjectFile(path);
    } catch (const std::exception &e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace korvaxproject
