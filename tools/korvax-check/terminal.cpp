// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <unistd.h>

#include <cstdio>

namespace korvaxcheck {

namespace {

// Makes control bytes visible as \xNN and writes error lines. Escaped does the work for both
// public escape functions, which differ only in whether line feeds stay, and WriteErrorLine goes
// through it when standard error is a terminal. The digits are lowercase hex: 0x1B becomes \x1b.
void AppendEscaped(std::string &out, unsigned char byte)
{
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

std::string Escaped(std::string_view text, bool keepLineBreaks)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t' && !(keepLineBreaks && byte == '\n')) || byte == 0x7F) {
            AppendEscaped(out, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // The ++i below consumes the second byte, so it is not looked at again. C2 A9, a
            // printable character, takes the else branch instead.
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string EscapeControls(std::string_view text)
{
    return Escaped(text, false);
}

std::string EscapeControlsKeepingLines(std::string_view text)
{
    return Escaped(text, true);
}

bool IsTerminal(std::FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

void WriteErrorLine(std::string_view text)
{
    // Asked once, at the first message, and kept for the rest of the run.
    static const bool terminal = IsTerminal(stderr);
    const std::string shown = terminal ? EscapeControls(text) : std::string(text);
    // Written by length, so a zero byte does not cut the message short.
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace korvaxcheck
