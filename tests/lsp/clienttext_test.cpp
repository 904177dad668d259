// SPDX-License-Identifier: MIT
// The client's view of a text: its lines as the service breaks them, and
// columns placed on them, whatever the order the lines are asked for in.

#include "clienttext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using korvaxlsp::ClientText;
using korvaxlsp::Units;

// The lines of a text, split the plain way: at "\n", "\r\n" and a lone "\r".
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Every line's length in bytes (a column past the end gives the end) and in
// UTF-16 units, asked for in the order given.
void ExpectLines(const std::string &text, const std::vector<int> &order)
{
    const ClientText client(std::make_shared<const std::string>(text));
    const std::vector<std::string> lines = SplitLines(text);
    for (int line : order) {
        SCOPED_TRACE("line " + std::to_string(line));
        const auto size = static_cast<int>(lines[static_cast<std::size_t>(line)].size());
        EXPECT_EQ(client.ToService(line, 1 << 20, Units::utf8).column, size);
        // The text's "\xc3\xa9" is one unit, its "\xf0\x9f\x98\x80" two.
        int units = 0;
        for (unsigned char c : lines[static_cast<std::size_t>(line)])
            units += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
        EXPECT_EQ(client.Column(line, size, Units::utf16), units);
    }
    // A line past the last one has nothing on it.
    EXPECT_EQ(client.ToService(static_cast<int>(lines.size()), 5, Units::utf8).column, 0);
}

TEST(ClientText, LinesInAnyOrder)
{
    std::string big;
    const char *const breaks[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\n"};
    for (int i = 0; i < 100; ++i)
        big += std::string(static_cast<std::size_t>(i % 7), 'a') + (i % 3 ? "\xc3\xa9" : "\xf0\x9f\x98\x80") +
               breaks[i % 5];
    const int lines = static_cast<int>(SplitLines(big).size());
    std::vector<int> forward, backward, jumping;
    for (int i = 0; i < lines; ++i) {
        forward.push_back(i);
        backward.push_back(lines - 1 - i);
        jumping.push_back((i * 37) % lines);
    }
    for (const auto *order : {&forward, &backward, &jumping})
        ExpectLines(big, *order);

    const struct {
        const char *text;
        std::vector<int> order;
    } small[] = {
        {"", {0}},
        {"abc", {0}},
        {"a\n", {1, 0}},
        {"a\r", {1, 0}},
        {"a\r\n", {0, 1}},
        {"\r\n\r\n", {2, 1, 0}},
        {"x\ry\r\nz\n", {3, 2, 1, 0, 1, 2, 3}},
    };
    for (const auto &c : small) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        ExpectLines(c.text, c.order);
    }
}

// Columns of one long line asked for forwards, backwards, inside a
// character and in either unit: each as converting from the line's start
// gives it.
TEST(ClientText, ColumnsInAnyOrderOnOneLine)
{
    std::string line; // long enough to be marked
    for (int i = 0; i < 1000; ++i)
        line += std::string(static_cast<std::size_t>(i % 4), 'a') + (i % 2 ? "\xc3\xa9" : "\xf0\x9f\x98\x80");
    const std::string text = "first\n" + line + "\nlast";
    const ClientText client(std::make_shared<const std::string>(text));
    const int size = static_cast<int>(line.size());
    std::vector<std::pair<int, Units>> asked;
    for (int c = 0; c <= size + 2; c += 29)
        asked.push_back({c, Units::utf16});
    for (int c = size; c >= 0; c -= 37)
        asked.push_back({c, Units::utf8});
    for (int c = 1; c <= size; c += 41)
        asked.push_back({c, c % 2 ? Units::utf16 : Units::utf8});
    for (const auto &[column, units] : asked) {
        SCOPED_TRACE("byte column " + std::to_string(column));
        EXPECT_EQ(client.Column(1, column, units), korvaxlsp::ToClient(line, column, true, units));
        // Another line between two questions on this one.
        if (column % 2) {
            EXPECT_EQ(client.Column(0, 3, units), 3);
        }
    }
}

} // namespace
