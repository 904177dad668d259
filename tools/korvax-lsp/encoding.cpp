// SPDX-License-Identifier: MIT
#include "encoding.h"

#include <cstdint>

namespace korvaxlsp {

namespace {

// The length of the UTF-8 sequence at s[i] and its code point; 0 if the
// sequence is not valid.
int Decode(std::string_view s, std::size_t i, std::uint32_t &cp)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // C0 and C1 could only start overlong forms of ASCII, and F5 upwards would exceed U+10FFFF, so
    // neither is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are refused here; two-byte forms need no
    // test because a lead of C2 already starts at 0x80.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

// The client's units of one character.
int UnitsOf(std::uint32_t cp, int bytes, bool utf8Text, Units units)
{
    // U+1F600 counts 2 in UTF-16, as a surrogate pair, and 4 in UTF-8.
    if (units == Units::utf16)
        return cp >= 0x10000 ? 2 : 1;
    // A Latin-1 character above 0x7F takes two bytes in UTF-8.
    return utf8Text ? bytes : (cp >= 0x80 ? 2 : 1);
}

// Returns at least 1 even where Decode fails, so the loops that advance by it come to an end; a
// byte that cannot be decoded counts as one character of its own value.
int Step(std::string_view line, std::size_t i, bool utf8Text, std::uint32_t &cp)
{
    if (!utf8Text) {
        cp = static_cast<unsigned char>(line[i]);
        return 1;
    }
    const int n = Decode(line, i, cp);
    if (n == 0) {
        cp = static_cast<unsigned char>(line[i]);
        return 1;
    }
    return n;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const int n = Decode(text, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

int ToClient(std::string_view line, int byteColumn, bool utf8Text, Units units)
{
    std::size_t at = 0;
    return ToClientFrom(line, at, byteColumn, utf8Text, units);
}

// With a UTF-8 é at bytes 0 and 1, a byteColumn of 1 still counts the whole character: the result
// is 1 in UTF-16 and at is left on 2.
int ToClientFrom(std::string_view line, std::size_t &at, int byteColumn, bool utf8Text, Units units)
{
    int out = 0;
    std::uint32_t cp;
    while (at < line.size() && static_cast<int>(at) < byteColumn) {
        const int n = Step(line, at, utf8Text, cp);
        out += UnitsOf(cp, n, utf8Text, units);
        at += static_cast<std::size_t>(n);
    }
    return out;
}

// A column inside a surrogate pair moves past the character: for the letter a followed by U+1F600,
// UTF-16 column 2 gives byte 5. Zero or less gives 0.
int FromClient(std::string_view line, int clientColumn, bool utf8Text, Units units)
{
    int seen = 0;
    std::size_t i = 0;
    std::uint32_t cp;
    while (i < line.size() && seen < clientColumn) {
        const int n = Step(line, i, utf8Text, cp);
        seen += UnitsOf(cp, n, utf8Text, units);
        i += n;
    }
    return static_cast<int>(i);
}

std::string UriToPath(const std::string &uri)
{
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0)
        return {};
    std::string rest = uri.substr(scheme.size());
    // file://host/path: only the local host is ours.
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return {};
    rest.erase(0, slash);
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A % without two hex digits after it is kept as it stands; %20 becomes 2 * 16 + 0, a
        // space.
        if (rest[i] == '%' && i + 2 < rest.size() + 0 && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            // Only an unescaped ? or # ends the path; %3F and %23 are decoded above and stay in
            // it.
            break;
        } else {
            out += rest[i];
        }
    }
    return out;
}

std::string PathToUri(const std::string &path)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out = "file://";
    // Taking bytes as unsigned keeps c >> 4 within 0 to 15 above 0x7F, so hex is indexed in range;
    // a UTF-8 é becomes %C3%A9.
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace korvaxlsp
