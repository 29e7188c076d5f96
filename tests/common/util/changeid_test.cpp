/*
 * Checks that a change counter reports changes against a remembered state, and that this state
 * belongs to one object and not just to a count.
 */
#include "tqutil/changeid.h"

#include <gtest/gtest.h>

using vnutil::ChangeId;
using vnutil::LastChangeId;

TEST(ChangeId, ReportsChangesSinceLastSeen)
{
    ChangeId id;
    LastChangeId last;
    EXPECT_TRUE(id.isChanged(last));
    id.resetChanged(last);
    EXPECT_FALSE(id.isChanged(last));
    // Marking with false must leave the state as it was.
    id.markChange(false);
    EXPECT_FALSE(id.isChanged(last));
    id.markChange(true);
    EXPECT_TRUE(id.isChanged(last));
    id.resetChanged(last);
    id.markChange();
    EXPECT_TRUE(id.isChanged(last));
    id.resetChanged(last);
    // A reset record matches no state, so even an unmodified object counts as changed.
    last.reset();
    EXPECT_TRUE(id.isChanged(last));
}

TEST(ChangeId, CopiesAndAssignmentsGetANewIdentity)
{
    ChangeId original;
    LastChangeId last;
    original.resetChanged(last);

    const ChangeId copy(original);
    EXPECT_TRUE(copy.isChanged(last));

    ChangeId assigned;
    assigned = original;
    EXPECT_TRUE(assigned.isChanged(last));
    EXPECT_FALSE(original.isChanged(last));

    // Same change count 1, different object: still changed.
    LastChangeId ofAssigned;
    assigned.resetChanged(ofAssigned);
    EXPECT_TRUE(ChangeId().isChanged(ofAssigned));

    // Assigning an object to itself must keep its identity; the reference makes the
    // self-assignment indirect.
    ChangeId& self = original;
    original = self;
    EXPECT_FALSE(original.isChanged(last));
}
