#include "tqgeom/geom3.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr const char* geom3sweepSource = "geom3";

// A face's surface at the middle of its parameter box and the steps to the upper ends of both
// parameters.
struct Geom3SweepPlane {
    DVec3 origin;
    DVec3 a1;
    DVec3 a2;
};

Geom3SweepPlane geom3sweepFacePlane(const Geom3Real& part, int fac)
{
    const Geom3Fac& face = *part.getFac(fac);
    const std::shared_ptr<GeomSurf> surface = face.getSurface();
    const std::shared_ptr<vngeom::Box> box = face.getParBox();
    const double* lo = box->getMinCoord().data();
    const double* hi = box->getMaxCoord().data();
    const double um = (lo[0] + hi[0]) / 2, vm = (lo[1] + hi[1]) / 2;
    Geom3SweepPlane plane;
    DVec3 end;
    surface->evalDeriv(0, &plane.origin, nullptr, nullptr, nullptr, nullptr, nullptr, um, vm);
    surface->evalDeriv(0, &end, nullptr, nullptr, nullptr, nullptr, nullptr, hi[0], vm);
    plane.a1 = end - plane.origin;
    surface->evalDeriv(0, &end, nullptr, nullptr, nullptr, nullptr, nullptr, um, hi[1]);
    plane.a2 = end - plane.origin;
    return plane;
}

[[noreturn]] void geom3sweepNotInOnePlane(int line)
{
    throw vnbase::Exception(geom3sweepSource, line, "Input_faces_must_lie_in_a_plane");
}

// The map from space into the frame (a1, a2, unit normal) of the plane.
vngeom::Transform geom3sweepIntoFrame(const Geom3SweepPlane& plane)
{
    const DVec3 c = cross(plane.a1, plane.a2);
    const double length = c.norm();
    if (!(length > 0) || !std::isfinite(length))
        geom3sweepNotInOnePlane(__LINE__);
    const DVec3 normal = c * (1 / length);
    Array<double, 2> axes(3, 3), origin(3, 1);
    for (int i = 0; i < 3; ++i) {
        axes(i, 0) = plane.a1[i];
        axes(i, 1) = plane.a2[i];
        axes(i, 2) = normal[i];
        origin(i, 0) = plane.origin[i];
    }
    vngeom::Transform frame(axes, origin, true);
    frame.invert();
    return frame;
}

// Every further face's origin and axis ends within the part's tolerance of face 0's plane.
void geom3sweepRequireOnePlane(const Geom3Part& part)
{
    const int n = part.getNumFac();
    if (n < 2)
        return;
    const double tol = part.getGScale(GeomMesh::FirstBox) * part.getResTol();
    const vngeom::Transform frame = geom3sweepIntoFrame(geom3sweepFacePlane(part, 0));
    for (int j = 1; j < n; ++j) {
        const Geom3SweepPlane plane = geom3sweepFacePlane(part, j);
        for (DVec3 p : {plane.origin, plane.origin + plane.a1, plane.origin + plane.a2}) {
            frame.transformPoint(p);
            if (!(std::abs(p[2]) <= tol))
                geom3sweepNotInOnePlane(__LINE__);
        }
    }
}

// The real geometry behind the input, the real faces of the selected ones and, for a virtual
// input, the map from its entities to the real ones (null for a real input).
struct Geom3SweepSource {
    std::shared_ptr<Geom3Real> real;
    std::vector<int> faces;
    std::shared_ptr<vngeom::GeomAssoc> toReal;
};

// Every selected face of the virtual geometry is one real face whose boundary edges, then
// vertices, are all real ones, face by face in list order.
Geom3SweepSource geom3sweepVirtualSource(const std::shared_ptr<Geom3>& geom, const std::vector<int>& faces)
{
    const std::shared_ptr<Geom3Virtual> virt = geom3virtual_cast(geom);
    Geom3SweepSource source{geom3real_cast(virt->geomRealPtr()), {}, nullptr};
    for (int f : faces)
        source.faces.push_back(virt->getRealFacIx(f));
    const std::shared_ptr<vngeom::DomAdj> adjacency = virt->getDomAdj();
    const auto& faceEdges = adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& faceVertices = adjacency->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    for (int f : faces) {
        for (const auto& [edge, code] : faceEdges[static_cast<std::size_t>(f)])
            if (virt->isVirtual(1, edge))
                throw vnbase::Exception(geom3sweepSource, __LINE__, "Unsupported_operation_on_face_with_virtual_edge");
        for (const auto& [vertex, code] : faceVertices[static_cast<std::size_t>(f)])
            if (virt->isVirtual(0, vertex))
                throw vnbase::Exception(geom3sweepSource, __LINE__, "Unsupported_operation_on_face_with_virtual_point");
    }
    source.toReal = virt->getRealToVirtAssoc();
    source.toReal->transpose();
    return source;
}

