// SPDX-License-Identifier: MIT
#ifndef KORVAX_MODEL_MODEL_H
#define KORVAX_MODEL_MODEL_H

// The script object model: the tree a parsed script becomes.
//
// Every object of a parsed strategy belongs to the family rooted at
// AI_CObject. Each can describe itself in one line (GetDescription), hand
// out its direct children (GetObjects) and write itself in script form
// (PrettyPrint, with Offset for the indentation).
//
// Ownership: a list owns its elements and destroys them in list order; an
// object owns the children it holds by pointer (argument lists, condition
// and action lists, operands, a block's branch lists, file name strings,
// option lists). Not owned: the command list a load or load-random command
// loaded (the strategy owns every file's list), the file name a load-random
// chose, and the strategy a command refers to. A constructor that takes
// child pointers takes ownership of them. Destroying any tree, however deep,
// runs in constant C++ stack depth.
//
// Pointers handed out by getters are non-owning.
//
// Truth values are int, 1 or 0; callers test for non-zero. The arena the
// objects are built in is korvax/model/arena.h.

#include "korvax/base/export.h"
#include "korvax/base/sourcespan.h"
#include "korvax/base/object.h"
#include "korvax/model/arena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class AI_CObject;
class AI_CAction;
class AI_CCE;
class AI_CCommand;
class AI_CExpression;
class AI_CLoadOption;
class AI_CCommandList;
class AI_CStrategy;

namespace korvax {

namespace detail {

// The element array of a typed list: a count with three flags, and a
// pointer. Twelve bytes aligned to four, so that a list object holds it in
// the four bytes the family's root leaves free and the eight after them (a
// list is 24 bytes). A single element is kept in the pointer's place, with
// no array at all (where that place is aligned for a pointer, as it is in
// a list object); with more, while a list grows its array has room for the
// count rounded up to a power of two, at least four, and once cut to size
// room for exactly the count. The array lives in the owner's
// arena when that is current as it grows, else on the heap.
#pragma pack(push, 4)
class KORVAX_API PtrArray {
public:
    PtrArray() = default;
    PtrArray(const PtrArray &) = delete;
    PtrArray &operator=(const PtrArray &) = delete;

    void *const *data() const { return (m_nBits & kInline) ? InlineSlot() : m_ppSlots; }
    std::size_t size() const { return m_nBits & kSizeMask; }

    // nArena: the id of the owner's arena (0: the heap). Append may throw
    // std::bad_alloc and then leaves the array unchanged.
    void Append(void *pElement, std::uint32_t nArena)
    {
        // Room left in a growing array: it has kFirstCapacity slots or a
        // power of two more, and is full at each of those sizes.
        const std::uint32_t nSize = m_nBits & kSizeMask;
        if (m_ppSlots && !(m_nBits & (kInline | kExact)) &&
            (nSize < kFirstCapacity || (nSize & (nSize - 1)) != 0)) {
            m_ppSlots[nSize] = pElement;
            ++m_nBits;
            return;
        }
        AppendGrowing(pElement, nArena);
    }
    // Appends every element of another array, or (std::bad_alloc) none.
    void Append(const PtrArray &other, std::uint32_t nArena);
    // Room for exactly the elements held.
    void ShrinkToFit(std::uint32_t nArena) noexcept;
    // Forgets the elements and gives the storage back.
    void Clear(std::uint32_t nArena) noexcept;
    // Exchanges the elements and storage of two arrays of the same owner
    // whose elements are not in the pointer's place (copies never are).
    void Swap(PtrArray &other) noexcept
    {
        const std::uint32_t nBits = m_nBits;
        void **ppSlots = m_ppSlots;
        m_nBits = other.m_nBits;
        m_ppSlots = other.m_ppSlots;
        other.m_nBits = nBits;
        other.m_ppSlots = ppSlots;
    }

private:
    static constexpr std::uint32_t kInArena = 0x80000000u; // the array is the arena's
    static constexpr std::uint32_t kExact = 0x40000000u;   // room for the count only
    static constexpr std::uint32_t kInline = 0x20000000u;  // one element, no array
    static constexpr std::uint32_t kSizeMask = 0x1FFFFFFFu;
    static constexpr std::size_t kSlotOffset = sizeof(std::uint32_t);
    // A growing array's first room (a power of two): lists of conditions,
    // actions and arguments hold one to three elements nearly always.
    static constexpr std::uint32_t kFirstCapacity = 4;

