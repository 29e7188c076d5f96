/*
 * Finds the pairs of boxes that meet by sweeping sorted events along one axis. A start event
 * compares its record with the active records of the groups it is matched against, reports the
 * hits and then joins its own group; other events run their own check and update. Each group is
 * held twice, as a set that events can change and as a flat structure for fast comparison,
 * optionally divided into grid cells. Records need their group assigned, and events must be in
 * order, before a sweep begins.
 */
#include "tqgeom/boxisect.h"

#include "tqgeom/activeset.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

[[noreturn]] void decompositionError(int line)
{
    throw vnbase::Exception("boxisect", line, "Internal_error_geometry_decomposition");
}

// Runs in the member initializer, so a null or empty box throws before the constructor body uses
// it.
std::shared_ptr<Box> checkedBox(std::shared_ptr<Box> box)
{
    if (!box || box->getDim() == 0) decompositionError(__LINE__);
    return box;
}

// The strict test of one axis: this interval [lo, hi] with tolerance t against [l, u] with s.
enum class AxisContact { None, Proper, Touching };

// Both intervals are first shrunk by their tolerance at each end. With t = s = 0.1, [0,10] against
// [9,20] is Proper because 9.1 lies between 0.1 and 9.9, while [9.95,20] gives None: the small
// overlap disappears in the tolerance.
AxisContact strictContact(double lo, double hi, double t, double l, double u, double s)
{
    const double big = std::max(t, s);
    const bool thick = hi - lo > t, otherThick = u - l > s;
    if (thick && lo + t < l + s && l + s < hi - t) return AxisContact::Proper;
    if (otherThick && l + s < lo + t && lo + t < u - s) return AxisContact::Proper;
    const bool startsTogether = std::abs((l + s) - (lo + t)) < big;
    // If neither start lies strictly inside the other interval, two thick intervals still overlap
    // when their starts agree within the larger tolerance. If one is thin, agreement at either end
    // is only a touch, as for [0,0] on the face of [0,10].
    if (thick && otherThick) return startsTogether ? AxisContact::Proper : AxisContact::None;
    return startsTogether || std::abs((u - s) - (hi - t)) < big ? AxisContact::Touching : AxisContact::None;
}

// Along axis, by coordinate, then order.
struct EventBefore {
    int axis;
    bool operator()(const std::shared_ptr<bounds::EventPoint>& a, const std::shared_ptr<bounds::EventPoint>& b) const
    {
        const double ca = a->getCoord(axis), cb = b->getCoord(axis);
        if (ca != cb) return ca < cb;
        return a->getOrder() < b->getOrder();
    }
};

// The sort key of one event along an axis, read once per sort.
struct SortKey {
    double coord;
    int order;
    // Position in the unsorted list, used to move the event pointers after only the keys were
    // sorted.
    std::size_t index;
};

// Stable-sorts the events along axis; keys is left in the sorted order.
void sortAlong(EventList& events, int axis, std::vector<SortKey>& keys)
{
    keys.clear();
    for (std::size_t i = 0; i < events.size(); ++i) keys.push_back({events[i]->getCoord(axis), events[i]->getOrder(), i});
    // Stability lets ties keep the incoming order, so a later sort along another axis keeps the
    // earlier one as tie-breaker.
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.coord != b.coord) return a.coord < b.coord;
        return a.order < b.order;
    });
    EventList sorted;
    sorted.reserve(events.size());
    // Moving empties the old slots without touching reference counts; the swap below then replaces
    // them.
    for (const SortKey& key : keys) sorted.push_back(std::move(events[key.index]));
    events.swap(sorted);
}

// Runs of equal coordinates in the sorted keys; a NaN equals nothing.
int distinctCoords(const std::vector<SortKey>& keys)
{
    int count = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i == 0 || !(keys[i].coord == keys[i - 1].coord)) ++count;
    return count;
}

// The active sets of one sweep, each mirrored into the flat bounds of an ActiveSet. A start
// event of this library's class is checked against the flat bounds; any other event runs its
// own check and update on the sets. Such an event adds or removes its own record (getBox): the
// sweep mirrors that from the size of the record's group. Any other change shows as a group
// whose size differs from its flat bounds, which are then built anew from the set.
class SweepSets {
public:
    // The index in both vectors is the group id, so ids must lie in 0 to nGroups - 1.
    SweepSets(int nGroups, const SweepGrid& grid) : grid_(grid)
    {
        for (int i = 0; i < nGroups; ++i) {
            sets_.push_back(std::make_shared<std::set<std::shared_ptr<BoundingBox>>>());
            flat_.push_back(std::make_unique<ActiveSet>(grid_));
        }
    }

