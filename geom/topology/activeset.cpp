/*
 * Keeps a changing set of boxes and finds those that intersect a given box, in address order. Each
 * box has a slot, an index shared by entries, owners, ranges and dims; a hash table leads from its
 * address to the slot, and grid cells or the unfiled list hold the slots for searching. A query
 * gathers candidates by their widened bounds and then lets intersect decide. Bounds are copied on
 * insertion, so a box must not change while it is in the set. Slots stay dense because erase moves
 * the last one into the gap.
 */
#include "tqgeom/activeset.h"

#include "tqgeom/boxisect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vngeom {

namespace {

// A record is filed in at most this many cells; a starting box that covers more meets every
// record instead.
constexpr long maxRecordCells = 64;
// A query that covers more cells than this scans all entries instead.
constexpr long maxQueryCells = 256;

// Bounds at plus and minus infinity overlap every finite query, so such an entry is never dropped
// before intersect sees it.
constexpr double unbounded = std::numeric_limits<double>::infinity();

// The mask is the table size minus 1 and works as a remainder only because that size is a power of
// two.
std::size_t hashOf(const BoundingBox* record, std::size_t mask)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(record);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & mask;
}

// Whether the widened bounds of e and q overlap on axes 0 to D - 1.
template <int D>
bool overlaps(const double* elo, const double* ehi, const double* qlo, const double* qhi)
{
    bool meets = true;
    // The comparisons are inclusive, so intervals that only touch, such as 0 to 1 and 1 to 2,
    // count as overlapping.
    for (int k = 0; k < D; ++k) meets &= elo[k] <= qhi[k] && qlo[k] <= ehi[k];
    return meets;
}

bool overlaps(int dim, const double* elo, const double* ehi, const double* qlo, const double* qhi)
{
    switch (dim) {
    case 1: return overlaps<1>(elo, ehi, qlo, qhi);
    case 2: return overlaps<2>(elo, ehi, qlo, qhi);
    default: return overlaps<3>(elo, ehi, qlo, qhi);
    }
}

}  // namespace

ActiveSet::ActiveSet(const SweepGrid& grid_) : grid(grid_)
{
    // Cells are addressed as i * cells[1] + j. With a single axis j stays 0, but cells[1] must
    // still be at least 1. Without axes there are no cells and every record goes to the unfiled
    // list.
    if (grid.nAxes > 0) cellSlots.resize(static_cast<std::size_t>(grid.cells[0]) * grid.cells[1]);
}

ActiveSet::~ActiveSet() = default;

// Probes from the home cell until the record or an empty cell turns up. The table is at most half
// full, so an empty cell is always reached.
std::size_t ActiveSet::mapIndex(const BoundingBox* record) const
{
    if (map.empty()) return absent;
    const std::size_t mask = map.size() - 1;
    for (std::size_t i = hashOf(record, mask);; i = (i + 1) & mask) {
        if (map[i].first == record) return i;
        if (map[i].first == nullptr) return absent;
    }
}

// The record must not be in the table yet. The size starts at 16 and doubles before it would be
// more than half full: the ninth record makes 2 * 9 = 18 > 16, so the table grows to 32 and every
// old cell is placed again under the new mask.
void ActiveSet::addToMap(const BoundingBox* record, std::uint32_t slot)
{
    if (2 * (entries.size() + 1) > map.size()) {
        std::vector<std::pair<const BoundingBox*, std::uint32_t>> old(std::max<std::size_t>(16, 2 * map.size()));
        old.swap(map);
        const std::size_t mask = map.size() - 1;
        for (const auto& cell : old) {
            if (cell.first == nullptr) continue;
            std::size_t i = hashOf(cell.first, mask);
            while (map[i].first != nullptr) i = (i + 1) & mask;
            map[i] = cell;
        }
    }
    const std::size_t mask = map.size() - 1;
    std::size_t i = hashOf(record, mask);
    while (map[i].first != nullptr) i = (i + 1) & mask;
    map[i] = {record, slot};
}

