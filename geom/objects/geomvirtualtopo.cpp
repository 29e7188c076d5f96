/*
 * Answers geometric questions about virtual entities from the real entities behind them, and
 * brings the numbering into canonical form. Circle data and bounding boxes are gathered from each
 * real edge or domain and then merged. Canonization optionally reorders the real geometry first,
 * passes its index map on to the topology, then sorts the virtual entities and returns the
 * association for that sort. Top-dimension indices count from 1 in associations, with 0 for the
 * outside, but from 0 in the topology's lists.
 */
#include "tqgeom/geomvirtual.h"

#include "../base/basefailures.h"

#include "tqarray/array.h"
#include "tqarray/sparse.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <string_view>

using namespace base_detail;

namespace {

// The circle of every real edge, with the direction the first one reports; empty when one has
// none.
std::vector<std::shared_ptr<CircularEdgeData>> realEdgeCircles(const Geom& real,
                                                               const vngeom::VirtualTopo::RealEntList& edges,
                                                               double tol, vngeom::Direction& firstDir)
{
    std::vector<std::shared_ptr<CircularEdgeData>> circles;
    for (const auto& [edge, orientation] : edges) {
        // Only the 2D query reports a direction; in 3D this value stays as set here.
        vngeom::Direction dir = vngeom::DirAlong;
        auto circle = real.getSDim() == 2 ? geom2_cast(real).getCircularData(edge, dir, tol)
                                          : geom3_cast(real).getCircularData(edge, tol);
        // One real edge that is no circular arc makes the whole virtual edge non-circular, so
        // circles already collected are discarded.
        if (!circle)
            return {};
        if (circles.empty())
            firstDir = dir;
        circles.push_back(std::move(circle));
    }
    return circles;
}

// Radius, then the sdim centre coordinates, then zeros.
std::array<double, 4> circleKey(const CircularEdgeData& circle, int sdim)
{
    // In 2D a circle of radius 2 centred at (3, -5) gives {2, 3, -5, 0}; the fixed length of 4
    // lets 2D and 3D share one hash map.
    std::array<double, 4> key{circle.radius, 0, 0, 0};
    for (int k = 0; k < sdim; ++k)
        key[static_cast<std::size_t>(k) + 1] = circle.center[k];
    return key;
}

// Whether all circles share one key within the relative tolerance.
bool onOneCircle(const std::vector<std::shared_ptr<CircularEdgeData>>& circles, int sdim, double tol)
{
    // The largest absolute value among all keys, which makes the tolerance relative to the size of
    // the data: the key {2, 3, -5, 0} alone gives 5.
    double scale = 0;
    for (const auto& circle : circles)
        for (double value : circleKey(*circle, sdim))
            scale = std::max(scale, std::abs(value));
    CoordHashMap keys(4, scale, static_cast<unsigned int>(circles.size()), false, tol, 0.1);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const std::array<double, 4> key = circleKey(*circles[i], sdim);
        // The first circle always adds a key. A later one that adds another does not match within
        // the tolerance, so the edges do not lie on one circle.
        if (keys.insert(key.data(), static_cast<int>(i), true).second && i > 0)
            return false;
    }
    return true;
}

// The circles agree only within a tolerance, so centre and radius are averaged instead of taken
// from one edge. The list must not be empty, as the sums are divided by its size;
// getCircularDataVirtual returns before this call in that case.
std::shared_ptr<CircularEdgeData> meanCircle(const std::vector<std::shared_ptr<CircularEdgeData>>& circles)
{
    auto mean = std::make_shared<CircularEdgeData>();
    for (const auto& circle : circles) {
        mean->center += circle->center;
        mean->radius += circle->radius;
    }
    const double n = static_cast<double>(circles.size());
    mean->center /= n;
    mean->radius /= n;
    return mean;
}

