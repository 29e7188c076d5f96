#pragma once

// Random points and boxes shared by the geometry search benchmarks; fixed seeds, so that both
// sides of a pair see the same data.
#include "tqutil/vnvec.h"

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace geomsearch {

inline std::vector<vnvec::DVec3> uniformPoints(std::size_t n, double side, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> coord(0, side);
    std::vector<vnvec::DVec3> pts(n);
    for (vnvec::DVec3& p : pts) p = vnvec::DVec3(coord(random), coord(random), coord(random));
    return pts;
}

// Lower and upper corner of a box.
struct Corners {
    vnvec::DVec3 lo, hi;
};

enum class Layout { Uniform, Clustered, Long };

inline const char* layoutName(Layout layout)
{
    return layout == Layout::Uniform ? "uniform" : layout == Layout::Clustered ? "clustered" : "long";
}

// n boxes in the unit cube: uniform centres with sides up to 2 s; centres around 20 clusters
// with smaller sides; or boxes long in x and thin in y and z. s keeps the expected number of
// boxes met by one box small.
inline std::vector<Corners> randomBoxes(std::size_t n, Layout layout, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const double s = 0.5 * std::cbrt(1.0 / static_cast<double>(n));
    std::vector<vnvec::DVec3> clusters(20);
    for (vnvec::DVec3& c : clusters) c = vnvec::DVec3(unit(random), unit(random), unit(random));
    std::normal_distribution<double> spread(0, 0.03);
    std::vector<Corners> boxes(n);
    for (Corners& b : boxes) {
        vnvec::DVec3 centre, half;
        switch (layout) {
        case Layout::Uniform:
            centre = vnvec::DVec3(unit(random), unit(random), unit(random));
            half = vnvec::DVec3(s * unit(random), s * unit(random), s * unit(random));
            break;
        case Layout::Clustered: {
            const vnvec::DVec3& c = clusters[random() % clusters.size()];
            centre = c + vnvec::DVec3(spread(random), spread(random), spread(random));
            half = 0.3 * vnvec::DVec3(s * unit(random), s * unit(random), s * unit(random));
            break;
        }
        case Layout::Long:
            centre = vnvec::DVec3(unit(random), unit(random), unit(random));
            half = vnvec::DVec3(0.25 * unit(random), 0.2 * s * unit(random), 0.2 * s * unit(random));
            break;
        }
        b = {centre - half, centre + half};
    }
    return boxes;
}

}  // namespace geomsearch
