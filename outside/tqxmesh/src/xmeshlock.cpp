/*
 * Ties a model's lock and its depth counter to the lifetime of an XmeshLock, and gives XModel a
 * pointer that is never null after construction. The lock object shares ownership of the model,
 * which therefore outlives the release.
 */
#include "tqxmesh/xmeshlock.h"

#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/recorder.h"

#include <stdexcept>

XModel::XModel(std::shared_ptr<Xmesh> xmesh) : xmesh_(std::move(xmesh))
{
    if (!xmesh_) throw std::invalid_argument("XModel: no Xmesh");
}

XModel::~XModel() = default;

const std::shared_ptr<Xmesh>& XModel::getXmesh() const { return xmesh_; }

XmeshLock::XmeshLock(const Xmesh& xmesh) : xmesh_(xmesh.shared_from_this())
{
    xmesh_->lock_.lock();
    const int depth = ++xmesh_->lockDepth_;
    try {
        tqstub::record("XmeshLock+", xmesh_.get(), depth);
    } catch (...) {
        // Undone by hand, because no destructor runs for an object whose constructor throws.
        --xmesh_->lockDepth_;
        xmesh_->lock_.unlock();
        throw;
    }
}

XmeshLock::XmeshLock(const XModel& model) : XmeshLock(*model.getXmesh()) {}

XmeshLock::~XmeshLock()
{
    try {
        // Recorded before the decrement, so it shows the same depth as the matching "XmeshLock+".
        // The callback too runs with the lock still held.
        tqstub::record("XmeshLock-", xmesh_.get(), xmesh_->lockDepth_.load());
        tqxmesh::detail::callBackIfArmed("XmeshLock-", *xmesh_);
    } catch (...) {
        // A release records and calls back, but neither an armed failure nor a failed callback
        // makes it throw.
    }
    --xmesh_->lockDepth_;
    xmesh_->lock_.unlock();
}
