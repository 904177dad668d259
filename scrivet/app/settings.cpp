// SPDX-License-Identifier: GPL-3.0-or-later
// CScrivetApp's settings: defaults, and their transfer to and from the
// settings store. Each section is read and written by one function, so that
// every section and value name is spelled once.

#include "scrivet/app/scrivetapp.h"

#include "korvax/symbols/gamesettings.h"
#include "scrivet/app/childframe.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/profilestore.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"

#include <QDockWidget>
#include <QMdiArea>

#include <climits>

namespace {

// Moves the settings between CScrivetApp's members and the settings store. Each Transfer function
// works in both directions, chosen by this enum, so loading and saving use the same names;
// transferSettings calls them in turn for LoadSettings and SaveSettings. Two calls have to come
// first: SetDefaults before LoadSettings, which may leave the members untouched, and
// RemoveListKeys before SaveSettings, which only overwrites numbered entries. The recent files and
// the session have their own functions outside this scheme, each opening a short-lived
// CProfileStore.
enum class Direction { Load, Save };

const QString FirstRunSection = QStringLiteral("FT");
const QString FirstRunValue = QStringLiteral("FT");
const QString RecentSection = QStringLiteral("Recent files");
const QString RecentValue = QStringLiteral("Files");
// Here "Files" is a section of its own, apart from the value of that name under "Recent files".
const QString FilesSection = QStringLiteral("Files");
const QString VocabularySection = QStringLiteral("Vocabulary Files");
const QString SessionSection = QStringLiteral("Session");
const QString SessionScriptsValue = QStringLiteral("Scripts");
const QString SessionGeometryValue = QStringLiteral("Geometry");
const QString SessionPlacesValue = QStringLiteral("Places");
const QString SessionActiveValue = QStringLiteral("Active");
const QString SessionProblemsHeightValue = QStringLiteral("Problems height");

void TransferInt(CProfileStore &store, Direction direction, const QString &section,
                 const QString &name, int defaultValue, int &value)
{
    if (direction == Direction::Load)
        value = store.readInt(section, name, defaultValue);
    else
        store.writeInt(section, name, value);
}

// Stored as 0 or 1; any non-zero value reads as on.
void TransferBool(CProfileStore &store, Direction direction, const QString &section,
                  const QString &name, bool defaultValue, bool &value)
{
    int number = value ? 1 : 0;
    TransferInt(store, direction, section, name, defaultValue ? 1 : 0, number);
    value = number != 0;
}

// A whole number the way the C library's %d reads it into a 32-bit long:
// blanks skipped, an optional sign, at least one digit; an overflow gives
// the nearest 32-bit value.
bool ReadDecimal(const QString &text, qsizetype &i, long long &value)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    const qsizetype first = i;
    long long magnitude = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // The cap of 2^32 lies beyond both 32-bit limits yet leaves ample room for one more digit,
        // so no run of digits can overflow the long long: 99999999999 stops at 4294967296 and is
        // then cut to INT_MAX.
        magnitude = std::min(magnitude * 10 + (text.at(i).unicode() - u'0'), 1LL << 32);
        ++i;
    }
    // On failure value is left as it was, but i has already passed the blanks and the sign;
    // ParseRgb stops there and does not use i again.
    if (i == first)
        return false;
    value = negative ? std::max(-magnitude, static_cast<long long>(INT_MIN))
                     : std::min(magnitude, static_cast<long long>(INT_MAX));
    return true;
}

// "(%d, %d, %d)" as the C library's scanf matches it: the literal
// characters exactly, a blank in the pattern any run of blanks. Components
// that do not parse are 0; each keeps its low eight bits.
unsigned ParseRgb(const QString &text)
{
    // These zeros stand for whatever is not reached: "(12, 34" gives 12, 34 and 0, and text
    // without the opening bracket gives black.
    long long components[3] = {0, 0, 0};
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('('))) {
        i = 1;
        for (int c = 0; c < 3; ++c) {
            if (!ReadDecimal(text, i, components[c]))
                break;
            // The separator is checked only after its number is stored, so the number stays even
            // when the match ends here. A blank before the comma ends it: "(12 , 34, 56)" gives
            // 12, 0, 0.
            const QLatin1Char expected(c < 2 ? ',' : ')');
            if (i >= text.size() || text.at(i) != expected)
                break;
            ++i;
            while (c < 2 && i < text.size() && text.at(i).isSpace())
                ++i;
        }
    }
    // Keeping the low eight bits wraps a component instead of limiting it: 300 becomes 44 and -1
    // becomes 255.
    return TokenFormat::rgb(int(components[0] & 0xFF), int(components[1] & 0xFF),
                            int(components[2] & 0xFF));
}

