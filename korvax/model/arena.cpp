// SPDX-License-Identifier: MIT
// The object arena: the memory of one strategy's trees.

#include "korvax/model/model.h"

#include "korvax/base/platform.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#  include <sanitizer/asan_interface.h>
#  define KORVAX_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#  define KORVAX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#  define KORVAX_POISON(p, n) ((void)(p), (void)(n))
#  define KORVAX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Builds with assertions (and the sanitizer build) check at every arena's
// end that each object it held was destroyed, as a leak checker would for
// objects on the heap.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#  define KORVAX_CHECK_ARENA 1
#endif

namespace korvax {

namespace {

// Every object the library builds is 8-byte aligned at most.
constexpr std::size_t kAlignment = 8;
constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
constexpr std::size_t kLargestBlock = std::size_t(4) << 20;

constexpr std::size_t Rounded(std::size_t nBytes)
{
    return (std::max(nBytes, kAlignment) + kAlignment - 1) & ~(kAlignment - 1);
}

// The arena whose objects this thread is building, if any. Read once per
// object built, so it must be cheap to reach from the shared library.
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((tls_model("initial-exec")))
#endif
thread_local ObjectArena *t_pCurrent = nullptr;

// Arenas by id, for an object destroyed while its arena is not current.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, ObjectArena *> arenas;
    std::atomic<std::uint32_t> nLastId{0};
};

Registry &TheRegistry()
{
    static Registry *pRegistry = new Registry; // used by arenas of static storage too
    return *pRegistry;
}

} // namespace

// A block of memory taken from the system, with its size; the arena's
// blocks form a singly linked list.
struct ObjectArena::Block {
    Block *pNext;
    std::size_t nBytes;
};

ObjectArena::ObjectArena()
{
    Registry &registry = TheRegistry();
    do
        m_nId = ++registry.nLastId;
    while (m_nId == 0);
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.arenas.emplace(m_nId, this);
}

ObjectArena::~ObjectArena()
{
#if defined(KORVAX_CHECK_ARENA)
    if (m_nLive != 0) {
        std::fprintf(stderr, "korvax: %zu objects of an arena were never destroyed\n", m_nLive);
        std::abort();
    }
#endif
    ReleaseBlocks();
    Registry &registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.arenas.erase(m_nId);
}

ObjectArena *ObjectArena::Current() noexcept
{
    return t_pCurrent;
}

std::uint32_t ObjectArena::CurrentId() noexcept
{
    return t_pCurrent ? t_pCurrent->m_nId : 0;
}

ObjectArena *ObjectArena::Find(std::uint32_t nId) noexcept
{
    if (nId == 0)
        return nullptr;
    if (t_pCurrent && t_pCurrent->m_nId == nId)
        return t_pCurrent;
    Registry &registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.arenas.find(nId);
    return it == registry.arenas.end() ? nullptr : it->second;
}

void *ObjectArena::Allocate(std::size_t nBytes)
{
    const std::size_t n = Rounded(nBytes);
    if (n <= kLargestFree) {
        void *&pHead = m_apFree[n / kAlignment - 1];
        if (pHead) {
            void *p = pHead;
            KORVAX_UNPOISON(p, sizeof(void *));
            pHead = *static_cast<void **>(p);
            KORVAX_UNPOISON(p, n);
            return p;
        }
    }
    if (static_cast<std::size_t>(m_pEnd - m_pNext) < n) {
        // Blocks double up to the largest size. A piece larger than a
        // quarter of the next block gets a block of its own, and the
        // current block stays current.
        const std::size_t nBlock = std::min(kLargestBlock, std::max(kFirstBlock, m_nReserved));
        if (n > nBlock / 4) {
            void *p = NewBlock(n);
            KORVAX_UNPOISON(p, n);
            return p;
        }
        // The block with its header is the round size.
        const std::size_t nRoom = nBlock - Rounded(sizeof(Block));
        m_pNext = NewBlock(nRoom);
        m_pEnd = m_pNext + nRoom;
    }
    void *p = m_pNext;
    m_pNext += n;
    KORVAX_UNPOISON(p, n);
    return p;
}

