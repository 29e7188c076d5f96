#pragma once

#include "tqutil/hashutil.h"
#include "tqutil/tqutil_export.h"

#include <utility>
#include <vector>

// Gives tuples of real numbers an int value and finds, for a new tuple, the value of an earlier
// one in the same grid cell or, within margin of a cell boundary, in a neighbouring cell; the
// neighbours are visited in a fixed order and the first occupied one wins. Each cell keeps its
// first tuple only. Only axes 0 to 2 look into neighbours. A coordinate x that is not finite,
// or whose cell number round(x * scale) does not fit an int above INT_MIN, is refused with
// "Internal_numerical_error" before anything changes; scale is 1 / (lengthScale * relativeCellSize).
class TQUTIL_API CoordHashMap {
public:
    // lengthScale 0 puts every tuple into one cell.
    CoordHashMap(unsigned int dimension, double lengthScale, unsigned int size, bool growable,
                 double relativeCellSize, double margin);

    // (value of the earlier tuple found, false); else, with doInsert, (the new value stored,
    // true), else (null, true). A value address is valid until an insertion grows the table.
    std::pair<int*, bool> insert(const double* point, int value, bool doInsert);

    // Looks up the four cells of the square from corner (a, b) in axes 0 and 1, a and b being
    // the own cell or the one below it by the directions of offsets, then, in 3 dimensions and
    // near an axis-2 boundary, the same square in the neighbouring layer in reverse order.
    // key holds the own cell on entry and is changed; result keeps the last lookup (slot,
    // absent) and the search stops at the first occupied cell.
    void checkNeighbors(std::pair<int, bool>& result, int* key, double* offsets);

private:
    int direction(double offset) const { return offset < lower_ ? -1 : (offset > upper_ ? 1 : 0); }
    void quantise(const double* point, int* key, double* offsets) const;
    // Looks up the cell (c0, c1, c2) in the axes the map has; true when it holds a tuple.
    bool occupied(std::pair<int, bool>& result, int* key, int c0, int c1, int c2) const;
    bool findNeighbor(std::pair<int, bool>& result, int* key, const int* own, double* offsets);
    void grow();

    VnIntHashSet keys_;
    std::vector<int> values_;
    unsigned int valueLength_ = 1;
    bool growable_;
    unsigned int dimension_;
    double scale_;
    double upper_;
    double lower_;
};
