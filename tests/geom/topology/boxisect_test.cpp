/*
 * Tests the sweep that finds intersecting boxes of different groups. Each record gives a start
 * event and an end event; queueSort orders them along one axis, and queueSweep walks them, keeping
 * the records currently open in one set per group and testing each new start against the sets of
 * the groups it names. The tests go from the pairwise test and the sort to whole sweeps, which are
 * compared with brute-force or plainly written versions. A record needs its group assigned before
 * its events are swept, since the group's id selects the set.
 */
#include "tqgeom/boxisect.h"

#include "thrown.h"
#include "tqgeom/activeset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using vngeom::BoundingBox;
using vngeom::Box;
using vngeom::BoundingBoxPairs;
using vngeom::EventList;
using vngeom::bounds::EventPointStart;
using vnvec::DVec3;

// The constructor takes no allowTouch, so it is set afterwards. By default a touch counts as an
// intersection.
std::shared_ptr<BoundingBox> record(const DVec3& lo, const DVec3& hi, double tol, int allowTouch = 1, int id = 0)
{
    auto r = std::make_shared<BoundingBox>(id, tol, Box(lo, hi));
    r->allowTouch = allowTouch;
    return r;
}

// A box with a single axis, for cases where the numbers along one line are enough.
std::shared_ptr<BoundingBox> interval(double lo, double hi, double tol, int allowTouch)
{
    auto r = std::make_shared<BoundingBox>(0, tol, Box(lo, hi));
    r->allowTouch = allowTouch;
    return r;
}

// The active sets as other libraries' events see them.
using RecordSets = std::vector<std::shared_ptr<std::set<std::shared_ptr<BoundingBox>>>>;

// Where a box leaves the sweep: its upper bound plus its tolerance, after the starts there. Other
// libraries write their end events so, against the ordered sets.
class EndEvent : public vngeom::bounds::EventPointBox {
public:
    using EventPointBox::EventPointBox;
    // The tolerance widens the box on the sweep axis, so a record stays open until nothing within
    // its tolerance can still start.
    double getCoord(int axis) const override { return box->box->getMaxCoord()[axis] + box->tol; }
    // Sorts after the -1 of a start at the same coordinate, which keeps the record open for a box
    // that begins exactly where it ends.
    int getOrder() const override { return 0; }
    bool intersect(const BoundingBox& other) const override { return other.intersect(*box); }
    // Finds the record by its pointer, in the set that its group's id selects.
    void update(RecordSets& sets) override { sets[box->group->id]->erase(box); }
};

void addEvents(const std::shared_ptr<BoundingBox>& r, EventList& events)
{
    events.push_back(std::make_shared<EventPointStart>(r));
    events.push_back(std::make_shared<EndEvent>(r));
}

// Group records 0 to n - 1, each tested against every other group.
std::vector<std::shared_ptr<BoundingBox>> groupRecords(int n)
{
    std::vector<std::shared_ptr<BoundingBox>> groups;
    for (int g = 0; g < n; ++g) {
        // The id equals the position in the list, since it also serves as index into the active
        // sets. The interval is only there because a record cannot be built from an empty box.
        groups.push_back(std::make_shared<BoundingBox>(g, 0, Box(0.0, 1.0)));
        for (int other = 0; other < n; ++other)
            if (other != g) groups.back()->groups.push_back(other);
    }
    return groups;
}

