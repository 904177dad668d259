// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_TOKENFORMAT_H
#define SCRIVET_EDITOR_TOKENFORMAT_H

#include <QString>

#include <array>

// One character format of the syntax colouring. A plain value: the Settings
// command compares the eight formats as a whole, field by field.
struct TokenFormat
{
    enum Effect : unsigned {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8,
    };

    // Longest face name a format keeps; longer names are cut.
    static constexpr int MaxFaceLength = 31;

    QString faceName = QStringLiteral("Courier New");
    int height = 180;     // twips, 1/20 of a point
    unsigned effects = 0; // Effect bits
    unsigned colour = 0;  // 0x00BBGGRR: red in the low byte

    bool operator==(const TokenFormat &) const = default;

    bool has(Effect effect) const { return (effects & effect) != 0; }
    int red() const { return int(colour & 0xFF); }
    int green() const { return int((colour >> 8) & 0xFF); }
    int blue() const { return int((colour >> 16) & 0xFF); }

    // Each component keeps its low eight bits.
    static unsigned rgb(int red, int green, int blue);
    static QString cutFaceName(const QString &face);
};

// The format elements, in the order of their names on the Format page.
enum FormatElement : int {
    feSymbol = 0,
    feNonSystemSymbol = 1,
    feKeyword = 2,
    feDirective = 3,
    feInteger = 4,
    feString = 5,
    feComment = 6,
    feInvalidCharacter = 7,
};

inline constexpr int FormatElementCount = 8;

using TokenFormats = std::array<TokenFormat, FormatElementCount>;

// The formats of a first run: "Courier New", 9 points, and each element's
// own effects and colour.
TokenFormats DefaultTokenFormats();

// String id of an element's name ("Symbol" ... "Invalid character").
int FormatElementNameId(int element);

#endif
