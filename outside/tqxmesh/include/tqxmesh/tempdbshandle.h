#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"

// A temporary database of one model, shared by a solver driver. Making and destroying it record
// "TempDbsHandle::TempDbsHandle" (the handle, then the model) and "TempDbsHandle::~TempDbsHandle";
// making it obeys an armed failure, destroying it never throws.
class TQXMESH_API TempDbsHandle {
public:
    explicit TempDbsHandle(Xmesh& xmesh);
    ~TempDbsHandle();
    TempDbsHandle(const TempDbsHandle&) = delete;
    TempDbsHandle& operator=(const TempDbsHandle&) = delete;
};