TEST(BoxSweepTest, RecordIntersection)
{
    struct Case {
        const char* what;
        std::shared_ptr<BoundingBox> a, b;
        bool meets;
    };
    const DVec3 o(0, 0, 0), one(1, 1, 1);
    // The loose cases compare the gap with the sum of both tolerances: a gap of 0.05 is covered by
    // 0.03 + 0.03 = 0.06 but not by 0.02 + 0.02 = 0.04. The test is strict only if both records
    // have allowTouch at 0; then thick boxes need a real overlap, while a flat box lying on a face
    // of a thick one still counts.
    const Case cases[] = {
        {"loose, gap within the tolerances", interval(0, 1, 0.03, 1), interval(1.05, 2, 0.03, 1), true},
        {"loose, gap beyond them", interval(0, 1, 0.02, 1), interval(1.05, 2, 0.02, 1), false},
        {"loose if either allows touch", interval(0, 1, 0.03, 0), interval(1.05, 2, 0.03, 1), true},
        {"strict, long intervals apart", interval(0, 1, 0.03, 0), interval(1.05, 2, 0.03, 0), false},
        {"strict, long intervals touching", interval(0, 1, 0.03, 0), interval(1, 2, 0.03, 0), false},
        {"strict, thick boxes overlapping", record(o, one, 1e-6, 0), record({0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, 1e-6, 0), true},
        {"strict, flat box on the bottom face", record(o, one, 1e-6, 0), record({0.2, 0.2, 0}, {0.8, 0.8, 0}, 1e-6, 0), true},
        {"strict, flat box on the top face", record(o, one, 1e-6, 0), record({0.2, 0.2, 1}, {0.8, 0.8, 1}, 1e-6, 0), true},
        {"strict, flat box inside", record(o, one, 1e-6, 0), record({0.2, 0.2, 0.5}, {0.8, 0.8, 0.5}, 1e-6, 0), true},
        {"strict, flat box above", record(o, one, 1e-6, 0), record({0.2, 0.2, 2}, {0.8, 0.8, 2}, 1e-6, 0), false},
        {"strict, touching on every axis", record(o, one, 1e-6, 0), record(one, {2, 2, 2}, 1e-6, 0), false},
        {"loose, touching on every axis", record(o, one, 1e-6, 1), record(one, {2, 2, 2}, 1e-6, 1), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->intersect(*c.b), c.meets) << c.what;
        // The start event has to give the same answer as the record it carries.
        EXPECT_EQ(EventPointStart(c.a).intersect(*c.b), c.meets) << c.what;
    }
}

TEST(BoxSweepTest, RecordFailures)
{
    const auto key = [](const vnbase::Exception& e) { return e.getMessages().front(); };
    // An empty box is refused whether it is passed by value or by shared pointer.
    EXPECT_EQ(key(thrownBy([] { BoundingBox(0, 0, Box()); })), "Internal_error_geometry_decomposition");
    EXPECT_EQ(key(thrownBy([] { BoundingBox(0, 0, std::make_shared<Box>()); })), "Internal_error_geometry_decomposition");
    const auto line = interval(0, 1, 0, 1);
    const auto cube = record({0, 0, 0}, {1, 1, 1}, 0);
    // Records with one axis and with three cannot be compared, and the call throws instead of
    // returning false.
    EXPECT_EQ(key(thrownBy([&] { line->intersect(*cube); })), "Internal_error_geometry_decomposition");
    EXPECT_EQ(line->allowTouch, 1);
    // A new record names no groups and belongs to none; the caller fills in both before a sweep.
    EXPECT_TRUE(line->groups.empty());
    EXPECT_EQ(line->group, nullptr);
}

TEST(BoxSweepTest, QueueSortChoosesTheAxisOfMostCoordinates)
{
    EventList events;
    // Twenty different starts in y, from 20 down to 1, against a single one in x and z.
    for (int i = 0; i < 20; ++i) events.push_back(std::make_shared<EventPointStart>(record({0, 20.0 - i, 0}, {1, 30, 1}, 0)));
    // Twenty distinct values are not yet enough to leave axis 0; the 21st, added below, makes the
    // sort switch to axis 1.
    EXPECT_EQ(vngeom::queueSort(3, events), 0);
    events.push_back(std::make_shared<EventPointStart>(record({0, 0.5, 0}, {1, 30, 1}, 0)));
    EXPECT_EQ(vngeom::queueSort(3, events), 1);
    // The y starts are all different, so a correct sort along the returned axis is strictly
    // ascending.
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1]->getCoord(1), events[i]->getCoord(1));
    EXPECT_EQ(vngeom::queueSort(0, events), 0);
}

TEST(BoxSweepTest, AStartSortsBeforeAnEndAtTheSameCoordinate)
{
    const auto groups = groupRecords(2);
    // The boxes share only the plane x = 1, and with tolerance 0 the end of left and the start of
    // right both fall at 1.
    const auto left = record({0, 0, 0}, {1, 1, 1}, 0), right = record({1, 0, 0}, {2, 1, 1}, 0);
    left->group = groups[0];
    right->group = groups[1];
    EventList events;
    // The right box goes in first, so the order checked below has to come from the sort and not
    // from insertion.
    addEvents(right, events);
    addEvents(left, events);
    vngeom::queueSort(3, events);
    ASSERT_EQ(events[1]->getCoord(0), 1);
    EXPECT_EQ(events[1]->getOrder(), -1);
    EXPECT_EQ(events[1]->getBox(), right);
    BoundingBoxPairs pairs;
    // Had the end of left come first, left would have gone from its set before right was tested,
    // and the pair would be lost.
    vngeom::queueSweep(2, events, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], std::make_pair(left, right));
}

