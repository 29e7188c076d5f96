/*
 * Answers nearest-point queries by scanning all points or through a uniform grid, with the same
 * result either way. The constructor decides once whether a grid is built, and buildGrid leaves
 * sorted cell keys beside the matching point positions. With a grid, nearest asks searchCells
 * first and falls back to scan when that finds no point within the radius.
 */
#include "nearestpoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vngeom::copymapping_detail {

namespace {

// Cell indices per axis stay below 2^cellBits, so three of them fit one key.
constexpr int cellBits = 20;
// The extra bit lets a field hold an index of exactly 2^20, which the cell size chosen in
// buildGrid permits. Three fields take 63 bits of the key.
constexpr int keyBits = cellBits + 1;
// Point-query pairs from which the grid pays.
constexpr std::size_t scanWork = std::size_t{1} << 14;
constexpr double nearestpointsInf = std::numeric_limits<double>::infinity();

}  // namespace

NearestPoints::NearestPoints(int dim, std::vector<double> points, double radius, std::size_t queries)
    : dim_(dim), points_(std::move(points)), radius2_(radius * radius)
{
    // Counted from points_, because the parameter has already been moved from. A dim of zero or
    // less gives count 0, so no grid is built.
    const std::size_t count = dim_ > 0 ? points_.size() / static_cast<std::size_t>(dim_) : 0;
    if (dim_ <= 3 && count * queries > scanWork && std::isfinite(radius) && radius >= 0) {
        reach_ = radius;
        gridded_ = buildGrid(count);
    }
}

int NearestPoints::nearest(const double* q, double& dist2) const
{
    if (gridded_) {
        // A hit within the radius is final. A -1 shows only that the grid cannot answer, so the
        // scan has to.
        const int k = searchCells(q, dist2);
        if (k >= 0)
            return k;
    }
    return scan(q, dist2);
}

double NearestPoints::squaredDistance(const double* q, std::size_t k) const
{
    const double* p = points_.data() + k * static_cast<std::size_t>(dim_);
    double sum = 0;
    for (int a = 0; a < dim_; ++a) {
        const double d = q[a] - p[a];
        sum += d * d;
    }
    return sum;
}

int NearestPoints::scan(const double* q, double& dist2) const
{
    const std::size_t count = dim_ > 0 ? points_.size() / static_cast<std::size_t>(dim_) : 0;
    double best = nearestpointsInf;
    int bestK = -1;
    for (std::size_t k = 0; k < count; ++k) {
        const double d = squaredDistance(q, k);
        // The strict comparison keeps the first of equally distant points, and a NaN distance
        // never wins.
        if (d < best) {
            best = d;
            bestK = static_cast<int>(k);
        }
    }
    dist2 = best;
    return bestK;
}

bool NearestPoints::buildGrid(std::size_t count)
{
    double upper[3] = {0, 0, 0};
    double maxAbs = 0;
    for (int a = 0; a < dim_; ++a) {
        lower_[a] = nearestpointsInf;
        upper[a] = -nearestpointsInf;
    }
    for (std::size_t k = 0; k < count; ++k)
        for (int a = 0; a < dim_; ++a) {
            const double x = points_[k * static_cast<std::size_t>(dim_) + static_cast<std::size_t>(a)];
            if (!std::isfinite(x))
                return false;
            lower_[a] = std::min(lower_[a], x);
            upper[a] = std::max(upper[a], x);
            maxAbs = std::max(maxAbs, std::abs(x));
        }
    double extent = 0;
    for (int a = 0; a < dim_; ++a)
        extent = std::max(extent, upper[a] - lower_[a]);
    // The margin covers the rounding of distances and cell bounds; a query near the points lies
    // within about maxAbs + radius of the origin.
    reach_ += 1e-12 * (reach_ + maxAbs) + 1e-150;
    // Aims at about one point per cell for an even spread: 100 points in 2D over an extent of 10
    // give 10 / sqrt(100) = 1.
    const double spacing = extent / std::pow(static_cast<double>(count), 1.0 / dim_);
    // Cells at least reach_ wide keep a query to a few cells per axis, and the last term bounds
    // the index. As reach_ is above zero, cell_ is a valid divisor even when all points coincide.
    cell_ = std::max({reach_, spacing, std::ldexp(extent, -cellBits)});
    maxCell_ = static_cast<std::int64_t>(std::floor(extent / cell_));

    std::vector<std::pair<std::uint64_t, int>> filed(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::int64_t cell[3] = {0, 0, 0};
        for (int a = 0; a < dim_; ++a) {
            const double x = points_[k * static_cast<std::size_t>(dim_) + static_cast<std::size_t>(a)];
            cell[a] = std::min(maxCell_, static_cast<std::int64_t>(std::floor((x - lower_[a]) / cell_)));
        }
        filed[k] = {cellKey(cell), static_cast<int>(k)};
    }
    std::sort(filed.begin(), filed.end());
    keys_.resize(count);
    order_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        keys_[k] = filed[k].first;
        order_[k] = filed[k].second;
    }
    return true;
}

// Axis 0 takes the lowest bits: cell (3, 1) in 2D becomes 1 * 2^21 + 3 = 2097155.
std::uint64_t NearestPoints::cellKey(const std::int64_t* cell) const
{
    std::uint64_t key = 0;
    for (int a = dim_ - 1; a >= 0; --a)
        key = (key << keyBits) | static_cast<std::uint64_t>(cell[a]);
    return key;
}

int NearestPoints::searchCells(const double* q, double& dist2) const
{
    std::int64_t lo[3] = {0, 0, 0};
    std::int64_t hi[3] = {0, 0, 0};
    for (int a = 0; a < dim_; ++a) {
        if (!std::isfinite(q[a]))
            return -1;
        const double first = std::floor((q[a] - reach_ - lower_[a]) / cell_);
        const double last = std::floor((q[a] + reach_ - lower_[a]) / cell_);
        // Compared as doubles before the casts, since a faraway query could give a quotient too
        // large for a 64-bit integer.
        if (last < 0 || first > static_cast<double>(maxCell_))
            return -1;
        lo[a] = static_cast<std::int64_t>(std::max(first, 0.0));
        hi[a] = static_cast<std::int64_t>(std::min(last, static_cast<double>(maxCell_)));
    }
    double best = nearestpointsInf;
    int bestK = -1;
    // The cells of one row along axis 0 have consecutive keys.
    std::int64_t cell[3] = {lo[0], lo[1], lo[2]};
    for (cell[2] = lo[2]; cell[2] <= hi[2]; ++cell[2])
        for (cell[1] = lo[1]; cell[1] <= hi[1]; ++cell[1]) {
            cell[0] = hi[0];
            const std::uint64_t last = cellKey(cell);
            cell[0] = lo[0];
            auto at = std::lower_bound(keys_.begin(), keys_.end(), cellKey(cell));
            for (; at != keys_.end() && *at <= last; ++at) {
                const int k = order_[static_cast<std::size_t>(at - keys_.begin())];
                const double d = squaredDistance(q, static_cast<std::size_t>(k));
                // A point beyond the radius is refused even if found, because a closer one may sit
                // in a cell not visited. Cells come in key order, not point order, so ties need
                // the test on k.
                if (d <= radius2_ && (d < best || (d == best && k < bestK))) {
                    best = d;
                    bestK = k;
                }
            }
        }
    dist2 = best;
    return bestK;
}

}  // namespace vngeom::copymapping_detail
