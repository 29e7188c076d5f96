#include "tqtolvexgeom/tolvex2part.h"

#include "box.h"
#include "csgparam.h"
#include "dom2adj.h"
#include "exception.h"
#include "istraight.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cmath>
#include <string>

using tqtolvexgeom::PartTables;

namespace {

[[noreturn]] void refuse(int line)
{
    throw vnbase::Exception("tolvex2part", line, "Unsupported_operation_on_this_type_of_object");
}

[[noreturn]] void badTable(int line, const std::string& detail)
{
    throw vnbase::Exception("tolvex2part", line, "Internal_geometry_error", detail);
}

bool isRegion(int region, const PartTables& t) { return region >= -t.numVoids && region <= t.numDomains; }

vnvec::DVec2 curvePoint(const TolvexCurve2& curve, double t)
{
    double x[2];
    curve.evalDeriv(0, x, nullptr, nullptr, nullptr, t);
    return {x[0], x[1]};
}

vnvec::DVec2 inPlane(const vnvec::DVec3& p) { return {p.x(), p.y()}; }

double distance(const vnvec::DVec2& a, const vnvec::DVec3& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The scale of the vertex coordinates, 1 when they are all 0.
double vertexScale(const PartTables& t)
{
    double scale = 0;
    for (const auto& v : t.vertices)
        scale = std::max({scale, std::abs(v.coord.x()), std::abs(v.coord.y())});
    return scale == 0 ? 1.0 : scale;
}

std::vector<bool> onEdge(const PartTables& t)
{
    std::vector<bool> used(t.vertices.size(), false);
    for (const auto& e : t.edges)
        used[e.start] = used[e.end] = true;
    return used;
}

}  // namespace

std::shared_ptr<Tolvex2Part> Tolvex2Part::fromTables(PartTables tables)
{
    const PartTables& t = tables;
    if (t.sdim != 2 || !t.faces.empty())
        badTable(__LINE__, "tables: not 2D");
    if (t.numDomains < 0 || t.numVoids < 0)
        badTable(__LINE__, "domains: negative count");
    const int nV = static_cast<int>(t.vertices.size());
    for (int v = 0; v < nV; ++v)
        if (!isRegion(t.vertices[v].region, t) || t.vertices[v].face != -1)
            badTable(__LINE__, "vertex " + std::to_string(v) + ": region out of range");
    const auto part = std::make_shared<Tolvex2Part>(std::move(tables));
    const PartTables& kept = part->tables_;
    const double tol = vngeom::CsgParam::defaultGTol * vertexScale(kept);
    for (int e = 0; e < static_cast<int>(kept.edges.size()); ++e) {
        const auto& edge = kept.edges[e];
        const std::string name = "edge " + std::to_string(e);
        if (edge.start < 0 || edge.start >= nV || edge.end < 0 || edge.end >= nV)
            badTable(__LINE__, name + ": vertex out of range");
        if (!edge.curve2)
            badTable(__LINE__, name + ": no curve");
        if (!isRegion(edge.up, kept) || !isRegion(edge.down, kept))
            badTable(__LINE__, name + ": region out of range");
        const double lo = edge.curve2->getParMin(0), hi = edge.curve2->getParMax(0);
        for (double p : {edge.t0, edge.t1})
            if (!(p >= lo - tol && p <= hi + tol))
                badTable(__LINE__, name + ": parameter outside the curve");
        if (part->endpointMiss(edge) > tol)
            badTable(__LINE__, name + ": curve misses an end vertex");
    }
    return part;
}

Tolvex2Part::Tolvex2Part(PartTables tables) : tables_(std::move(tables)), polygons_(getNumEdg()) {}

Tolvex2Part::Tolvex2Part(const Tolvex2Part& other) : Geom2Part(other), tables_(other.tables_), polygons_(getNumEdg())
{
}

void Tolvex2Part::serializeRaw(OSerialStream&, vnbase::Prop&) const { refuse(__LINE__); }

void Tolvex2Part::deserializeRaw(ISerialStream&) { refuse(__LINE__); }

std::string Tolvex2Part::getClassID() const { return "TolvexPart2"; }

const PartTables::Edge& Tolvex2Part::edgeAt(int edge) const
{
    if (edge < 0 || edge >= getNumEdg())
        badTable(__LINE__, "edge " + std::to_string(edge) + ": no such edge");
    return tables_.edges[edge];
}

bool Tolvex2Part::isEntityLinear(int edim, int ent) const
{
    return edim == 1 && dynamic_cast<const IStraight*>(edgeAt(ent).curve2.get()) != nullptr;
}

void Tolvex2Part::getLinearEntityData(int edim, int ent, LinearEntityData& out) const
{
    if (!isEntityLinear(edim, ent))
        badTable(__LINE__, "edge " + std::to_string(ent) + ": not straight");
    const auto& edge = tables_.edges[ent];
    double x[2], dx[2];
    edge.curve2->evalDeriv(1, x, dx, nullptr, nullptr, edge.t0);
    const double sign = edge.t1 < edge.t0 ? -1.0 : 1.0;
    const double length = std::hypot(dx[0], dx[1]);
    out.point = {x[0], x[1], 0.0};
    out.direction = {sign * dx[0] / length, sign * dx[1] / length, 0.0};
}

const std::shared_ptr<EdgePolygon>& Tolvex2Part::getEdgePolygon(int edge, bool) const
{
    const auto& e = edgeAt(edge);
    return polygons_.get(edge, [&] {
        return tqtolvexgeom::arcLengthPolygon<2>(*e.curve2, e.t0, e.t1, getResTol(), getGScale(FirstBox), getAbsTol());
    });
}

void Tolvex2Part::computeEdgePolygons() const
{
    getGScale(FirstBox);
    Geom::computeEdgePolygons();
}

void Tolvex2Part::computeEdgePolygon(int edge) const { getEdgePolygon(edge, true); }

void Tolvex2Part::getVtxCoord(Array<double, 2>& coords) const
{
    coords.resize(2, getNumVtx());
    for (int v = 0; v < getNumVtx(); ++v) {
        coords(0, v) = tables_.vertices[v].coord.x();
        coords(1, v) = tables_.vertices[v].coord.y();
    }
}

int Tolvex2Part::getNumEnt(int edim) const
{
    switch (edim) {
    case 0:
        return getNumVtx();
    case 1:
        return getNumEdg();
    case 2:
        return getNumDom();
    default:
        return 0;
    }
}

std::shared_ptr<vngeom::DomAdj> Tolvex2Part::getDomAdj() const
{
    std::lock_guard<std::mutex> hold(adjMutex_);
    if (!adjCache_)
        adjCache_ = getDomAdjPartial({{0, 0, 0, 1, 1, 2}, {0, 1, 2, 1, 2, 2}});
    return adjCache_;
}

void Tolvex2Part::resetAdjCache()
{
    std::lock_guard<std::mutex> hold(adjMutex_);
    adjCache_.reset();
}

std::shared_ptr<vngeom::DomAdj> Tolvex2Part::getDomAdjPartial(const std::vector<std::vector<int>>& dimPairs) const
{
    std::vector<int> counts;
    getNEnt(counts);
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    adj(dimPairs, graphs, true);
    return std::make_shared<vngeom::Dom2Adj>(2, counts, dimPairs, graphs, getNumFiniteVoids());
}

std::shared_ptr<Geom> Tolvex2Part::duplicate() const
{
    auto copy = std::make_shared<Tolvex2Part>(tables_);
    duplicateGeom(*copy);
    return copy;
}

int Tolvex2Part::getNumFreeIsolEnt(int dim) const
{
    int n = 0;
    if (dim == 0) {
        const std::vector<bool> used = onEdge(tables_);
        for (std::size_t v = 0; v < used.size(); ++v)
            n += !used[v] && tables_.vertices[v].region < 1;
    } else if (dim == 1) {
        for (const auto& e : tables_.edges)
            n += e.up < 1 && e.down < 1;
    } else if (dim == 2) {
        n = getNumDom();
    }
    return n;
}

bool Tolvex2Part::isSolid() const
{
    return getNumDom() >= 1 && getNumFreeIsolEnt(0) == 0 && getNumFreeIsolEnt(1) == 0;
}

void Tolvex2Part::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    const std::vector<bool> used = onEdge(tables_);
    out.resize(used.size());
    for (std::size_t v = 0; v < used.size(); ++v)
        out[v] = used[v] ? std::pair(false, 0) : std::pair(true, tables_.vertices[v].region);
}

