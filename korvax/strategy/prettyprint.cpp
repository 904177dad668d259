// SPDX-License-Identifier: MIT
// The strategy's pretty-print: its name and file, then four sections on
// comment lines, then the top-level file's commands between START and END
// lines, every loaded file inlined.
#include "korvax/strategy/strategy.h"

#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A section header: ";", the indentation, the title, a space and the
// asterisks that bring the line to 80 characters after ";" and the tabs
// (73 minus the title's length, never below 0).
void SectionHeader(const AI_CObject &self, std::ostream &os, int nLevel, std::string_view title)
{
    os << ';';
    self.Offset(os, nLevel);
    os << title << ' ';
    const std::size_t width = 73;
    if (title.size() < width)
        os << std::string(width - title.size(), '*');
    os << std::endl;
}

} // namespace

void AI_CStrategy::PrettyPrint(std::ostream &os, int nLevel) const
{
    os << ';';
    Offset(os, nLevel);
    os << m_strName << std::endl << std::endl;
    os << ';';
    Offset(os, nLevel);
    os << m_strFilename << std::endl << std::endl;
    PrettyPrintGameSettings(os, nLevel);
    os << std::endl;
    PrettyPrintFiles(os, nLevel);
    os << std::endl;
    PrettyPrintConstants(os, nLevel);
    os << std::endl;
    PrettyPrintCommands(os, nLevel);
    os << std::endl;
}

void AI_CStrategy::PrettyPrintGameSettings(std::ostream &os, int nLevel) const
{
    SectionHeader(*this, os, nLevel, "Game settings: ");
    const AI_GameSettings &s = m_gsSettings;
    // The id is the group's first id plus the stored value, in unsigned
    // arithmetic; a value outside its range names no define (or another
    // group's) and gives whatever name that id has, usually an empty line.
    auto line = [&](unsigned int first, int value) {
        os << ';';
        Offset(os, nLevel);
        os << AI_String(first + static_cast<unsigned int>(value)) << std::endl;
    };
    // The civilisation comes before the two locked flags.
    if (s.bDeathmatch != 0)
        line(100, 0);
    if (s.bRegicide != 0)
        line(101, 0);
    line(110, s.nStartAge);
    line(120, s.nStartResources);
    line(130, s.nMapSize);
    line(140, s.nMapType);
    line(160, s.nVictory);
    line(170, s.nDifficulty);
    line(180, s.nPopulationCap);
    line(210, s.nCiv);
    if (s.bGameSpeedLocked != 0)
        line(190, 0);
    if (s.bTeamsLocked != 0)
        line(200, 0);
}

void AI_CStrategy::PrettyPrintFiles(std::ostream &os, int nLevel) const
{
    SectionHeader(*this, os, nLevel, "Files: ");
    for (const AI_CCommandListTable::Entry &entry : m_mapCommandLists) {
        os << ';';
        Offset(os, nLevel);
        os << entry.GetName();
        if (const std::string *pFound = ReadAs(entry.GetName()))
            os << " (read as " << *pFound << ')';
        os << std::endl;
    }
}

void AI_CStrategy::PrettyPrintConstants(std::ostream &os, int nLevel) const
{
    SectionHeader(*this, os, nLevel, "Constants: ");
    for (const AI_CConstantTable::Entry &entry : m_mapConstants) {
        os << ';';
        Offset(os, nLevel);
        os << AI_String(entry.GetID()) << " = ";
        const char *separator = "";
        for (int value : entry.GetValues()) {
            os << separator << value;
            separator = ", ";
        }
        os << std::endl;
    }
    // The string constants after them, by id.
    std::vector<std::pair<unsigned int, const std::string *>> texts;
    texts.reserve(m_constantTexts.size());
    for (const auto &[nSID, text] : m_constantTexts)
        texts.emplace_back(nSID, &text);
    std::sort(texts.begin(), texts.end());
    for (const auto &[nSID, pText] : texts) {
        os << ';';
        Offset(os, nLevel);
        os << AI_String(nSID) << " = \"" << *pText << '"' << std::endl;
    }
}

void AI_CStrategy::PrettyPrintCommands(std::ostream &os, int nLevel) const
{
    AI_PrintFileStart(*this, os, nLevel, m_strFilename);
    os << std::endl;
    if (const AI_CCommandList *list = CommandList(m_strFilename.c_str()))
        list->PrettyPrint(os, nLevel);
    os << std::endl;
    AI_PrintFileEnd(*this, os, nLevel, m_strFilename);
}
