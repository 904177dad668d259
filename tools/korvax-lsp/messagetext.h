#ifndef KORVAX_LSP_MESSAGETEXT_H
#define KORVAX_LSP_MESSAGETEXT_H

// The text of a message built piece by piece in blocks of a fixed size: a
// large answer grows without being copied into ever larger buffers, and is
// written out block by block.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvaxlsp {

class MessageText {
public:
    MessageText() = default;
    // The text as it is, taken over.
    MessageText(std::string text);

    void Append(std::string_view text);
    std::size_t Size() const { return m_size; }
    const std::vector<std::string> &Blocks() const { return m_blocks; }

    static constexpr std::size_t kBlockSize = std::size_t(1) << 16;

private:
    std::vector<std::string> m_blocks;
    std::size_t m_size = 0;
};

} // namespace korvaxlsp

#endif
