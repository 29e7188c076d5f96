/*
 * Tells whether an object has changed since a LastChangeId was taken, by comparing a change count
 * and an object number. Assignment draws a new number, so a restarted count of 1 cannot pass for
 * the old state.
 */
#include "tqutil/changeid.h"

#include <atomic>

namespace vnutil {

namespace {

std::atomic<unsigned int> nextObjectId{1};

unsigned int newObjectId()
{
    return nextObjectId.fetch_add(1);
}

}  // namespace

ChangeId::ChangeId() : changeCount_(1), objectId_(newObjectId()) {}

// A copy is an object of its own: it takes a new number and ignores its source.
ChangeId::ChangeId(const ChangeId&) : ChangeId() {}

ChangeId& ChangeId::operator=(const ChangeId& other)
{
    if (this != &other) {
        changeCount_ = 1;
        objectId_ = newObjectId();
    }
    return *this;
}

bool ChangeId::isChanged(const LastChangeId& last) const
{
    return last.changeCount_ != changeCount_ || last.objectId_ != objectId_;
}

void ChangeId::resetChanged(LastChangeId& last) const
{
    last.changeCount_ = changeCount_;
    last.objectId_ = objectId_;
}

}  // namespace vnutil