    // The pointer's place, read as an array of one.
    void *const *InlineSlot() const
    {
        return reinterpret_cast<void *const *>(reinterpret_cast<char const *>(this) + kSlotOffset);
    }
    bool InlineSlotAligned() const;
    std::size_t Capacity() const;
    void AppendGrowing(void *pElement, std::uint32_t nArena);
    void **Grow(std::size_t nCapacity, std::uint32_t nArena, std::uint32_t &nFlags);
    // Room for at least nSize elements, in an array of its own.
    void Reserve(std::size_t nSize, std::uint32_t nArena);
    void Release(std::uint32_t nArena) noexcept;

    std::uint32_t m_nBits = 0;
    void **m_ppSlots = nullptr; // the element itself with kInline
};
#pragma pack(pop)

} // namespace detail
} // namespace korvax

// An ordered sequence of pointers, the element store of the typed lists:
// what a list's read accessor returns. Iterates, indexes, counts, copies and
// compares as a std::vector of pointers does, and converts to one; the list
// that holds it changes it. A copy is a container of its own (on the heap,
// owning none of the elements it points to).
template <class T>
class AI_CTypedPtrList {
public:
    using value_type = T *;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T *const &;
    using const_reference = T *const &;
    using pointer = T *const *;
    using const_pointer = T *const *;
    using const_iterator = T *const *;
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using reverse_iterator = const_reverse_iterator;

    AI_CTypedPtrList() = default;
    AI_CTypedPtrList(const AI_CTypedPtrList &other) { m_array.Append(other.m_array, 0); }
    AI_CTypedPtrList &operator=(const AI_CTypedPtrList &other)
    {
        AI_CTypedPtrList copy(other);
        m_array.Swap(copy.m_array);
        return *this;
    }
    // A list's own store is emptied by the list; a copy gives its array back.
    ~AI_CTypedPtrList() { m_array.Clear(0); }

    const_iterator begin() const { return reinterpret_cast<const_iterator>(m_array.data()); }
    const_iterator end() const { return begin() + m_array.size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }
    size_type size() const { return m_array.size(); }
    bool empty() const { return m_array.size() == 0; }
    T *operator[](size_type i) const { return begin()[i]; }
    // Throws std::out_of_range outside the list.
    T *at(size_type i) const
    {
        if (i >= size())
            throw std::out_of_range("AI_CTypedPtrList::at");
        return begin()[i];
    }
    T *front() const { return *begin(); }
    T *back() const { return end()[-1]; }

    operator std::vector<T *>() const { return std::vector<T *>(begin(), end()); }

    // The same pointers in the same order.
    friend bool operator==(const AI_CTypedPtrList &a, const AI_CTypedPtrList &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const AI_CTypedPtrList &a, const std::vector<T *> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class AI_CActionList;
    friend class AI_CCEList;
    friend class AI_CCommandList;
    friend class AI_CExprList;
    friend class AI_CLoadOptionList;

    korvax::detail::PtrArray m_array;
};

// What GetObjects appends to: non-owning pointers to the direct children of
// an object. The caller owns the vector, never the objects.
using AI_CObjectList = std::vector<AI_CObject *>;

namespace korvax {

// Destroys an owned child through the deferred destroyer: a child's subtree
// is gone before its next sibling is destroyed, and a tree of any depth is
// destroyed in constant C++ stack depth.
struct KORVAX_API DeferredDelete {
    void operator()(AI_CObject *pObject) const noexcept;
};

// How an object of the family holds a child it owns.
template <class T>
using OwnedPtr = std::unique_ptr<T, DeferredDelete>;

} // namespace korvax

// ---------------------------------------------------------------------------
// The root of the family
// ---------------------------------------------------------------------------

class KORVAX_API AI_CObject : public CObject {
    DECLARE_DYNCREATE(AI_CObject)
public:
    AI_CObject();
    AI_CObject(const AI_CObject &) = delete;
    AI_CObject &operator=(const AI_CObject &) = delete;
    ~AI_CObject() override;

