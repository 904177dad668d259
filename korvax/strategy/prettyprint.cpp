// The strategy's pretty-print: its name and file, then four sections on
// comment lines, then the top-level file's commands between START and END
// lines, every loaded file inlined.
#include "korvax/strategy/strategy.h"

#include "korvax/symbols/symbols.h"

#include <string_view>

namespace {

// The number of asterisks that fill a line out to 80 characters after its
// fixed part: 73 minus the length of the text, never below 0.
int Fill(std::string_view text)
{
    const std::size_t width = 73;
    return text.size() < width ? static_cast<int>(width - text.size()) : 0;
}

void Stars(std::ostream &os, int count)
{
    for (int i = 0; i < count; ++i)
        os << '*';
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

// A section header: ";", the indentation, the title, a space and the
// asterisks that fill the line.
static void SectionHeader(const AI_CObject &self, std::ostream &os, int nLevel,
                          std::string_view title)
{
    os << ';';
    self.Offset(os, nLevel);
    os << title << ' ';
    Stars(os, Fill(title));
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
        os << entry.GetName() << std::endl;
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
}

void AI_CStrategy::PrettyPrintCommands(std::ostream &os, int nLevel) const
{
    const std::string &f = m_strFilename;
    os << ';';
    Offset(os, nLevel);
    os << "START " << f << ' ';
    Stars(os, Fill(f));
    os << std::endl << std::endl;
    if (const AI_CCommandList *list = CommandList(f.c_str()))
        list->PrettyPrint(os, nLevel);
    os << std::endl;
    os << ';';
    Offset(os, nLevel);
    os << "END " << f << ' ';
    Stars(os, Fill(f) + 2);
    os << std::endl;
}