TEST(BoxSweepTest, PairsPutTheLowerGroupFirst)
{
    const auto groups = groupRecords(3);
    const auto early = record({0, 0, 0}, {2, 2, 2}, 0), late = record({1, 1, 1}, {3, 3, 3}, 0);
    // The box that starts first gets the higher group, so an order taken from the sweep would put
    // the pair the wrong way round.
    early->group = groups[2];
    late->group = groups[0];
    // Starts at 1.5, while both others are open, and touches late at y = 1 and z = 1; only their
    // common group keeps those two from pairing.
    const auto same = record({1.5, 0, 0}, {4, 1, 1}, 0);
    same->group = groups[0];
    EventList events;
    for (const auto& r : {early, late, same}) addEvents(r, events);
    vngeom::queueSort(3, events);
    BoundingBoxPairs pairs;
    vngeom::queueSweep(3, events, pairs);
    // Both of group 0 pair with the one of group 2, not with each other.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], std::make_pair(late, early));
    EXPECT_EQ(pairs[1], std::make_pair(same, early));
}

using PairSet = std::multiset<std::pair<const BoundingBox*, const BoundingBox*>>;

// Drops the order of the pairs but, being a multiset, keeps repeats, so a pair reported twice does
// not pass as one. The raw pointers own nothing, and the records have to outlive the result.
PairSet asSet(const BoundingBoxPairs& pairs)
{
    PairSet s;
    for (const auto& [a, b] : pairs) s.insert({a.get(), b.get()});
    return s;
}

TEST(BoxSweepTest, SweepsMatchEveryPairTest)
{
    // A fixed seed repeats the same boxes on each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> corner(0, 10), size(0, 2), tol(0, 0.05);
    const int nGroups = 3;
    const auto groups = groupRecords(nGroups);
    std::vector<std::shared_ptr<BoundingBox>> records;
    for (int i = 0; i < 120; ++i) {
        const DVec3 lo(corner(random), corner(random), corner(random));
        // Every fifth record is strict. Since i also gives the group as i % 3, all groups hold
        // both kinds.
        auto r = record(lo, lo + DVec3(size(random), size(random), size(random)), tol(random), i % 5 == 0 ? 0 : 1, i);
        r->group = groups[i % nGroups];
        records.push_back(r);
    }
    // The reference result tests each record against each other one. Asking for the lower group id
    // on the left counts a pair once and in the order the sweep uses.
    PairSet expected;
    for (const auto& a : records)
        for (const auto& b : records)
            if (a->group->id < b->group->id && a->intersect(*b)) expected.insert({a.get(), b.get()});
    // Guards against a comparison of two nearly empty results, which would prove little.
    ASSERT_GT(expected.size(), 10u);

    EventList events;
    for (const auto& r : records) addEvents(r, events);
    const int axis = vngeom::queueSort(3, events);
    BoundingBoxPairs pairs;
    vngeom::queueSweep(nGroups, events, pairs);
    EXPECT_EQ(asSet(pairs), expected);

    // Groups 0 and 1 in two lists sorted along one axis.
    const auto two = groupRecords(2);
    // This part changes the group of records that the events above share, so it has to come after
    // the first sweep and its comparison.
    EventList first, second;
    PairSet expectedDual;
    for (const auto& r : records) {
        if (r->group->id == 2) continue;
        // The old groups also name group 2, which takes no part here, so the records move to a
        // fresh pair of groups with the same ids.
        r->group = two[r->group->id];
        addEvents(r, r->group->id == 0 ? first : second);
    }
    // Comparing group pointers leaves out the records of the old group 2, which were not moved.
    for (const auto& a : records)
        for (const auto& b : records)
            if (a->group == two[0] && b->group == two[1] && a->intersect(*b)) expectedDual.insert({a.get(), b.get()});
    // Each list is sorted by coordinate and then by order, so that starts come before ends at
    // equal coordinates, along the axis that queueSort picked for the joint list.
    for (EventList* list : {&first, &second}) {
        std::stable_sort(list->begin(), list->end(), [axis](const auto& a, const auto& b) {
            return a->getCoord(axis) < b->getCoord(axis) ||
                   (a->getCoord(axis) == b->getCoord(axis) && a->getOrder() < b->getOrder());
        });
    }
    BoundingBoxPairs dual;
    vngeom::dualBoxSweep(first, second, axis, dual);
    EXPECT_EQ(asSet(dual), expectedDual);
    BoundingBoxPairs none;
    // With nothing in one list there is nothing to pair, even though the other is full.
    vngeom::dualBoxSweep(first, EventList(), axis, none);
    EXPECT_TRUE(none.empty());
}