    // Objects are built in the current arena (korvax::ObjectArenaScope), or
    // on the heap when there is none, and deleting one gives its memory
    // back to where it came from.
    static void *operator new(std::size_t nBytes);
    static void operator delete(AI_CObject *pObject, std::destroying_delete_t,
                                std::size_t nBytes) noexcept;
    // Only for a constructor that throws, inside the scope it was built in.
    static void operator delete(void *p, std::size_t nBytes) noexcept;

    // The id of the arena that holds the object; 0 for the heap.
    std::uint32_t GetArenaId() const { return m_nArena; }

    // One line of text: the node label of the results tree. "object".
    virtual std::string GetDescription();
    // Appends the direct children, in order, at the tail of objects; never
    // touches what objects already holds. Appends nothing here.
    virtual void GetObjects(AI_CObjectList &objects) const;
    // Writes the object in pretty-print form at indentation level nLevel.
    // Writes nothing here.
    virtual void PrettyPrint(std::ostream &os, int nLevel) const;

    // One tab per level; nothing for a level of 0 or less.
    void Offset(std::ostream &os, int nLevel) const;

private:
    // In the tail of the object, where the first member of a derived class
    // would otherwise leave padding.
    std::uint32_t m_nArena;
};

// ---------------------------------------------------------------------------
// Typed lists. Each owns its elements (never null) and destroys them in
// list order. GetObjects appends every element in order; PrettyPrint prints
// every element followed by a line end (expression lists: separated by one
// space, no line end).
// ---------------------------------------------------------------------------

class KORVAX_API AI_CActionList : public AI_CObject {
    DECLARE_DYNCREATE(AI_CActionList)
public:
    AI_CActionList() = default;
    ~AI_CActionList() override;

    // Appends the element and takes ownership; returns it.
    virtual AI_CAction *Add(AI_CAction *pAction);
    // Each action's Execute in order; 0 at the first that gives 0, else 1.
    virtual int Execute();

    const AI_CTypedPtrList<AI_CAction> &GetActions() const { return m_list; }
    // Gives back the room the list has beyond its elements.
    void ShrinkToFit() { m_list.m_array.ShrinkToFit(GetArenaId()); }

    // "action list: %d actions"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

private:
    AI_CTypedPtrList<AI_CAction> m_list;
};

class KORVAX_API AI_CCEList : public AI_CObject {
    DECLARE_DYNCREATE(AI_CCEList)
public:
    AI_CCEList() = default;
    ~AI_CCEList() override;

    virtual AI_CCE *Add(AI_CCE *pCE);
    // The conjunction of the conditions, left to right, stopping at the
    // first false one; 1 for an empty list.
    virtual int IsTrue() const;

    const AI_CTypedPtrList<AI_CCE> &GetCEs() const { return m_list; }
    // Gives back the room the list has beyond its elements.
    void ShrinkToFit() { m_list.m_array.ShrinkToFit(GetArenaId()); }

    // "fact list: %d CEs"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

private:
    AI_CTypedPtrList<AI_CCE> m_list;
};

class KORVAX_API AI_CCommandList : public AI_CObject {
    DECLARE_DYNCREATE(AI_CCommandList)
public:
    AI_CCommandList() = default;
    ~AI_CCommandList() override;

    // Moves every command of pOther, in order, to the tail of this list and
    // leaves pOther empty (and still owned by its holder). pOther must be
    // another list.
    virtual void Add(AI_CCommandList *pOther);
    virtual AI_CCommand *Add(AI_CCommand *pCommand);
    // The conjunction of the commands' Check, stopping at the first false.
    // A list already being checked on the current path (reached again
    // through a load) counts as true.
    virtual int Check();
    // Loads, in order, every command whose IsLoaded is false.
    virtual void Load();

    const AI_CTypedPtrList<AI_CCommand> &GetCommands() const { return m_list; }
    // Gives back the room the list has beyond its elements.
    void ShrinkToFit() { m_list.m_array.ShrinkToFit(GetArenaId()); }

