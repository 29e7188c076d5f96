#pragma once

#include "box.h"
#include "tqgeom_export.h"
#include "vnvec/ivec.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace vngeom {

// Intersecting boxes among a fixed list of 2D or 3D boxes by dyadic position codes: each box
// gets one to 2^dim codes of the aligned grid cells that cover it (interleaved cell coordinates
// and a size flag), sorted once so that only boxes of nested cells are compared. Boxes are
// identified by their index in the list, which is shared with the caller.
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
    static bool coded(const std::shared_ptr<Box>& box) { return box && box->getDim() != 0; }
    void setCellRanges();
    void coarsen();
    // The cell range of box k meets the cells lo to hi.
    bool cellsMeet(int k, const vnvec::IVec<3>& lo, const vnvec::IVec<3>& hi) const;
    int levelOf(unsigned code) const;
    // The code of the cell of level (at least 1) that contains the cell of code.
    unsigned ancestorCode(unsigned code, int level) const;
    // The candidates of query, ascending without repeats; false when it lies outside the grid.
    bool candidates(const Box& query, std::vector<int>& found) const;

    // Bit l set when posCodes holds a code of level l.
    unsigned storedLevels = 0;
};

}  // namespace vngeom
