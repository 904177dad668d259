// SPDX-License-Identifier: MIT
#include "korvax/project/jsonpositions.h"

#include <cstddef>
#include <cstdint>

namespace korvaxproject {

namespace {

// Finds where each value of a JSON text starts by walking the text once, with no tree built. Value
// calls itself for members and elements, lengthening the pointer on the way down, and records
// m_position in the map the caller gave. Movement goes through Step, which keeps offset, line and
// column in agreement; moving m_at alone would put every later position wrong. The walk checks no
// grammar and relies on text that a JSON parser has accepted.
class Walker {
public:
    Walker(std::string_view text, std::map<std::string, TextPosition> &out) : m_text(text), m_out(out) {}

    void Value(const std::string &pointer)
    {
        SkipSpace();
        m_out[pointer] = m_position;
        if (m_at >= m_text.size())
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            Step();
            for (;;) {
                SkipSpace();
                if (Peek() == '}' || m_at >= m_text.size())
                    break;
                if (Peek() == ',') {
                    Step();
                    continue;
                }
                const TextPosition at = m_position;
                const std::string key = String();
                SkipSpace();
                Step(); // the colon
                const std::string member = JsonPointer(pointer, key);
                Value(member);
                // Value has just recorded the value's own start under this pointer, and the key's
                // start replaces it. In {"a": 1} the entry for /a goes from column 7 to column 2.
                m_out[member] = at;
            }
            Step();
        } else if (c == '[') {
            Step();
            for (std::size_t index = 0;;) {
                SkipSpace();
                if (Peek() == ']' || m_at >= m_text.size())
                    break;
                if (Peek() == ',') {
                    Step();
                    continue;
                }
                Value(JsonPointer(pointer, index++));
            }
            Step();
        } else if (c == '"') {
            String();
        } else {
            // A number, true, false or null has no closing mark, so it ends before a comma, a
            // closing bracket or white space, which is left for the caller.
            while (m_at < m_text.size() && std::string_view(",]} \t\r\n").find(Peek()) == std::string_view::npos)
                Step();
        }
    }

private:
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void Step()
    {
        if (m_at >= m_text.size())
            return;
        // Only \n begins a new line, so \r\n counts as one break; the \r takes a column of the
        // line it ends.
        if (m_text[m_at++] == '\n') {
            ++m_position.line;
            m_position.column = 1;
        } else {
            ++m_position.column;
        }
    }

    void SkipSpace()
    {
        while (m_at < m_text.size() && std::string_view(" \t\r\n").find(Peek()) != std::string_view::npos)
            Step();
    }

    unsigned Hex4()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            // Setting bit 0x20 makes A to F lower case, so both cases give 10 to 15: "00E9" and
            // "00e9" are both 233.
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            Step();
        }
        return value;
    }

    // Appends one code point as one to four bytes: 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC.
    static void Utf8(std::string &out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A string token, decoded as the parser decodes keys.
    std::string String()
    {
        std::string out;
        Step(); // the opening quote
        while (m_at < m_text.size() && Peek() != '"') {
            if (Peek() != '\\') {
                out += Peek();
                Step();
                continue;
            }
            Step();
            const char e = Peek();
            // Stepping past the escaped character here keeps an escaped quote from ending the
            // string in the loop's test.
            Step();
            switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t code = Hex4();
                if (code >= 0xD800 && code < 0xDC00 && Peek() == '\\') {
                    Step();
                    Step();
                    code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                Utf8(out, code);
                break;
            }
            default: out += e; break;
            }
        }
        Step(); // the closing quote
        return out;
    }

    std::string_view m_text;
    std::map<std::string, TextPosition> &m_out;
    std::size_t m_at = 0;
    TextPosition m_position;
};

} // namespace

std::map<std::string, TextPosition> JsonPositions(std::string_view text)
{
    std::map<std::string, TextPosition> out;
    Walker(text, out).Value("");
    return out;
}

std::string JsonPointer(const std::string &parent, const std::string &key)
{
    std::string out = parent + "/";
    // Escaped in a single pass, so the '~' that an escape brings in is not escaped again: the key
    // a/b~c becomes a~1b~0c.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointer(const std::string &parent, std::size_t index)
{
    return parent + "/" + std::to_string(index);
}

} // namespace korvaxproject
