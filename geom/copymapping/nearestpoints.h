#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vngeom::copymapping_detail {

// Nearest-point queries over a fixed set of points of dim (1 to 3) coordinates each, point k
// at dim k, with the answers of a scan in point order: the first point at the smallest squared
// distance (sum over the axes of the squared differences). A set searched often is filed in a
// uniform grid of cells no smaller than radius, which answers the queries whose nearest point
// lies within radius; the others, and sets with non-finite values, are scanned.
class NearestPoints {
public:
    NearestPoints(int dim, std::vector<double> points, double radius, std::size_t queries);

    // The position of the nearest point to q and its squared distance; -1 and +infinity when no
    // distance is below +infinity.
    int nearest(const double* q, double& dist2) const;

private:
    int scan(const double* q, double& dist2) const;
    // The nearest point within radius among the grid cells around q; -1 when there is none.
    int searchCells(const double* q, double& dist2) const;
    double squaredDistance(const double* q, std::size_t k) const;
    bool buildGrid(std::size_t count);
    std::uint64_t cellKey(const std::int64_t* cell) const;

    int dim_;
    std::vector<double> points_;
    double radius2_;
    bool gridded_ = false;
    // Grid: lower corner, cell size, reach of a query (radius with a rounding margin), the
    // largest cell index per axis, and the points sorted by (cell key, position).
    double lower_[3] = {0, 0, 0};
    double cell_ = 0;
    double reach_ = 0;
    std::int64_t maxCell_ = 0;
    std::vector<std::uint64_t> keys_;
    std::vector<int> order_;
};

}  // namespace vngeom::copymapping_detail