// A twip is a twentieth of a point, so 9 points give 180. The product is formed in 64 bits because
// the stored number can be any int: 200000000 points would give 4000000000, which is cut to
// INT_MAX.
int PointsToTwips(int points)
{
    const long long twips = static_cast<long long>(points) * 20;
    return int(std::clamp(twips, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

void TransferEditor(CProfileStore &store, Direction direction, EditorOptions &options)
{
    const QString section = QStringLiteral("Editor");
    // A freshly made EditorOptions supplies the defaults, the same values SetDefaults uses, so an
    // option missing from the store keeps its default. An option added to the structure needs its
    // own call here to be stored and loaded.
    const EditorOptions defaults;
    TransferBool(store, direction, section, QStringLiteral("Read-only"), defaults.readOnly,
                 options.readOnly);
    TransferBool(store, direction, section, QStringLiteral("Auto word selection"),
                 defaults.autoWordSelection, options.autoWordSelection);
    TransferBool(store, direction, section, QStringLiteral("Word wrap"), defaults.wordWrap,
                 options.wordWrap);
    TransferInt(store, direction, section, QStringLiteral("Tab size"), defaults.tabSize,
                options.tabSize);
    TransferBool(store, direction, section, QStringLiteral("Line numbers"), defaults.lineNumbers,
                 options.lineNumbers);
    TransferBool(store, direction, section, QStringLiteral("Highlight current line"),
                 defaults.highlightCurrentLine, options.highlightCurrentLine);
    TransferBool(store, direction, section, QStringLiteral("Match parentheses"),
                 defaults.matchParentheses, options.matchParentheses);
    TransferBool(store, direction, section, QStringLiteral("Folding"), defaults.folding,
                 options.folding);
    TransferBool(store, direction, section, QStringLiteral("Auto indent"), defaults.autoIndent,
                 options.autoIndent);
    TransferBool(store, direction, section, QStringLiteral("Reopen scripts"),
                 defaults.reopenScripts, options.reopenScripts);
    TransferBool(store, direction, section, QStringLiteral("Background analysis"),
                 defaults.backgroundAnalysis, options.backgroundAnalysis);
    TransferBool(store, direction, section, QStringLiteral("Problems panel"),
                 defaults.problemsPanel, options.problemsPanel);
    TransferBool(store, direction, section, QStringLiteral("Auto completion"),
                 defaults.autoCompletion, options.autoCompletion);
    TransferBool(store, direction, section, QStringLiteral("Call tips"), defaults.callTips,
                 options.callTips);
    TransferBool(store, direction, section, QStringLiteral("Dim inactive branches"),
                 defaults.dimInactiveBranches, options.dimInactiveBranches);
}

// A missing format reads as black, no effects, "Courier New", 9 points.
void TransferFormat(CProfileStore &store, Direction direction, int element, TokenFormat &format)
{
    struct EffectName
    {
        TokenFormat::Effect effect;
        const char *name;
    };
    static constexpr EffectName Effects[] = {
        {TokenFormat::Bold, "Bold"},
        {TokenFormat::Italic, "Italic"},
        {TokenFormat::Underline, "Underline"},
        {TokenFormat::StrikeOut, "Strike-out"},
    };
    const QString section = ProfileKeys::FormatSection(element);
    const QString height = QStringLiteral("Height");
    const QString rgb = QStringLiteral("RGB");
    const QString face = QStringLiteral("Face name");
    const TokenFormat stored;
    // Heights are kept in twips in memory and in whole points in the store, hence the division
    // here and on saving.
    const int defaultPoints = stored.height / 20;
    const QString defaultRgb = QStringLiteral("(0, 0, 0)");

    if (direction == Direction::Load) {
        // The loop only sets bits, so the effects left by SetDefaults have to be cleared first.
        format.effects = 0;
        for (const EffectName &effect : Effects) {
            if (store.readInt(section, QLatin1String(effect.name), 0) != 0)
                format.effects |= effect.effect;
        }
        format.height = PointsToTwips(store.readInt(section, height, defaultPoints));
        format.colour = ParseRgb(store.readString(section, rgb, defaultRgb));
        format.faceName = TokenFormat::cutFaceName(store.readString(section, face, stored.faceName));
        return;
    }
    // An effect that is off is written as 0, so that it replaces a 1 stored earlier.
    for (const EffectName &effect : Effects)
        store.writeInt(section, QLatin1String(effect.name), format.has(effect.effect) ? 1 : 0);
    // The division drops a remainder: 190 twips are stored as 9 points and load as 180.
    store.writeInt(section, height, format.height / 20);
    store.writeString(section, rgb,
                      Substitute(QStringLiteral("(%d, %d, %d)"),
                                 {QString::number(format.red()), QString::number(format.green()),
                                  QString::number(format.blue())}));
    store.writeString(section, face, format.faceName);
}

void TransferGameSettings(CProfileStore &store, Direction direction, AI_GameSettings &settings)
{
    struct Field
    {
        const char *name;
        int defaultValue;
        int AI_GameSettings::*member;
    };
    static constexpr Field Fields[] = {
        {"Deathmatch", 0, &AI_GameSettings::bDeathmatch},
        {"Regicide", 0, &AI_GameSettings::bRegicide},
        {"Start age", 0, &AI_GameSettings::nStartAge},
        {"Start resources", 1, &AI_GameSettings::nStartResources},
        {"Map size", 1, &AI_GameSettings::nMapSize},
        {"Map type", 4, &AI_GameSettings::nMapType},
        {"Victory", 0, &AI_GameSettings::nVictory},
        {"Difficulty", 2, &AI_GameSettings::nDifficulty},
        {"Population cap", 2, &AI_GameSettings::nPopulationCap},
        {"Game speed locked", 1, &AI_GameSettings::bGameSpeedLocked},
        {"Teams locked", 0, &AI_GameSettings::bTeamsLocked},
        {"Civ", 2, &AI_GameSettings::nCiv},
    };
    const QString section = QStringLiteral("Game settings");
    // The table's defaults apply only to a value missing from a store that is loaded; before the
    // first save the settings come from AI_gsSettings through SetDefaults.
    for (const Field &field : Fields)
        TransferInt(store, direction, section, QLatin1String(field.name), field.defaultValue,
                    settings.*field.member);
}

// An empty value ends the list.
void TransferFiles(CProfileStore &store, Direction direction, const QString &section,
                   QStringList &files)
{
    if (direction == Direction::Save) {
        // Only the numbers 0 to size - 1 are written. With four files stored and two in the list,
        // File_2 and File_3 would stay and load again, had RemoveListKeys not cleared the section
        // before.
        for (int i = 0; i < files.size(); ++i)
            store.writeString(section, ProfileKeys::FileValue(i), files.at(i));
        return;
    }
    files.clear();
    for (int i = 0;; ++i) {
        // A missing value reads as the empty default, so the loop ends at the first gap in the
        // numbering.
        const QString file = store.readString(section, ProfileKeys::FileValue(i), QString());
        if (file.isEmpty())
            break;
        files.append(file);
    }
}

// A section with an empty name and the value 0 ends the list.
void TransferConstants(CProfileStore &store, Direction direction,
                       QList<CConstantEntry> &constants)
{
    const QString name = QStringLiteral("Constant name");
    const QString value = QStringLiteral("Constant value");
    if (direction == Direction::Save) {
        for (int i = 0; i < constants.size(); ++i) {
            const QString section = ProfileKeys::ConstantSection(i);
            store.writeString(section, name, constants.at(i).name);
            store.writeInt(section, value, constants.at(i).value);
        }
        return;
    }
    constants.clear();
    for (int i = 0;; ++i) {
        const QString section = ProfileKeys::ConstantSection(i);
        CConstantEntry entry;
        entry.name = store.readString(section, name, QString());
        entry.value = store.readInt(section, value, 0);
        // Both conditions are needed: a named constant with the value 0 is kept, and so is a
        // nameless one with another value. A section that does not exist reads as an empty name
        // and 0, which ends the loop.
        if (entry.name.isEmpty() && entry.value == 0)
            break;
        constants.append(entry);
    }
}

void TransferAnalyzer(CProfileStore &store, Direction direction, bool &saveOnAnalyze,
                      bool &expandBlocks)
{
    const QString section = QStringLiteral("Analyzer");
    TransferBool(store, direction, section, QStringLiteral("Save on analyze"), true, saveOnAnalyze);
    TransferBool(store, direction, section, QStringLiteral("Expand blocks"), true, expandBlocks);
}

} // namespace

// Resets the options, formats, game settings and the two analyzer switches, but leaves the file
// and constant lists and the recent files alone. The game settings start as a copy of the
// library's AI_gsSettings.
void CScrivetApp::SetDefaults()
{
    m_editorOptions = EditorOptions();
    m_tokenFormats = DefaultTokenFormats();
    m_gameSettings = AI_gsSettings;
    m_saveOnAnalyze = true;
    m_expandBlocks = true;
}

// Loading and saving share this one path, so a section added here is covered both ways. The
// members are passed by reference and keep their values on saving.
void CScrivetApp::transferSettings(CProfileStore &store, bool saving)
{
    const Direction direction = saving ? Direction::Save : Direction::Load;
    TransferEditor(store, direction, m_editorOptions);
    for (int i = 0; i < FormatElementCount; ++i)
        TransferFormat(store, direction, i, m_tokenFormats[i]);
    TransferGameSettings(store, direction, m_gameSettings);
    TransferFiles(store, direction, FilesSection, m_extraFiles);
    TransferConstants(store, direction, m_extraConstants);
    TransferAnalyzer(store, direction, m_saveOnAnalyze, m_expandBlocks);
    TransferFiles(store, direction, VocabularySection, m_vocabularyFiles);
}

// Until the first exit has stored every value, the defaults stay.
void CScrivetApp::LoadSettings()
{
    CProfileStore store;
    // A missing mark reads as 1. Loading from an empty store would otherwise put the fallbacks of
    // the Transfer functions over the values of SetDefaults, black for every token format among
    // them.
    if (store.readInt(FirstRunSection, FirstRunValue, 1) != 0)
        return;
    transferSettings(store, false);
}

void CScrivetApp::SaveSettings()
{
    CProfileStore store;
    store.writeInt(FirstRunSection, FirstRunValue, 0);
    transferSettings(store, true);
    store.sync();
}

void CScrivetApp::RemoveListKeys() const
{
    CProfileStore store;
    if (!store.isWritable())
        return;
    store.deleteSection(FilesSection);
    store.deleteSection(VocabularySection);
    int i = 0;
    // deleteSection both deletes and tests: with Constant_0 to Constant_2 stored, the call for
    // Constant_3 returns false and ends the loop.
    while (store.deleteSection(ProfileKeys::ConstantSection(i)))
        ++i;
    store.sync();
}

void CScrivetApp::LoadRecentFiles()
{
    const CProfileStore store;
    m_recentFiles = store.readStringList(RecentSection, RecentValue);
    // The stored list can be longer than the limit, for example after an edit by hand; the entries
    // at the end, the oldest, are dropped.
    while (m_recentFiles.size() > RecentFileCount)
        m_recentFiles.removeLast();
    emit recentFilesChanged();
}

void CScrivetApp::SaveRecentFiles() const
{
    CProfileStore store;
    store.writeStringList(RecentSection, RecentValue, m_recentFiles);
}

void CScrivetApp::SaveSession() const
{
    // With the Reopen Scripts switch off these stay empty and are stored so, which clears the
    // scripts of an earlier session; the geometry and the panel height are saved either way.
    QStringList scripts;
    QStringList places;
    QString active;
    if (m_editorOptions.reopenScripts) {
        for (const CScrivetDoc *document : documents()) {
            // A script without a path cannot be reopened. Skipping it before either append keeps
            // scripts and places in step, which restoreSessionPlaces relies on.
            if (document->filePath().isEmpty())
                continue;
            scripts.append(document->filePath());
            const CScrivetView *view = document->firstView();
            const CSessionPlace place = view ? CSessionPlace {view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                                                              view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)}
                                             : CSessionPlace {};
            places.append(QStringLiteral("%1 %2").arg(place.caret).arg(place.firstLine));
        }
        // The window in front, even once the main window has closed.
        const auto *current = m_mainFrame ? qobject_cast<CChildFrame *>(m_mainFrame->mdiArea()->currentSubWindow())
                                          : nullptr;
        if (current && current->view()->scriptDocument())
            active = current->view()->scriptDocument()->filePath();
    }
    CProfileStore store;
    store.writeStringList(SessionSection, SessionScriptsValue, scripts);
    store.writeStringList(SessionSection, SessionPlacesValue, places);
    store.writeString(SessionSection, SessionActiveValue, active);
    // Without a main frame the geometry and panel height stored earlier are left alone.
    if (!m_mainFrame)
        return;
    // The geometry is binary, so it is stored as Base64 text, which sessionGeometry decodes.
    store.writeString(SessionSection, SessionGeometryValue,
                      QString::fromLatin1(m_mainFrame->saveGeometry().toBase64()));
    if (const auto *dock = m_mainFrame->findChild<QDockWidget *>(QStringLiteral("problemsDock")))
        store.writeInt(SessionSection, SessionProblemsHeightValue, dock->height());
}

QList<CSessionPlace> CScrivetApp::sessionPlaces() const
{
    QList<CSessionPlace> places;
    for (const QString &place : CProfileStore().readStringList(SessionSection, SessionPlacesValue)) {
        const QStringList numbers = place.split(QLatin1Char(' '));
        places.append({numbers.value(0).toLong(), numbers.value(1).toLong()});
    }
    return places;
}

QString CScrivetApp::sessionActiveScript() const
{
    return CProfileStore().readString(SessionSection, SessionActiveValue, QString());
}

int CScrivetApp::sessionProblemsHeight() const
{
    return CProfileStore().readInt(SessionSection, SessionProblemsHeightValue, 0);
}

QStringList CScrivetApp::sessionScripts() const
{
    return CProfileStore().readStringList(SessionSection, SessionScriptsValue);
}

QByteArray CScrivetApp::sessionGeometry() const
{
    const QString stored = CProfileStore().readString(SessionSection, SessionGeometryValue, QString());
    // With nothing stored this gives an empty array, on which InitInstance skips restoring the
    // geometry.
    return QByteArray::fromBase64(stored.toLatin1());
}
