// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_DOCUMENTS_P_H
#define KORVAX_SERVICE_DOCUMENTS_P_H

// The open documents (documents.cpp): each one's text, version and the
// index of that text. Not part of the library's interface.

#include "korvax/service/analysis_p.h"
#include "korvax/service/textindex_p.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvax::service {

// The texts an editor holds, by normal path, standing in for the files on
// disk. Every member may be called from any thread; each takes the store's
// own lock and calls nothing outside the store while holding it.
class DocumentStore {
public:
    void Open(const std::string &name, std::string text, int version);
    // Applies the edits in order; false (and nothing changed) when a range
    // lies outside the text or the document is not open.
    bool Change(const std::string &name, const std::vector<TextEdit> &edits, int version);
    void Close(const std::string &name);

    bool IsOpen(const std::string &name) const;
    SharedText Text(const std::string &name) const; // null when not open
    // The document's index, made on first use and kept while the text is
    // current; null when not open.
    std::shared_ptr<const TextIndex> Index(const std::string &name) const;
    std::vector<std::string> Names() const;

    // Every open text, and each document's version, as they stand together.
    Overlay Snapshot() const;
    Overlay Snapshot(std::map<std::string, int> &versions) const;

private:
    struct Document {
        SharedText text;
        int version = 0;
        mutable std::shared_ptr<const TextIndex> index; // of text, made on demand
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Document> m_documents;
};

} // namespace korvax::service

#endif