// Lowers min and raises max by the box (lo, hi) over the first count components.
void extendBox(const Array<double, 2>& lo, const Array<double, 2>& hi, int count, Array<double, 2>& min,
               Array<double, 2>& max)
{
    // The smallest of all sizes bounds the loop, so a box with fewer components than count is not
    // read past its end.
    const auto n = std::min({static_cast<std::size_t>(count), lo.numel(), hi.numel(), min.numel(), max.numel()});
    for (std::size_t k = 0; k < n; ++k) {
        min.data()[k] = std::min(min.data()[k], lo.data()[k]);
        max.data()[k] = std::max(max.data()[k], hi.data()[k]);
    }
}

// The (old, new) pairs of the (d, d) block of a canonization map, ~new when reversed; at the
// top dimension both lowered by one and the outside left out. A negative new index is refused.
std::vector<std::pair<int, int>> canonizationPairs(const vngeom::GeomAssoc& map, int d, int sdim)
{
    // Columns are old indices and rows are new ones, stored by compressed columns; a negative
    // value marks a reversed entity.
    const Sparse& block = map.maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)];
    const int shift = d == sdim ? 1 : 0;
    std::vector<double> values(block.getNnz());
    block.getReal(values.data());
    std::vector<std::pair<int, int>> pairs;
    const std::uint64_t* colStart = block.colStartData();
    const std::uint64_t* rows = block.rowIndexData();
    for (std::uint64_t c = 0; c < block.getN(); ++c)
        for (std::uint64_t k = colStart[c]; k < colStart[c + 1]; ++k) {
            // At the top dimension column 3, row 2 with value -1 becomes old 2, new 1, stored as
            // ~1, that is -2. The complement is used because a minus sign could not mark index 0
            // as reversed, whereas ~0 is -1.
            const int oldIx = static_cast<int>(c) - shift, newIx = static_cast<int>(rows[k]) - shift;
            // Column 0 of the top dimension is the outside, which has no entry in the topology's
            // lists.
            if (oldIx < 0)
                continue;
            if (newIx < 0)
                throw vnbase::Exception(geomVirtualSource, __LINE__, "Internal_geometry_error");
            pairs.emplace_back(oldIx, values[k] < 0 ? ~newIx : newIx);
        }
    return pairs;
}

// Canonizes the real geometry in place and renumbers the real indices of the topology by the
// canonization's map; 3D real geometry takes its rendering meshes over through the pairs.
void canonizeRealGeometry(GeomVirtual& geom, int sdim, vngeom::VirtualTopo& topo)
{
    Geom& real = geom.geomRealRef().geomReal();
    if (real.isAssembly()) {
        geomassembly_cast(real).canonizeParts();
    } else {
        vnbase::Prop opts;
        real.canonize(opts);
    }
    const std::shared_ptr<AssocHistory> history = real.getAssocHistory();
    // The index map is read from the history that canonizing leaves behind. Without it the
    // topology could not be renumbered and would still point at the old real indices.
    if (!history || history->getNParents() == 0)
        throw vnbase::Exception(geomVirtualSource, __LINE__, "Internal_geometry_error");
    const vngeom::GeomAssoc& map = *history->getParentMap(0);
    std::vector<std::vector<std::pair<int, int>>> pairs(static_cast<std::size_t>(sdim) + 1);
    std::vector<std::map<int, int>> oldToNew(pairs.size());
    for (int d = 0; d <= sdim; ++d) {
        pairs[d] = canonizationPairs(map, d, sdim);
        // The reversal mark is decoded away, since renumbering needs plain indices. An old index
        // that occurs twice keeps its first target: (4, 6) and (4, 9) map 4 to 6.
        for (const auto& [oldIx, newIx] : pairs[d])
            oldToNew[d].try_emplace(oldIx, vngeom::GeomAssoc::decode(newIx));
    }
    topo.renumberRealEntities(oldToNew);
    if (sdim == 3) {
        const std::shared_ptr<Geom3Real> real3 = geom3real_cast(geom.geomRealPtr());
        real3->resetAdjCache();
        // Keeps dimensions 0 to 2 and drops the domain pairs before the rendering meshes are taken
        // over.
        pairs.resize(3);
        real3->assembleRenderingMeshCache(real3, pairs);
    }
}

}  // namespace

