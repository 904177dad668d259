// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/tokenformat.h"

#include "scrivet/res/resource.h"

// Packs colours, cuts face names and builds the default formats. The defaults table and the string
// ids both follow the order of FormatElement, so a change to that enum has to reach both. The
// masks stop one component from spilling into the next: a red of 256 becomes 0 and leaves green
// alone.
unsigned TokenFormat::rgb(int red, int green, int blue)
{
    return (unsigned(red) & 0xFF) | ((unsigned(green) & 0xFF) << 8)
        | ((unsigned(blue) & 0xFF) << 16);
}

QString TokenFormat::cutFaceName(const QString &face)
{
    return face.left(MaxFaceLength);
}

TokenFormats DefaultTokenFormats()
{
    struct Default
    {
        unsigned effects;
        int red, green, blue;
    };
    static constexpr Default Defaults[FormatElementCount] = {
        {0, 0, 0, 0},                           // Symbol
        {0, 0, 128, 0},                         // Non-system symbol
        {TokenFormat::Bold, 0, 0, 0},           // Keyword
        {TokenFormat::Underline, 0, 0, 0},      // Directive
        {0, 0, 0, 128},                         // Integer
        {0, 0, 0, 255},                         // String
        {TokenFormat::Italic, 128, 128, 128},   // Comment
        {0, 255, 0, 0},                         // Invalid character
    };
    TokenFormats formats;
    // Only effects and colour come from the table; face name and height keep TokenFormat's own
    // initial values.
    for (int i = 0; i < FormatElementCount; ++i) {
        formats[i].effects = Defaults[i].effects;
        formats[i].colour = TokenFormat::rgb(Defaults[i].red, Defaults[i].green, Defaults[i].blue);
    }
    return formats;
}

int FormatElementNameId(int element)
{
    // The string ids must be consecutive.
    return IDS_ELEMENT_SYMBOL + element;
}