// Linear probing with the later cells of the run shifted back into the gap.
void ActiveSet::removeFromMap(const BoundingBox* record)
{
    // The record must be present, or the search for it would not stop.
    const std::size_t mask = map.size() - 1;
    std::size_t gap = hashOf(record, mask);
    while (map[gap].first != record) gap = (gap + 1) & mask;
    for (std::size_t i = (gap + 1) & mask; map[i].first != nullptr; i = (i + 1) & mask) {
        // With homes 3, 3, 5 in cells 3, 4, 5, removing the first moves the second to cell 3. The
        // third is already at home and stays, and cell 4 is emptied. Leaving a hole at 3 instead
        // would hide the second from mapIndex.
        const std::size_t home = hashOf(map[i].first, mask);
        // The entry at i may fill the gap when its home is not inside (gap, i].
        if (((i - home) & mask) >= ((i - gap) & mask)) {
            map[gap] = map[i];
            gap = i;
        }
    }
    map[gap] = {nullptr, 0};
}

// Positions outside the grid are clamped to its edge cells, for records and queries alike, so
// overlapping boxes still share a cell. With origin 0, cell size 10 and 4 cells, bounds 12 to 35
// give cells 1 to 3, and 50 also gives 3. Clamping comes before the cast, which keeps the value in
// range for an int.
ActiveSet::CellRange ActiveSet::cellRange(const double* lo, const double* hi) const
{
    CellRange range{{0, 0}, {0, 0}, false};
    for (int a = 0; a < grid.nAxes; ++a) {
        const int axis = grid.axis[a];
        const double last = grid.cells[a] - 1;
        const auto cell = [&](double x) {
            return static_cast<int>(std::clamp(std::floor((x - grid.origin[a]) / grid.cellSize[a]), 0.0, last));
        };
        range.lo[a] = cell(lo[axis]);
        range.hi[a] = cell(hi[axis]);
    }
    return range;
}

namespace {

long cellCount(const int* lo, const int* hi, int nAxes)
{
    long n = 1;
    for (int a = 0; a < nAxes; ++a) n *= hi[a] - lo[a] + 1;
    return n;
}

}  // namespace

// Expects the newest slot, with entries and dims already filled, because its range is appended at
// the end of ranges. A record without bounds, or without extent along a grid axis, cannot be
// placed in cells.
void ActiveSet::file(std::uint32_t slot)
{
    const Entry& e = entries[slot];
    CellRange range{{0, 0}, {0, 0}, false};
    const bool bounded = e.lo[0] != -unbounded;
    bool fits = grid.nAxes > 0 && bounded;
    for (int a = 0; a < grid.nAxes; ++a) fits = fits && grid.axis[a] < dims[slot];
    if (fits) {
        range = cellRange(e.lo, e.hi);
        range.filed = cellCount(range.lo, range.hi, grid.nAxes) <= maxRecordCells;
    }
    ranges.push_back(range);
    if (!range.filed) {
        unfiled.push_back(slot);
        return;
    }
    for (int i = range.lo[0]; i <= range.hi[0]; ++i)
        for (int j = range.lo[1]; j <= range.hi[1]; ++j) cellSlots[static_cast<std::size_t>(i) * grid.cells[1] + j].push_back(slot);
}

namespace {

void replaceIn(std::vector<std::uint32_t>& slots, std::uint32_t from, std::uint32_t to)
{
    *std::find(slots.begin(), slots.end(), from) = to;
}

// The last slot takes the place of the removed one. The order within a list does not matter, since
// hits are sorted later. The slot must be in the list.
void removeFrom(std::vector<std::uint32_t>& slots, std::uint32_t slot)
{
    auto it = std::find(slots.begin(), slots.end(), slot);
    *it = slots.back();
    slots.pop_back();
}

}  // namespace

// Uses the range stored by file, so exactly the cells that received the slot are cleared.
void ActiveSet::unfile(std::uint32_t slot)
{
    const CellRange& range = ranges[slot];
    if (!range.filed) {
        removeFrom(unfiled, slot);
        return;
    }
    for (int i = range.lo[0]; i <= range.hi[0]; ++i)
        for (int j = range.lo[1]; j <= range.hi[1]; ++j) removeFrom(cellSlots[static_cast<std::size_t>(i) * grid.cells[1] + j], slot);
}

