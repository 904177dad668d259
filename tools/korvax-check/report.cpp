#include "report.h"

#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace korvaxcheck {

namespace {

// The twelve settings in record order: label, and the texts of the values
// 0, 1, ... (the flags read No and Yes).
struct SettingTexts {
    const char *label;
    std::vector<const char *> texts;
};

const std::vector<SettingTexts> &Settings()
{
    static const std::vector<const char *> noYes = {"No", "Yes"};
    static const std::vector<SettingTexts> settings = {
        {"Deathmatch", noYes},
        {"Regicide", noYes},
        {"Starting age",
         {"Dark Age", "Feudal Age", "Castle Age", "Imperial Age", "Post-imperial Age"}},
        {"Starting resources", {"Low", "Medium", "High"}},
        {"Map size", {"Tiny", "Small", "Medium", "Normal", "Large", "Giant"}},
        {"Map type",
         {"Arabia", "Archipelago", "Baltic", "Black Forest", "Coastal", "Continental",
          "Crater", "Fortress", "Gold Rush", "Highland", "Islands", "Mediterranean",
          "Migration", "Rivers", "Team Islands", "Scenario"}},
        {"Victory type", {"Standard", "Conquest", "Time Limit", "Score", "Custom"}},
        {"Difficulty", {"Easiest", "Easy", "Moderate", "Hard", "Hardest"}},
        {"Population cap", {"25", "50", "75", "100", "125", "150", "175", "200"}},
        {"Game speed locked", noYes},
        {"Teams locked", noYes},
        {"Civilization",
         {"Gaia", "Briton", "Byzantine", "Celtic", "Chinese", "Frankish", "Gothic",
          "Japanese", "Mongol", "Persian", "Saracen", "Teutonic", "Turkish", "Viking"}},
    };
    return settings;
}

int SettingValue(const AI_GameSettings &gs, int setting)
{
    const int values[] = {gs.bDeathmatch,    gs.bRegicide,       gs.nStartAge,
                          gs.nStartResources, gs.nMapSize,        gs.nMapType,
                          gs.nVictory,        gs.nDifficulty,     gs.nPopulationCap,
                          gs.bGameSpeedLocked, gs.bTeamsLocked,   gs.nCiv};
    return values[setting];
}

// "label: text", or "label:" when the text is empty.
void Field(std::ostream &os, const char *indent, const char *label, const std::string &text)
{
    os << indent << label << ':';
    if (!text.empty())
        os << ' ' << text;
    os << '\n';
}

} // namespace

std::string SettingText(int setting, int value)
{
    const auto &settings = Settings();
    if (setting < 0 || setting >= static_cast<int>(settings.size()))
        return std::string();
    const auto &texts = settings[static_cast<std::size_t>(setting)].texts;
    if (value < 0 || value >= static_cast<int>(texts.size()))
        return std::string();
    return texts[static_cast<std::size_t>(value)];
}

void WriteSummary(std::ostream &os, const AI_CStrategy &strategy, int expandBlocks)
{
    Field(os, "", "Top-level file", strategy.GetFilename());

    // The order of the results' general page: the flags and lists side by
    // side, civilisation before the two locked flags.
    static const int pageOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10};
    os << "Game settings:\n";
    const AI_GameSettings &gs = strategy.GetGameSettings();
    for (int setting : pageOrder)
        Field(os, "  ", Settings()[static_cast<std::size_t>(setting)].label,
              SettingText(setting, SettingValue(gs, setting)));

    Field(os, "", "Expand conditional loading blocks", expandBlocks ? "Yes" : "No");

    os << "Overall statistics:\n";
    Field(os, "  ", "Files", std::to_string(strategy.GetCommandLists().GetCount()));
    Field(os, "  ", "Constants", std::to_string(strategy.GetConstants().GetCount()));

    std::vector<std::string> files;
    for (const auto &entry : strategy.GetCommandLists())
        files.push_back(entry.GetName());
    std::sort(files.begin(), files.end());
    os << "Files:\n";
    for (const std::string &file : files)
        os << "  " << file << '\n';

    // Sorted by name byte by byte as unsigned values (std::string compares
    // so); constants of equal names keep the table's order.
    std::vector<std::pair<std::string, const std::vector<int> *>> constants;
    for (const auto &entry : strategy.GetConstants())
        constants.emplace_back(AI_String(entry.GetID()), &entry.GetValues());
    std::stable_sort(constants.begin(), constants.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    os << "Constants:\n";
    for (const auto &[name, values] : constants) {
        os << "  " << name << " =";
        const char *separator = " ";
        for (int value : *values) {
            os << separator << value;
            separator = ", ";
        }
        os << '\n';
    }
}

void WriteTree(std::ostream &os, AI_CStrategy &strategy)
{
    std::string indent;
    AI_WalkTree(&strategy, [&](AI_CObject *object, int depth) {
        indent.assign(2 * static_cast<std::size_t>(depth), ' ');
        os << indent << object->GetDescription() << '\n';
        // A failed or capped stream ends the walk: the tree of a strategy
        // that loads the same files from many places grows exponentially.
        return os.good() ? 1 : 0;
    });
}

FileStreamBuf::FileStreamBuf(std::FILE *file) : m_file(file)
{
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

bool FileStreamBuf::WriteBuffer()
{
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    if (n != 0 && !m_failed && std::fwrite(pbase(), 1, n, m_file) != n) {
        m_failed = true;
        m_error = errno;
    }
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return !m_failed;
}

FileStreamBuf::int_type FileStreamBuf::overflow(int_type ch)
{
    if (!WriteBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

bool FileStreamBuf::Finish()
{
    WriteBuffer();
    if (!m_failed && (std::fflush(m_file) != 0 || std::ferror(m_file))) {
        m_failed = true;
        m_error = errno;
    }
    return !m_failed;
}

} // namespace korvaxcheck
