#include "tqtolvexgeom/tolvex3part.h"

#include "tablepartadjacency.h"

#include "dom3adj.h"
#include "edgepolygon.h"
#include "exception.h"
#include "istraight.h"
#include "tqarray/array.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include <string>

std::shared_ptr<Tolvex3Part> Tolvex3Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex3Part>(std::move(tables));
}

std::string Tolvex3Part::getClassID() const { return "TolvexPart3"; }

std::shared_ptr<Tolvex3Part> Tolvex3Part::copyWithCad(bool cad) const
{
    tqtolvexgeom::PartTables tables = getTables();
    tables.cad = cad;
    auto copy = std::make_shared<Tolvex3Part>(std::move(tables));
    duplicateGeom(*copy);
    return copy;
}

std::shared_ptr<Geom> Tolvex3Part::duplicate() const { return copyWithCad(hasCadRep()); }

void Tolvex3Part::getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const
{
    edgeAt(edge);
    out.clear();
    for (int f = 0; f < getNumFac(); ++f)
        for (const auto& [e, code] : getTables().faces[f].edges)
            if (e == edge)
                out.push_back({f, code});
}

std::shared_ptr<GeomCurve3> Tolvex3Part::getEdgeCurve(int edge) const { return edgeAt(edge).curve3; }

std::shared_ptr<GeomSurf> Tolvex3Part::getFacMfd(int face) const { return faceAt(face).surface; }

std::shared_ptr<Geom> Tolvex3Part::convertToTolvex() const
{
    if (!hasCadRep())
        throw vnbase::Exception("tolvex3part", __LINE__, "Unsupported_operation_on_this_type_of_object");
    return copyWithCad(false);
}

Tolvex3Part::Tolvex3Part() : polygons_(0) {}

Tolvex3Part::Tolvex3Part(tqtolvexgeom::PartTables tables)
    : TolvexTablePart<Geom3Part>(std::move(tables)), polygons_(getNumEdg())
{
}

Tolvex3Part::Tolvex3Part(const Tolvex3Part& other) : TolvexTablePart<Geom3Part>(other), polygons_(getNumEdg()) {}

void Tolvex3Part::resetEntityData() { polygons_ = tqtolvexgeom::EdgePolygonCache(getNumEdg()); }

bool Tolvex3Part::isEntityLinear(int edim, int ent) const
{
    if (edim == 1)
        return dynamic_cast<const IStraight*>(edgeAt(ent).curve3.get()) != nullptr;
    return edim == 2 && dynamic_cast<const TolvexPlane*>(faceAt(ent).surface.get()) != nullptr;
}

void Tolvex3Part::getLinearEntityData(int edim, int ent, LinearEntityData& out) const
{
    if (!isEntityLinear(edim, ent))
        throw vnbase::Exception("tolvex3part", __LINE__, "Internal_geometry_error",
                                (edim == 1 ? "edge " : "face ") + std::to_string(ent) + ": not linear");
    if (edim == 2) {
        const auto& face = getTables().faces[ent];
        vnvec::DVec3 xu, xv;
        face.surface->evalDeriv(1, &out.point, &xu, &xv, nullptr, nullptr, nullptr, face.umin, face.vmin);
        const vnvec::DVec3 normal = vnvec::cross(xu, xv);
        out.direction = normal * (face.sense / normal.norm());
        return;
    }
    const auto& edge = getTables().edges[ent];
    double x[3] = {0, 0, 0}, dx[3] = {0, 0, 0};
    edge.curve3->evalDeriv(1, x, dx, nullptr, nullptr, edge.t0);
    const vnvec::DVec3 tangent(dx[0], dx[1], dx[2]);
    out.point = {x[0], x[1], x[2]};
    out.direction = tangent * (getEdgCrvSense(ent) / tangent.norm());
}

const std::shared_ptr<EdgePolygon>& Tolvex3Part::getEdgePolygon(int edge, bool) const
{
    const auto& e = edgeAt(edge);
    return polygons_.get(edge, [&] {
        return tqtolvexgeom::arcLengthPolygon<3>(*e.curve3, e.t0, e.t1, getResTol(), getGScale(GeomMesh::FirstBox),
                                                 getAbsTol());
    });
}

void Tolvex3Part::computeEdgePolygons() const
{
    getGScale(GeomMesh::FirstBox);
    Geom::computeEdgePolygons();
}

void Tolvex3Part::computeEdgePolygon(int edge) const { getEdgePolygon(edge, true); }

void Tolvex3Part::getVtxCoord(Array<double, 2>& coords) const
{
    coords.resize(3, getNumVtx());
    for (int v = 0; v < getNumVtx(); ++v)
        for (int k = 0; k < 3; ++k)
            coords(k, v) = getTables().vertices[v].coord[k];
}

int Tolvex3Part::getNumEnt(int edim) const
{
    switch (edim) {
    case 0:
        return getNumVtx();
    case 1:
        return getNumEdg();
    case 2:
        return getNumFac();
    case 3:
        return getNumDom();
    default:
        return 0;
    }
}

std::shared_ptr<vngeom::DomAdj> Tolvex3Part::buildAdj(const std::vector<std::vector<int>>& dimPairs) const
{
    std::vector<int> counts;
    getNEnt(counts);
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    adj(dimPairs, graphs, true);
    return std::make_shared<vngeom::Dom3Adj>(3, counts, dimPairs, graphs, getNumFiniteVoids());
}

std::shared_ptr<vngeom::DomAdj> Tolvex3Part::getDomAdj() const
{
    std::lock_guard<std::mutex> hold(adjMutex_);
    if (!adjCache_)
        adjCache_ = buildAdj(tqtolvexgeom::completeDimPairs(3));
    return adjCache_;
}

void Tolvex3Part::resetAdjCache()
{
    std::lock_guard<std::mutex> hold(adjMutex_);
    adjCache_.reset();
}

std::shared_ptr<vngeom::DomAdj> Tolvex3Part::getDomAdjPartial(const std::vector<std::vector<int>>& dimPairs) const
{
    {
        std::lock_guard<std::mutex> hold(adjMutex_);
        if (adjCache_)
            return adjCache_;
    }
    return buildAdj(dimPairs);
}

void Tolvex3Part::adj(const std::vector<std::vector<int>>& dimPairs,
                      std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs, bool ext) const
{
    tqtolvexgeom::tableAdjacency(getTables(), dimPairs, ext, graphs);
}

int Tolvex3Part::getEdgCrvSense(int edge) const
{
    const auto& e = edgeAt(edge);
    return e.t1 < e.t0 ? -1 : 1;
}

int Tolvex3Part::getBndMfdSense(int ent) const { return faceAt(ent).sense; }

void Tolvex3Part::getEdgParam(Array<double, 2>& out) const
{
    out.resize(2, getNumEdg());
    for (int e = 0; e < getNumEdg(); ++e) {
        out(0, e) = getTables().edges[e].t0;
        out(1, e) = getTables().edges[e].t1;
    }
}

void Tolvex3Part::checkType(int type) const
{
    bool allowed = type == -1;
    if (type >= 0 && type <= 3) {
        allowed = true;
        for (int d = 0; d <= 3; ++d)
            allowed = allowed && (d == type || getNumFreeIsolEnt(d) == 0) && (d <= type || getNumEnt(d) == 0);
    }
    if (!allowed)
        throw vnbase::Exception("tolvex3part", __LINE__, "Internal_geometry_error", "Invalid geometry object type:",
                                type);
}