    void pass(bounds::EventPoint& event, BoundingBoxPairs& pairs)
    {
        // Compares the exact class, since a class derived from the start event may override check
        // or update and must take the general path.
        if (typeid(event) != typeid(bounds::EventPointStart)) {
            passOther(event, pairs);
            return;
        }
        const std::shared_ptr<BoundingBox>& own = static_cast<bounds::EventPointStart&>(event).box;
        const BoundingBox& group = *own->group;
        // Comparing before inserting keeps a record from meeting itself when its group is matched
        // with itself. The flag is the condition used in EventPointStart::check, which puts the
        // record of the lower group id first in a pair.
        for (int a : group.groups) flat_[a]->appendMeeting(own, a >= group.id, pairs);
        // A record already in the set is not mirrored again, so both sizes stay equal.
        if (sets_[group.id]->insert(own).second) flat_[group.id]->insert(own);
    }

private:
    static constexpr std::size_t noGroup = ~std::size_t(0);

    std::size_t groupOf(const std::shared_ptr<BoundingBox>& record) const
    {
        // Covers events without a record, records without a group, and ids outside the sets of
        // this sweep.
        if (!record || !record->group || record->group->id < 0) return noGroup;
        const auto g = static_cast<std::size_t>(record->group->id);
        return g < sets_.size() ? g : noGroup;
    }

    void passOther(bounds::EventPoint& event, BoundingBoxPairs& pairs)
    {
        // This copy of the pointer keeps the record alive even if update drops the set's reference
        // to it.
        const std::shared_ptr<BoundingBox> own = event.getBox();
        const std::size_t g = groupOf(own);
        // Must be read before check and update, as both receive the sets and may change them.
        const std::size_t before = g == noGroup ? 0 : sets_[g]->size();
        event.check(sets_, pairs);
        event.update(sets_);
        if (g != noGroup) {
            const std::size_t after = sets_[g]->size();
            // Adding 1 to after avoids the unsigned wrap that before - 1 would have at 0. From 5
            // records, 4 afterwards means own left and 6 means it joined.
            if (after + 1 == before)
                flat_[g]->erase(own);
            else if (after == before + 1)
                flat_[g]->insert(own);
            if (flat_[g]->size() == after) return;
        }
        // Reached when the group is unknown or the mirror does not fit. If an event removed three
        // records at once, neither branch above applied, and the differing size triggers a rebuild
        // here.
        for (std::size_t k = 0; k < sets_.size(); ++k)
            if (flat_[k]->size() != sets_[k]->size()) rebuild(k);
    }

    void rebuild(std::size_t g)
    {
        flat_[g] = std::make_unique<ActiveSet>(grid_);
        for (const std::shared_ptr<BoundingBox>& record : *sets_[g]) flat_[g]->insert(record);
    }

    SweepGrid grid_;
    // The sets decide; flat_ is derived from them and can be rebuilt at any time.
    ActiveSets sets_;
    std::vector<std::unique_ptr<ActiveSet>> flat_;
};

// The axis along which the events of dimension dim stand in order of coordinate, or -1.
int sortedAxis(const std::vector<const EventList*>& lists, int dim)
{
    for (int axis = 0; axis < dim; ++axis) {
        bool inOrder = true;
        for (const EventList* list : lists) {
            // Each list is checked on its own, because two lists are merged only during the sweep.
            // Equal neighbours are in order, and a list with fewer than two events passes.
            for (std::size_t i = 1; inOrder && i < list->size(); ++i)
                inOrder = !((*list)[i]->getCoord(axis) < (*list)[i - 1]->getCoord(axis));
        }
        if (inOrder) return axis;
    }
    return -1;
}

