#pragma once

#include "tqgeom/tqgeom_export.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

class EdgePolygon;

// One polygon slot per edge of an object, filled lazily by const queries on any threads: the
// slots are made once for the edge count, each slot is published once with release and read
// with acquire, so that a reader takes no lock and never sees a polygon freed. Clearing, resetting
// and assigning belong to the owner's changing operations, not while others read.
class TQGEOM_API EdgePolygonSlots {
public:
    EdgePolygonSlots() = default;
    // The published polygons of other, in slots of its count.
    EdgePolygonSlots(const EdgePolygonSlots& other);
    EdgePolygonSlots& operator=(const EdgePolygonSlots& other);
    ~EdgePolygonSlots();

    // The number of slots, 0 before any is made.
    std::size_t size() const { return count_.load(std::memory_order_acquire); }
    // Makes count slots unless there are as many or more; more slots keep the polygons of the
    // earlier ones (a change of the edge count comes with clear, so this grows only alone).
    void reserve(std::size_t count) const;
    // The published polygon of the edge; null for an edge without a slot or a polygon yet.
    const std::shared_ptr<EdgePolygon>* find(std::size_t edge) const;
    // Publishes polygon in the edge's slot unless one is there; the published one. The edge
    // must have a slot; an empty polygon is not published (and given back).
    const std::shared_ptr<EdgePolygon>& publish(std::size_t edge, std::shared_ptr<EdgePolygon> polygon) const;
    // Empties the edge's slot, if it has one.
    void reset(std::size_t edge);
    // No slots.
    void clear();

private:
    struct Slot {
        std::shared_ptr<EdgePolygon> polygon;
        std::atomic<bool> published{false};
    };
    // Written under lock_ before count_ is stored with release.
    mutable std::unique_ptr<Slot[]> slots_;
    mutable std::atomic<std::size_t> count_{0};
    mutable std::mutex lock_;
};
