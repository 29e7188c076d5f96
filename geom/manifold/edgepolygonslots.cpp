/*
 * Keeps one shared polygon per edge index, filled on demand, with writers serialised by a mutex
 * and lookups going through atomics. Room must be reserved before an edge is published. A pointer
 * or reference handed out points into the slot array, so it must not be used after the array grows
 * or is cleared.
 */
#include "tqgeom/edgepolygonslots.h"

#include "tqgeom/edgepolygon.h"

#include <utility>

EdgePolygonSlots::EdgePolygonSlots(const EdgePolygonSlots& other) { *this = other; }

EdgePolygonSlots& EdgePolygonSlots::operator=(const EdgePolygonSlots& other)
{
    if (this == &other)
        return *this;
    // The slots are emptied first and then refilled with shared pointers, so both containers refer
    // to the same polygons.
    clear();
    const std::size_t count = other.size();
    reserve(count);
    for (std::size_t edge = 0; edge < count; ++edge)
        if (const std::shared_ptr<EdgePolygon>* polygon = other.find(edge))
            publish(edge, *polygon);
    return *this;
}

EdgePolygonSlots::~EdgePolygonSlots() = default;

void EdgePolygonSlots::reserve(std::size_t count) const
{
    if (size() >= count)
        return;
    const std::lock_guard<std::mutex> hold(lock_);
    const std::size_t old = count_.load(std::memory_order_relaxed);
    // Checked again under the lock, as another thread may have grown the array meanwhile.
    if (old >= count)
        return;
    auto grown = std::make_unique<Slot[]>(count);
    for (std::size_t edge = 0; edge < old; ++edge)
        if (slots_[edge].published.load(std::memory_order_relaxed)) {
            grown[edge].polygon = std::move(slots_[edge].polygon);
            grown[edge].published.store(true, std::memory_order_relaxed);
        }
    slots_ = std::move(grown);
    // Stored after the array, so a reader that acquires the new count also sees the larger array.
    count_.store(count, std::memory_order_release);
}

const std::shared_ptr<EdgePolygon>* EdgePolygonSlots::find(std::size_t edge) const
{
    if (edge >= size())
        return nullptr;
    const Slot& slot = slots_[edge];
    return slot.published.load(std::memory_order_acquire) ? &slot.polygon : nullptr;
}

// The first polygon stored for an edge wins: a later one is dropped and the caller gets the stored
// one. A null polygon leaves the slot unset. The index must lie below the reserved count.
const std::shared_ptr<EdgePolygon>& EdgePolygonSlots::publish(std::size_t edge,
                                                              std::shared_ptr<EdgePolygon> polygon) const
{
    static const std::shared_ptr<EdgePolygon> none;
    if (!polygon)
        return none;
    const std::lock_guard<std::mutex> hold(lock_);
    Slot& slot = slots_[edge];
    if (!slot.published.load(std::memory_order_relaxed)) {
        slot.polygon = std::move(polygon);
        // Set after the pointer is written, so a reader that sees the flag sees the finished
        // pointer.
        slot.published.store(true, std::memory_order_release);
    }
    return slot.polygon;
}

void EdgePolygonSlots::reset(std::size_t edge)
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (edge >= count_.load(std::memory_order_relaxed))
        return;
    // An emptied slot can be published again.
    slots_[edge].published.store(false, std::memory_order_relaxed);
    slots_[edge].polygon.reset();
}

void EdgePolygonSlots::clear()
{
    const std::lock_guard<std::mutex> hold(lock_);
    count_.store(0, std::memory_order_relaxed);
    slots_.reset();
}