// A start event of another library's own, checked against the ordered sets as it reads them.
class OutsideStart : public vngeom::bounds::EventPointBox {
public:
    using EventPointBox::EventPointBox;
    // The lower bound less the tolerance, the counterpart of the upper bound plus the tolerance in
    // EndEvent.
    double getCoord(int axis) const override { return box->getMin(axis) - box->tol; }
    int getOrder() const override { return -1; }
    bool intersect(const BoundingBox& other) const override { return other.intersect(*box); }
    void update(RecordSets& sets) override { sets[box->group->id]->insert(box); }
    void check(RecordSets& sets, BoundingBoxPairs& pairs) override
    {
        // Walks only the groups its own group names. The lower group id goes first in the pair: a
        // record of group 1 that meets one of group 0 is stored as (other, box).
        for (int a : box->group->groups)
            for (const auto& other : *sets[a])
                if (other->intersect(*box)) a < box->group->id ? pairs.emplace_back(other, box) : pairs.emplace_back(box, other);
    }
};

// An event of no record that empties a group.
class ClearGroup : public vngeom::bounds::EventPoint {
public:
    ClearGroup(double at, int group) : at(at), group(group) {}
    // Gives the same place on every axis, so the event does not depend on which axis the sort
    // chooses.
    double getCoord(int) const override { return at; }
    int getDim() const override { return 3; }
    int getOrder() const override { return 0; }
    bool intersect(const BoundingBox&) const override { return false; }
    void update(RecordSets& sets) override { sets[group]->clear(); }
    void toStream(std::ostream&) const override {}

    double at;
    int group;
};

// The sweep as the records' own tests give it: ordered sets of shared pointers, every active
// record tested in address order.
BoundingBoxPairs literalSweep(int nGroups, const EventList& events)
{
    // Expects events that are already sorted and takes them as they come. The order of the pairs
    // follows from the order of the starts, the order of the group list and the address order of
    // the set, and callers compare it exactly.
    std::vector<std::set<std::shared_ptr<BoundingBox>>> sets(nGroups);
    BoundingBoxPairs pairs;
    for (const auto& event : events) {
        // A ClearGroup event has no record, so this pointer must not be followed until that case
        // has been handled.
        const std::shared_ptr<BoundingBox> own = event->getBox();
        if (const auto* clear = dynamic_cast<const ClearGroup*>(event.get())) {
            sets[clear->group].clear();
            continue;
        }
        if (dynamic_cast<const EndEvent*>(event.get())) {
            sets[own->group->id].erase(own);
            continue;
        }
        // What is left is a start, either the library's or an outside one. It is tested first and
        // inserted afterwards, so it meets only records opened before it.
        for (int a : own->group->groups)
            for (const auto& other : sets[a])
                if (other->intersect(*own)) a < own->group->id ? pairs.emplace_back(other, own) : pairs.emplace_back(own, other);
        sets[own->group->id].insert(own);
    }
    return pairs;
}

