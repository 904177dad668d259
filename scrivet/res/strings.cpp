// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/res/strings.h"

#include "korvax/strategy/analysisrun.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace {

// Turns numeric ids into the texts the editor shows, from two constant tables built into the
// program. Both are read by one binary search, which depends on their entries rising strictly by
// id; the build stops if they don't. One entry can hold several texts separated by line breaks,
// and the prompt, tooltip and document functions each cut out their part after the lookup. Filling
// placeholders is a separate, later step that works on any text. One message comes from the
// analyzer library instead of a table and is kept after its first use.
struct Entry
{
    // The search key, unique within its table. A command may stand once in each table under the
    // same id, with a different text.
    int id;
    // Points to a string literal, which lives as long as the program, so nothing has to free it.
    const char *text; // UTF-8
};

// Sorted by id. A command's entry holds its status prompt, then a line
// break and its tooltip.
constexpr Entry StringTable[] = {
    {IDR_MAINFRAME, "Scrivet"},
    {IDR_SCRIPTTYPE, "\nUntitled\nScrivet\nQor AI Script Files (*.per)\n.per\nScrivet.Document\nScrivet Document"},
    {ID_SETTINGS, "Adjust application settings\nSettings"},
    {ID_ANALYZE, "Analyze the current AI script\nAnalyze"},
    {ID_ANALYZER_OPTIONS, "Adjust analyzer options - game settings, files, constants, etc.\nAnalyzer Options"},
    {ID_BUILDING_STRATEGIES, "Open \"Computer Player Strategy Builder Guide\""},
    {ID_EDIT_GOTO_LINE, "Move the caret to a line by its number\nGo To Line"},
    {ID_EDIT_MATCH_PARENTHESIS, "Move the caret to the parenthesis matching the one beside it\nMatching Parenthesis"},
    {ID_EDIT_TOGGLE_COMMENT, "Comment out the selected lines, or restore them\nToggle Comment"},
    {ID_VIEW_LINE_NUMBERS, "Show or hide the line numbers\nLine Numbers"},
    {ID_VIEW_CURRENT_LINE, "Highlight the line of the caret\nHighlight Current Line"},
    {ID_VIEW_MATCH_PARENTHESES, "Highlight the parenthesis matching the one beside the caret\nMatch Parentheses"},
    {ID_VIEW_FOLDING, "Let rules and conditional blocks fold away\nFolding"},
    {ID_VIEW_AUTO_INDENT, "Indent a new line like the one before it\nAuto Indent"},
    {ID_VIEW_REOPEN_SCRIPTS, "Open the scripts of this session again at the next start\nReopen Scripts"},
    {ID_VIEW_BACKGROUND_ANALYSIS, "Analyse the scripts while you type and mark every error\nBackground Analysis"},
    {ID_VIEW_AUTO_COMPLETION, "Offer the names that fit after \"(\" and at an argument\nAuto Completion"},
    {ID_VIEW_CALL_TIPS, "Tell what a name is, and the parameters while you type arguments\nCall Tips"},
    {ID_VIEW_DIM_INACTIVE, "Dim the branches of conditional blocks that the game settings leave out\nDim Inactive Branches"},
    {ID_VIEW_PROBLEMS, "Show or hide the list of every error of the strategy\nProblems"},
    {ID_EDIT_COMPLETE, "List the names that can stand at the caret\nComplete"},
    {ID_EDIT_GOTO_DEFINITION, "Go to where the name at the caret is defined\nGo To Definition"},
    {ID_HELP_REFERENCE, "Look up facts, actions, defines and parameter symbols\nVocabulary Reference"},
    {ID_EDIT_FORMAT_DOCUMENT, "Lay the whole script out in the one style\nFormat Document"},
    {ID_EDIT_FORMAT_SELECTION, "Lay out the commands on the selected lines\nFormat Selection"},
    {ID_EDIT_FIND_PREVIOUS, "Find the previous occurrence of the text\nFind Previous"},
    {ID_VIEW_FOLD_ALL, "Fold every rule and conditional block\nFold All"},
    {ID_VIEW_UNFOLD_ALL, "Unfold every rule and conditional block\nUnfold All"},
    {IDS_APP_KEY, "scrivet"},
    {IDS_READY, "Ready"},
    {ID_FILE_NEW, "Start a new script\nNew"},
    {ID_FILE_OPEN, "Open an existing script\nOpen"},
    {ID_FILE_CLOSE, "Close the active script\nClose"},
    {ID_FILE_SAVE, "Save the active script\nSave"},
    {ID_FILE_SAVE_AS, "Save the active script under a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Choose the printer and its options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active script\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Show the printed pages of the active script\nPrint Preview"},
    {ID_FILE_MRU_FILE1, "Open this script"},
    {ID_EDIT_CLEAR, "Delete the selection\nDelete"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection to the clipboard\nCut"},
    {ID_EDIT_FIND, "Find text\nFind"},
    {ID_EDIT_PASTE, "Insert the clipboard's text\nPaste"},
    {ID_EDIT_REPEAT, "Find the next occurrence of the text\nFind Next"},
    {ID_EDIT_REPLACE, "Replace text with other text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the whole script\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last change\nUndo"},
    {ID_EDIT_REDO, "Redo the change undone last\nRedo"},
    {ID_WINDOW_NEW, "Open another window on the active script\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange the minimised windows\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange the windows so that they overlap\nCascade"},
    {ID_WINDOW_TILE, "Arrange the windows side by side\nTile"},
    {ID_APP_ABOUT, "Show the editor's version and credits\nAbout"},
    {ID_APP_EXIT, "Quit the editor; it offers to save changed scripts\nExit"},
    {ID_HELP_INDEX, "Show the editor's help\nHelp Topics"},
    {ID_CONTEXT_HELP, "Show help on the next item clicked\nHelp"},
    {ID_HELP, "Show help on the current task\nHelp"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
    {IDS_SETTINGS, "Settings"},
    {IDS_ELEMENT_SYMBOL, "Symbol"},
    {IDS_ELEMENT_NONSYSTEM, "Non-system symbol"},
    {IDS_ELEMENT_KEYWORD, "Keyword"},
    {IDS_ELEMENT_DIRECTIVE, "Directive"},
    {IDS_ELEMENT_INTEGER, "Integer"},
    {IDS_ELEMENT_STRING, "String"},
    {IDS_ELEMENT_COMMENT, "Comment"},
    {IDS_ELEMENT_INVALID, "Invalid character"},
    {IDS_EFFECT_BOLD, "Bold"},
    {IDS_EFFECT_ITALIC, "Italic"},
    {IDS_EFFECT_UNDERLINE, "Underline"},
    {IDS_EFFECT_STRIKEOUT, "Strikeout"},
    {IDS_CARET_POSITION, "Ln %d, Col %d"},
    {IDS_ANALYZE_ERROR, "Analyze error: %s"},
    {IDS_PRETTY_PRINT_OPEN_FAILED, "Can't open pretty print output file '%s'"},
    {IDS_NOT_SAVED, "Can't analyze the current document because it has not been saved yet."},
    {IDS_PRETTY_PRINT, "Pretty Print"},
    {IDS_ANALYZING, "Analyzing '%s' ..."},
    {IDS_PRETTY_PRINTING, "Pretty printing '%s' ..."},
    {IDS_OPENING, "Opening '%s' ..."},
    {IDS_SAVING, "Saving '%s' ..."},
    {IDS_ANALYZER_OPTIONS, "Analyzer Options"},
    {IDS_FILE, "File"},
    {IDS_NAME, "Name"},
    {IDS_VALUE, "Value"},
    {IDS_ANALYSIS_RESULTS, "Analysis Results"},
    {IDS_OPEN_FAILED, "Can't open '%s': %s"},
    {IDS_SAVE_FAILED, "Can't save '%s': %s"},
    {IDS_CANNOT_STORE, "This script is stored as Latin-1, which cannot hold \"%s\"."},
    {IDS_IS_FOLDER, "it is a folder, not a file"},
    {IDS_WRITE_FAILED, "the file could not be written"},
    {IDS_SAVE_CHANGES, "Save changes to '%s'?"},
    {IDS_HELP_MISSING, "The help file '%s' was not found. It belongs beside the editor's program."},
    {IDS_HELP_OPEN_FAILED, "No program on this system opens the help file '%s'."},
    {IDS_PRETTY_PRINT_TOO_LARGE,
     "The pretty print of '%s' would be larger than %d MB: files loaded from many places are written out at every load. Nothing was written."},
    {IDS_NOT_FOUND, "Can't find '%s'."},
    {IDS_REPLACED, "Replaced %d occurrences."},
    {IDS_UNTITLED_NUMBERED, "%s%d"},
    {IDS_ABOUT_TITLE, "About Scrivet"},
    {IDS_ABOUT_VERSION, "Scrivet Version 1.0.2"},
    {IDS_ABOUT_CREDITS, "Editor and checker for computer-player scripts.\nBuilt with Qt and the korvax analyzer library."},
    {IDS_ALL_FILES_FILTER, "All Files (*)"},
    {IDS_OVERWRITE_PANE, "OVR"},
    {IDS_CAPS_PANE, "CAPS"},
    {IDS_NUM_PANE, "NUM"},
    {IDS_FIND_TITLE, "Find"},
    {IDS_REPLACE_TITLE, "Replace"},
    {IDS_FIND_WHAT, "Fi&nd what:"},
    {IDS_REPLACE_WITH, "Re&place with:"},
    {IDS_MATCH_CASE, "Match &case"},
    {IDS_WHOLE_WORD, "Match &whole word only"},
    {IDS_SEARCH_UP, "Search &up"},
    {IDS_FIND_NEXT_BUTTON, "&Find Next"},
    {IDS_REPLACE_BUTTON, "&Replace"},
    {IDS_REPLACE_ALL_BUTTON, "Replace &All"},
    {IDS_CLOSE_BUTTON, "Close"},
    {IDS_MENU_FILE, "&File"},
    {IDS_MENU_EDIT, "&Edit"},
    {IDS_MENU_VIEW, "&View"},
    {IDS_MENU_TOOLS, "&Tools"},
    {IDS_MENU_WINDOW, "&Window"},
    {IDS_MENU_HELP, "&Help"},
    {IDS_TOOLBAR, "Toolbar"},
    {IDS_GOTO_LINE_TITLE, "Go To Line"},
    {IDS_GOTO_LINE_PROMPT, "&Line number:"},
    {IDS_DISK_FULL, "not enough space on the disk"},
    {IDS_BACKUP_FAILED, "its folder holds no room for a temporary file, and no safety copy of it could be made in '%s'"},
    {IDS_ORIGINAL_RESTORED, "%s. The file was put back as it was."},
    {IDS_ORIGINAL_KEPT_AT, "%s. The file could not be put back; its last saved content is in '%s'."},
    {IDS_RELOAD_CHANGED, "'%s' was changed outside the editor. Reload it?"},
    {IDS_RELOAD_CHANGED_MODIFIED, "'%s' was changed outside the editor. Reload it and lose the changes made here?"},
    {IDS_OVERWRITE_CHANGED, "'%s' was changed outside the editor since it was opened or saved here. Save anyway and replace those changes?"},
    {IDS_NOT_REGULAR_FILE, "not a regular file"},
    {IDS_PROBLEMS_TITLE, "Problems"},
    {IDS_PROBLEMS_COUNT, "%s problem(s)"},
    {IDS_PROBLEM_FILE, "File"},
    {IDS_PROBLEM_LINE, "Line"},
    {IDS_PROBLEM_COLUMN, "Column"},
    {IDS_PROBLEM_MESSAGE, "Message"},
    {IDS_FIX_REPLACE, "Replace with '%s'"},
    {IDS_REFERENCE_TITLE, "Vocabulary Reference"},
    {IDS_REFERENCE_SEARCH, "Search:"},
    {IDS_PASTE_LEFT_OUT, "Pasted without \"%s\": this script is stored as Latin-1, which cannot hold it."},
    {IDS_FORMAT_NOT_PARSED, "The script does not parse at line %s: it is left as it is."},
    {IDS_PASSED_END, "Passed the end of the script; found from the start."},
    {IDS_PASSED_START, "Passed the start of the script; found from the end."},
    {IDS_REPLACED_ONE, "Replaced 1 occurrence."},
    {IDS_READ_ONLY_REFUSED, "This script is open read-only: switch Read-only off in Tools, Settings to change it."},
    {IDS_READ_ONLY_PANE, "READ"},
    {IDS_READ_ONLY_CAPTION, "%s [Read-only]"},
    {IDS_SAVING_IN_PLACE, "Saving in place; until the save is complete, the file's last saved content is kept in '%s' ..."},
    {IDS_REPLACED_BY_NON_FILE, "'%s' is no longer a regular file: something else (a pipe, a device, a folder) took its place. Save the script under another name?"},
    {IDS_RESTORE_SAFETY_COPY, "A save of '%s' did not finish: the file may be cut off. Its content from before that save is kept in '%s'. Put that content back?"},
};

// Sorted by command id.
constexpr Entry MenuTable[] = {
    {ID_SETTINGS, "Se&ttings..\tCtrl+T"},
    {ID_ANALYZE, "&Analyze...\tF4"},
    {ID_ANALYZER_OPTIONS, "Ana&lyzer Options...\tCtrl+L"},
    {ID_BUILDING_STRATEGIES, "&Building Strategies"},
    {ID_EDIT_GOTO_LINE, "&Go To Line...\tCtrl+G"},
    {ID_EDIT_MATCH_PARENTHESIS, "&Matching Parenthesis\tCtrl+E"},
    {ID_EDIT_TOGGLE_COMMENT, "Toggle C&omment\tCtrl+/"},
    {ID_VIEW_LINE_NUMBERS, "&Line Numbers"},
    {ID_VIEW_CURRENT_LINE, "&Highlight Current Line"},
    {ID_VIEW_MATCH_PARENTHESES, "&Match Parentheses"},
    {ID_VIEW_FOLDING, "&Folding"},
    {ID_VIEW_AUTO_INDENT, "&Auto Indent"},
    {ID_VIEW_REOPEN_SCRIPTS, "&Reopen Scripts at Start"},
    {ID_VIEW_BACKGROUND_ANALYSIS, "&Background Analysis"},
    {ID_VIEW_AUTO_COMPLETION, "Auto &Completion"},
    {ID_VIEW_CALL_TIPS, "Call &Tips"},
    {ID_VIEW_DIM_INACTIVE, "&Dim Inactive Branches"},
    {ID_VIEW_PROBLEMS, "&Problems"},
    {ID_EDIT_COMPLETE, "Complete &Word\tCtrl+Space"},
    {ID_EDIT_GOTO_DEFINITION, "Go To &Definition\tF12"},
    {ID_HELP_REFERENCE, "&Vocabulary Reference"},
    {ID_EDIT_FORMAT_DOCUMENT, "&Format Document\tCtrl+Shift+I"},
    {ID_EDIT_FORMAT_SELECTION, "Format Se&lection"},
    {ID_EDIT_FIND_PREVIOUS, "Find Pre&vious\tShift+F3"},
    {ID_VIEW_FOLD_ALL, "Fold A&ll\tCtrl+Shift+-"},
    {ID_VIEW_UNFOLD_ALL, "U&nfold All\tCtrl+Shift++"},
    {ID_FILE_NEW, "&New\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {ID_FILE_CLOSE, "&Close"},
    {ID_FILE_SAVE, "&Save\tCtrl+S"},
    {ID_FILE_SAVE_AS, "Save &As..."},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_EDIT_CLEAR, "De&lete"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_FIND, "&Find...\tCtrl+F"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_EDIT_REPEAT, "Find &Next\tF3"},
    {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"},
    {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A"},
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
    {ID_WINDOW_NEW, "&New Window"},
    {ID_WINDOW_ARRANGE, "&Arrange Icons"},
    {ID_WINDOW_CASCADE, "&Cascade"},
    {ID_WINDOW_TILE, "&Tile"},
    {ID_APP_ABOUT, "&About...\tCtrl+B"},
    {ID_APP_EXIT, "E&xit"},
    {ID_HELP_INDEX, "&Help Topics"},
    {ID_VIEW_TOOLBAR, "&Toolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
};

// Runs in the compiler, so the check costs nothing at run time. N is taken from the array itself,
// and adding an entry leaves no count to update.
template <std::size_t N>
constexpr bool IsSorted(const Entry (&table)[N])
{
    // Starts at the second entry because each step looks back at the one before; a table with a
    // single entry passes without a comparison.
    for (std::size_t i = 1; i < N; ++i) {
        // Equal ids are refused as well as falling ones: 5, 7, 7 fails at i = 2. With a duplicate
        // let through, the search would stop at the first of the two and the second text would
        // never be shown.
        if (table[i - 1].id >= table[i].id)
            return false;
    }
    return true;
}
// The order is that of the ids' numeric values, not of their names or of the menus. Renumbering an
// id can therefore force its entry to move, and the build fails here until it has.
static_assert(IsSorted(StringTable), "the string table is kept sorted by id");
// Checked on its own because this table holds fewer commands: ID_FILE_MRU_FILE1, for one, has a
// status prompt but no entry here.
static_assert(IsSorted(MenuTable), "the menu table is kept sorted by id");

// Shared by both tables. An id that isn't in the table gives a null QString, which counts as
// empty, so callers can pass on the result without a test of their own.
template <std::size_t N>
QString Lookup(const Entry (&table)[N], int id)
{
    // Finds the first entry whose id is not below the wanted one. The comparison takes an entry on
    // the left and a bare number on the right, the order in which lower_bound calls it, so no
    // dummy Entry has to be made for the search.
    const auto found = std::lower_bound(std::begin(table), std::end(table), id,
                                        [](const Entry &entry, int key) { return entry.id < key; });
    // The test for the end must come first, as an id above the whole table leaves nothing to read.
    // An id in a gap lands on the next larger entry: among 10, 20, 30 a search for 15 stops at 20,
    // and the second test turns that away.
    if (found == std::end(table) || found->id != id)
        return QString();
    // Decodes the literal into a new QString at each call, so the result doesn't depend on the
    // table.
    return QString::fromUtf8(found->text);
}

// Part n of a text whose parts are separated by line breaks.
QString Part(const QString &text, int n)
{
    // Empty parts are kept, and the numbering relies on it: the text of IDR_SCRIPTTYPE begins with
    // a line break, so its part 0 is empty and "Untitled" is part 1.
    const QStringList parts = text.split(QLatin1Char('\n'));
    // A part past the last is empty: "Open this script" has no line break, so it has a part 0 and
    // nothing at 1. Only the upper end is tested; n must be zero or more, as it is for the callers
    // below.
    return n < parts.size() ? parts.at(n) : QString();
}

} // namespace

// Returns the text as stored, with line breaks and placeholders still in it. The other functions
// here that start from an id come through this one, except MenuText, so the special case below
// holds for them too.
QString ResourceString(int id)
{
    // The refused constant's message is the library's (the checker and the
    // language service give the same), its name the argument.
    if (id == IDS_BUILTIN_CONSTANT) {
        // The placeholder itself is passed as the constant's name, which makes the message a
        // pattern that Substitute can fill like one from the table. Being static, it is built at
        // the first request only, and C++ guards that step against two threads arriving together.
        static const QString text = QString::fromStdString(AI_RefusedConstantMessage("%s"));
        return text;
    }
    return Lookup(StringTable, id);
}

// Copies the text in one pass from left to right. Arguments go straight into the result, which is
// not scanned again: "Can't open '%s': %s" with "a%s.per" and "denied" gives "Can't open
// 'a%s.per': denied". Numbers must be turned into text by the caller, so "Ln %d, Col %d" takes "3"
// and "14".
QString Substitute(const QString &text, const QStringList &arguments)
{
    QString result;
    // Only a first estimate; the string grows by itself when the arguments are longer than their
    // placeholders.
    result.reserve(text.size());
    // Index of the next argument to insert. "%s" and "%d" draw from the same list, so their order
    // in the text decides which argument each one gets.
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The second condition keeps the look ahead inside the text. A percent sign that is the
        // last character fails it and is copied as it stands.
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar kind = text.at(i + 1);
            // This pair must be consumed whole, or its second sign could start a placeholder.
            // "%%s" gives the plain text "%s" and uses up no argument.
            if (kind == QLatin1Char('%')) {
                result += QLatin1Char('%');
                ++i;
                continue;
            }
            // The two letters are treated alike, and no widths or other format letters are known:
            // "%5d" comes out unchanged.
            if (kind == QLatin1Char('s') || kind == QLatin1Char('d')) {
                if (next < arguments.size())
                    result += arguments.at(next);
                ++next;
                // Moves onto the letter, and the loop's own step then moves past it; without this
                // the "s" or "d" would be printed after the argument.
                ++i;
                continue;
            }
        }
        // Reached by ordinary characters and by a percent sign that starts nothing known. Only
        // that sign is copied; the character after it is examined on the next turn.
        result += c;
    }
    return result;
}

// Suits texts with a single placeholder. One with two, such as "Can't open '%s': %s", would lose
// its second, so it needs Substitute with both arguments. With the default argument the
// placeholder simply disappears.
QString FormatString(int id, const QString &argument)
{
    return Substitute(ResourceString(id), {argument});
}

// Searches the menu table directly, because ResourceString would give the same id's prompt and
// tooltip instead. The "&" before the mnemonic and the tab before the shortcut are returned
// untouched.
QString MenuText(int commandId)
{
    return Lookup(MenuTable, commandId);
}

// For ID_SETTINGS this gives "Adjust application settings". A text without a line break comes back
// whole, so a command with no tooltip still has its prompt.
QString StatusPrompt(int commandId)
{
    return Part(ResourceString(commandId), 0);
}

// For ID_SETTINGS this gives "Settings". It is empty for an entry without a line break, such as
// that of ID_BUILDING_STRATEGIES.
QString ToolTipText(int commandId)
{
    return Part(ResourceString(commandId), 1);
}

// The enumerator's value is the number of the part, so the order of DocString and the order within
// the IDR_SCRIPTTYPE text must change together. FilterExt is 4 and finds ".per"; without the
// leading line break of that text it would find "Scrivet.Document".
QString DocumentString(DocString part)
{
    // An enum class doesn't convert to int by itself, hence the cast.
    return Part(ResourceString(IDR_SCRIPTTYPE), static_cast<int>(part));
}
