// SPDX-License-Identifier: MIT
// The current path: printing, checking and walking a strategy's tree
// without entering a command list twice on one path (a file that loads
// itself, directly or through others).

#include "korvax/model/model.h"

#include <unordered_set>
#include <vector>

namespace {
// The command lists being printed or checked on the current path.
thread_local std::unordered_set<const AI_CCommandList *> t_path;
} // namespace

// --- The current path -------------------------------------------------------

int AI_IsOnPath(const AI_CCommandList *pList)
{
    return t_path.count(pList) ? 1 : 0;
}

AI_CPathGuard::AI_CPathGuard(const AI_CCommandList *pList) : m_pList(nullptr)
{
    if (pList && t_path.insert(pList).second)
        m_pList = pList;
}

AI_CPathGuard::~AI_CPathGuard()
{
    if (m_pList)
        t_path.erase(m_pList);
}

// --- Walking ----------------------------------------------------------------

void AI_WalkTree(AI_CObject *pRoot, const AI_WalkVisitor &visit)
{
    if (!pRoot)
        return;

    struct Frame {
        AI_CObjectList children;
        std::size_t nNext = 0;
        const AI_CCommandList *pEntered = nullptr; // on the path while open
    };
    std::vector<Frame> stack;
    std::unordered_set<const AI_CCommandList *> path;

    // Visits the object; when the visitor wants its children, opens a frame
    // for them. A command list already on the path is visited but never
    // entered, so a file that loads itself ends the walk there.
    auto enter = [&](AI_CObject *pObject, int nDepth) {
        auto *pList = dynamic_cast<const AI_CCommandList *>(pObject);
        const bool bOnPath = pList && path.count(pList);
        if (!visit(pObject, nDepth) || bOnPath)
            return;
        Frame frame;
        pObject->GetObjects(frame.children);
        if (pList) {
            path.insert(pList);
            frame.pEntered = pList;
        }
        stack.push_back(std::move(frame));
    };

    enter(pRoot, 0);
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.nNext == top.children.size()) {
            if (top.pEntered)
                path.erase(top.pEntered);
            stack.pop_back();
            continue;
        }
        AI_CObject *pChild = top.children[top.nNext++];
        enter(pChild, static_cast<int>(stack.size()));
    }
}