void ObjectArena::Free(void *p, std::size_t nBytes) noexcept
{
    const std::size_t n = Rounded(nBytes);
    // Larger pieces (grown command lists) are few; they wait for the
    // release of the whole arena.
    if (n <= kLargestFree) {
        void *&pHead = m_apFree[n / kAlignment - 1];
        *static_cast<void **>(p) = pHead;
        pHead = p;
    }
    KORVAX_POISON(p, n);
}

void *ObjectArena::AllocateObject(std::size_t nBytes)
{
    void *p = Allocate(nBytes);
    ++m_nLive;
    return p;
}

void ObjectArena::FreeObject(void *p, std::size_t nBytes) noexcept
{
    --m_nLive;
    Free(p, nBytes);
}

bool ObjectArena::ReleaseIfEmpty() noexcept
{
    if (m_nLive != 0)
        return false;
    ReleaseBlocks();
    return true;
}

char *ObjectArena::NewBlock(std::size_t nBytes)
{
    const std::size_t nHeader = Rounded(sizeof(Block));
    auto *pBlock = static_cast<Block *>(AllocateLargeBlock(nHeader + nBytes));
    pBlock->pNext = m_pBlocks;
    pBlock->nBytes = nHeader + nBytes;
    m_pBlocks = pBlock;
    m_nReserved += pBlock->nBytes;
    char *pStart = reinterpret_cast<char *>(pBlock) + nHeader;
    KORVAX_POISON(pStart, nBytes);
    return pStart;
}

void ObjectArena::ReleaseBlocks() noexcept
{
    for (Block *pBlock = m_pBlocks; pBlock;) {
        Block *pNext = pBlock->pNext;
        KORVAX_UNPOISON(pBlock, pBlock->nBytes);
        FreeLargeBlock(pBlock, pBlock->nBytes);
        pBlock = pNext;
    }
    m_pBlocks = nullptr;
    m_pNext = m_pEnd = nullptr;
    m_nReserved = 0;
    std::fill(std::begin(m_apFree), std::end(m_apFree), nullptr);
}

ObjectArenaScope::ObjectArenaScope(ObjectArena *pArena) noexcept : m_pSaved(t_pCurrent)
{
    t_pCurrent = pArena;
}

ObjectArenaScope::~ObjectArenaScope()
{
    t_pCurrent = m_pSaved;
}

} // namespace korvax

// --- Element arrays ---------------------------------------------------------

