#include "tqgeom/geom2.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr const char* geom2partitionSource = "geom2";
// The domain box around the objects to be partitioned, enlarged so that the lines cross it.
constexpr double partitionBoxFactor = 1.2;
constexpr double lineKeyRelTol = 1e-4;
constexpr double lineKeyMargin = 0.01;
constexpr double circleKeyMargin = 0.1;
// createEllipse: a curve object on the kernel's analytic manifold.
constexpr int curveObjectType = 1;
constexpr const char* circleManifold = "analyticmfd";

using AssocPtr = std::shared_ptr<vngeom::GeomAssoc>;

struct CarrierLine {
    LinearEntityData line;
    AssocPtr map;
};

struct CarrierCircle {
    CircularEdgeData circle;
    vngeom::Direction dir;
    AssocPtr map;
};

// The straight and circular edges selected on one edge object, and the scales of their keys.
struct SelectedCarriers {
    std::vector<CarrierLine> lines;
    std::vector<CarrierCircle> circles;
    double lineScale = 0;
    double circleScale = 0;
};

void setParentHistory(Geom& curve, int parent, const AssocPtr& map)
{
    curve.setAssocHistory(std::make_shared<AssocHistory>(std::vector<AssocHistory::Entry>{{parent, map}}));
}

void requireEdgeNumbers(const Geom2& g, const std::vector<int>& edges)
{
    const int n = g.getNumEdg();
    for (int e : edges)
        if (e < 0 || e >= n)
            throw vnbase::Exception(geom2partitionSource, __LINE__, "Edge_index_not_valid", "Edge", e);
}

void copySelectedEdges(const std::vector<std::shared_ptr<Geom2>>& edgeObjects,
                       const std::vector<std::vector<int>>& edges, std::vector<std::shared_ptr<Geom2>>& curves)
{
    curves.resize(edgeObjects.size());
    for (std::size_t i = 0; i < edgeObjects.size(); ++i) {
        AssocPtr map;
        curves[i] = geom2_cast(edgeObjects[i]->extractEntities(1, edges[i], map));
        setParentHistory(*curves[i], static_cast<int>(i), map);
    }
}

// Both edges of the circle come from e; no vertex of g maps onto its vertices, every domain of
// g and the exterior onto its exterior.
AssocPtr circleMap(const Geom2& g, int e)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(2);
    map->setAssocMap(0, std::vector<int>(static_cast<std::size_t>(g.getNumVtx()), -1), 2);
    map->setAssocMapFromLabels(1, {e, e}, g.getNumEdg());
    map->setAssocMap(2, std::vector<int>(static_cast<std::size_t>(g.getNumDom()) + 1, 0), 1);
    return map;
}

void selectCarrier(const Geom2& g, int e, SelectedCarriers& out)
{
    if (g.isEntityLinear(1, e)) {
        CarrierLine line;
        g.getLinearEntityData(1, e, line.line);
        const auto &p = line.line.point, &d = line.line.direction;
        out.lineScale = std::max({out.lineScale, std::abs(p.x()), std::abs(p.y()), std::abs(d.x()), std::abs(d.y())});
        g.extractEntities(1, {e}, line.map);
        out.lines.push_back(std::move(line));
        return;
    }
    vngeom::Direction dir = vngeom::DirAlong;
    const auto circle = g.getCircularData(e, dir, vngeom::getCircularEdgeRelTol());
    if (!circle)
        throw vnbase::Exception(geom2partitionSource, __LINE__, "Internal_geometry_error",
                                std::string("Edge neither straight nor circular."));
    const auto& c = circle->center;
    out.circleScale = std::max({out.circleScale, std::abs(c.x()), std::abs(c.y()), circle->radius});
    out.circles.push_back({*circle, dir, circleMap(g, e)});
}

// Each line whose key (direction, start point) is new within the tolerance, in order.
void appendLines(int parent, const SelectedCarriers& sel, const Array<double, 2>& box,
                 std::vector<std::shared_ptr<Geom2>>& curves)
{
    if (sel.lines.empty())
        return;
    CoordHashMap seen(4, sel.lineScale, static_cast<unsigned>(sel.lines.size()), false, lineKeyRelTol, lineKeyMargin);
    for (std::size_t k = 0; k < sel.lines.size(); ++k) {
        const auto& [line, map] = sel.lines[k];
        const double key[] = {line.direction.x(), line.direction.y(), line.point.x(), line.point.y()};
        if (!seen.insert(key, static_cast<int>(k), true).second)
            continue;
        curves.push_back(geom2_cast(tolvexGeomUtil()->createLineInBox(box, line)));
        setParentHistory(*curves.back(), parent, map);
    }
}

// Each circle whose key (centre, radius) is new within the circular-edge tolerance, in order,
// as a closed curve turned with the arc.
void appendCircles(int parent, const SelectedCarriers& sel, std::vector<std::shared_ptr<Geom2>>& curves)
{
    if (sel.circles.empty())
        return;
    const double relTol = vngeom::getCircularEdgeRelTol();
    CoordHashMap seen(3, sel.circleScale, static_cast<unsigned>(sel.circles.size()), false, relTol, circleKeyMargin);
    for (std::size_t k = 0; k < sel.circles.size(); ++k) {
        const auto& [circle, dir, map] = sel.circles[k];
        const double key[] = {circle.center.x(), circle.center.y(), circle.radius};
        if (!seen.insert(key, static_cast<int>(k), true).second)
            continue;
        curves.push_back(tolvexGeomUtil()->createEllipse(curveObjectType, circleManifold, circle.center.x(),
                                                         circle.center.y(), circle.radius, circle.radius,
                                                         2 * std::numbers::pi));
        if (dir == vngeom::DirAgainst)
            curves.back()->swapBndOrient();
        setParentHistory(*curves.back(), parent, map);
    }
}

void extendSelectedEdges(const std::vector<std::shared_ptr<Geom>>& geoms, const std::vector<std::vector<int>>& domains,
                         const std::vector<std::shared_ptr<Geom2>>& edgeObjects,
                         const std::vector<std::vector<int>>& edges, std::vector<std::shared_ptr<Geom2>>& curves)
{
    Array<double, 2> box;
    Geom::getDomBoundingBox(geoms, domains, box, partitionBoxFactor);
    for (std::size_t i = 0; i < edgeObjects.size(); ++i) {
        const Geom2& g = *edgeObjects[i];
        requireEdgeNumbers(g, edges[i]);
        SelectedCarriers sel;
        for (int e : edges[i])
            selectCarrier(g, e, sel);
        appendLines(static_cast<int>(i), sel, box, curves);
        appendCircles(static_cast<int>(i), sel, curves);
    }
}

}  // namespace

void Geom2::createPartitioningCurvesFromEdg(const std::vector<std::shared_ptr<Geom>>& geoms,
                                            const std::vector<std::vector<int>>& domains,
                                            const std::vector<std::shared_ptr<Geom2>>& edgeObjects,
                                            const std::vector<std::vector<int>>& edges,
                                            std::vector<std::shared_ptr<Geom2>>& curves, vnbase::Prop& opts)
{
    if (edges.size() != edgeObjects.size())
        throw vnbase::Exception(geom2partitionSource, __LINE__, "Internal_geometry_error",
                                std::string("One edge list per edge object expected."));
    if (opts.getString("partitionwith") == "edges")
        copySelectedEdges(edgeObjects, edges, curves);
    else
        extendSelectedEdges(geoms, domains, edgeObjects, edges, curves);
}