// Returns null unless the kept real edges are all circular and lie on one circle. The direction is
// written only on success and only in 2D; in 3D the caller's value is left alone.
std::shared_ptr<CircularEdgeData> GeomVirtual::getCircularDataVirtual(int edge, vngeom::Direction& dir,
                                                                     double tol) const
{
    vngeom::VirtualTopo::RealEntList edges;
    virtualTopoConstRef().getKeptRealEnt(1, edge, edges, false);
    const Geom& real = geomRealConstRef().geomReal();
    vngeom::Direction firstDir = vngeom::DirAlong;
    const auto circles = realEdgeCircles(real, edges, tol, firstDir);
    if (circles.empty() || !onOneCircle(circles, real.getSDim(), tol))
        return nullptr;
    // The direction found for the first real edge is flipped when that edge runs against the
    // virtual one: along becomes against, and against becomes along.
    if (real.getSDim() == 2)
        dir = edges.front().second != vngeom::DirAgainst ? firstDir
              : firstDir == vngeom::DirAlong             ? vngeom::DirAgainst
                                                         : vngeom::DirAlong;
    return meanCircle(circles);
}

void GeomVirtual::getSubMinMaxCoordVirtual(int dom, Array<double, 2>& min, Array<double, 2>& max,
                                           GeomMesh::BoxType type) const
{
    const vngeom::VirtualTopo& topo = virtualTopoConstRef();
    // Domains are numbered from 1 here, so with three domains 1 to 3 are accepted and 0, the
    // outside, is refused.
    if (dom < 1 || dom > topo.getNumEnt(topo.sdim))
        throw vnbase::Exception(geomVirtualSource, __LINE__, "Invalid_domain_number");
    vngeom::VirtualTopo::RealEntList domains;
    topo.getRealEnt(topo.sdim, dom - 1, domains, false);
    const Geom& real = geomRealConstRef().geomReal();
    for (std::size_t i = 0; i < domains.size(); ++i) {
        Array<double, 2> lo, hi;
        // The list holds zero-based real domains while the box query counts from 1.
        real.getSubMinMaxCoord(domains[i].first + 1, lo, hi, type);
        // The first box replaces whatever the caller passed in and sets the array sizes; later
        // boxes only widen it. With no real domains both outputs stay unchanged.
        if (i == 0) {
            min = lo;
            max = hi;
        } else {
            extendBox(lo, hi, topo.sdim, min, max);
        }
    }
}

// Fills only the diagonal blocks, one per dimension, each from the topology's own real-to-virtual
// map.
std::shared_ptr<vngeom::GeomAssoc> GeomVirtual::getRealToVirtAssoc() const
{
    const vngeom::VirtualTopo& topo = virtualTopoConstRef();
    auto assoc = std::make_shared<vngeom::GeomAssoc>(topo.sdim);
    for (int d = 0; d <= topo.sdim; ++d)
        topo.getRealToVirtAssoc(d, assoc->maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(d)]);
    return assoc;
}

// Sorts the virtual entities of each dimension and returns the association built from the maps
// that the sort fills. With canonizeReal the real geometry is changed in place first, and the
// topology's real indices are renumbered before sorting starts. The full mesh geometry is shown on
// return, so a caller that wants the other one must switch back, as partitionEdgesVirtual does.
std::shared_ptr<vngeom::GeomAssoc> GeomVirtual::canonizeVirtual(bool canonizeReal)
{
    const int sdim = geomRealConstRef().geomReal().getSDim();
    const std::shared_ptr<vngeom::VirtualTopo> topo = virtualTopo();
    if (canonizeReal)
        canonizeRealGeometry(*this, sdim, *topo);
    std::vector<std::vector<int>> maps(static_cast<std::size_t>(sdim) + 1);
    std::vector<int> counts;
    for (int d = 0; d <= sdim; ++d) {
        topo->sortEntities(d, maps[d]);
        counts.push_back(static_cast<int>(maps[d].size()));
    }
    useFullMeshGeometry(true);
    return GeomReal::geomAssocFromMapping(maps, counts);
}
