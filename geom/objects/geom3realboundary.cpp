/*
 * Serves orientation and vertex data, the polygons that approximate edges, flatness tests and a
 * memo of edge angles. Polygons are requested from the edge records with the resolution tolerance
 * and the object's scale. The angle memo can be used by several threads, and one named critical
 * section guards its lookups and inserts.
 */
#include "tqgeom/geom3real.h"

#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/exception.h"

#include <exception>

void Geom3Real::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    out.resize(static_cast<std::size_t>(getNumVtx()), {false, 0});
    for (int v = 0; v < getNumVtx(); ++v) {
        const Geom3Vtx* record = getVtx(v);
        out[static_cast<std::size_t>(v)] = {record->isIsolated(), record->getIsolDom()};
    }
}

void Geom3Real::getVtxCoord(Array<double, 2>& x) const
{
    x.resize(3, getNumVtx());
    for (int v = 0; v < getNumVtx(); ++v) {
        const Geom3Vtx* record = getVtx(v);
        for (int j = 0; j < 3; ++j)
            x(j, v) = record->getCoord(j);
    }
}

int Geom3Real::getEdgCrvSense(int edg) const { return getEdg(edg)->getCurveSense(); }

int Geom3Real::getBndMfdSense(int fac) const
{
    if (fac < 0 || fac >= getNumFac())
        throw vnbase::Exception("geom3real", __LINE__, "Face_index_not_valid", "Face", fac);
    return getFac(fac)->getSense();
}

void Geom3Real::orientBnd(vnbase::Prop& opts)
{
    orientBndAux(opts);
    // Adjacency cached before the call can carry the old orientation, so it is discarded after the
    // faces have been oriented.
    resetAdjCache();
}

void Geom3Real::computeEdgePolygon(int edg) const
{
    getEdg(edg)->rebuildPolygon(getResTol(), getGScale(FirstBox));
}

const std::shared_ptr<EdgePolygon>& Geom3Real::getEdgePolygon(int edg, bool flag) const
{
    return getEdg(edg)->getPolygon(flag, getResTol(), getGScale(FirstBox));
}

void Geom3Real::computeEdgePolygons() const
{
    // The scale is built before the parallel loop asks for it.
    getGScale(FirstBox);
    Geom::computeEdgePolygons();
}

void Geom3Real::completeEdgePolygons() const
{
    buildEdgePolygons([this](int edg) { getEdgePolygon(edg, false); });
}

// A face or edge outside the object is not linear.
bool Geom3Real::isEntityLinear(int dim, int ent) const
{
    const double tol = 100 * gtol;
    if (dim == 2) {
        const Geom3Fac* face = getFac(ent);
        return face && face->getRawSurface()->isLinear(tol);
    }
    // Vertices and domains count as linear without a test.
    if (dim != 1)
        return true;
    const Geom3Edg* edge = getEdg(ent);
    if (!edge)
        return false;
    if (const GeomCurve3* curve = edge->getRawCurve())
        return curve->isLinear(tol);
    // Without a curve the edge is judged by its faces: where two or more planes meet, it is
    // straight. One plane is not enough, as a curved edge can bound it too.
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    getEdgAdjFac(ent, faces);
    if (faces.size() < 2)
        return false;
    for (int k = 0; k < faces.size(); ++k)
        if (!getFac(faces[k].first)->getRawSurface()->isLinear(tol))
            return false;
    return true;
}

double Geom3Real::edgeMaxFaceAngleSingleCached(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                               const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const
{
    // The flag is folded into the sign of f2, with 1 taken off so that face 0 differs as well: f2
    // = 0 gives 0 or -1, f2 = 3 gives 3 or -4.
    int key[4] = {e1, e2, f1, flag ? f2 : -f2 - 1};
    VnIntHashMap<double>& memo = *edgeAngleCache;
    bool found = false;
    double angle = 0;
#pragma omp critical(tqgeom_edgeanglememo)
    // The value is copied inside the section, since an insert by another thread could move the
    // entry afterwards.
    if (const double* stored = memo.lookup(key)) {
        found = true;
        angle = *stored;
    }
    if (found)
        return angle;
    // Computed outside the section so that other threads need not wait; two of them may work out
    // the same angle.
    angle = edgeMaxFaceAngleSingle(e1, f1, e2, f2, flag, dir, edgFac);
    // A failure to grow must not leave the critical section: it is carried out of it.
    std::exception_ptr failure;
#pragma omp critical(tqgeom_edgeanglememo)
    try {
        memo.insert(key, angle);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    return angle;
}

// Works on a duplicate, so this object keeps its own history while that of the copy is set to the
// identity.
std::shared_ptr<Geom> Geom3Real::convertToTolvex() const
{
    const std::shared_ptr<Geom3Real> copy = geom3real_cast(duplicate());
    copy->setIdentityAssocHistory(false);
    return copy;
}
