// SPDX-License-Identifier: MIT
#include "korvax/base/object.h"

// Answers type questions by walking linked class records: IsKindOf starts from the record its
// virtual GetRuntimeClass returns, and the walk ends after this root, whose base is null.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), korvax::kNoSchema,
                                             nullptr, nullptr};

CObject *CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass *base) const
{
    // Records are compared by address, not by name. A class counts as derived from itself, and a
    // null base gives false.
    for (const CRuntimeClass *cls = this; cls; cls = cls->m_pBaseClass)
        if (cls == base)
            return true;
    return false;
}

const CRuntimeClass *CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

bool CObject::IsKindOf(const CRuntimeClass *cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
