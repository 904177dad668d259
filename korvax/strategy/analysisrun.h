// SPDX-License-Identifier: MIT
#ifndef KORVAX_STRATEGY_ANALYSISRUN_H
#define KORVAX_STRATEGY_ANALYSISRUN_H

// One analysis as a front end runs it: seed the random generator, make the
// strategy, add the extra files and constants, set the expand switch, run
// Analyze, and turn whatever ends it into one plain result. However the run
// ends (a script error, memory exhaustion, a refused constant, success), the
// strategy is deleted and every constant removed by End at the latest, so
// that between runs the symbol table holds only the built-in vocabulary.
// A failure ends the run at once unless the request asks to keep what the
// analysis reached.
//
// The built-in vocabulary is registered by the first run when nothing else
// was (AI_EnsureVocabulary).

#include "korvax/base/export.h"
#include "korvax/base/statelock.h"
#include "korvax/strategy/diagnostic.h"
#include "korvax/symbols/gamesettings.h"
#include "korvax/symbols/symbols.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AI_CParseCache;
class AI_CSourceOverlay;
class AI_CStrategy;

struct AI_AnalysisRequest {
    std::string file;                                   // the top-level file
    AI_GameSettings settings = AI_gsSettings;
    std::vector<std::string> extraFiles;                // analysed first, in order
    std::vector<std::pair<std::string, int>> constants; // in order
    bool expandBlocks = true;
    std::optional<unsigned int> seed;                   // none: the clock
    // False: the random generator is left as it stands and seed is unused.
    bool seedGenerator = true;
    // Texts that stand in for files (an editor's unsaved buffers) without
    // being copied; not owned, and it must outlive the run. Used when
    // sourceTexts is empty; null: the disk alone.
    const AI_CSourceOverlay *overlay = nullptr;
    // A failure keeps the strategy (what was parsed and loaded before it)
    // and the constants readable until End, instead of ending the run.
    bool keepOnFailure = false;
    // Every error, not the first only: the analysis goes on after each, and
    // the result lists them all.
    bool allErrors = false;
    // With allErrors: the analysis stops after that many (0: no limit).
    std::size_t maxErrors = 0;
    // Every branch of every block (which stay unexpanded) and every option
    // of every load-random are loaded, each file once: the result depends
    // neither on the random draw nor on the game settings.
    bool allBranches = false;
    // The nearest names offered with an unknown or misplaced one ("did you
    // mean"); a front end that shows none can spare their cost.
    bool suggestions = true;
    // Script text given in place of the file of that name (standard input,
    // an editor's unsaved buffer).
    std::vector<std::pair<std::string, std::string>> sourceTexts;
    // With allErrors: the diagnostics are handed here while the analysis
    // runs, each as the result would list it and in the same order, and the
    // result keeps none of them (it counts them, and its failure, message,
    // file and line are still the first's), so that a front end can write
    // them as they come. An unknown name may gain a note when a file read
    // later defines it: such a diagnostic is held, with every one after
    // it, until it gains the note or the analysis ends, unless
    // onDiagnosticAtOnce says the receiver shows no related notes (it then
    // gets each at once, without that note). Called on the thread that
    // runs Analyze; what it throws ends the analysis as the analysis' own
    // exceptions do (an allocation failure: OutOfMemory).
    std::function<void(const AI_Diagnostic &)> onDiagnostic;
    bool onDiagnosticAtOnce = false;
    // The threads the files are parsed with side by side before the
    // analysis reads them (1: one after the other). The result is the same.
    int jobs = 1;
    // The language options the files are read with; none: those of the
    // registered vocabulary additions (AI_RegisteredLanguageOptions).
    std::optional<AI_LanguageOptions> languageOptions;
    // Files parsed by earlier analyses of the strategy, taken where they are
    // what the parse would build now; this analysis keeps what it parses
    // there, and drops from it what it did not ask for (AI_CParseCache, in
    // korvax/parser/parser.h). Not owned; one analysis at a time uses it,
    // and it must outlive the run. Files are then parsed one after the
    // other, whatever jobs says. The result is the same.
    AI_CParseCache *parseCache = nullptr;
};

