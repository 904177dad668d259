// SPDX-License-Identifier: MIT
// The root of the object family and the five typed lists.

#include "korvax/model/destroy_p.h"
#include "korvax/model/model.h"

#include <string>

using korvax::detail::DestroyOwned;

namespace {

// Destroys every element in list order, then empties the list.
template <class T>
void DestroyElements(const AI_CTypedPtrList<T> &list) noexcept
{
    // While another destruction is running, DestroyOwned normally just queues the element, which
    // then outlives this list. An element's destructor must therefore not reach back to the list
    // that held it.
    for (T *pElement : list)
        DestroyOwned(pElement);
}

// Adds to what the caller has already collected. The pointers are borrowed: the list goes on
// owning its elements.
template <class T>
void AppendElements(const AI_CTypedPtrList<T> &list, AI_CObjectList &objects)
{
    objects.insert(objects.end(), list.begin(), list.end());
}

// The unit is not adapted to the count: one action gives "action list: 1 actions".
std::string CountText(const char *pszWhat, std::size_t nCount, const char *pszUnit)
{
    return std::string(pszWhat) + ": " + std::to_string(nCount) + " " + pszUnit;
}

} // namespace

#if !defined(_MSC_VER)
// The list's array fills the tail the root leaves free.
static_assert(sizeof(AI_CExprList) == 24 && sizeof(AI_CCommandList) == 24);
// An argument: the root, its type and prefix number, and its contents.
static_assert(sizeof(AI_CExpression) == 24);
#endif

// --- AI_CObject -------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CObject, CObject)

AI_CObject::~AI_CObject() = default;

std::string AI_CObject::GetDescription()
{
    return "object";
}

// Reports no children, which suits leaf classes; a class that holds objects overrides it.
void AI_CObject::GetObjects(AI_CObjectList &) const {}

void AI_CObject::PrettyPrint(std::ostream &, int) const {}

// One tab per level; a level of zero or below writes nothing.
void AI_CObject::Offset(std::ostream &os, int nLevel) const
{
    for (int i = 0; i < nLevel; ++i)
        os << '\t';
}

// --- AI_CActionList ---------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CActionList, AI_CObject)

AI_CActionList::~AI_CActionList()
{
    DestroyElements(m_list);
    // Only the slots are freed here, after the elements were handed over. The id must be the one
    // used when appending, since it is how the array's arena is found again.
    m_list.m_array.Clear(GetArenaId());
}

// The list owns the action from here on. If growing the array throws, nothing was stored and the
// caller still owns it. Growth moves the slots (a fifth element takes the array from 4 to 8), so
// iterators do not survive an Add.
AI_CAction *AI_CActionList::Add(AI_CAction *pAction)
{
    m_list.m_array.Append(pAction, GetArenaId());
    return pAction;
}

// Stops at the first action that returns 0; the actions before it have already run and are not
// undone. An empty list succeeds.
int AI_CActionList::Execute()
{
    for (AI_CAction *pAction : m_list)
        if (!pAction->Execute())
            return 0;
    return 1;
}

std::string AI_CActionList::GetDescription()
{
    return CountText("action list", m_list.size(), "actions");
}

void AI_CActionList::GetObjects(AI_CObjectList &objects) const
{
    AppendElements(m_list, objects);
}

// --- AI_CCEList -------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CCEList, AI_CObject)

AI_CCEList::~AI_CCEList()
{
    DestroyElements(m_list);
    m_list.m_array.Clear(GetArenaId());
}

AI_CCE *AI_CCEList::Add(AI_CCE *pCE)
{
    m_list.m_array.Append(pCE, GetArenaId());
    return pCE;
}

// A conjunction that ends at the first false element; an empty list is true.
int AI_CCEList::IsTrue() const
{
    for (const AI_CCE *pCE : m_list)
        if (!pCE->IsTrue())
            return 0;
    return 1;
}

std::string AI_CCEList::GetDescription()
{
    return CountText("fact list", m_list.size(), "CEs");
}

