#pragma once

#include "tqgeom/box.h"
#include "tqgeom/tqgeom_export.h"
#include "vnvec/ivec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace vngeom {

// Intersecting boxes among a fixed list of 2D or 3D boxes by dyadic position codes: each box
// gets one to 2^dim codes of the aligned grid cells that cover it (interleaved cell coordinates
// and a size flag), sorted once so that only boxes of nested cells are compared. Boxes are
// identified by their index in the list, which is shared with the caller. The box tests read
// copies of the bounds taken by init: a caller who changes the boxes otherwise than by extend
// calls init again.
class TQGEOM_API PosCodeBoxIsect {
public:
    // "TOLVEX_assertion_failure" unless the boxes are 2D or 3D. A list without a box of non-zero
    // dimension finds nothing.
    explicit PosCodeBoxIsect(const std::vector<std::shared_ptr<Box>>& boxes);

    void init();

    // 0 for x <= 0, 1 for x <= 1, else the power of two not below x, at most 2^levels.
    int roundDyadicUp(double x) const;
    // The grid cell of the box's lower or upper corner, clamped into the grid unless the corner
    // lies outside it and outside is still false: then outside is set.
    vnvec::IVec<3> getPos(const Box& box, bool lower, bool& outside) const;
    // Bit k of c moved to bit k (dim + 1).
    unsigned getPosCodeContribution(unsigned c) const;
    unsigned getPosCode(int level, const vnvec::IVec<3>& cell) const;
    // Appends the codes of the aligned cells of one level that cover the cells lo to hi.
    void getPositionCodes(const Box& box, const vnvec::IVec<3>& lo, const vnvec::IVec<3>& hi,
                          std::vector<unsigned>& codes) const;
    // The coordinate bits of the groups above the code's size flag.
    unsigned getMaskForIntersection(unsigned code) const;
    // Appends the boxes of stored cells that contain the code's cell (by descending code, each
    // code's boxes by descending index) or lie inside it (the run directly below the code).
    void calculateIntersectionsForPosCode(unsigned code, std::vector<int>& found) const;
    bool intersect(int i, int j) const;

    // Appends every intersecting pair (both orders when symmetric), then sorts pairs and drops
    // repeats.
    void calculateIntersections(std::vector<std::pair<int, int>>& pairs, bool symmetric) const;
    // Appends the boxes that intersect query, ascending. A query of another dimension raises
    // "Internal_error_geometry_decomposition".
    void calculateIntersectionsFor(const Box& query, std::vector<int>& found) const;
    // Appends (box, query) for every intersection, then sorts pairs and drops repeats.
    void calculateIntersectionsFor(const std::vector<std::shared_ptr<Box>>& queries,
                                   std::vector<std::pair<int, int>>& pairs) const;
    bool intersects(const Box& query) const;
    // Widens every box of the list by margin and codes them again.
    void extend(double margin);
    std::size_t getSizeInMemory() const;
    void posCodeToStream(std::ostream& os, unsigned code) const;

    int dim = 0;
    int levels = 0;
    unsigned levelMask = 0;
    double origin[3] = {0, 0, 0};
    double scale[3] = {0, 0, 0};
    std::vector<vnvec::IVec<3>> minPos;
    std::vector<vnvec::IVec<3>> maxPos;
    std::vector<std::shared_ptr<Box>> boxes;
    std::vector<std::pair<unsigned, int>> posCodes;
    int maxCell[3] = {0, 0, 0};

private:
    using Entry = std::pair<unsigned, int>;
    // A box's cell range: minPos on the axes, then maxPos.
    using CellRange = std::array<std::uint16_t, 6>;
    // A box's bounds: lower on the axes, then upper; NaN for a box without code.
    using Bounds = std::array<double, 6>;

    static bool coded(const std::shared_ptr<Box>& box) { return box && box->getDim() != 0; }
    void setCellRanges();
    // bounds, bucketStarts and entryCells from the boxes, posCodes and the cell ranges.
    void indexEntries();
    void coarsen();
    int levelOf(unsigned code) const;
    // The code of the cell of level (at least 1) that contains the cell of code.
    unsigned ancestorCode(unsigned code, int level) const;
    // The codes of the aligned cells covering lo to hi; returns their number.
    int cellCodes(const vnvec::IVec<3>& lo, const vnvec::IVec<3>& hi, unsigned* codes) const;
    // The first entry of posCodes whose code is not below code.
    const Entry* firstNotBelow(unsigned code) const;
    // Hands the entries of calculateIntersectionsForPosCode to visitRun as runs of positions
    // [first, last), each to be taken from its end, in the order of that walk.
    template <class VisitRun>
    void walkCode(unsigned code, const VisitRun& visitRun) const;

    // Bit l set when posCodes holds a code of level l.
    unsigned storedLevels = 0;
    // Per entry of posCodes, the cell range of its box.
    std::vector<CellRange> entryCells;
    std::vector<Bounds> bounds;
    // Where the codes of each value of their bits from bucketShift up begin in posCodes, and the end.
    std::vector<std::uint32_t> bucketStarts;
    int bucketShift = 31;
};

}  // namespace vngeom
