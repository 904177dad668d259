#include "korvax/project/projectfile.h"
#include "korvax/project/vocabularyfile.h"

#include "korvax/symbols/gamesettings.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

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

std::string Text(const nlohmann::ordered_json &v, const std::string &what)
{
    if (!v.is_string() || v.get<std::string>().empty())
        throw ProjectFileError(what + " must be a non-empty string");
    return v.get<std::string>();
}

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

korvax::service::Project LoadProjectFile(const std::string &path)
{
    // A device or a pipe would be read without end, or block the open.
    std::error_code status;
    if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status))
        throw ProjectFileError(path + ": not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ProjectFileError(path + ": cannot be read");
    nlohmann::ordered_json value;
    try {
        value = nlohmann::ordered_json::parse(std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>());
    } catch (const nlohmann::json::exception &e) {
        throw ProjectFileError(path + ": not valid JSON: " + e.what());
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