void AI_CCEList::GetObjects(AI_CObjectList &objects) const
{
    AppendElements(m_list, objects);
}

// --- AI_CCommandList --------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CCommandList, AI_CObject)

AI_CCommandList::~AI_CCommandList()
{
    DestroyElements(m_list);
    m_list.m_array.Clear(GetArenaId());
}

void AI_CCommandList::Add(AI_CCommandList *pOther)
{
    // Without this test the list would append its own elements and then clear them all, losing
    // every pointer.
    if (pOther == this)
        return;
    // Elements move over in order: 3 joined by 2 give 5, in an array grown from 4 slots to 8.
    // Appending comes first, so if it throws, the other list is still intact.
    m_list.m_array.Append(pOther->m_list.m_array, GetArenaId());
    // Empties the other list without destroying its elements, which now belong here. The list
    // object itself remains its owner's to delete. Its own arena id is used, as the two lists may
    // live in different arenas.
    pOther->m_list.m_array.Clear(pOther->GetArenaId());
}

AI_CCommand *AI_CCommandList::Add(AI_CCommand *pCommand)
{
    m_list.m_array.Append(pCommand, GetArenaId());
    return pCommand;
}

int AI_CCommandList::Check()
{
    // A list already being checked on the current path adds nothing to the
    // conjunction: its commands are checked where the path entered it.
    AI_CPathGuard guard(this);
    if (!guard.IsEntered())
        return 1;
    // The first failing command settles the result and later ones are not asked. An empty list
    // passes.
    for (AI_CCommand *pCommand : m_list)
        if (!pCommand->Check())
            return 0;
    return 1;
}

void AI_CCommandList::Load()
{
    // By index: a command's Load may reach this list again (a file that
    // loads itself), which never adds to it, but the index stays valid
    // whatever happens to the storage.
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        AI_CCommand *pCommand = m_list[i];
        // Commands that always report 0, such as blocks, are loaded again on each pass.
        if (!pCommand->IsLoaded())
            pCommand->Load();
    }
}

std::string AI_CCommandList::GetDescription()
{
    return CountText("command list", m_list.size(), "commands");
}

void AI_CCommandList::GetObjects(AI_CObjectList &objects) const
{
    AppendElements(m_list, objects);
}

// --- AI_CExprList -----------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CExprList, AI_CObject)

AI_CExprList::~AI_CExprList()
{
    DestroyElements(m_list);
    m_list.m_array.Clear(GetArenaId());
}

AI_CExpression *AI_CExprList::Add(AI_CExpression *pExpression)
{
    m_list.m_array.Append(pExpression, GetArenaId());
    return pExpression;
}

std::string AI_CExprList::GetDescription()
{
    return CountText("expression list", m_list.size(), "expressions");
}

void AI_CExprList::GetObjects(AI_CObjectList &objects) const
{
    AppendElements(m_list, objects);
}

// --- AI_CLoadOptionList -----------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CLoadOptionList, AI_CObject)

AI_CLoadOptionList::~AI_CLoadOptionList()
{
    DestroyElements(m_list);
    m_list.m_array.Clear(GetArenaId());
}

AI_CLoadOption *AI_CLoadOptionList::Add(AI_CLoadOption *pOption)
{
    m_list.m_array.Append(pOption, GetArenaId());
    return pOption;
}

// A plain sum without a cap, so that the caller can see a total above 100: 60 and 50 return 110.
// An empty list gives 0.
int AI_CLoadOptionList::GetTotalProbability() const
{
    int nTotal = 0;
    for (const AI_CLoadOption *pOption : m_list)
        nTotal += pOption->GetProbability();
    return nTotal;
}

std::string AI_CLoadOptionList::GetDescription()
{
    return CountText("load options list", m_list.size(), "load options");
}

void AI_CLoadOptionList::GetObjects(AI_CObjectList &objects) const
{
    AppendElements(m_list, objects);
}