// Renames a slot wherever it is recorded: in its cells or the unfiled list, in the table and in
// the four arrays. The slot at to must have been unfiled before, or its old listings would now
// lead to the moved record.
void ActiveSet::moveSlot(std::uint32_t from, std::uint32_t to)
{
    const CellRange& range = ranges[from];
    if (!range.filed) {
        replaceIn(unfiled, from, to);
    } else {
        for (int i = range.lo[0]; i <= range.hi[0]; ++i)
            for (int j = range.lo[1]; j <= range.hi[1]; ++j)
                replaceIn(cellSlots[static_cast<std::size_t>(i) * grid.cells[1] + j], from, to);
    }
    map[mapIndex(entries[from].record)].second = to;
    entries[to] = entries[from];
    owners[to] = std::move(owners[from]);
    ranges[to] = ranges[from];
    dims[to] = dims[from];
}

// Adds a box unless its address is already present. The stored bounds are widened by its own
// tolerance plus that of the grid: with 0.01 and 0.1, a box from 1 to 2 is kept as 0.89 to 2.11. A
// larger tolerance, a non-finite bound or more than 3 dimensions makes the entry unbounded.
bool ActiveSet::insert(const std::shared_ptr<BoundingBox>& record)
{
    BoundingBox* r = record.get();
    if (mapIndex(r) != absent) return false;
    const int dim = r->getDim();
    const double t = std::abs(r->tol), widen = t + grid.widening;
    bool bounded = t <= grid.widening && dim <= 3;
    Entry e{{-unbounded, -unbounded, -unbounded}, {unbounded, unbounded, unbounded}, r};
    for (int k = 0; k < std::min(dim, 3); ++k) {
        const double a = r->getMin(k), b = r->getMax(k);
        bounded = bounded && std::isfinite(a) && std::isfinite(b);
        e.lo[k] = std::min(a, b) - widen;
        e.hi[k] = std::max(a, b) + widen;
    }
    if (!bounded) e = {{-unbounded, -unbounded, -unbounded}, {unbounded, unbounded, unbounded}, r};
    const auto slot = static_cast<std::uint32_t>(entries.size());
    // Comes before the entry is appended, because addToMap counts the new record on top of
    // entries.size().
    addToMap(r, slot);
    entries.push_back(e);
    owners.push_back(record);
    dims.push_back(dim);
    if (dim <= 3) ++dimCount[dim];
    file(slot);
    orderValid = false;
    return true;
}

std::size_t ActiveSet::erase(const std::shared_ptr<BoundingBox>& record)
{
    const std::size_t found = mapIndex(record.get());
    if (found == absent) return 0;
    // The slot is read before removeFromMap, which may shift other cells into this position.
    const std::uint32_t slot = map[found].second, last = static_cast<std::uint32_t>(entries.size() - 1);
    removeFromMap(record.get());
    // Must come before moveSlot, which overwrites the range needed here.
    unfile(slot);
    if (dims[slot] <= 3) --dimCount[dims[slot]];
    if (slot != last) moveSlot(last, slot);
    entries.pop_back();
    owners.pop_back();
    ranges.pop_back();
    dims.pop_back();
    orderValid = false;
    return 1;
}

std::size_t ActiveSet::count(const std::shared_ptr<BoundingBox>& record) const { return mapIndex(record.get()) == absent ? 0 : 1; }

// Sorts the owners by address and keeps the result until the next insert or erase marks it as
// stale.
const std::vector<std::shared_ptr<BoundingBox>>& ActiveSet::sorted() const
{
    if (!orderValid) {
        order = owners;
        std::sort(order.begin(), order.end());
        orderValid = true;
    }
    return order;
}

void ActiveSet::collectInCells(const Entry& q, int dim, const CellRange& range, std::vector<std::uint32_t>& hits) const
{
    for (int i = range.lo[0]; i <= range.hi[0]; ++i) {
        for (int j = range.lo[1]; j <= range.hi[1]; ++j) {
            // A record filed in several of the query's cells counts in the lowest of them.
            for (std::uint32_t slot : cellSlots[static_cast<std::size_t>(i) * grid.cells[1] + j]) {
                const CellRange& er = ranges[slot];
                // If a record covers cells 1 to 4 and the query 2 to 5 on an axis, only cell 2,
                // the larger of the two lower ends, reports it. This avoids duplicate hits without
                // marking slots.
                if (i != std::max(er.lo[0], range.lo[0]) || j != std::max(er.lo[1], range.lo[1])) continue;
                const Entry& e = entries[slot];
                if (overlaps(dim, e.lo, e.hi, q.lo, q.hi)) hits.push_back(slot);
            }
        }
    }
    for (std::uint32_t slot : unfiled)
        if (overlaps(dim, entries[slot].lo, entries[slot].hi, q.lo, q.hi)) hits.push_back(slot);
}