    // "command list: %d commands"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    // Prints each command followed by a line end. A list that is already
    // being printed on the current path (a file that loads itself, directly
    // or through others) prints nothing.
    void PrettyPrint(std::ostream &os, int nLevel) const override;

private:
    AI_CTypedPtrList<AI_CCommand> m_list;
};

class KORVAX_API AI_CExprList : public AI_CObject {
    DECLARE_DYNCREATE(AI_CExprList)
public:
    AI_CExprList() = default;
    ~AI_CExprList() override;

    virtual AI_CExpression *Add(AI_CExpression *pExpression);

    const AI_CTypedPtrList<AI_CExpression> &GetExpressions() const { return m_list; }
    // Gives back the room the list has beyond its elements.
    void ShrinkToFit() { m_list.m_array.ShrinkToFit(GetArenaId()); }

    // "expression list: %d expressions"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

private:
    AI_CTypedPtrList<AI_CExpression> m_list;
};

class KORVAX_API AI_CLoadOptionList : public AI_CObject {
    DECLARE_DYNCREATE(AI_CLoadOptionList)
public:
    AI_CLoadOptionList() = default;
    ~AI_CLoadOptionList() override;

    virtual AI_CLoadOption *Add(AI_CLoadOption *pOption);

    const AI_CTypedPtrList<AI_CLoadOption> &GetLoadOptions() const { return m_list; }
    // Gives back the room the list has beyond its elements.
    void ShrinkToFit() { m_list.m_array.ShrinkToFit(GetArenaId()); }
    // The sum of the options' probabilities; 0 for an empty list.
    int GetTotalProbability() const;

    // "load options list: %d load options"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

private:
    AI_CTypedPtrList<AI_CLoadOption> m_list;
};

// ---------------------------------------------------------------------------
// Rules: conditions, actions, expressions
// ---------------------------------------------------------------------------

// The common type of conditions. Valid, never true.
class KORVAX_API AI_CCE : public AI_CObject {
    DECLARE_DYNCREATE(AI_CCE)
public:
    ~AI_CCE() override;

    virtual int IsValid() const;
    virtual int IsTrue() const;

protected:
    AI_CCE() = default;
};

// A fact test. Owns its argument list (null: written without arguments).
class KORVAX_API AI_CTestCE : public AI_CCE {
    DECLARE_DYNCREATE(AI_CTestCE)
public:
    AI_CTestCE(unsigned int nSID, AI_CExprList *pExpressions);
    ~AI_CTestCE() override;

    static int IsFactID(unsigned int nSID);

    unsigned int GetSID() const { return m_nSID; }
    const AI_CExprList *GetExpressions() const { return m_pExpressions.get(); }

    // "fact: %s"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Valid when the id is a fact id; the arguments are not examined.
    int IsValid() const override;
    // Always 0: a fact test counts as false.
    int IsTrue() const override;
    // Id := 0, argument list := null (not destroyed).
    virtual void Invalidate();

protected:
    AI_CTestCE() = default;

private:
    unsigned int m_nSID = 0;
    korvax::OwnedPtr<AI_CExprList> m_pExpressions;
};

// A logical operator over one condition (not) or two. Owns its operands.
class KORVAX_API AI_COpCE : public AI_CCE {
    DECLARE_DYNCREATE(AI_COpCE)
public:
    enum Op : int {
        opNot = 0,
        opAnd = 1,
        opOr = 2,
        opXor = 3,
        opNand = 4,
        opNor = 5,
        opXnor = 6
    };

    AI_COpCE(Op nOp, AI_CCE *pCE1, AI_CCE *pCE2);
    ~AI_COpCE() override;

    // "not", "and", "or", "xor", "nand", "nor", "xnor"; empty for any other
    // value.
    static const char *OpName(int nOp);

    Op GetOp() const { return static_cast<Op>(m_nOp); }
    const AI_CCE *GetCE1() const { return m_pCE1.get(); }
    const AI_CCE *GetCE2() const { return m_pCE2.get(); }