void geom3sweepCheckFaces(const Geom3& g, const std::vector<int>& faces)
{
    for (int f : faces)
        if (f < 0 || f >= g.getNumFac())
            throw vnbase::Exception(geom3sweepSource, __LINE__, "Face_index_not_valid", "Face", f);
}

Geom3SweepSource geom3sweepSourceOf(const std::shared_ptr<Geom3>& geom, const std::vector<int>& faces)
{
    if (geom && geom->isVirtualGeom()) {
        geom3sweepCheckFaces(*geom, faces);
        return geom3sweepVirtualSource(geom, faces);
    }
    Geom3SweepSource source{geom3real_cast(geom), faces, nullptr};
    geom3sweepCheckFaces(*source.real, faces);
    return source;
}

// The selected faces of the input as a planar part of their own, every face turned to agree
// with its surface, with a history from the input.
std::shared_ptr<Geom> geom3sweepFacesPart(const std::shared_ptr<Geom3>& geom, const std::vector<int>& faces)
{
    const Geom3SweepSource source = geom3sweepSourceOf(geom, faces);
    std::shared_ptr<vngeom::GeomAssoc> assoc;
    std::shared_ptr<Geom> extracted = geom3part_cast(*source.real).extractEntities3D(2, source.faces, false, assoc);
    if (extracted->hasCadRep())
        extracted = geom3_cast(*extracted).convertToTolvex();
    const std::shared_ptr<Geom3Part> part = geom3part_cast(extracted);
    for (int f = 0; f < part->getNumFac(); ++f)
        if (part->getBndMfdSense(f) < 0)
            part->swapFacOrient(f);
    geom3sweepRequireOnePlane(*part);
    auto history = std::make_shared<AssocHistory>(assoc);
    if (source.toReal)
        history->preCompose(AssocHistory(source.toReal));
    part->setAssocHistory(history);
    return part;
}

std::shared_ptr<AssocHistory> geom3sweepCarriedHistory(const Geom& geom)
{
    std::shared_ptr<AssocHistory> history = geom.getAssocHistory();
    if (!history)
        throw vnbase::Exception(geom3sweepSource, __LINE__, "TOLVEX_assertion_failure");
    return history;
}

// The union of the input and the swept solid, its history led through the solid's by
// extrudeCompose with k; any vnbase::Exception on the way becomes failureKey alone.
std::shared_ptr<Geom> geom3sweepUnited(const std::shared_ptr<Geom3>& geom, const std::shared_ptr<Geom>& swept, int k,
                                       const char* failureKey)
{
    try {
        const std::shared_ptr<AssocHistory> sweptHistory = geom3sweepCarriedHistory(*swept);
        std::vector<std::shared_ptr<Geom>> objects{geom, swept};
        vnbase::Prop opts, out;
        if (geom->hasCadRep())
            opts.setString("geomrep", "cadps");
        vnutil::RunInfo run;
        const std::shared_ptr<Geom> united = Geom::comp(objects, 3, opts, out, run);
        geom3sweepCarriedHistory(*united)->extrudeCompose(*sweptHistory, k);
        return geom3_cast(united);
    } catch (const vnbase::Exception&) {
        throw vnbase::Exception(geom3sweepSource, __LINE__, failureKey);
    }
}

// The selected faces swept by sweep (which replaces the faces part and returns the count handed
// to the union's history), united with the input when "inputhandling" is "unite".
template <typename Sweep>
std::shared_ptr<Geom> geom3sweepFaces(const std::shared_ptr<Geom3>& geom, vnbase::Prop& opts, const Sweep& sweep,
                                      const char* unionFailureKey)
{
    const bool unite = opts.getString("inputhandling") == "unite";
    std::shared_ptr<Geom> swept = geom3sweepFacesPart(geom, opts.getVectorInt("faces"));
    const int k = sweep(swept);
    if (!unite)
        return swept;
    return geom3sweepUnited(geom, swept, k, unionFailureKey);
}

}  // namespace

std::shared_ptr<Geom> Geom3::extrudeFaces(std::shared_ptr<Geom3> geom, vnbase::Prop& opts)
{
    return geom3sweepFaces(
        geom, opts, [&opts](std::shared_ptr<Geom>& part) { return tolvexGeomUtil()->extrude(part, opts, 1); },
        "The_union_between_input_and_extruded_geometry_failed");
}

std::shared_ptr<Geom> Geom3::revolveFaces(std::shared_ptr<Geom3> geom, vnbase::Prop& opts, vnbase::Prop& out)
{
    return geom3sweepFaces(
        geom, opts,
        [&opts, &out](std::shared_ptr<Geom>& part) {
            tolvexGeomUtil()->revolve(part, opts, out, 1);
            return 0;
        },
        "The_union_between_input_and_revolved_geometry_failed");
}
