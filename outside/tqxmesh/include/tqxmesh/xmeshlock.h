#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"

#include <memory>

// The model a post interpolation works on; it belongs to one Xmesh.
class TQXMESH_API XModel {
public:
    explicit XModel(std::shared_ptr<Xmesh> xmesh);
    ~XModel();

    const std::shared_ptr<Xmesh>& getXmesh() const;

private:
    std::shared_ptr<Xmesh> xmesh_;
};

// Holds the model lock of one Xmesh and one share of it for its lifetime. The lock is recursive on
// one thread; other threads wait. Taking and releasing record "XmeshLock+" and "XmeshLock-" with the
// model and its lock depth after taking, before releasing. A lock on an XModel locks its Xmesh.
class TQXMESH_API XmeshLock {
public:
    explicit XmeshLock(const Xmesh& xmesh);
    explicit XmeshLock(const XModel& model);
    ~XmeshLock();
    XmeshLock(const XmeshLock&) = delete;
    XmeshLock& operator=(const XmeshLock&) = delete;

private:
    std::shared_ptr<const Xmesh> xmesh_;
};
