// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_SOURCETEXTS_H
#define KORVAX_CHECK_SOURCETEXTS_H

// The texts of the analysed files, for the formats that quote a line or
// count columns in characters. Each file is read once, when a diagnostic
// first needs it (standard input's text is given); lines are split at line
// feeds, as the analyzer counts them. A file that is valid UTF-8 is read
// as UTF-8, any other as Latin-1 (one character a byte), as the editor
// shows it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvaxcheck {

class SourceTexts {
public:
    // A file whose text is not on disk under its name (standard input).
    void Add(const std::string &file, std::string text);

    // The bytes of a line (from 1) without its line end; empty when the
    // file cannot be read or has no such line.
    std::string_view Line(const std::string &file, int line);
    // How many characters the first bytes of the line hold, and how many
    // UTF-16 code units; bytes past the line's end count one each.
    int Characters(const std::string &file, int line, int bytes);
    int Utf16Units(const std::string &file, int line, int bytes);
    // Whether the file is read as UTF-8 (else as Latin-1).
    bool ReadAsUtf8(const std::string &file) { return Of(file).utf8; }

private:
    struct Text {
        std::string bytes;
        std::vector<std::size_t> lineStarts;
        bool utf8 = true;
    };
    const Text &Of(const std::string &file);
    int Count(const std::string &file, int line, int bytes, bool utf16);

    std::map<std::string, Text> m_texts;
};

} // namespace korvaxcheck

#endif