namespace korvax::detail {

namespace {

std::size_t GrowingCapacity(std::size_t nSize, std::size_t nFirst)
{
    return std::max(nFirst, std::bit_ceil(nSize));
}

} // namespace

static_assert(sizeof(PtrArray) == 12 && alignof(PtrArray) == 4,
              "a list object keeps its array in 24 bytes");

std::size_t PtrArray::Capacity() const
{
    if (!m_ppSlots || (m_nBits & kInline))
        return 0;
    return (m_nBits & kExact) ? size() : GrowingCapacity(size(), kFirstCapacity);
}

void **PtrArray::Grow(std::size_t nCapacity, std::uint32_t nArena, std::uint32_t &nFlags)
{
    if (nCapacity > kSizeMask)
        throw std::bad_alloc();
    const std::size_t nBytes = nCapacity * sizeof(void *);
    if (nArena != 0 && t_pCurrent && t_pCurrent->GetId() == nArena) {
        nFlags = kInArena;
        return static_cast<void **>(t_pCurrent->Allocate(nBytes));
    }
    nFlags = 0;
    return static_cast<void **>(::operator new(nBytes));
}

void PtrArray::Release(std::uint32_t nArena) noexcept
{
    const std::size_t nCapacity = Capacity();
    if (nCapacity == 0)
        return;
    const std::size_t nBytes = nCapacity * sizeof(void *);
    if (!(m_nBits & kInArena)) {
        ::operator delete(m_ppSlots, nBytes);
        return;
    }
    // An array outside the current arena stays until its arena is released.
    if (ObjectArena *pArena = ObjectArena::Find(nArena))
        pArena->Free(m_ppSlots, nBytes);
}

void PtrArray::Reserve(std::size_t nSize, std::uint32_t nArena)
{
    if (nSize <= Capacity())
        return;
    const std::size_t nNew = GrowingCapacity(nSize, kFirstCapacity);
    std::uint32_t nFlags = 0;
    void **ppSlots = Grow(nNew, nArena, nFlags);
    std::copy(data(), data() + size(), ppSlots);
    Release(nArena);
    m_ppSlots = ppSlots;
    m_nBits = static_cast<std::uint32_t>(size()) | nFlags;
}

bool PtrArray::InlineSlotAligned() const
{
    return reinterpret_cast<std::uintptr_t>(InlineSlot()) % alignof(void *) == 0;
}

void PtrArray::AppendGrowing(void *pElement, std::uint32_t nArena)
{
    // The first element needs no array: most lists hold one.
    if (m_nBits == 0 && InlineSlotAligned()) {
        m_ppSlots = static_cast<void **>(pElement);
        m_nBits = 1 | kInline;
        return;
    }
    const std::size_t nSize = size();
    Reserve(nSize + 1, nArena);
    m_ppSlots[nSize] = pElement;
    ++m_nBits;
}

void PtrArray::Append(const PtrArray &other, std::uint32_t nArena)
{
    const std::size_t nOther = other.size();
    if (nOther == 0)
        return;
    const std::size_t nSize = size();
    Reserve(nSize + nOther, nArena);
    std::copy(other.data(), other.data() + nOther, m_ppSlots + nSize);
    m_nBits += static_cast<std::uint32_t>(nOther);
}

void PtrArray::ShrinkToFit(std::uint32_t nArena) noexcept
{
    const std::size_t nSize = size();
    if (nSize == 0) {
        Clear(nArena);
        return;
    }
    if (m_nBits & (kInline | kExact))
        return;
    // One element takes the pointer's place where that is aligned for it
    // (always in a list object).
    if (nSize == 1 && InlineSlotAligned()) {
        void *pElement = m_ppSlots[0];
        Release(nArena);
        m_ppSlots = static_cast<void **>(pElement);
        m_nBits = 1 | kInline;
        return;
    }
    if (nSize == Capacity()) {
        m_nBits |= kExact;
        return;
    }
    std::uint32_t nFlags = 0;
    void **ppSlots;
    try {
        ppSlots = Grow(nSize, nArena, nFlags);
    } catch (const std::bad_alloc &) {
        return; // the room stays: nothing is lost
    }
    std::copy(m_ppSlots, m_ppSlots + nSize, ppSlots);
    Release(nArena);
    m_ppSlots = ppSlots;
    m_nBits = static_cast<std::uint32_t>(nSize) | nFlags | kExact;
}

void PtrArray::Clear(std::uint32_t nArena) noexcept
{
    Release(nArena);
    m_ppSlots = nullptr;
    m_nBits = 0;
}

} // namespace korvax::detail

// --- Where objects of the family live ----------------------------------------

AI_CObject::AI_CObject() : m_nArena(korvax::t_pCurrent ? korvax::t_pCurrent->GetId() : 0) {}

void *AI_CObject::operator new(std::size_t nBytes)
{
    if (korvax::ObjectArena *pArena = korvax::t_pCurrent)
        return pArena->AllocateObject(nBytes);
    return ::operator new(nBytes);
}

void AI_CObject::operator delete(AI_CObject *pObject, std::destroying_delete_t,
                                 std::size_t nBytes) noexcept
{
    const std::uint32_t nArena = pObject->m_nArena;
    pObject->~AI_CObject();
    if (nArena == 0) {
        ::operator delete(pObject, nBytes);
        return;
    }
    if (korvax::ObjectArena *pArena = korvax::ObjectArena::Find(nArena))
        pArena->FreeObject(pObject, nBytes);
}

void AI_CObject::operator delete(void *p, std::size_t nBytes) noexcept
{
    if (korvax::ObjectArena *pArena = korvax::t_pCurrent)
        pArena->FreeObject(p, nBytes);
    else
        ::operator delete(p, nBytes);
}
