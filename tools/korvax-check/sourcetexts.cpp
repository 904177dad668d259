// SPDX-License-Identifier: MIT
#include "sourcetexts.h"

#include "textencoding.h"

#include "korvax/korvax.h"

#include <fstream>
#include <iterator>

namespace korvaxcheck {

// Caches each file's bytes with the offsets where its lines start and whether they are valid
// UTF-8. Of fills an entry on first use, from disk unless Add supplied the text before; Line cuts
// a line out of it, and Count walks that line for both kinds of column. The views Line returns
// point into the cache: they end when Add replaces the entry or the object goes.
void SourceTexts::Add(const std::string &file, std::string text)
{
    Text t;
    t.bytes = std::move(text);
    m_texts[file] = std::move(t);
    Of(file);
}

const SourceTexts::Text &SourceTexts::Of(const std::string &file)
{
    auto [it, added] = m_texts.try_emplace(file);
    Text &t = it->second;
    if (added) {
        std::ifstream in(korvax::NativePath(file), std::ios::binary);
        t.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // No line starts means not split yet; afterwards there is at least the 0, even for an empty or
    // unreadable file. "a\nb" gives 0 and 2.
    if (t.lineStarts.empty()) {
        t.lineStarts.push_back(0);
        for (std::size_t i = 0; i < t.bytes.size(); ++i)
            if (t.bytes[i] == '\n')
                t.lineStarts.push_back(i + 1);
        t.utf8 = korvaxcheck::IsUtf8(t.bytes);
    }
    return t;
}

std::string_view SourceTexts::Line(const std::string &file, int line)
{
    const Text &t = Of(file);
    if (line < 1 || static_cast<std::size_t>(line) > t.lineStarts.size())
        return {};
    const std::size_t start = t.lineStarts[line - 1];
    std::size_t end = static_cast<std::size_t>(line) < t.lineStarts.size() ? t.lineStarts[line] - 1
                                                                            : t.bytes.size();
    if (end > start && t.bytes[end - 1] == '\r')
        --end;
    return std::string_view(t.bytes).substr(start, end - start);
}

int SourceTexts::Count(const std::string &file, int line, int bytes, bool utf16)
{
    const std::string_view text = Line(file, line);
    const bool utf8 = Of(file).utf8;
    int count = 0;
    std::size_t i = 0;
    for (; i < text.size() && i < static_cast<std::size_t>(bytes); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // In valid UTF-8 the lead byte alone gives the length, so i moves from one lead byte to
        // the next. A character that the byte limit cuts through is counted whole.
        const std::size_t n = !utf8 || lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (utf16 && n == 4)
            ++count;
        i += n;
    }
    return count + (bytes > static_cast<int>(i) ? bytes - static_cast<int>(i) : 0);
}

int SourceTexts::Characters(const std::string &file, int line, int bytes)
{
    return Count(file, line, bytes, false);
}

int SourceTexts::Utf16Units(const std::string &file, int line, int bytes)
{
    return Count(file, line, bytes, true);
}

} // namespace korvaxcheck