// Cells over the axes other than the sweep axis, about twice the records' mean extent wide;
// no cells for few records, mixed or other dimensions than 2 and 3, or an unknown sweep axis.
SweepGrid gridOf(const std::vector<const EventList*>& lists, int sweepAxis)
{
    std::vector<const BoundingBox*> records;
    int dim = -1;
    for (const EventList* list : lists) {
        for (const auto& event : *list) {
            const int d = event->getDim();
            if (dim != -1 && d != dim) return {};
            dim = d;
            // Raw pointers suffice as long as the event itself owns its record, as EventPointBox
            // does. A record appears once per event that returns it.
            if (const std::shared_ptr<BoundingBox> record = event->getBox()) records.push_back(record.get());
        }
    }
    constexpr std::size_t fewRecords = 256;
    if (records.size() < fewRecords || (dim != 2 && dim != 3)) return {};
    // The sweep already separates records along its own axis, so cells there would add nothing;
    // that axis must be known to be left out.
    if (sweepAxis < 0 || sweepAxis >= dim) sweepAxis = sortedAxis(lists, dim);
    if (sweepAxis < 0) return {};
    SweepGrid grid;
    // The largest tolerance of any record, added to every extent below so that the measured range
    // covers pairs that meet only through tolerance.
    for (const BoundingBox* record : records) grid.widening = std::max(grid.widening, std::abs(record->tol));
    if (!std::isfinite(grid.widening)) return {};
    for (int axis = 0; axis < dim; ++axis)
        if (axis != sweepAxis) grid.axis[grid.nAxes++] = axis;
    // At most 65536 cells in all and one per eight entries. For 1024 entries that is 128 cells:
    // 128 on a single grid axis, or 11 on each of two.
    const double maxCells = std::min<double>(1 << 16, static_cast<double>(records.size()) / 8);
    const double perAxis = std::floor(std::pow(maxCells, 1.0 / grid.nAxes));
    for (int a = 0; a < grid.nAxes; ++a) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, extent = 0;
        std::size_t counted = 0;
        for (const BoundingBox* record : records) {
            const double l = record->getMin(grid.axis[a]), u = record->getMax(grid.axis[a]);
            // Unbounded records are left out of the measurement, as one would make the span
            // infinite.
            if (!std::isfinite(l) || !std::isfinite(u)) continue;
            const double widen = std::abs(record->tol) + grid.widening;
            lo = std::min(lo, std::min(l, u) - widen);
            hi = std::max(hi, std::max(l, u) + widen);
            extent += std::abs(u - l) + 2 * widen;
            ++counted;
        }
        const double span = hi - lo;
        if (counted == 0 || !std::isfinite(span) || !(span > 0)) return {};
        // The second term keeps the cell count within perAxis. With span 100 and perAxis 10, a
        // mean extent of 1 gives size 10 and 11 cells, capped to 10; a mean extent of 20 gives
        // size 40 and 3 cells.
        const double size = std::max(2 * extent / static_cast<double>(counted), span / perAxis);
        grid.origin[a] = lo;
        grid.cellSize[a] = size;
        grid.cells[a] = static_cast<int>(std::min(perAxis, std::floor(span / size) + 1));
    }
    return grid;
}

}  // namespace

BoundingBox::BoundingBox(int id_, double tol_, const std::shared_ptr<Box>& box_)
    : id(id_), tol(tol_), box(checkedBox(box_))
{
    // The box is shared with the caller, but its coordinates are copied here as min, max per axis,
    // so later changes to the box do not reach bounds.
    const int dim = box->getDim();
    bounds.reserve(2 * dim);
    for (int i = 0; i < dim; ++i) {
        bounds.push_back(box->getMinCoord()[i]);
        bounds.push_back(box->getMaxCoord()[i]);
    }
}

// Wraps a copy of the box, so the record does not depend on the caller's object.
BoundingBox::BoundingBox(int id_, double tol_, const Box& box_) : BoundingBox(id_, tol_, std::make_shared<Box>(box_))
{
}

BoundingBox::~BoundingBox() = default;

void BoundingBox::dimensionMismatch() { decompositionError(__LINE__); }

bool BoundingBox::strictIntersect(const BoundingBox& other) const
{
    const int dim = getDim();
    int touching = 0;
    for (int i = 0; i < dim; ++i) {
        switch (strictContact(getMin(i), getMax(i), tol, other.getMin(i), other.getMax(i), other.tol)) {
        case AxisContact::Proper: break;
        case AxisContact::Touching:
            // At least one axis must overlap properly: in three dimensions two touching axes pass
            // and a third fails.
            if (touching == dim - 1) return false;
            ++touching;
            break;
        case AxisContact::None: return false;
        }
    }
    return true;
}

