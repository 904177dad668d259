// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/charformat.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>

namespace {

// Sizes, in points, that a font can be drawn at here.
constexpr double SmallestPoints = 1.0;
constexpr double LargestPoints = 1000.0;
constexpr double FallbackPoints = 9.0;

double PointsOf(int twips)
{
    if (twips <= 0)
        return FallbackPoints;
    return std::clamp(twips / 20.0, SmallestPoints, LargestPoints);
}

// Whether the system has a font family. Qt asks fontconfig anew on every
// call, and every style of every view asks when a view is made; the
// answers are kept for the session.
bool HasFamily(const QString &family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd())
        it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it;
}

} // namespace

QFont FontOf(const TokenFormat &format)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (HasFamily(format.faceName))
        font.setFamily(format.faceName);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(PointsOf(format.height));
    font.setBold(format.has(TokenFormat::Bold));
    font.setItalic(format.has(TokenFormat::Italic));
    font.setUnderline(format.has(TokenFormat::Underline));
    font.setStrikeOut(format.has(TokenFormat::StrikeOut));
    return font;
}

QColor ColourOf(const TokenFormat &format)
{
    return QColor(format.red(), format.green(), format.blue());
}

QTextCharFormat CharFormatOf(const TokenFormat &format)
{
    QTextCharFormat charFormat;
    charFormat.setFont(FontOf(format), QTextCharFormat::FontPropertiesAll);
    charFormat.setForeground(ColourOf(format));
    return charFormat;
}
