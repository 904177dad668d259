/*
 * Appends text to a list of blocks, filling the last one before starting another, so text already
 * stored is not moved to a larger buffer.
 */
#include "messagetext.h"

#include <algorithm>

namespace korvaxlsp {

MessageText::MessageText(std::string text) : m_size(text.size())
{
    if (!text.empty())
        m_blocks.push_back(std::move(text));
}

void MessageText::Append(std::string_view text)
{
    m_size += text.size();
    while (!text.empty()) {
        // A first block taken over by the constructor may exceed kBlockSize; testing with >= keeps
        // the subtraction below from wrapping around.
        if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kBlockSize);
        }
        std::string &block = m_blocks.back();
        const std::size_t n = std::min(kBlockSize - block.size(), text.size());
        block.append(text.substr(0, n));
        text.remove_prefix(n);
    }
}

} // namespace korvaxlsp
