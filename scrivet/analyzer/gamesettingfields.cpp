#include "scrivet/analyzer/gamesettingfields.h"

const std::array<CGameSettingField, 12> &GameSettingFields()
{
    static const QStringList yesNo = {QStringLiteral("No"), QStringLiteral("Yes")};
    static const std::array<CGameSettingField, 12> fields = {{
        {QStringLiteral("Deathmatch"), &AI_GameSettings::bDeathmatch, true, yesNo},
        {QStringLiteral("Regicide"), &AI_GameSettings::bRegicide, true, yesNo},
        {QStringLiteral("Starting age"), &AI_GameSettings::nStartAge, false,
         {"Dark Age", "Feudal Age", "Castle Age", "Imperial Age", "Post-imperial Age"}},
        {QStringLiteral("Starting resources"), &AI_GameSettings::nStartResources, false,
         {"Low", "Medium", "High"}},
        {QStringLiteral("Map size"), &AI_GameSettings::nMapSize, false,
         {"Tiny", "Small", "Medium", "Normal", "Large", "Giant"}},
        {QStringLiteral("Map type"), &AI_GameSettings::nMapType, false,
         {"Arabia", "Archipelago", "Baltic", "Black Forest", "Coastal", "Continental", "Crater",
          "Fortress", "Gold Rush", "Highland", "Islands", "Mediterranean", "Migration", "Rivers",
          "Team Islands", "Scenario"}},
        {QStringLiteral("Victory type"), &AI_GameSettings::nVictory, false,
         {"Standard", "Conquest", "Time Limit", "Score", "Custom"}},
        {QStringLiteral("Difficulty"), &AI_GameSettings::nDifficulty, false,
         {"Easiest", "Easy", "Moderate", "Hard", "Hardest"}},
        {QStringLiteral("Population cap"), &AI_GameSettings::nPopulationCap, false,
         {"25", "50", "75", "100", "125", "150", "175", "200"}},
        {QStringLiteral("Civilization"), &AI_GameSettings::nCiv, false,
         {"Gaia", "Briton", "Byzantine", "Celtic", "Chinese", "Frankish", "Gothic", "Japanese",
          "Mongol", "Persian", "Saracen", "Teutonic", "Turkish", "Viking"}},
        {QStringLiteral("Game speed locked"), &AI_GameSettings::bGameSpeedLocked, true, yesNo},
        {QStringLiteral("Teams locked"), &AI_GameSettings::bTeamsLocked, true, yesNo},
    }};
    return fields;
}

QString GameSettingText(const CGameSettingField &field, int value)
{
    return value >= 0 && value < field.choices.size() ? field.choices.at(value) : QString();
}

QString YesNoText(int value)
{
    return GameSettingText(GameSettingFields().front(), value);
}
