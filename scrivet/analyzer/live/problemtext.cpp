// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/live/problemtext.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/editor/caretposition.h"

#include <algorithm>

namespace {

bool IsControl(char16_t c)
{
    // Covers the C0 controls except tab, then DEL and the C1 range.
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F);
}

} // namespace

bool StartsWithByteOrderMark(std::string_view text)
{
    // substr shortens itself to what is there, so a text under three bytes simply compares
    // unequal.
    return text.substr(0, 3) == "\xEF\xBB\xBF";
}

QString ProblemMessage(const std::string &message, bool atMarkedStart)
{
    const QString text = DisplayText(message);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Two hex digits padded with zero: a carriage return, 13, becomes \x0d.
        if (IsControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (atMarkedStart)
        out += QStringLiteral(" (the file begins with a UTF-8 byte order mark, which scripts cannot hold)");
    return out;
}

int ShownColumn(std::string_view text, int line, int byteColumn, bool utf8, int tabSize)
{
    std::size_t start = 0;
    for (int at = 0; at < line && start < text.size(); ++at) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            return byteColumn;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    const std::string_view rest = text.substr(std::min(start, text.size()));
    // Stops at the line's end, so a column beyond it counts as the end, and a negative one as 0.
    const std::string_view before = rest.substr(0, std::min(rest.find_first_of("\r\n"),
                                                            std::size_t(std::max(byteColumn, 0))));
    return int(CaretColumn(before, utf8, tabSize));
}