    // "fact operation: %s"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Operator 0-6, first operand present, second absent for not and
    // present otherwise.
    int IsValid() const override;
    // and, or, nand, nor ask the first operand first and short-circuit;
    // xor and xnor ask the second first, then the first; other values 0.
    int IsTrue() const override;
    // Both operand pointers := null (not destroyed); the operator stays.
    virtual void Invalidate();

protected:
    AI_COpCE() = default;

private:
    int m_nOp = 0;
    // Members are destroyed last to first: the first operand goes first.
    korvax::OwnedPtr<AI_CCE> m_pCE2;
    korvax::OwnedPtr<AI_CCE> m_pCE1;
};

// An action call. Owns its argument list (null: written without arguments).
class KORVAX_API AI_CAction : public AI_CObject {
    DECLARE_DYNCREATE(AI_CAction)
public:
    AI_CAction(unsigned int nSID, AI_CExprList *pExpressions);
    ~AI_CAction() override;

    static int IsActionID(unsigned int nSID);

    unsigned int GetSID() const { return m_nSID; }
    const AI_CExprList *GetExpressions() const { return m_pExpressions.get(); }

    // "action: %s"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Valid when the id is an action id; the arguments are not examined.
    virtual int IsValid() const;
    // Id := 0, argument list := null (not destroyed).
    virtual void Invalidate();
    // Always 0; nothing is performed.
    virtual int Execute();

protected:
    AI_CAction() = default;

private:
    unsigned int m_nSID = 0;
    korvax::OwnedPtr<AI_CExprList> m_pExpressions;
};

// One argument: a parameter symbol, a string or an integer. A string
// expression owns its string. The default expression is the integer 0.
class KORVAX_API AI_CExpression : public AI_CObject {
    DECLARE_DYNCREATE(AI_CExpression)
public:
    enum Type : int { typeSymbol = 0, typeString = 1, typeInteger = 2 };

    union Contents {
        unsigned int nSID;        // typeSymbol
        std::string *pString;     // typeString, owned by the expression
        int nValue;               // typeInteger
    };

    explicit AI_CExpression(unsigned int nSID);
    // Takes ownership of pString.
    explicit AI_CExpression(std::string *pString);
    explicit AI_CExpression(int nValue);
    ~AI_CExpression() override;

    static int IsExpressionID(unsigned int nSID);

    int GetType() const { return m_nType; }
    const Contents &GetContents() const { return m_contents; }

    // A typed operand's prefix word ("g" of "g: my-goal"), or null for an
    // argument written without one. The word's text is kept by the library
    // for the life of the process.
    char const *GetPrefix() const;
    // Throws std::length_error for a word beyond the kMaxPrefixes different
    // ones the process has numbered.
    void SetPrefix(std::string const &word);
    static constexpr unsigned int kMaxPrefixes = (1u << 24) - 1;

    // "symbol: %s", "string: %s", "integer: %d"; empty for another type. A
    // typed operand's adds its prefix: "integer: 5 (g:)".
    std::string GetDescription() override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Symbol: a parameter symbol id; string: the pointer is not null;
    // integer: always; any other type: never.
    virtual int IsValid() const;
    // Symbol: id := 0; string: pointer := null (not destroyed); an integer
    // is left unchanged.
    virtual void Invalidate();

protected:
    AI_CExpression();

private:
    // The type and the prefix word's number share the four bytes the
    // root leaves free, so that an expression stays 24 bytes.
    int m_nType : 8;
    // The prefix word's number in the library's list of them, from 1; 0
    // for none.
    unsigned int m_nPrefix : 24 = 0;
    Contents m_contents;
};

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The common type of top-level commands: valid, checks false, loads
// nothing, counts as loaded.
class KORVAX_API AI_CCommand : public AI_CObject {
    DECLARE_DYNCREATE(AI_CCommand)
public:
    ~AI_CCommand() override;

    virtual int IsValid() const;
    virtual int Check();
    virtual void Load();
    virtual int IsLoaded() const;

protected:
    AI_CCommand() = default;
};

// A rule. Owns its condition list and its action list.
class KORVAX_API AI_CDefruleCommand : public AI_CCommand {
    DECLARE_DYNCREATE(AI_CDefruleCommand)
public:
    AI_CDefruleCommand(AI_CCEList *pCEs, AI_CActionList *pActions);
    ~AI_CDefruleCommand() override;

