#pragma once

#include "tqgeom/box.h"
#include "tqgeom/tqgeom_export.h"
#include "vnvec/smallset.h"

#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace vngeom {

// A box in a sweep for intersecting pairs: its id, an absolute tolerance, a touch mode and the
// record of its group. A group record's id is the index of its active set, its groups the
// sets a starting box of the group is tested against. The record reads the bounds of its box
// when it is built: a box changed afterwards needs a new record.
class TQGEOM_API BoundingBox {
public:
    // Both refuse an empty box with "Internal_error_geometry_decomposition".
    BoundingBox(int id, double tol, const std::shared_ptr<Box>& box);
    BoundingBox(int id, double tol, const Box& box);
    virtual ~BoundingBox();

    // Loose (touching within the tolerances counts) when either record allows touch, else
    // strict: a proper overlap on one axis at least, each other axis overlapping properly or,
    // on at most the dimension minus 1 axes, a flat box touching the other's end.
    // "Internal_error_geometry_decomposition" for boxes of different dimensions.
    bool intersect(const BoundingBox& other) const
    {
        if (other.bounds.size() != bounds.size()) dimensionMismatch();
        if (allowTouch == 0 && other.allowTouch == 0) return strictIntersect(other);
        const double t = tol, s = other.tol;
        for (int i = 0; i < bounds.size(); i += 2) {
            const double a = bounds[i] - t, b = bounds[i + 1] + t, c = other.bounds[i] - s, d = other.bounds[i + 1] + s;
            if (!((c <= b && c >= a) || (d >= a && a >= c))) return false;
        }
        return true;
    }
    std::ostream& toStream(std::ostream& os) const;
    int getDim() const { return bounds.size() / 2; }
    double getMin(int axis) const { return bounds[2 * axis]; }
    double getMax(int axis) const { return bounds[2 * axis + 1]; }

    int id;
    double tol;
    int allowTouch = 1;
    std::vector<int> groups;
    std::shared_ptr<BoundingBox> group;
    std::shared_ptr<Box> box;

private:
    [[noreturn]] static void dimensionMismatch();
    bool strictIntersect(const BoundingBox& other) const;

    // Lower and upper bound of each axis in turn, as the box had them when the record was built.
    vnvec::SmallSet<double, 6> bounds;
};

TQGEOM_API std::ostream& operator<<(std::ostream& os, const BoundingBox& record);

// Per group the records inside the sweep, in address order. An end event of another library
// erases its own record (getBox) in its update; the sweeps keep flat bounds of each group beside
// the set and follow such changes, and any other change that alters the size of a set.
using ActiveSets = std::vector<std::shared_ptr<std::set<std::shared_ptr<BoundingBox>>>>;
using BoundingBoxPairs = std::vector<std::pair<std::shared_ptr<BoundingBox>, std::shared_ptr<BoundingBox>>>;

namespace bounds {

// An event of the sweep, at a coordinate per axis.
class TQGEOM_API EventPoint {
public:
    virtual ~EventPoint();
    virtual double getCoord(int axis) const = 0;
    virtual int getDim() const = 0;
    // Among events at the same coordinate, the lower first.
    virtual int getOrder() const = 0;
    // Null here.
    virtual std::shared_ptr<BoundingBox> getBox() const;
    virtual bool intersect(const BoundingBox& other) const = 0;
    virtual void update(ActiveSets& activeSets) = 0;
    // Nothing here.
    virtual void check(ActiveSets& activeSets, BoundingBoxPairs& pairs);
    virtual void toStream(std::ostream& os) const = 0;
};

TQGEOM_API std::ostream& operator<<(std::ostream& os, const EventPoint& event);

// An event of one record.
class TQGEOM_API EventPointBox : public EventPoint {
public:
    explicit EventPointBox(std::shared_ptr<BoundingBox> box);

    int getDim() const override;
    std::shared_ptr<BoundingBox> getBox() const override;
    void toStream(std::ostream& os) const override;

    std::shared_ptr<BoundingBox> box;
};

// Where a box enters the sweep: its lower bound minus its tolerance, before other events there.
class TQGEOM_API EventPointStart : public EventPointBox {
public:
    using EventPointBox::EventPointBox;

    double getCoord(int axis) const override;
    int getOrder() const override { return -1; }
    bool intersect(const BoundingBox& other) const override;
    // Enters the record into the active set of its group.
    void update(ActiveSets& activeSets) override;
    // Pairs the record with the active records of its group's groups that it intersects, the
    // record of the lower group first, the starting record first within one group.
    void check(ActiveSets& activeSets, BoundingBoxPairs& pairs) override;
};

}  // namespace bounds

using EventList = std::vector<std::shared_ptr<bounds::EventPoint>>;

// Stable-sorts the events along the axis of most distinct coordinates (axis 0 for at most 20
// events) by coordinate, then order; returns that axis.
TQGEOM_API int queueSort(int nDims, EventList& events);
// Passes the sorted events over nGroups active sets, appending the pairs found.
TQGEOM_API void queueSweep(int nGroups, const EventList& events, BoundingBoxPairs& pairs);
// Passes two lists sorted along axis over the active sets of groups 0 and 1 at once, until one
// list is used up.
TQGEOM_API void dualBoxSweep(const EventList& first, const EventList& second, int axis, BoundingBoxPairs& pairs);

}  // namespace vngeom
