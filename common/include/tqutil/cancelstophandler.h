#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnutil {

// The process-wide cancel and stop state of long operations. Requests are plain word stores that
// pollers on other threads may see one poll late.
class TQUTIL_API CancelStopHandlerImpl {
public:
    CancelStopHandlerImpl() = default;
    virtual ~CancelStopHandlerImpl();

    // Asks the operations at nesting level 0 up to level to end.
    virtual void stop(int level);
    virtual bool isStopped(int level) const;
    // Ends the whole run; drops a pending stop.
    virtual void cancel();
    virtual bool isCancelled() const;
    // The cancel word, for loops that read it on every iteration.
    virtual int* adrCancel();
    // A word that always reads 0.
    virtual int* adrNoCancel();
    virtual void clear(bool flag);
    virtual void setCheckCount(int count);

private:
    int cancel_ = 0;
    int noCancel_ = 0;
    int stopLevel_ = -1;
    int stopFlag_ = 0;
};

// One run's switch in front of the registered implementation: while it is not active nothing is
// requested and requests are ignored.
class TQUTIL_API CancelStopHandler {
public:
    CancelStopHandler() = default;

    // Stores the switch; switching it on clears the shared state.
    void active(bool active, bool clearFlag);
    void cancel();
    bool isCancelled() const;
    void stop(int level);
    bool isStopped(int level) const;
    // The cancel word while active, else a word that stays 0.
    int* adrCancel();

    static std::shared_ptr<CancelStopHandlerImpl>& getCancelStopHandler();
    // Must not run while other threads use a handler.
    static void registerCancelStopHandler(std::shared_ptr<CancelStopHandlerImpl>& handler);

    static std::shared_ptr<CancelStopHandlerImpl> cancelStopHandler;

private:
    bool active_ = false;
};

}  // namespace vnutil