    const AI_CCEList *GetCEs() const { return m_pCEs.get(); }
    const AI_CActionList *GetActions() const { return m_pActions.get(); }

    // "defrule command"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Both lists present.
    int IsValid() const override;
    // Executes the actions when the conditions hold; always 1.
    int Check() override;
    // Both list pointers := null (not destroyed).
    virtual void Invalidate();

protected:
    AI_CDefruleCommand() = default;

private:
    // Members are destroyed last to first: the conditions go first.
    korvax::OwnedPtr<AI_CActionList> m_pActions;
    korvax::OwnedPtr<AI_CCEList> m_pCEs;
};

// defconst: each Load appends the value to the strategy's values for the
// constant. Refers to the strategy, does not own it.
class KORVAX_API AI_CDefconstCommand : public AI_CCommand {
    DECLARE_DYNCREATE(AI_CDefconstCommand)
public:
    AI_CDefconstCommand(unsigned int nSID, int nValue, AI_CStrategy *pStrategy);
    ~AI_CDefconstCommand() override;

    static int IsConstantID(unsigned int nSID);

    unsigned int GetSID() const { return m_nSID; }
    int GetValue() const { return m_nValue; }

    // "defconst command: %s = %d"
    std::string GetDescription() override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // The id is a constant id.
    int IsValid() const override;
    // 1.
    int Check() override;
    // Appends the value to the strategy's values for the id.
    void Load() override;
    // 0: every load acts again.
    int IsLoaded() const override;
    // Id := 0.
    virtual void Invalidate();

protected:
    AI_CDefconstCommand() = default;

private:
    // A file read ahead gives its defconsts their ids when it is taken; a
    // parse cache gives them to its files' each time one is taken.
    friend class AI_CFilesAhead;
    friend class AI_CParseCache;

    unsigned int m_nSID = 0;
    int m_nValue = 0;
    AI_CStrategy *m_pStrategy = nullptr;
};

// defconst of a string, where the language option allows it: the constant
// stands for its text where a string is expected. Owns its text; its value
// is 0, and loading it gives the strategy no value.
class KORVAX_API AI_CStringConstCommand : public AI_CDefconstCommand {
    DECLARE_DYNCREATE(AI_CStringConstCommand)
public:
    AI_CStringConstCommand(unsigned int nSID, std::string *pText, AI_CStrategy *pStrategy);
    ~AI_CStringConstCommand() override;

    const std::string *GetText() const { return m_pText.get(); }

    // "defconst command: %s = \"%s\""
    std::string GetDescription() override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;
    // Nothing: a text is no value of the strategy's constant table.
    void Load() override;

protected:
    AI_CStringConstCommand() = default;

private:
    std::unique_ptr<std::string> m_pText;
};

// load: parses its file (once per strategy) and loads that file's list.
// Owns its file name; refers to the loaded list and to the strategy.
class KORVAX_API AI_CLoadCommand : public AI_CCommand {
    DECLARE_DYNCREATE(AI_CLoadCommand)
public:
    AI_CLoadCommand(std::string *pFilename, AI_CStrategy *pStrategy);
    ~AI_CLoadCommand() override;

    const std::string *GetFilename() const { return m_pFilename.get(); }
    const AI_CCommandList *GetCommands() const { return m_pCommands; }
    // Where the file name is written: a file that cannot be opened is
    // reported there.
    const AI_SourceLocation &GetSource() const { return m_source; }
    void SetSource(const AI_SourceLocation &source) { m_source = source; }

    // "load command: %s" ("?" without a file name)
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // A file name is present.
    int IsValid() const override;
    // The loaded list's Check; 0 when nothing is loaded.
    int Check() override;
    // Parses the file with a parser bound to the strategy, stores the list
    // and loads it. Exceptions pass out; the stored list stays as it was.
    void Load() override;
    // A list is stored.
    int IsLoaded() const override;
    // File name pointer := null (not destroyed).
    virtual void Invalidate();

protected:
    AI_CLoadCommand() = default;

private:
    // A parse cache binds its files' loads to each strategy it lends them to.
    friend class AI_CParseCache;

