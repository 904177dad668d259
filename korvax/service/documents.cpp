// SPDX-License-Identifier: MIT
// DocumentStore: the open texts, their versions and edits.

#include "korvax/service/documents_p.h"

namespace korvax::service {

namespace {

// Applies one edit to text; false when its range lies outside.
bool ApplyEdit(std::string &text, const TextEdit &edit)
{
    // An edit without a range replaces the whole text.
    if (!edit.range) {
        text = edit.text;
        return true;
    }
    // Built anew for each edit, because a range refers to the text as the edits before it left it.
    const LineIndex lines(text);
    const auto start = lines.Offset(edit.range->start);
    const auto end = lines.Offset(edit.range->end);
    if (!start || !end || *end < *start)
        return false;
    text.replace(*start, *end - *start, edit.text);
    return true;
}

} // namespace

void DocumentStore::Open(const std::string &name, std::string text, int version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opening a name that is already open replaces its text and version.
    Document &doc = m_documents[name];
    doc.text = std::make_shared<const std::string>(std::move(text));
    doc.version = version;
    doc.index.reset();
}

bool DocumentStore::Change(const std::string &name, const std::vector<TextEdit> &edits, int version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_documents.find(name);
    if (it == m_documents.end())
        return false;
    // A first edit that replaces the whole text spares the copy of the old.
    const bool whole = !edits.empty() && !edits.front().range;
    // The edits work on a separate string that is stored only once all have succeeded, so a bad
    // range midway leaves text, version and index as they were.
    std::string text = whole ? edits.front().text : *it->second.text;
    for (std::size_t i = whole ? 1 : 0; i < edits.size(); ++i)
        if (!ApplyEdit(text, edits[i]))
            return false;
    // A new string is made instead of changing the old one, so holders of an earlier Text or
    // Snapshot keep what they were given.
    it->second.text = std::make_shared<const std::string>(std::move(text));
    it->second.version = version;
    // The index describes the former text and must go with it; Index() makes the next one.
    it->second.index.reset();
    return true;
}

void DocumentStore::Close(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_documents.erase(name);
}

bool DocumentStore::IsOpen(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_documents.count(name) != 0;
}

SharedText DocumentStore::Text(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_documents.find(name);
    return it == m_documents.end() ? nullptr : it->second.text;
}

std::shared_ptr<const TextIndex> DocumentStore::Index(const std::string &name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_documents.find(name);
    if (it == m_documents.end())
        return nullptr;
    // Made under the lock, so two threads asking at once share one index instead of each building
    // its own.
    if (!it->second.index)
        it->second.index = std::make_shared<const TextIndex>(it->second.text);
    return it->second.index;
}

std::vector<std::string> DocumentStore::Names() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    for (const auto &entry : m_documents)
        names.push_back(entry.first);
    return names;
}

Overlay DocumentStore::Snapshot() const
{
    std::map<std::string, int> versions;
    // The lock is left to the other overload; taking it here as well would lock a non-recursive
    // mutex twice.
    return Snapshot(versions);
}

Overlay DocumentStore::Snapshot(std::map<std::string, int> &versions) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Overlay overlay;
    // Entries are written over what versions already holds; names that are not open stay in it
    // untouched.
    for (const auto &[name, doc] : m_documents) {
        overlay[name] = doc.text;
        versions[name] = doc.version;
    }
    return overlay;
}

} // namespace korvax::service
