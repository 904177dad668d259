// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_CLIENTTEXT_H
#define KORVAX_LSP_CLIENTTEXT_H

// A document's text as the client addresses it: its lines, whether it is
// UTF-8, and the conversion between the client's positions and the
// service's byte columns. Built once per text and kept while it is current,
// so that no request scans the whole text to place one position.
//
// The lines are the lexical model's (the view's numbering); the last line
// found is remembered (answers ask for their positions mostly in order), and
// on a long line the client's columns at every kBytesPerColumnMark-th byte
// (a script on one line must not be walked from its start for every
// token). So one object serves one thread at a time.

#include "encoding.h"

#include "korvax/lexical/lexical.h"
#include "korvax/service/service.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvaxlsp {

class ClientText {
public:
    explicit ClientText(std::shared_ptr<const std::string> text);

    const std::shared_ptr<const std::string> &Text() const { return m_text; }

    // The client's column of a byte column of the line.
    int Column(int line, int byteColumn, Units units) const;
    nlohmann::json Position(korvax::service::Position p, Units units) const;
    nlohmann::json Range(korvax::service::Range r, Units units) const;
    // The service's position of a client's line and column (a column past
    // the line's end: its end).
    korvax::service::Position ToService(int line, int character, Units units) const;

private:
    // How many lines after the last one found are read on from it.
    static constexpr int kReadOn = 16;
    static constexpr std::size_t kBytesPerColumnMark = 256;
    std::string_view Line(int line) const;

    std::shared_ptr<const std::string> m_text;
    bool m_utf8;
    korvax::lexical::LineIndex m_lines;
    mutable int m_lastLine = 0;
    mutable std::size_t m_lastStart = 0;
    mutable std::size_t m_lastEnd = std::string::npos; // npos: not yet found
    // The column marks of one long line, in one unit: mark i is the first
    // character boundary at or after byte i * kBytesPerColumnMark, and the
    // client's column there.
    struct ColumnMark {
        std::size_t byte;
        int column;
    };
    mutable int m_markedLine = -1;
    mutable Units m_markedUnits = Units::utf16;
    mutable std::vector<ColumnMark> m_columnMarks;
};

} // namespace korvaxlsp

#endif