TEST(BoxSweepTest, ManyBoxesGiveTheLiteralPairsInOrder)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto groups = groupRecords(3);
    EventList events;
    for (int i = 0; i < 4000; ++i) {
        const DVec3 lo(unit(random), unit(random), unit(random));
        // Mostly small boxes; some long ones that fill many cells, some flat ones, and some
        // reaching to infinity.
        DVec3 size = 0.04 * DVec3(unit(random), unit(random), unit(random));
        // Even multiples of 97 become long in y and odd ones in z; the flat case on the next line
        // wins if both apply, as it sets z last.
        if (i % 97 == 0) size[1 + i % 2] = 0.8;
        if (i % 13 == 0) size[2] = 0;
        DVec3 hi = lo + size;
        // Only the upper bound is set to infinity, after it has been computed, so the lower bound
        // and the start event stay finite.
        if (i % 501 == 0) hi[1] = std::numeric_limits<double>::infinity();
        const double tol = i % 7 == 0 ? 0.01 * unit(random) : 0;
        // The tolerance is non-zero for multiples of 7 and changes sign for multiples of 11, so a
        // negative one, which shrinks the box, can occur only at multiples of 77.
        auto r = record(lo, hi, i % 11 == 0 ? -tol : tol, i % 5 == 0 ? 0 : 1, i);
        r->group = groups[i % 3];
        addEvents(r, events);
    }
    vngeom::queueSort(3, events);
    BoundingBoxPairs pairs;
    vngeom::queueSweep(3, events, pairs);
    // Uses the same sorted events as the sweep, so the comparison holds whichever axis was chosen.
    const BoundingBoxPairs expected = literalSweep(3, events);
    ASSERT_GT(expected.size(), 300u);
    // Compares the vectors themselves: the order of the pairs has to agree, not only which pairs
    // there are.
    EXPECT_TRUE(pairs == expected);
}

// Events of other libraries take part in a sweep through the ordered sets: what their updates
// put in or take out is what the library's own start events meet.
TEST(BoxSweepTest, OutsideEventsChangeTheSetsTheSweepMeets)
{
    // The outside events write to the sets directly, so the type they see has to be exactly the
    // ordered set of shared pointers.
    static_assert(std::is_same_v<vngeom::ActiveSets, RecordSets>);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto groups = groupRecords(2);
    EventList events;
    for (int i = 0; i < 3000; ++i) {
        const DVec3 lo(unit(random), unit(random), unit(random));
        auto r = record(lo, lo + 0.05 * DVec3(unit(random), unit(random), unit(random)), 0, 1, i);
        r->group = groups[i % 2];
        // Every third start is an outside one. With groups given by i % 2 these fall into both
        // groups, so library starts meet outside records and the other way round.
        if (i % 3 == 0)
            events.push_back(std::make_shared<OutsideStart>(r));
        else
            events.push_back(std::make_shared<EventPointStart>(r));
        events.push_back(std::make_shared<EndEvent>(r));
    }
    // Empties group 1 halfway. Records of that group open at 0.5 no longer meet later starts, and
    // their own end events then erase something already gone, which a std::set allows.
    events.push_back(std::make_shared<ClearGroup>(0.5, 1));
    EXPECT_EQ(vngeom::queueSort(3, events), 0);
    BoundingBoxPairs pairs;
    vngeom::queueSweep(2, events, pairs);
    const BoundingBoxPairs expected = literalSweep(2, events);
    ASSERT_GT(expected.size(), 150u);
    // Pairs with a cleared record, or without one that an outside event inserted, would make the
    // two lists differ.
    EXPECT_TRUE(pairs == expected);
}

TEST(BoxSweepTest, ActiveSetsHoldEachRecordOnceInAddressOrder)
{
    vngeom::ActiveSet set;
    std::vector<std::shared_ptr<BoundingBox>> records;
    for (int i = 0; i < 50; ++i) records.push_back(record({0, 0, 0}, {1, 1, 1}, 0, 1, i));
    // insert reports whether the record was new, so the repeat below gives false.
    for (const auto& r : records) EXPECT_TRUE(set.insert(r));
    EXPECT_FALSE(set.insert(records[3]));
    // Takes out 0, 3 and so on up to 48, which is 17 records and leaves 33. A second erase of the
    // same record returns 0.
    for (int i = 0; i < 50; i += 3) EXPECT_EQ(set.erase(records[i]), 1u);
    EXPECT_EQ(set.erase(records[0]), 0u);
    std::set<std::shared_ptr<BoundingBox>> expected;
    for (int i = 0; i < 50; ++i)
        if (i % 3 != 0) expected.insert(records[i]);
    EXPECT_EQ(set.size(), expected.size());
    // Going through both in step checks the order by address as well as the content, and the form
    // with four iterators also fails on different lengths.
    EXPECT_TRUE(std::equal(set.begin(), set.end(), expected.begin(), expected.end()));
    EXPECT_EQ(set.count(records[1]), 1u);
    EXPECT_EQ(set.count(records[0]), 0u);
}

}  // namespace