    std::unique_ptr<std::string> m_pFilename;
    AI_CCommandList *m_pCommands = nullptr;
    AI_CStrategy *m_pStrategy = nullptr;
    AI_SourceLocation m_source;
};

// One option of a load-random: a probability in percent and a file name,
// which it owns.
class KORVAX_API AI_CLoadOption : public AI_CObject {
    DECLARE_DYNCREATE(AI_CLoadOption)
public:
    AI_CLoadOption(int nProbability, std::string *pFilename);
    ~AI_CLoadOption() override;

    int GetProbability() const { return m_nProbability; }
    const std::string *GetFilename() const { return m_pFilename.get(); }
    // Where the file name is written.
    const AI_SourceLocation &GetSource() const { return m_source; }
    void SetSource(const AI_SourceLocation &source) { m_source = source; }

    // "load option: %d, %s" ("?" without a file name)
    std::string GetDescription() override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // Probability 1 to 100 and a file name present.
    virtual int IsValid() const;
    // Probability := 0, file name pointer := null (not destroyed).
    virtual void Invalidate();

protected:
    AI_CLoadOption() = default;

private:
    int m_nProbability = 0;
    std::unique_ptr<std::string> m_pFilename;
    AI_SourceLocation m_source;
};

// load-random: draws r (0..32767), x = trunc(r * (1/32767) * 100); walks the
// options with a shared running bound L from 0, choosing the first option
// with L <= x <= L + p; else the default; then parses and loads the chosen
// file. Owns its options and its default file name; refers to the chosen
// name (an option's or the default), the loaded list and the strategy.
class KORVAX_API AI_CLoadRandomCommand : public AI_CCommand {
    DECLARE_DYNCREATE(AI_CLoadRandomCommand)
public:
    // Options and default may each be null.
    AI_CLoadRandomCommand(AI_CLoadOptionList *pOptions, std::string *pFilename,
                          AI_CStrategy *pStrategy);
    ~AI_CLoadRandomCommand() override;

    const AI_CLoadOptionList *GetOptions() const { return m_pOptions.get(); }
    const std::string *GetFilename() const { return m_pFilename.get(); }
    const AI_CCommandList *GetCommands() const { return m_pCommands; }
    // Where the default file name is written.
    const AI_SourceLocation &GetSource() const { return m_source; }
    void SetSource(const AI_SourceLocation &source) { m_source = source; }

    // "load random command: default %s, loaded %s" ("?" when absent)
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // No options, or their total probability is at most 100.
    int IsValid() const override;
    // The loaded list's Check; 0 when nothing is loaded.
    int Check() override;
    // Draws, chooses and loads; when nothing is chosen, nothing is loaded
    // and the command stays unloaded (the next Load draws again). When the
    // analysis loads every branch, draws nothing and loads every option,
    // then the default; the first of them counts as chosen.
    void Load() override;
    // A list is stored.
    int IsLoaded() const override;
    // Changes nothing.
    virtual void Invalidate();

protected:
    AI_CLoadRandomCommand() = default;

private:
    // A parse cache binds its files' loads to each strategy it lends them to.
    friend class AI_CParseCache;

    // Members are destroyed last to first: the options go first.
    std::unique_ptr<std::string> m_pFilename;
    korvax::OwnedPtr<AI_CLoadOptionList> m_pOptions;
    const std::string *m_pChosen = nullptr;
    AI_CCommandList *m_pCommands = nullptr;
    AI_CStrategy *m_pStrategy = nullptr;
    AI_SourceLocation m_source;
};

// #load-if-defined / #load-if-not-defined block kept unexpanded. Owns both
// branch lists. Loading loads both branches.
class KORVAX_API AI_CBlock : public AI_CCommand {
    DECLARE_DYNCREATE(AI_CBlock)
public:
    // nIf: 1 for #load-if-defined, 0 for #load-if-not-defined. pElse may be
    // null (no #else).
    AI_CBlock(int nIf, unsigned int nSID, AI_CCommandList *pIfCommands,
              AI_CCommandList *pElseCommands);
    ~AI_CBlock() override;

    static int IsDefineID(unsigned int nSID);