void Tolvex2Part::getEdgVtx(Array<int, 2>& out) const
{
    out.resize(2, getNumEdg());
    for (int e = 0; e < getNumEdg(); ++e) {
        out(0, e) = tables_.edges[e].start;
        out(1, e) = tables_.edges[e].end;
    }
}

void Tolvex2Part::getUpDownExt(Array<int, 2>& out) const
{
    out.resize(2, getNumEdg());
    for (int e = 0; e < getNumEdg(); ++e) {
        out(0, e) = tables_.edges[e].up;
        out(1, e) = tables_.edges[e].down;
    }
}

int Tolvex2Part::getEdgCrvSense(int edge) const
{
    const auto& e = edgeAt(edge);
    return e.t1 < e.t0 ? -1 : 1;
}

int Tolvex2Part::getBndMfdSense(int edge) const { return getEdgCrvSense(edge); }

vngeom::Box Tolvex2Part::edgeBox(const PartTables::Edge& edge) const
{
    const vngeom::Box parBox(std::min(edge.t0, edge.t1), std::max(edge.t0, edge.t1));
    const auto box = edge.curve2->getCoordBoxForParBox(parBox);
    return box ? *box : vngeom::Box();
}

std::shared_ptr<vngeom::Box> Tolvex2Part::makeBox(BoxType) const
{
    auto box = std::make_shared<vngeom::Box>();
    for (const auto& v : tables_.vertices)
        box->extend(vngeom::Box(inPlane(v.coord), inPlane(v.coord)));
    for (const auto& e : tables_.edges)
        box->extend(edgeBox(e));
    return box;
}

