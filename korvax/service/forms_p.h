// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_FORMS_P_H
#define KORVAX_SERVICE_FORMS_P_H

// The forms of a stretch of one text, read for one request (forms.cpp). Not
// part of the library's interface.

#include "korvax/service/textindex_p.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvax::service {

enum class FormRole : std::uint8_t { command, condition, action, other };

struct Form {
    int open;       // token index of '('
    int close;      // token index of ')', -1 when unclosed
    int parent;     // form index, -1 at the top
    int arrow;      // a defrule's '=>' token, -1 when none
    // Its atoms' token indices (a nested form by its '('): Outline::Items.
    std::uint32_t firstItem;
    std::uint32_t itemCount;
    FormRole role;
};

// The tokens and forms of whole pieces of a text, read for one request and
// dropped after it: a form's items are a slice of one array, and the form a
// parenthesis belongs to is found by searching the forms, which are in the
// order of their '('. Offsets are the text's.
class Outline {
public:
    // The whole text.
    explicit Outline(SharedText text);
    // The pieces [firstPiece, lastPiece] of the index (the text before the
    // first piece too when firstPiece is 0).
    Outline(std::shared_ptr<const TextIndex> index, std::size_t firstPiece, std::size_t lastPiece);
    // The piece that holds the offset and the one before it: all that a
    // feature at the offset reads.
    static std::shared_ptr<const Outline> Around(std::shared_ptr<const TextIndex> index,
                                                 std::size_t offset);
    Outline(const Outline &) = delete;
    Outline &operator=(const Outline &) = delete;

    const std::string &Source() const { return m_index->Source(); }
    const std::vector<Token> &Tokens() const { return m_tokens; }
    const std::vector<Form> &Forms() const { return m_forms; }
    const LineIndex &Lines() const { return m_index->Lines(); }
    std::span<const int> Items(const Form &form) const
    {
        return std::span<const int>(m_items).subspan(form.firstItem, form.itemCount);
    }

    std::string_view TextOf(int token) const { return m_tokens[token].Text(Source()); }
    Range RangeOf(std::size_t begin, std::size_t end) const { return m_index->RangeOf(begin, end); }
    Range TokenRange(int token) const { return m_index->TokenRange(m_tokens[token]); }
    // The form a '(' token opens; -1 for any other token.
    int FormOpenedBy(int token) const;
    // The innermost form whose parentheses hold the offset (between '('
    // and ')', or to the end of an unclosed form); -1 at the top.
    int FormAt(std::size_t offset) const;
    // The token that holds the offset or ends at it (a word being typed);
    // -1 when there is none.
    int TokenAt(std::size_t offset) const;
    // The last token that starts before the offset; -1 when none.
    int TokenBefore(std::size_t offset) const;
    // The head symbol of a form (the token after '('), -1 when missing.
    int Head(int form) const;

private:
    void Read(std::size_t begin, std::size_t end);

    std::shared_ptr<const TextIndex> m_index;
    std::vector<Token> m_tokens;
    std::vector<Form> m_forms;
    std::vector<int> m_items;
};

// The path a name written in a load of the file stands for: the file's
// directory, the name, the file's extension (as the parser builds it).
std::string LoadTarget(const std::string &file, const std::string &name);

} // namespace korvax::service

#endif
