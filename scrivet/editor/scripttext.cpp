// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/scripttext.h"

#include <cstdint>
#include <cstring>

namespace {

// Works out how a file's raw bytes are to be read, without changing or converting them. One search
// over the line feeds settles the line break and ends at the first bare one; a separate pass
// checks for UTF-8 and ends at the first malformed sequence, so a single bad byte makes the whole
// file Latin-1. DetectScriptForm joins both answers.
LineBreak DetectLineBreak(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return PlatformLineBreak();
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype lineFeeds = 0;
    for (const char *p = data; (p = static_cast<const char *>(
                                    std::memchr(p, '\n', std::size_t(data + size - p))));
         ++p) {
        // Testing p == data first keeps a line feed that opens the file from looking at the byte
        // before the array.
        if (p == data || p[-1] != '\r')
            return LineBreak::Lf;
        ++lineFeeds;
    }
    return lineFeeds > 0 ? LineBreak::CrLf : PlatformLineBreak();
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

LineBreak PlatformLineBreak()
{
#ifdef Q_OS_WIN
    return LineBreak::CrLf;
#else
    return LineBreak::Lf;
#endif
}

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, which make up nearly all of a script, eight bytes
        // at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // A top bit set in any of the eight bytes leaves p where it is; the code below then
            // walks up to the non-ASCII byte.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t smallest = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
            smallest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
            smallest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if (!IsContinuation(p[i]))
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (p[i] & 0x3F);
        }
        // E0 80 80 fails here as 0, below 0x800, and ED A0 80 as the surrogate 0xD800.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

ScriptForm DetectScriptForm(QByteArrayView bytes)
{
    ScriptForm form;
    form.lineBreak = DetectLineBreak(bytes);
    form.encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    return form;
}
