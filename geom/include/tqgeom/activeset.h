#pragma once

#include "tqgeom/tqgeom_export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vngeom {

class BoundingBox;

// Cells over one or two axes that an active set files its records in, so that a starting box
// meets only the records of the cells it covers. The sweeps set it up from their events; the
// default has no cells.
struct SweepGrid {
    int nAxes = 0;
    int axis[2] = {0, 0};
    double origin[2] = {0, 0};
    double cellSize[2] = {1, 1};
    int cells[2] = {1, 1};
    // The largest |tol| the cells allow for: a record or a starting box with a larger one is
    // tested against every record.
    double widening = 0;
};

// The records of one group inside a sweep, each once, seen in the order of their addresses.
// It keeps flat bounds per record: a record's tol and allowTouch are not changed while it is
// in the set. Iteration goes over a list made when the set last changed; insert and erase
// invalidate it.
class TQGEOM_API ActiveSet {
public:
    explicit ActiveSet(const SweepGrid& grid = SweepGrid());
    ~ActiveSet();
    ActiveSet(const ActiveSet&) = delete;
    ActiveSet& operator=(const ActiveSet&) = delete;

    // False when the record is in the set already.
    bool insert(const std::shared_ptr<BoundingBox>& record);
    // The number of records removed, 0 or 1.
    std::size_t erase(const std::shared_ptr<BoundingBox>& record);
    std::size_t count(const std::shared_ptr<BoundingBox>& record) const;
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    using const_iterator = std::vector<std::shared_ptr<BoundingBox>>::const_iterator;
    const_iterator begin() const { return sorted().begin(); }
    const_iterator end() const { return sorted().end(); }

    // Appends (own, X) when ownFirst, else (X, own), for each record X of the set in address
    // order whose intersect with own is true. An exception from intersect leaves the pairs of
    // the records before it appended.
    void appendMeeting(const std::shared_ptr<BoundingBox>& own, bool ownFirst,
                       std::vector<std::pair<std::shared_ptr<BoundingBox>, std::shared_ptr<BoundingBox>>>& pairs);

private:
    // A record's bounds widened by its |tol| and the grid's widening; unbounded when the record
    // is tested against every box (a larger tol, a bound that is not finite).
    struct Entry {
        double lo[3], hi[3];
        BoundingBox* record;
    };
    struct CellRange {
        int lo[2], hi[2];
        bool filed;
    };

    const std::vector<std::shared_ptr<BoundingBox>>& sorted() const;
    static constexpr std::size_t absent = ~std::size_t(0);
    std::size_t mapIndex(const BoundingBox* record) const;
    void addToMap(const BoundingBox* record, std::uint32_t slot);
    void removeFromMap(const BoundingBox* record);
    CellRange cellRange(const double* lo, const double* hi) const;
    void file(std::uint32_t slot);
    void unfile(std::uint32_t slot);
    void moveSlot(std::uint32_t from, std::uint32_t to);
    void collectInCells(const Entry& query, int dim, const CellRange& range, std::vector<std::uint32_t>& hits) const;
    void collectAll(const Entry& query, int dim, std::vector<std::uint32_t>& hits) const;
    void appendLiteral(const std::shared_ptr<BoundingBox>& own, bool ownFirst,
                       std::vector<std::pair<std::shared_ptr<BoundingBox>, std::shared_ptr<BoundingBox>>>& pairs);

    SweepGrid grid;
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<BoundingBox>> owners;
    std::vector<CellRange> ranges;
    std::vector<int> dims;
    // Per dimension 1 to 3 the number of records of that dimension.
    std::size_t dimCount[4] = {0, 0, 0, 0};
    // Slots of the records in each cell, and of the records filed in none.
    std::vector<std::vector<std::uint32_t>> cellSlots;
    std::vector<std::uint32_t> unfiled;
    // Open addressing by record address, a null address for free: the record's slot.
    std::vector<std::pair<const BoundingBox*, std::uint32_t>> map;
    std::vector<std::uint32_t> scratch;
    mutable std::vector<std::shared_ptr<BoundingBox>> order;
    mutable bool orderValid = true;
};

}  // namespace vngeom