std::ostream& BoundingBox::toStream(std::ostream& os) const { return box->toStream(os); }

std::ostream& operator<<(std::ostream& os, const BoundingBox& record) { return record.toStream(os); }

namespace bounds {

EventPoint::~EventPoint() = default;

// The default for events that carry no record; the sweep then compares all group sizes after the
// update.
std::shared_ptr<BoundingBox> EventPoint::getBox() const { return nullptr; }

void EventPoint::check(ActiveSets&, BoundingBoxPairs&) {}

std::ostream& operator<<(std::ostream& os, const EventPoint& event)
{
    event.toStream(os);
    return os;
}

EventPointBox::EventPointBox(std::shared_ptr<BoundingBox> box_) : box(std::move(box_)) {}

int EventPointBox::getDim() const { return box->getDim(); }

std::shared_ptr<BoundingBox> EventPointBox::getBox() const { return box; }

void EventPointBox::toStream(std::ostream& os) const { box->toStream(os); }

// Starting early by the tolerance lets near neighbours meet: minimum 5 with tolerance 0.1 enters
// at 4.9.
double EventPointStart::getCoord(int axis) const { return box->getMin(axis) - box->tol; }

bool EventPointStart::intersect(const BoundingBox& other) const { return other.intersect(*box); }

void EventPointStart::update(ActiveSets& activeSets) { activeSets[box->group->id]->insert(box); }

// Serves derived events, while the exact class takes the flat path in SweepSets; both must report
// the same pairs in the same orientation. It does not insert the record, so it has to run before
// update to avoid a pair of the record with itself.
void EventPointStart::check(ActiveSets& activeSets, BoundingBoxPairs& pairs)
{
    const BoundingBox& group = *box->group;
    for (int a : group.groups)
        for (const std::shared_ptr<BoundingBox>& other : *activeSets[a]) {
            if (!other->intersect(*box)) continue;
            if (a >= group.id)
                pairs.emplace_back(box, other);
            else
                pairs.emplace_back(other, box);
        }
}

}  // namespace bounds

int queueSort(int nDims, EventList& events)
{
    std::vector<SortKey> keys;
    // For up to 20 events, axis 0 is taken without comparing the axes.
    if (events.size() <= 20 || nDims < 1) {
        sortAlong(events, 0, keys);
        return 0;
    }
    int best = 0, bestCount = -1;
    for (int axis = 0; axis < nDims; ++axis) {
        sortAlong(events, axis, keys);
        const int count = distinctCoords(keys);
        // Prefers the axis with the most distinct coordinates, where the fewest events coincide;
        // on a tie the lower axis stays.
        if (count > bestCount) {
            best = axis;
            bestCount = count;
        }
    }
    // The loop leaves the events sorted along the last axis, so only another choice needs a new
    // sort. Counts 12, 40, 40 select axis 1 and sort again.
    if (best != nDims - 1) sortAlong(events, best, keys);
    return best;
}

// Does not sort: events must already be in sweep order, such as queueSort leaves them. New pairs
// are added to those already present.
void queueSweep(int nGroups, const EventList& events, BoundingBoxPairs& pairs)
{
    SweepSets sweep(nGroups, gridOf({&events}, -1));
    for (const auto& event : events) sweep.pass(*event, pairs);
}

void dualBoxSweep(const EventList& first, const EventList& second, int axis, BoundingBoxPairs& pairs)
{
    if (first.empty() || second.empty()) return;
    // Two sets exist here, so the records must use group ids 0 and 1.
    SweepSets sweep(2, gridOf({&first, &second}, axis));
    // Merges the lists, each already sorted this way along axis. On a full tie the event of the
    // first list passes first.
    const EventBefore before{axis};
    std::size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        bounds::EventPoint& a = *first[i];
        if (first[i] == second[j]) {
            // One event in both lists passes once.
            sweep.pass(a, pairs);
            ++i;
            ++j;
        } else if (before(second[j], first[i])) {
            sweep.pass(*second[j], pairs);
            // When second runs out, the waiting event of first still passes before the loop ends;
            // events after it do not.
            if (++j == second.size()) sweep.pass(a, pairs);
        } else {
            sweep.pass(a, pairs);
            ++i;
        }
    }
}

}  // namespace vngeom
