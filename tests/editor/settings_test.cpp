// SPDX-License-Identifier: MIT
// Settings: defaults, the stored layout, and what loading makes of stored
// values, through the real store (a temporary folder).

#include "testsupport.h"

#include "korvax/symbols/gamesettings.h"

#include <QSettings>

#include <climits>
#include <cstring>

namespace {

// Reads through its own QSettings object on the names Stored uses, so a test sees what
// SaveSettings wrote and not the values m_app still holds. A missing key gives an invalid
// QVariant, which toInt() turns into 0.
QVariant StoredValue(const char *key)
{
    const QSettings store(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    return store.value(QLatin1String(key));
}

// A store that says settings were saved before, holding the given values.
void Stored(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QSettings store(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    // Written before the caller's values, so a list that names FT/FT itself replaces the 0;
    // NonZeroFirstRunMarkLeavesTheDefaults does this with 1.
    store.setValue(QStringLiteral("FT/FT"), 0);
    for (const auto &[key, value] : values)
        store.setValue(QLatin1String(key), value);
    // Pushes the values out to the store before the test goes on to LoadSettings.
    store.sync();
}

using SettingsTest = EditorTest;

TEST_F(SettingsTest, FirstRunKeepsTheColouredDefaultsAndTheFirstExitStoresEveryValue)
{
    m_app->LoadSettings();
    EXPECT_EQ(m_app->tokenFormats(), DefaultTokenFormats());
    EXPECT_EQ(m_app->editorOptions(), EditorOptions());
    // Without the FT/FT mark the game settings come from the global AI_gsSettings, not from the
    // fixed fallbacks that MissingValuesTakeTheLayoutDefaults expects.
    EXPECT_EQ(m_app->gameSettings().nMapType, AI_gsSettings.nMapType);

    m_app->SaveSettings();
    QSettings store(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    EXPECT_EQ(store.value("FT/FT").toInt(), 0);
    // Samples the stored layout: flags as 0 or 1, heights in points, colours as the text "(r, g,
    // b)".
    const std::pair<const char *, QVariant> expected[] = {
        {"Editor/Read-only", 0}, {"Editor/Auto word selection", 1}, {"Editor/Word wrap", 0},
        {"Editor/Tab size", 4},
        {"Format_0/Bold", 0}, {"Format_0/Italic", 0}, {"Format_0/Underline", 0},
        {"Format_0/Strike-out", 0}, {"Format_0/Height", 9}, {"Format_0/RGB", "(0, 0, 0)"},
        {"Format_0/Face name", "Courier New"},
        {"Format_1/RGB", "(0, 128, 0)"}, {"Format_2/Bold", 1}, {"Format_3/Underline", 1},
        {"Format_4/RGB", "(0, 0, 128)"}, {"Format_5/RGB", "(0, 0, 255)"},
        {"Format_6/Italic", 1}, {"Format_6/RGB", "(128, 128, 128)"},
        {"Format_7/RGB", "(255, 0, 0)"}, {"Format_7/Height", 9},
        {"Game settings/Deathmatch", AI_gsSettings.bDeathmatch},
        {"Game settings/Regicide", AI_gsSettings.bRegicide},
        {"Game settings/Start age", AI_gsSettings.nStartAge},
        {"Game settings/Start resources", AI_gsSettings.nStartResources},
        {"Game settings/Map size", AI_gsSettings.nMapSize},
        {"Game settings/Map type", AI_gsSettings.nMapType},
        {"Game settings/Victory", AI_gsSettings.nVictory},
        {"Game settings/Difficulty", AI_gsSettings.nDifficulty},
        {"Game settings/Population cap", AI_gsSettings.nPopulationCap},
        {"Game settings/Game speed locked", AI_gsSettings.bGameSpeedLocked},
        {"Game settings/Teams locked", AI_gsSettings.bTeamsLocked},
        {"Game settings/Civ", AI_gsSettings.nCiv},
        {"Analyzer/Save on analyze", 1}, {"Analyzer/Expand blocks", 1},
    };
    for (const auto &[key, value] : expected) {
        // Presence is asserted first, since a missing key would read as an empty string and the
        // comparison below would not tell the two apart.
        ASSERT_TRUE(store.contains(QLatin1String(key))) << key;
        // Both sides are compared as text, so a 9 in the table matches whether the store hands
        // back a number or the string "9".
        EXPECT_EQ(store.value(QLatin1String(key)).toString(), value.toString()) << key;
    }
    // The table names a face only for Format_0; this loop shows that a face name is stored for
    // each element.
    for (int i = 0; i < FormatElementCount; ++i)
        EXPECT_TRUE(store.contains(QStringLiteral("Format_%1/Face name").arg(i))) << i;
}

// The editor options and analyzer flags are all set away from their defaults, so a value lost on
// the way would come back as its default and fail the comparison.
TEST_F(SettingsTest, EverySettingSurvivesSaveAndLoad)
{
    EditorOptions options;
    options.readOnly = true;
    options.autoWordSelection = false;
    options.wordWrap = true;
    options.tabSize = 7;
    m_app->setEditorOptions(options);

    TokenFormats formats = DefaultTokenFormats();
    formats[0].effects = TokenFormat::Bold | TokenFormat::Italic | TokenFormat::Underline
        | TokenFormat::StrikeOut;
    formats[3].colour = TokenFormat::rgb(1, 2, 3);
    formats[5].faceName = QStringLiteral("DejaVu Sans Mono");
    // 240 is 12 whole points at 20 units a point, so it comes back unchanged; a height between
    // points would not, as HeightIsStoredInWholePoints shows.
    formats[6].height = 240;
    m_app->setTokenFormats(formats);

    const AI_GameSettings game{1, 1, 3, 2, 5, 15, 4, 4, 7, 0, 1, 13};
    m_app->setGameSettings(game);
    m_app->setExtraFiles({QStringLiteral("/a/one.per"), QStringLiteral("two.per"),
                          QStringLiteral("C:\\three.per")});
    // The middle entry has no name but a value of 5. It must not end the list on loading: only an
    // empty name together with a value of 0 does that.
    m_app->setExtraConstants({{QStringLiteral("alpha"), 1}, {QString(), 5},
                              {QStringLiteral("gamma"), -3}});
    m_app->setVocabularyFiles({QStringLiteral("/v/later.json"), QStringLiteral("more.json")});
    m_app->setSaveOnAnalyze(false);
    m_app->setExpandBlocks(false);
    m_app->RemoveListKeys();
    m_app->SaveSettings();

    // The old application object is destroyed before the next one is built, so the two never exist
    // together, and what the new one reports has to come from the store.
    m_app.reset();
    m_app = std::make_unique<CScrivetApp>();
    m_app->LoadSettings();
    EXPECT_EQ(m_app->editorOptions(), options);
    EXPECT_EQ(m_app->tokenFormats(), formats);
    // Compares the whole struct byte by byte, so no member has to be listed here.
    EXPECT_EQ(std::memcmp(&m_app->gameSettings(), &game, sizeof game), 0);
    EXPECT_EQ(m_app->extraFiles(), QStringList({QStringLiteral("/a/one.per"), QStringLiteral("two.per"),
                                                QStringLiteral("C:\\three.per")}));
    EXPECT_EQ(m_app->extraConstants(),
              QList<CConstantEntry>({{QStringLiteral("alpha"), 1}, {QString(), 5},
                                     {QStringLiteral("gamma"), -3}}));
    EXPECT_EQ(m_app->vocabularyFiles(),
              QStringList({QStringLiteral("/v/later.json"), QStringLiteral("more.json")}));
    EXPECT_FALSE(m_app->saveOnAnalyze());
    EXPECT_FALSE(m_app->expandBlocks());
}

// Each component is reduced to its low byte: 300 becomes 300 - 256 = 44, -1 becomes 255, 256
// becomes 0 and 511 becomes 255. The low byte of 99999999999 is also 255. Reading stops at the
// first thing that is not a number, so "(10, x, 5)" keeps 10 and leaves the rest 0. Text that does
// not begin with the bracket, even because of one leading space, gives black.
TEST_F(SettingsTest, ColourComponentsKeepTheirLowEightBits)
{
    struct Case
    {
        const char *stored;
        int red, green, blue;
    };
    const Case cases[] = {
        {"(300, 0, 0)", 44, 0, 0},
        {"(1,2,3)", 1, 2, 3},
        {"(  4,\t5,   6)", 4, 5, 6},
        {"(-1, 256, 511)", 255, 0, 255},
        {"(10, x, 5)", 10, 0, 0},
        {"10, 20, 30", 0, 0, 0},
        {" (10, 20, 30)", 0, 0, 0},
        {"(99999999999, 1, 2)", 255, 1, 2},
        {"", 0, 0, 0},
    };
    for (const Case &c : cases) {
        ClearSettings();
        Stored({{"Format_4/RGB", QString::fromLatin1(c.stored)}});
        m_app->LoadSettings();
        // The colour was stored under Format_4, so this also ties feInteger to index 4 of the
        // stored layout.
        const TokenFormat &format = m_app->tokenFormats()[feInteger];
        EXPECT_EQ(format.red(), c.red) << c.stored;
        EXPECT_EQ(format.green(), c.green) << c.stored;
        EXPECT_EQ(format.blue(), c.blue) << c.stored;
    }
}

TEST_F(SettingsTest, HeightIsStoredInWholePoints)
{
    TokenFormats formats = DefaultTokenFormats();
    // 210 units are 10.5 points. The half is dropped on saving, so 10 is stored and loading gives
    // 10 * 20 = 200.
    formats[2].height = 210;
    m_app->setTokenFormats(formats);
    m_app->SaveSettings();
    EXPECT_EQ(StoredValue("Format_2/Height").toInt(), 10);
    m_app->LoadSettings();
    EXPECT_EQ(m_app->tokenFormats()[2].height, 200);
}

TEST_F(SettingsTest, MissingValuesTakeTheLayoutDefaults)
{
    // The mark is 0 here, so loading does read the store and fills in each missing key one by one.
    Stored({{"Format_0/Height", 12}});
    m_app->LoadSettings();
    // A missing format is black, plain, "Courier New", 9 points: not the
    // first-run colours.
    const TokenFormat &keyword = m_app->tokenFormats()[feKeyword];
    EXPECT_EQ(keyword, TokenFormat());
    EXPECT_EQ(m_app->tokenFormats()[feNonSystemSymbol].colour, 0u);
    // The one stored value, 12 points for Format_0, arrives as 12 * 20 = 240.
    EXPECT_EQ(m_app->tokenFormats()[feSymbol].height, 240);
    EXPECT_EQ(m_app->editorOptions(), EditorOptions());
    EXPECT_EQ(m_app->gameSettings().nMapType, 4);
    EXPECT_EQ(m_app->gameSettings().nCiv, 2);
    EXPECT_EQ(m_app->gameSettings().bGameSpeedLocked, 1);
    EXPECT_TRUE(m_app->saveOnAnalyze());
    EXPECT_TRUE(m_app->expandBlocks());
}

// Stored values count only when the mark is 0. With a 1 the tab size of 9 and the listed file are
// both ignored.
TEST_F(SettingsTest, NonZeroFirstRunMarkLeavesTheDefaults)
{
    Stored({{"FT/FT", 1}, {"Editor/Tab size", 9}, {"Files/File_0", "x.per"}});
    m_app->LoadSettings();
    EXPECT_EQ(m_app->editorOptions().tabSize, 4);
    EXPECT_TRUE(m_app->extraFiles().isEmpty());
    EXPECT_EQ(m_app->tokenFormats(), DefaultTokenFormats());
}

// File_1 is missing, so File_2 is never reached. A constant ends the list only when its name is
// empty and its value is 0: Constant_1 is kept for its 7, Constant_2 ends the list, and Constant_3
// is not read.
TEST_F(SettingsTest, ListsEndAtTheirFirstEmptyEntry)
{
    Stored({{"Files/File_0", "first.per"}, {"Files/File_2", "third.per"},
            {"Constant_0/Constant name", "a"}, {"Constant_0/Constant value", 1},
            {"Constant_1/Constant name", ""}, {"Constant_1/Constant value", 7},
            {"Constant_2/Constant name", ""}, {"Constant_2/Constant value", 0},
            {"Constant_3/Constant name", "after-the-end"}, {"Constant_3/Constant value", 3}});
    m_app->LoadSettings();
    EXPECT_EQ(m_app->extraFiles(), QStringList({QStringLiteral("first.per")}));
    EXPECT_EQ(m_app->extraConstants(),
              QList<CConstantEntry>({{QStringLiteral("a"), 1}, {QString(), 7}}));
}

// A name of 40 characters is shortened to its first 31, not replaced by the default face.
TEST_F(SettingsTest, LongFaceNamesAreCut)
{
    const QString longName = QString(40, QLatin1Char('F'));
    Stored({{"Format_5/Face name", longName}});
    m_app->LoadSettings();
    EXPECT_EQ(m_app->tokenFormats()[feString].faceName, QString(31, QLatin1Char('F')));
}

// Loading does no range check on these values, so code that uses them can meet a tab size of 0 or
// a map type of 99. Heights are still multiplied by 20: -3 gives -60, while 200000000 would give
// 4000000000, which does not fit an int and is held at INT_MAX. Text that is no number counts as
// 0, hence no word wrap.
TEST_F(SettingsTest, OutOfRangeValuesAreKeptAsStored)
{
    Stored({{"Editor/Tab size", 0}, {"Format_0/Height", -3}, {"Format_1/Height", 200000000},
            {"Game settings/Map type", 99}, {"Game settings/Civ", -1},
            {"Editor/Word wrap", "not a number"}});
    m_app->LoadSettings();
    EXPECT_EQ(m_app->editorOptions().tabSize, 0);
    EXPECT_EQ(m_app->tokenFormats()[0].height, -60);
    EXPECT_EQ(m_app->tokenFormats()[1].height, INT_MAX);
    EXPECT_EQ(m_app->gameSettings().nMapType, 99);
    EXPECT_EQ(m_app->gameSettings().nCiv, -1);
    EXPECT_FALSE(m_app->editorOptions().wordWrap);
}

// Loading reads entries until the first empty one, so a File_1 left from the longer list would
// come back behind the new File_0.
TEST_F(SettingsTest, ShortenedListsLeaveNoStaleEntries)
{
    m_app->setExtraFiles({"1.per", "2.per", "3.per", "4.per"});
    m_app->setExtraConstants({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    m_app->setVocabularyFiles({"1.json", "2.json"});
    m_app->RemoveListKeys();
    m_app->SaveSettings();

    m_app->setExtraFiles({"only.per"});
    m_app->setExtraConstants({});
    m_app->setVocabularyFiles({"one.json"});
    // Has to come before SaveSettings; the other way round it would take out the entries just
    // written.
    m_app->RemoveListKeys();
    m_app->SaveSettings();

    QSettings store(QStringLiteral("Vantrell"), QStringLiteral("scrivet"));
    // Inside the group, childKeys gives names relative to it, "File_0" and not "Files/File_0".
    // Each group is closed again so that childGroups below lists the top level, where every
    // constant has a group of its own.
    store.beginGroup(QStringLiteral("Files"));
    EXPECT_EQ(store.childKeys(), QStringList({QStringLiteral("File_0")}));
    store.endGroup();
    store.beginGroup(QStringLiteral("Vocabulary Files"));
    EXPECT_EQ(store.childKeys(), QStringList({QStringLiteral("File_0")}));
    store.endGroup();
    for (const QString &group : store.childGroups())
        EXPECT_FALSE(group.startsWith(QStringLiteral("Constant_"))) << group.toStdString();

    m_app->LoadSettings();
    EXPECT_EQ(m_app->extraFiles(), QStringList({QStringLiteral("only.per")}));
    EXPECT_TRUE(m_app->extraConstants().isEmpty());
}

} // namespace
