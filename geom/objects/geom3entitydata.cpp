/*
 * Produces a point and direction for an edge or face, and samples points with normals over a face.
 * Edge requests are passed on, to the linear edge routine or to the base class, while face
 * requests are answered here after an index check. A face's direction is the normal at the first
 * vertex where one can be computed. Sampling instead visits every surface under the face and takes
 * the same number of points from each.
 */
#include "tqgeom/geom3.h"

#include "tqarray/array.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/exception.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr const char* geom3dataSource = "geom3";

[[noreturn]] void geom3dataInternal(int line, const char* detail)
{
    throw vnbase::Exception(geom3dataSource, line, "Internal_geometry_error", detail);
}

void geom3dataCheckFace(const Geom3& g, int fac, int line)
{
    if (fac < 0 || fac >= g.getNumFac())
        throw vnbase::Exception(geom3dataSource, line, "Face_index_not_valid", "Face", fac);
}

// The surfaces of a face; their failure becomes "Internal_geometry_error".
std::vector<std::shared_ptr<GeomSurf>> geom3dataSurfaces(const Geom3& g, int fac)
{
    std::vector<std::shared_ptr<GeomSurf>> surfaces;
    try {
        g.getSurfacesForFace(fac, surfaces);
    } catch (const vnbase::Exception&) {
        geom3dataInternal(__LINE__, "Failed to get manifolds.");
    }
    // The sampling code divides by the number of surfaces, so an empty list has to stop here.
    if (surfaces.empty())
        geom3dataInternal(__LINE__, "No manifolds found.");
    return surfaces;
}

// A surface's full parameter box as (minimum, maximum) per column.
Array<double, 2> geom3dataFullParBox(const GeomSurf& surface)
{
    const std::shared_ptr<vngeom::Box> full = surface.getParBox();
    Array<double, 2> box(2, 2);
    for (int j = 0; j < 2; ++j) {
        box(0, j) = full->getMinCoord().data()[j];
        box(1, j) = full->getMaxCoord().data()[j];
    }
    return box;
}

}  // namespace

void Geom3::getLinearEntityData(int dim, int ent, LinearEntityData& data) const
{
    if (dim == 1) {
        if (ent < 0 || ent >= getNumEdg())
            throw vnbase::Exception(geom3dataSource, __LINE__, "Edge_index_not_valid", "Edge", ent);
        getLinearEntityDataForEdge(ent, data);
        return;
    }
    if (dim != 2)
        throw vnbase::Exception(geom3dataSource, __LINE__, "Internal_geometry_error");
    geom3dataCheckFace(*this, ent, __LINE__);
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const vngeom::DomAdj::AdjList& vertices = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[ent];
    Array<double, 1> x;
    for (const auto& [vtx, code] : vertices) {
        // A normal may fail at one vertex and exist at the next, so a failure only moves the
        // search on. A face with no vertices, or with no usable one, ends in the exception below.
        try {
            getFacNormalInVtx(ent, vtx, data.direction);
        } catch (const vnbase::Exception&) {
            continue;
        }
        getVtxCoord(x, vtx);
        // Set only once the normal has succeeded, so point and direction belong to the same
        // vertex.
        data.point = vnvec::DVec3(x(0), x(1), x(2));
        return;
    }
    throw vnbase::Exception(geom3dataSource, __LINE__, "Failed_to_compute_normal_on_face.", "Face", ent);
}

void Geom3::sampleBoundaryEntity(int dim, int ent, int n, Array<double, 2>& pts, Array<double, 2>& normals) const
{
    if (dim == 1) {
        Geom::sampleBoundaryEntity(1, ent, n, pts, normals);
        return;
    }
    if (dim != 2)
        throw vnbase::Exception(geom3dataSource, __LINE__, "Unsupported_operation_on_this_type_of_object");
    if (n < 0)
        geom3dataInternal(__LINE__, "Negative sample count.");
    geom3dataCheckFace(*this, ent, __LINE__);
    const std::vector<std::shared_ptr<GeomSurf>> surfaces = geom3dataSurfaces(*this, ent);
    const int m = static_cast<int>(surfaces.size());
    // Both roundings go up, so at least n points result. For n = 10 and two surfaces, each needs
    // 5, the side becomes 3 and S = 9, giving 18 columns in all.
    const int perSurface = static_cast<int>(std::ceil(static_cast<double>(n) / m));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perSurface))));
    const int S = side * side;
    pts.resize(3, m * S);
    normals.resize(3, m * S);
    const bool virtualFace = isVirtual(2, ent);
    Array<double, 2> box;
    // A real face uses this one box for all its surfaces; a virtual face leaves it unfilled and
    // samples each surface over its full parameter box.
    if (!virtualFace)
        getFacParBox(box, ent);
    Array<double, 2> par;
    for (int i = 0; i < m; ++i) {
        const GeomSurf& surface = *surfaces[i];
        surface.sampleParameterSpace(S, virtualFace ? geom3dataFullParBox(surface) : box, par);
        // With fewer than S columns the loop below would read past the end of par; surplus columns
        // are ignored.
        if (static_cast<int>(par.dim(1)) < S)
            geom3dataInternal(__LINE__, "Could not get enough sample points on manifold.");
        for (int j = 0; j < S; ++j) {
            vnvec::DVec3 x, xu, xv;
            surface.evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, par(0, j), par(1, j));
            // Not scaled to unit length, so its size follows the parametrisation, and it is zero
            // where xu and xv are parallel.
            const vnvec::DVec3 normal = cross(xu, xv);
            for (int c = 0; c < 3; ++c) {
                // Surface i owns columns i * S to i * S + S - 1; with S = 9 the second surface
                // fills 9 to 17.
                pts(c, i * S + j) = x[c];
                normals(c, i * S + j) = normal[c];
            }
        }
    }
}