void Tolvex2Part::getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord, BoxType) const
{
    vngeom::Box box;
    for (const auto& e : tables_.edges)
        if (e.up == dom || e.down == dom)
            box.extend(edgeBox(e));
    const std::vector<bool> used = onEdge(tables_);
    for (std::size_t v = 0; v < used.size(); ++v)
        if (!used[v] && tables_.vertices[v].region == dom)
            box.extend(vngeom::Box(inPlane(tables_.vertices[v].coord), inPlane(tables_.vertices[v].coord)));
    minCoord = box.getMinCoord();
    maxCoord = box.getMaxCoord();
}

void Tolvex2Part::getEdgParam(Array<double, 2>& out) const
{
    out.resize(2, getNumEdg());
    for (int e = 0; e < getNumEdg(); ++e) {
        out(0, e) = tables_.edges[e].t0;
        out(1, e) = tables_.edges[e].t1;
    }
}

std::vector<std::shared_ptr<GeomMfd>> Tolvex2Part::getManifolds() const
{
    std::vector<std::shared_ptr<GeomMfd>> curves;
    for (const auto& e : tables_.edges)
        curves.push_back(e.curve2);
    return curves;
}

void Tolvex2Part::transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&) { refuse(__LINE__); }

double Tolvex2Part::endpointMiss(const PartTables::Edge& edge) const
{
    return std::max(distance(curvePoint(*edge.curve2, edge.t0), tables_.vertices[edge.start].coord),
                    distance(curvePoint(*edge.curve2, edge.t1), tables_.vertices[edge.end].coord));
}

void Tolvex2Part::checkValidityImpl(double tol) const
{
    const double limit = tol * vertexScale(tables_);
    for (const auto& e : tables_.edges)
        if (endpointMiss(e) > limit)
            throw vnbase::Exception("tolvex2part", __LINE__, "The_checked_geometry_is_invalid");
}

void Tolvex2Part::checkType(int type) const
{
    bool allowed = type == -1;
    if (type >= 0 && type <= 2) {
        allowed = type == 2 || getNumDom() == 0;
        for (int j = 0; j <= 2; ++j)
            allowed = allowed && (j == type || getNumFreeIsolEnt(j) == 0);
    }
    if (!allowed)
        throw vnbase::Exception("tolvex2part", __LINE__, "Internal_geometry_error", "Invalid geometry object type:",
                                type);
}

void Tolvex2Part::partitionEdgeFromParam(int, const std::vector<double>&, bool, std::vector<int>&, std::vector<int>&)
{
    refuse(__LINE__);
}

void Tolvex2Part::partitionEdgeFromCoord(int, const std::vector<double>&, bool, std::vector<int>&, std::vector<int>&)
{
    refuse(__LINE__);
}

std::shared_ptr<Geom> Tolvex2Part::extractEntitiesExplicit(const std::vector<std::vector<int>>&,
                                                           std::vector<std::vector<int>>&,
                                                           std::vector<std::vector<int>>&) const
{
    refuse(__LINE__);
}