struct AI_AnalysisResult {
    enum class Failure {
        None,
        ParseError,      // a script error: file and line are set
        FileError,       // any other library exception (a file that cannot be read)
        OutOfMemory,     // an allocation failed; message is empty
        RefusedConstant, // an extra constant names a built-in symbol: constant is set
        OtherError,      // any other standard exception
    };

    bool success = false;
    Failure failure = Failure::None;
    // The exception's whole message (GetErrorMessage, or what() for a
    // standard exception); empty when the exception gave none.
    std::string message;
    // For a parse error: the file as the library named it, the 1-based
    // line, the cause (AI_CParseException::Cause; -1 otherwise) and, when
    // an exception ended the analysis, the script text its message quotes
    // (its first parameter).
    std::string file;
    int line = 0;
    int cause = -1;
    std::string quoted;
    // For a file error that ended the analysis: the file that could not be
    // opened or read, as the library named it.
    std::string unreadFile;
    // For a refused constant: its name as requested.
    std::string constant;
    // Every error the analysis found, with its place, in the order met; in
    // the first-error mode the one that ended it. Empty on success, and
    // for a refused constant or memory exhaustion. With allErrors, the
    // failure, message, file and line above are those of the first.
    std::vector<AI_Diagnostic> diagnostics;
    // How many diagnostics the analysis recorded: those listed, or those
    // handed to the request's onDiagnostic.
    std::size_t nDiagnostics = 0;
    // The summary's counts: files read, constants given values (also when
    // errors were found).
    int nFiles = 0;
    int nConstants = 0;
};

// "Can't use the built-in symbol 'NAME' as a constant.": the message of a
// run refused for an extra constant that names a built-in symbol.
KORVAX_API std::string AI_RefusedConstantMessage(const std::string &name);

class KORVAX_API AI_CAnalysisRun {
public:
    explicit AI_CAnalysisRun(AI_AnalysisRequest request);
    AI_CAnalysisRun(const AI_CAnalysisRun &) = delete;
    AI_CAnalysisRun &operator=(const AI_CAnalysisRun &) = delete;
    // End().
    ~AI_CAnalysisRun();

    // Seeds, makes the strategy, adds the extra files and constants and sets
    // the expand switch. A failure has already ended the run (unless kept).
    // Only the first call acts; later ones return the result.
    const AI_AnalysisResult &Prepare();
    // Analyze on the prepared strategy (Prepare first when it has not run).
    // A failure has already ended the run (unless kept); otherwise the
    // strategy stays readable until End. Only the first call acts.
    const AI_AnalysisResult &Analyze();
    // Prepare, then Analyze when that succeeded.
    const AI_AnalysisResult &Run();

    const AI_AnalysisResult &GetResult() const { return m_result; }
    // The strategy while the run lives and has not ended; null otherwise
    // (and when a kept failure came before the strategy was made).
    AI_CStrategy *GetStrategy() const { return m_pStrategy.get(); }

    // Deletes the strategy, then removes every constant; again does nothing.
    void End() noexcept;

    // The run holds the library's StateLock from Prepare to End (so the
    // strategy and its constants stay as they are while another thread
    // reads them in between); both run on one thread.

private:
    enum class Stage { Fresh, Prepared, Analyzed, Failed, Ended };

    // Keeps the step's result; a success reaches that stage, a failure ends
    // the run or, when kept, stops it where it is.
    const AI_AnalysisResult &Settle(AI_AnalysisResult result, Stage reached) noexcept;

    AI_AnalysisRequest m_request;
    AI_AnalysisResult m_result;
    std::unique_ptr<AI_CSourceOverlay> m_pTexts; // the request's source texts
    std::unique_ptr<AI_CStrategy> m_pStrategy;
    Stage m_stage = Stage::Fresh;
    // Whether constants may have been registered for this run.
    bool m_bConstantsAdded = false;
    std::optional<korvax::StateLock> m_lock; // from Prepare to End
};

#endif