    int GetIf() const { return m_bIf; }
    unsigned int GetSID() const { return m_nSID; }
    const AI_CCommandList *GetIfCommands() const { return m_pIfCommands.get(); }
    const AI_CCommandList *GetElseCommands() const { return m_pElseCommands.get(); }
    // For the block's holder, which may move a branch's commands elsewhere
    // (AI_CCommandList::Add(AI_CCommandList *)) before destroying the block.
    AI_CCommandList *GetIfCommands() { return m_pIfCommands.get(); }
    AI_CCommandList *GetElseCommands() { return m_pElseCommands.get(); }

    // "block: load if %sdefined %s"
    std::string GetDescription() override;
    void GetObjects(AI_CObjectList &objects) const override;
    void PrettyPrint(std::ostream &os, int nLevel) const override;

    // A define id and if-commands present.
    int IsValid() const override;
    // Direction 1: the if-commands' Check; 0: the else-commands' Check, 1
    // when there are none.
    int Check() override;
    // The if-commands' Load, then the else-commands'.
    void Load() override;
    // 0: every load acts again.
    int IsLoaded() const override;
    // Define id := 0, both branch pointers := null (not destroyed).
    virtual void Invalidate();

protected:
    AI_CBlock() = default;

private:
    int m_bIf = 0;
    unsigned int m_nSID = 0;
    // Members are destroyed last to first: the if-commands go first.
    korvax::OwnedPtr<AI_CCommandList> m_pElseCommands;
    korvax::OwnedPtr<AI_CCommandList> m_pIfCommands;
};

// ---------------------------------------------------------------------------
// Walking and printing without endless recursion
// ---------------------------------------------------------------------------
//
// A file may load itself, directly or through other files; its tree then
// has cycles through load and load-random commands. Everywhere a strategy
// is printed or walked, a command list that is already being printed or
// walked on the current path is not entered again: its load or load-random
// prints as one that loaded nothing, and in a walked tree the list's node
// is shown without children.

// Whether the list is being printed or checked on the current path (one
// path per thread). AI_CCommandList::PrettyPrint and Check consult and
// maintain it; a printer or checker of its own can use AI_CPathGuard.
KORVAX_API int AI_IsOnPath(const AI_CCommandList *pList);

// Marks a command list as on the current path for the guard's lifetime,
// unless it already was; IsEntered says whether it was marked (and whether
// the caller should go on into it).
class KORVAX_API AI_CPathGuard {
public:
    explicit AI_CPathGuard(const AI_CCommandList *pList);
    AI_CPathGuard(const AI_CPathGuard &) = delete;
    AI_CPathGuard &operator=(const AI_CPathGuard &) = delete;
    ~AI_CPathGuard();

    int IsEntered() const { return m_pList != nullptr; }

private:
    const AI_CCommandList *m_pList;
};

// The most bytes that the programs let one pretty-print write. Every load
// inlines the file it loaded, so a strategy that loads the same files from
// many places prints exponentially much; printing stops once its stream
// fails, and the callers cap the stream at this size (korvax::CLimitedStreamBuf).
inline constexpr std::uint64_t AI_kPrettyPrintLimit = std::uint64_t(1) << 30;

// The marker lines around a loaded file's commands: ";", the tabs, "START "
// or "END ", the name, a space and the asterisks that bring the line to 80
// characters after ";" and the tabs (END: two more); then a line end.
KORVAX_API void AI_PrintFileStart(const AI_CObject &self, std::ostream &os, int nLevel,
                                  const std::string &name);
KORVAX_API void AI_PrintFileEnd(const AI_CObject &self, std::ostream &os, int nLevel,
                                const std::string &name);

// Called for every object of a walk, in depth-first pre-order, with its
// depth below the root (the root is 0). Return non-zero to walk the
// object's children, 0 to pass over them.
using AI_WalkVisitor = std::function<int(AI_CObject *pObject, int nDepth)>;

// Walks the tree below pRoot (root included) through GetObjects, children
// in order. A command list that is already on the path from the root is
// visited at its depth, but its children are not walked, whatever the
// visitor answers: a self-loading strategy's walk ends there. Uses no C++
// recursion.
KORVAX_API void AI_WalkTree(AI_CObject *pRoot, const AI_WalkVisitor &visit);

#endif
