// SPDX-License-Identifier: MIT
#ifndef KORVAX_STRATEGY_STRATEGY_H
#define KORVAX_STRATEGY_STRATEGY_H

// Strategy analysis: one analysis of one strategy.
//
// AI_CStrategy holds what is to be analysed (a name, the top-level file, the
// game settings, extra files read first, extra constant values) and what the
// analysis finds (the command list of every parsed file, every value every
// constant received). It owns every command list registered with it and
// every value array; nothing else owns a file's command list.

#include "korvax/base/export.h"
#include "korvax/model/model.h"
#include "korvax/strategy/analysisrun.h"
#include "korvax/strategy/constanttable.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/symbols/gamesettings.h"
#include "korvax/symbols/symbols.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AI_CCommandList;

// The strategy's command-list table: file name -> the command list parsed
// from that file, compared byte for byte. Lookups are O(1); the walk follows
// the order in which the names were first registered (the parse order).
// Owns the lists it holds, except one replaced by Replace, which passes back
// to the caller, and one registered as borrowed, which stays its holder's.
class KORVAX_API AI_CCommandListTable {
public:
    class Entry {
    public:
        const std::string &GetName() const { return m_name; }
        AI_CCommandList *GetList() const { return m_list.get(); }

    private:
        friend class AI_CCommandListTable;
        std::string m_name;
        std::unique_ptr<AI_CCommandList> m_list;
        bool m_bBorrowed = false; // m_list is released, never destroyed
    };
    using const_iterator = std::vector<Entry>::const_iterator;

    AI_CCommandListTable();
    AI_CCommandListTable(const AI_CCommandListTable &) = delete;
    AI_CCommandListTable &operator=(const AI_CCommandListTable &) = delete;
    ~AI_CCommandListTable();

    // The list registered under exactly that name, or null.
    AI_CCommandList *Find(std::string_view name) const;

    // Registers list under name, taking ownership (also when an allocation
    // fails, which destroys it). When the name is already registered its
    // entry keeps its place and takes the new list; the earlier list is
    // released to the caller, not destroyed.
    void Set(std::string_view name, AI_CCommandList *list);
    // The same for a list the table does not own: it is never destroyed
    // here, and must outlive the table or its entry.
    void SetBorrowed(std::string_view name, AI_CCommandList *list);

    // Destroys every list, in walk order, leaving the entries in place.
    void DestroyLists();

    // Destroys every list and removes every entry.
    void Clear();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // The number of entries, as the results show it.
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    void Register(std::string_view name, AI_CCommandList *list, bool bBorrowed);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept
        {
            return std::hash<std::string_view>()(s);
        }
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_index;
};

// Texts that stand in for files on disk while a strategy is analysed: an
// editor's open, unsaved buffers. The parser asks it before opening a file;
// a file it does not know is read from disk.
class KORVAX_API AI_CSourceOverlay {
public:
    virtual ~AI_CSourceOverlay();
    // The text held for the file (named as the parser opens it, see
    // korvax::NativePath), or null when the disk is to be read. The text stays valid
    // and unchanged while the analysis runs.
    virtual const std::string *Find(const std::string &nativePath) const = 0;
    // The same text, shared: it stays as it is for as long as it is held
    // (a parse cache keeps it to tell a later text from it). Null when the
    // overlay cannot share it, or holds none; the default.
    virtual std::shared_ptr<const std::string> Share(const std::string &nativePath) const;
};

class KORVAX_API AI_CStrategy : public AI_CObject {
    DECLARE_DYNCREATE(AI_CStrategy)
public:
    // Copies all three; no extra files, constants or command lists.
    AI_CStrategy(const char *pszName, const char *pszFilename,
                 const AI_GameSettings &settings);
    // Destroys the value arrays, then every command list (and with it each
    // file's whole object tree), then the rest.
    ~AI_CStrategy() override;

    const std::string &GetName() const { return m_strName; }
    const std::string &GetFilename() const { return m_strFilename; }
    const AI_GameSettings &GetGameSettings() const { return m_gsSettings; }
    const std::vector<std::string> &GetFilenames() const { return m_aFilenames; }
    const AI_CConstantTable &GetConstants() const { return m_mapConstants; }
    const AI_CCommandListTable &GetCommandLists() const { return m_mapCommandLists; }
    // Where the objects of the parsed files live: every object the parser
    // builds for this strategy, released in bulk with the strategy.
    korvax::ObjectArena &GetObjectArena() { return m_arena; }
    const korvax::ObjectArena &GetObjectArena() const { return m_arena; }

    // Whether the define holds under the strategy's settings: a flag's
    // stored value for 100, 101, 190 and 200; 1 or 0 for an id of a group;
    // 0 for any other id.
    int Define(unsigned int nSID) const;

    // Appends an extra file name; returns its index.
    int AddFilename(const char *pszFilename);
    // The extra file name at that index (null outside the array); valid
    // while that entry is unchanged.
    const char *Filename(int nIndex) const;
    void DeleteFilenames();

