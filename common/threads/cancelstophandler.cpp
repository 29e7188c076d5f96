/*
 * Carries cancel and stop requests to running work through int words that other threads poll.
 * CancelStopHandler forwards to one shared CancelStopHandlerImpl, but just while active_ is set;
 * otherwise requests are dropped and queries answer false. Switching it on clears the requests
 * left from before.
 */
#include "tqutil/cancelstophandler.h"

#include <atomic>

namespace vnutil {

namespace {

// The words are plain ints, handed out by address; other threads poll them while they change.
int load(const int& word) { return std::atomic_ref<const int>(word).load(std::memory_order_relaxed); }

void store(int& word, int value) { std::atomic_ref<int>(word).store(value, std::memory_order_relaxed); }

}  // namespace

std::shared_ptr<CancelStopHandlerImpl> CancelStopHandler::cancelStopHandler(new CancelStopHandlerImpl);

CancelStopHandlerImpl::~CancelStopHandlerImpl() = default;

void CancelStopHandlerImpl::stop(int level)
{
    store(stopLevel_, level);
    store(stopFlag_, 1);
}

// A stop reaches its own level and the lower ones: after stop(2), levels 0 to 2 are stopped and
// level 3 runs on.
bool CancelStopHandlerImpl::isStopped(int level) const { return load(stopFlag_) != 0 && level <= load(stopLevel_); }

void CancelStopHandlerImpl::cancel()
{
    store(cancel_, 1);
    // A cancel takes the place of a pending stop: isStopped turns false while isCancelled turns
    // true.
    store(stopFlag_, 0);
}

bool CancelStopHandlerImpl::isCancelled() const { return load(cancel_) != 0; }

int* CancelStopHandlerImpl::adrCancel() { return &cancel_; }

int* CancelStopHandlerImpl::adrNoCancel() { return &noCancel_; }

void CancelStopHandlerImpl::clear(bool)
{
    store(cancel_, 0);
    store(stopLevel_, -1);
    store(stopFlag_, 0);
}

void CancelStopHandlerImpl::setCheckCount(int) {}

void CancelStopHandler::active(bool active, bool clearFlag)
{
    active_ = active;
    if (active_) cancelStopHandler->clear(clearFlag);
}

void CancelStopHandler::cancel()
{
    if (active_) cancelStopHandler->cancel();
}

bool CancelStopHandler::isCancelled() const { return active_ && cancelStopHandler->isCancelled(); }

void CancelStopHandler::stop(int level)
{
    if (active_) cancelStopHandler->stop(level);
}

bool CancelStopHandler::isStopped(int level) const { return active_ && cancelStopHandler->isStopped(level); }

// The address points into the handler object and is valid just as long as that object lives. While
// inactive, callers get the separate noCancel_ word, which cancel() does not write.
int* CancelStopHandler::adrCancel() { return active_ ? cancelStopHandler->adrCancel() : cancelStopHandler->adrNoCancel(); }

std::shared_ptr<CancelStopHandlerImpl>& CancelStopHandler::getCancelStopHandler() { return cancelStopHandler; }

void CancelStopHandler::registerCancelStopHandler(std::shared_ptr<CancelStopHandlerImpl>& handler)
{
    cancelStopHandler = handler;
}

}  // namespace vnutil
