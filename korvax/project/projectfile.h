// SPDX-License-Identifier: MIT
#ifndef KORVAX_PROJECT_PROJECTFILE_H
#define KORVAX_PROJECT_PROJECTFILE_H

// The project file (korvax.json) of a strategy's folder: the top-level file,
// extra files, extra constants, game settings and the expansion switch, as
// the checker and the language server read it.
//
//   {
//     "topLevel": "strategy.per",
//     "extraFiles": ["common.per"],
//     "constants": {"ATTACK-SIZE": 12},
//     "settings": {"map-size": 2, "civ": 3},
//     "expandBlocks": true,
//     "vocabulary": ["later-game.json"],
//     "format": {"indent": "tab", "blankLines": 1}
//   }
//
// Every key is optional; paths are relative to the project file's folder
// (the caller resolves them); constants keep their order.

#include "korvax/service/service.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvaxproject {

class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the file and the vocabulary files it names; throws ProjectFileError
// naming the file and the fault, or VocabularyFileError.
korvax::service::Project LoadProjectFile(const std::string &path);

// LoadProjectFile as the language service reads project files (a
// korvax::service::ProjectLoader): nothing, and the fault's text in error,
// when the file cannot be used.
std::optional<korvax::service::Project> ReadProjectFile(const std::string &path, std::string &error);

// Reads the project's vocabulary files (vocabularyFiles, relative to folder)
// into vocabulary; throws VocabularyFileError.
void ReadVocabularies(korvax::service::Project &project, const std::string &folder);

// A project file's text as JSON, in time linear in its size; throws
// ProjectFileError (not valid JSON, nested too deep).
nlohmann::ordered_json ParseProjectJson(std::string_view text);

// The same from a JSON value (a project file's content, or an editor's
// configuration object), applied over base; where names the source in
// messages.
korvax::service::Project ProjectFromJson(const nlohmann::ordered_json &value,
                                         korvax::service::Project base,
                                         const std::string &where);

} // namespace korvaxproject

#endif