    // Appends the value to the id's array, inserting the entry first when
    // the id has none.
    void AddConstantValue(unsigned int nSID, int nValue);
    // The value at that index of the id's array; the no-value mark
    // (-2147483648) when the id has no entry or the index lies outside it.
    int Constant(unsigned int nSID, int nIndex) const;
    // 1 if the id had an entry (now removed with its array), 0 otherwise.
    int DeleteConstant(unsigned int nSID);
    void DeleteConstants();

    // The list registered under exactly that name (case-sensitive, no path
    // normalisation), or null.
    AI_CCommandList *CommandList(const char *pszFilename) const;
    // Registers the list under the name and takes it over. An entry of that
    // name keeps its place and takes the new list; the earlier list is not
    // destroyed (its holder keeps it).
    void AddCommandList(const char *pszFilename, AI_CCommandList *pList);
    // The same for a list that stays its holder's (a parse cache's), which
    // the strategy never destroys.
    void BorrowCommandList(const char *pszFilename, AI_CCommandList *pList);
    // Destroys every command list and removes every entry; the object arena
    // gives its memory back once no object of it is left.
    void DeleteCommandLists();

    // "strategy: <name> (<top-level file>)".
    std::string GetDescription() override;
    // The command list registered under the top-level file name, if any.
    void GetObjects(AI_CObjectList &objects) const override;
    // The whole strategy as a flat commented script.
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // The texts that stand in for files while this strategy is analysed;
    // not owned, null (the default) for the disk alone.
    void SetSourceOverlay(const AI_CSourceOverlay *pOverlay) { m_pOverlay = pOverlay; }
    const AI_CSourceOverlay *GetSourceOverlay() const { return m_pOverlay; }

    // One parser; each extra file in order, then the top-level file: parse
    // it and load its list. Every exception passes out unchanged; what was
    // registered and loaded before it stays. With a collector that goes on
    // after errors, script errors and files that cannot be opened are
    // recorded in it instead, and the analysis goes on. Registers the
    // built-in vocabulary first when the process has none
    // (AI_EnsureVocabulary). Uses the process-wide state: where other
    // threads use the library, the caller holds the StateLock around it (an
    // AI_CAnalysisRun does).
    virtual void Analyze();

    // The language options the analysis reads the files with: those set
    // here, or else those of the registered vocabulary additions
    // (AI_RegisteredLanguageOptions) as they are when asked.
    void SetLanguageOptions(const AI_LanguageOptions &options) { m_languageOptions = options; }
    const AI_LanguageOptions &GetLanguageOptions() const
    {
        return m_languageOptions ? *m_languageOptions : AI_RegisteredLanguageOptions();
    }

    // String constants (a language option): the text a constant stands for,
    // given by the first of its defconsts that the analysis parsed. A name
    // defined so stays a string constant for the analysis.
    void DefineConstantText(unsigned int nSID, const std::string &text)
    {
        m_constantTexts.try_emplace(nSID, text);
    }
    // The constant's text, or null when it is no string constant.
    const std::string *ConstantText(unsigned int nSID) const
    {
        if (m_constantTexts.empty())
            return nullptr;
        auto it = m_constantTexts.find(nSID);
        return it == m_constantTexts.end() ? nullptr : &it->second;
    }

    // A file read under another name than the one built for it: found on
    // disk only when case is ignored (a language option). The pretty-print
    // names it beside the built name.
    void SetReadAs(const std::string &name, const std::string &found) { m_readAs[name] = found; }
    // The name the file was read under, or null when it is the built one.
    const std::string *ReadAs(const std::string &name) const
    {
        auto it = m_readAs.find(name);
        return it == m_readAs.end() ? nullptr : &it->second;
    }

    // Where the analysis reports its errors as diagnostics, or null (the
    // first error is an exception and nothing is recorded). Not owned.
    void SetCollector(AI_CDiagnosticCollector *pCollector) { m_pCollector = pCollector; }
    AI_CDiagnosticCollector *GetCollector() const { return m_pCollector; }

protected:
    // Empty name and file name, settings copied from AI_gsSettings.
    AI_CStrategy();

    // The four sections of the pretty-print.
    virtual void PrettyPrintGameSettings(std::ostream &os, int nLevel) const;
    virtual void PrettyPrintFiles(std::ostream &os, int nLevel) const;
    virtual void PrettyPrintConstants(std::ostream &os, int nLevel) const;
    virtual void PrettyPrintCommands(std::ostream &os, int nLevel) const;

    // Frees every value array, leaving the entries in place.
    void DestroyConstants();
    // Destroys every command list, leaving the entries in place.
    void DestroyCommandLists();

private:
    std::string m_strName;
    std::string m_strFilename;
    AI_GameSettings m_gsSettings;
    std::vector<std::string> m_aFilenames;
    AI_CConstantTable m_mapConstants;
    // Before the lists, so that it outlives them.
    korvax::ObjectArena m_arena;
    AI_CCommandListTable m_mapCommandLists;
    const AI_CSourceOverlay *m_pOverlay = nullptr;
    AI_CDiagnosticCollector *m_pCollector = nullptr;
    std::optional<AI_LanguageOptions> m_languageOptions;
    std::unordered_map<std::string, std::string> m_readAs;
    std::unordered_map<unsigned int, std::string> m_constantTexts;
};

#endif
