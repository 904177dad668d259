// SPDX-License-Identifier: MIT
#include "jsontext.h"

#include "textencoding.h"

#include <cstdio>

namespace korvaxcheck {

namespace {

// Builds indented JSON text piece by piece. JsonValue keeps a stack of open containers, and Key
// and the value methods go through Element, which places the comma and line break before a member;
// Key and String then escape their text here as UTF-8. JsonArray gives only the punctuation around
// elements that a caller writes itself, so a long array needn't be held in memory.
void Escaped(std::string &out, std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        switch (byte) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        const bool bC1 = byte == 0xC2 && i + 1 < utf8.size() &&
                         static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || bC1) {
            const unsigned int code = bC1 ? static_cast<unsigned char>(utf8[++i]) : byte;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        } else {
            out += utf8[i];
        }
    }
}

} // namespace

void JsonValue::Indent(std::size_t level)
{
    m_text += '\n';
    m_text.append(2 * (m_depth + level), ' ');
}

void JsonValue::Element()
{
    // A value after its key stays on the key's line; the comma was already settled when Key called
    // Element.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_open.empty())
        return;
    m_text += m_open.back().filled ? "," : "";
    m_open.back().filled = true;
    Indent(m_open.size());
}

void JsonValue::Open(char bracket)
{
    // Runs before the push, so the comma and indent belong to the enclosing container.
    Element();
    m_text += bracket;
    m_open.push_back({bracket == '{' ? '}' : ']', false});
}

JsonValue &JsonValue::Object()
{
    Open('{');
    return *this;
}

JsonValue &JsonValue::Array()
{
    Open('[');
    return *this;
}

JsonValue &JsonValue::End()
{
    // Needs an open container. One that stayed empty closes on the same line, as {} or [].
    const Level level = m_open.back();
    m_open.pop_back();
    if (level.filled)
        Indent(m_open.size());
    m_text += level.close;
    return *this;
}

JsonValue &JsonValue::Key(std::string_view name)
{
    Element();
    m_text += '"';
    Escaped(m_text, ToUtf8(name));
    m_text += "\": ";
    m_afterKey = true;
    return *this;
}

JsonValue &JsonValue::String(std::string_view text)
{
    Element();
    m_text += '"';
    Escaped(m_text, ToUtf8(text));
    m_text += '"';
    return *this;
}

JsonValue &JsonValue::Number(std::int64_t value)
{
    Element();
    m_text += std::to_string(value);
    return *this;
}

JsonValue &JsonValue::Unsigned(std::uint64_t value)
{
    Element();
    m_text += std::to_string(value);
    return *this;
}

JsonValue &JsonValue::Bool(bool value)
{
    Element();
    m_text += value ? "true" : "false";
    return *this;
}

JsonValue &JsonValue::Null()
{
    Element();
    m_text += "null";
    return *this;
}

std::string JsonArray::Next()
{
    // At depth 3 the first call gives the bracket, a line break and 8 spaces; later calls put a
    // comma in the bracket's place.
    return (m_count++ == 0 ? "[\n" : ",\n") + std::string(2 * (m_depth + 1), ' ');
}

std::string JsonArray::Close()
{
    if (m_count == 0)
        return "[]";
    // Starts the count afresh, so the same object can serve the next FILE's array.
    m_count = 0;
    return "\n" + std::string(2 * m_depth, ' ') + "]";
}

std::string CountsText(const ErrorTally &tally, std::size_t depth)
{
    JsonValue v(depth);
    v.Object().Key("errors").Unsigned(tally.Errors()).Key("distinct").Unsigned(tally.Distinct());
    v.Key("mostFrequent").Array();
    for (const ErrorTally::Frequent &f : tally.MostFrequent())
        v.Object().Key("message").String(f.message).Key("count").Unsigned(f.count).End();
    v.End().End();
    return v.Text();
}

} // namespace korvaxcheck
