// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_OBJECT_H
#define KORVAX_BASE_OBJECT_H

#include "korvax/base/export.h"

// Gives classes a run-time type record that can be compared, followed to its base and, for some,
// used to create objects. A DECLARE macro in the class body pairs with the matching IMPLEMENT
// macro in one source file, which defines the record and the GetRuntimeClass override returning
// it. CObject is the root where the chain of records ends.
class CObject;

// One record per class: its exact name, a link to its base's record and,
// for classes that can be created by name, a factory.
struct KORVAX_API CRuntimeClass {
    const char *m_lpszClassName;
    int m_nObjectSize;
    unsigned int m_wSchema;
    CObject *(*m_pfnCreateObject)();
    const CRuntimeClass *m_pBaseClass;

    // Null when the class has no factory.
    CObject *CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass *base) const;
};

namespace korvax {

// The schema mark of a class that is never serialised.
inline constexpr unsigned int kNoSchema = 0xFFFF;

} // namespace korvax

class KORVAX_API CObject {
public:
    // A derived class that leaves out the macros inherits this answer and so reports its nearest
    // base that has them.
    virtual const CRuntimeClass *GetRuntimeClass() const;
    virtual ~CObject() = default;

    bool IsKindOf(const CRuntimeClass *cls) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject &) = default;
    CObject &operator=(const CObject &) = default;
};

#define RUNTIME_CLASS(name) (&name::class##name)

// The expansion leaves the access at public, so members declared after it need their own access
// specifier.
#define DECLARE_DYNAMIC(name)                                                  \
public:                                                                        \
    static const CRuntimeClass class##name;                                    \
    const CRuntimeClass *GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name)                                                \
    DECLARE_DYNAMIC(name)                                                      \
    static CObject *CreateObject();

// Pastes name after "class", so name must be a plain, unqualified identifier. Only the address of
// the base's record is stored.
#define KORVAX_IMPLEMENT_RUNTIMECLASS(name, base, factory)                     \
    const CRuntimeClass name::class##name = {#name, sizeof(name),              \
                                             ::korvax::kNoSchema, factory,     \
                                             RUNTIME_CLASS(base)};             \
    const CRuntimeClass *name::GetRuntimeClass() const                         \
    {                                                                          \
        return RUNTIME_CLASS(name);                                            \
    }

#define IMPLEMENT_DYNAMIC(name, base)                                          \
    KORVAX_IMPLEMENT_RUNTIMECLASS(name, base, nullptr)

// The class needs a default constructor and must not be abstract. The caller owns the object made
// with new.
#define IMPLEMENT_DYNCREATE(name, base)                                        \
    CObject *name::CreateObject() { return new name; }                         \
    KORVAX_IMPLEMENT_RUNTIMECLASS(name, base, name::CreateObject)

#endif
