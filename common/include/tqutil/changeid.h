#pragma once

#include "tqutil/tqutil_export.h"

namespace vnutil {

class LastChangeId;

// Change counter of one object. A consumer keeps a LastChangeId per tracked object and asks
// isChanged; a copied or assigned ChangeId gets a new identity, so a replaced object counts
// as changed. Object ids are process-wide and may be made on any thread; the change count of
// one object is changed by one thread at a time.
class TQUTIL_API ChangeId {
public:
    ChangeId();
    ChangeId(const ChangeId& other);
    ChangeId& operator=(const ChangeId& other);

    void markChange() { ++changeCount_; }
    void markChange(bool changed)
    {
        if (changed)
            markChange();
    }
    bool isChanged(const LastChangeId& last) const;
    void resetChanged(LastChangeId& last) const;

private:
    unsigned int changeCount_;
    unsigned int objectId_;
};

// The change count and object id of a ChangeId as last seen; all zero at first, so every
// ChangeId counts as changed against it.
class TQUTIL_API LastChangeId {
public:
    LastChangeId() = default;
    // Forgets the count, so the next isChanged is true.
    void reset() { changeCount_ = 0; }

private:
    friend class ChangeId;
    unsigned int changeCount_ = 0;
    unsigned int objectId_ = 0;
};

}  // namespace vnutil