void ActiveSet::collectAll(const Entry& q, int dim, std::vector<std::uint32_t>& hits) const
{
    // The dimension is chosen once outside the loop, so each scan runs with a fixed number of
    // axes.
    const auto scan = [&](auto test) {
        for (std::uint32_t slot = 0; slot < entries.size(); ++slot)
            if (test(entries[slot].lo, entries[slot].hi, q.lo, q.hi)) hits.push_back(slot);
    };
    switch (dim) {
    case 1: scan(overlaps<1>); break;
    case 2: scan(overlaps<2>); break;
    default: scan(overlaps<3>); break;
    }
}

// Asks intersect about every box in address order. If one of the calls throws, the pairs found
// before it stay in the list.
void ActiveSet::appendLiteral(const std::shared_ptr<BoundingBox>& own, bool ownFirst,
                              std::vector<std::pair<std::shared_ptr<BoundingBox>, std::shared_ptr<BoundingBox>>>& pairs)
{
    for (const std::shared_ptr<BoundingBox>& other : sorted()) {
        if (!other->intersect(*own)) continue;
        if (ownFirst)
            pairs.emplace_back(own, other);
        else
            pairs.emplace_back(other, own);
    }
}

void ActiveSet::appendMeeting(const std::shared_ptr<BoundingBox>& own, bool ownFirst,
                              std::vector<std::pair<std::shared_ptr<BoundingBox>, std::shared_ptr<BoundingBox>>>& pairs)
{
    if (entries.empty()) return;
    const BoundingBox& r = *own;
    const int dim = r.getDim();
    const double s = std::abs(r.tol);
    // Records of other dimensions throw from intersect in address order; a wider query is not
    // covered by the records' widening.
    bool fast = dim >= 1 && dim <= 3 && dimCount[dim] == entries.size() && s <= grid.widening;
    Entry q{{0, 0, 0}, {0, 0, 0}, nullptr};
    for (int k = 0; fast && k < dim; ++k) {
        const double a = r.getMin(k), b = r.getMax(k);
        fast = std::isfinite(a) && std::isfinite(b);
        q.lo[k] = std::min(a, b) - s;
        q.hi[k] = std::max(a, b) + s;
    }
    if (!fast) {
        appendLiteral(own, ownFirst, pairs);
        return;
    }
    std::vector<std::uint32_t>& hits = scratch;
    hits.clear();
    bool inCells = grid.nAxes > 0;
    // A query without extent along a grid axis has no cell range there and has to scan all
    // entries.
    for (int a = 0; a < grid.nAxes; ++a) inCells = inCells && grid.axis[a] < dim;
    const CellRange range = inCells ? cellRange(q.lo, q.hi) : CellRange{};
    if (inCells && cellCount(range.lo, range.hi, grid.nAxes) <= maxQueryCells)
        collectInCells(q, dim, range, hits);
    else
        collectAll(q, dim, hits);
    // Overlapping bounds only make a candidate; intersect has the last word, with the same
    // operands as in appendLiteral.
    std::erase_if(hits, [&](std::uint32_t slot) { return !entries[slot].record->intersect(r); });
    // Restores the address order that appendLiteral produces, so the pairs do not depend on the
    // path taken. std::less gives a total order even for unrelated pointers.
    std::sort(hits.begin(), hits.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::less<const BoundingBox*>()(entries[a].record, entries[b].record);
    });
    for (std::uint32_t slot : hits) {
        if (ownFirst)
            pairs.emplace_back(own, owners[slot]);
        else
            pairs.emplace_back(owners[slot], own);
    }
}

}  // namespace vngeom
