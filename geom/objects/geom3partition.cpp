/*
 * Builds the objects that cut faces and domains of a 3D geometry, starting from selected vertices,
 * edges or tool faces. The public creators first check the indices, then read adjacency and
 * coordinates once and work face by face or tool by tool. Vertices lead to segments or disks,
 * edges to lines, circles or squares, and tool faces to the faces themselves or to extended
 * planes, cylinders and spheres. Objects made from edges and tool faces carry a history that maps
 * the parent's entities to theirs, so the entity counts written there must match what the builders
 * produce. Flat pieces are placed in space through embedInPlane.
 */
#include "tqgeom/geom3.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/exception.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/nanutil.h"
#include "tqutil/prop.h"
#include "tqarray/array.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr const char* geom3partitionSource = "geom3";

// The line is a parameter so that the exception names the place of the failed check and not this
// helper.
void geom3partitionCheck(int index, int count, const char* key, const char* param, int line)
{
    if (index < 0 || index >= count)
        throw vnbase::Exception(geom3partitionSource, line, key, param, index);
}

void geom3partitionCheckFaces(const Geom3& g, const std::vector<int>& faces)
{
    for (int f : faces)
        geom3partitionCheck(f, g.getNumFac(), "Face_index_not_valid", "Face", __LINE__);
}

DVec3 geom3partitionColumn(const Array<double, 2>& a, int col)
{
    return DVec3(a(0, col), a(1, col), a(2, col));
}

// Needs a vector of non-zero length.
DVec3 geom3partitionUnit(const DVec3& v) { return v / v.norm(); }

// A 3 x 3 work plane of the three points.
Array<double, 2> geom3partitionPlane(const DVec3& origin, const DVec3& x, const DVec3& y)
{
    // The points are stored as columns: the origin, a point on the x axis and a further point of
    // the plane. The last two are positions, so callers add the origin to their directions.
    Array<double, 2> plane(3, 3);
    for (int i = 0; i < 3; ++i) {
        plane(i, 0) = origin[i];
        plane(i, 1) = x[i];
        plane(i, 2) = y[i];
    }
    return plane;
}

// The straight segment between the vertices a and b.
std::shared_ptr<Geom> geom3partitionSegment(const Array<double, 2>& coords, int a, int b)
{
    // Vertex coordinates hold one point per column, control points one per row, hence the swapped
    // indices. The fourth column is the weight; equal weights and degree 1 give a plain straight
    // segment.
    Array<double, 2> ctrl(2, 4);
    for (int i = 0; i < 3; ++i) {
        ctrl(0, i) = coords(i, a);
        ctrl(1, i) = coords(i, b);
    }
    ctrl(0, 3) = 1.0;
    ctrl(1, 3) = 1.0;
    return geom3_cast(tolvexGeomUtil()->createBezierCurve(1, ctrl));
}

// The disk through the vertices a and b in the plane of their chord and the mean face normal.
std::shared_ptr<Geom> geom3partitionDisk(const Geom3& g, int face, const Array<double, 2>& coords, int a, int b)
{
    const DVec3 xa = geom3partitionColumn(coords, a), xb = geom3partitionColumn(coords, b);
    // The chord is a diameter, so both vertices lie on the rim: (0,0,0) and (2,0,0) give centre
    // (1,0,0) and radius 1. The two vertices must differ in position, since h is divided by r
    // below.
    const DVec3 m = (xa + xb) / 2, h = xb - m;
    const double r = h.norm();
    std::shared_ptr<Geom2> disk =
        tolvexGeomUtil()->createEllipse(2, "analyticmfd", 0.0, 0.0, r, r, 2 * std::numbers::pi);
    DVec3 na, nb;
    g.getFacNormalInVtx(face, a, na);
    g.getFacNormalInVtx(face, b, nb);
    // Using the mean normal as the second plane direction stands the disk upright on the face, so
    // that it crosses the surface between the two vertices.
    const DVec3 n = geom3partitionUnit(na + nb);
    return Geom3::embedInPlane(disk, geom3partitionPlane(m, m + h / r, m + n));
}

// The surface point at the vertex's face parameters, squared distance from the vertex;
// evalFace is the face the parameters name (the real face on virtual geometry).
double geom3partitionOffSurface(const Geom3& g, int face, int evalFace, const Array<double, 2>& coords, int v)
{
    vnvec::DVec2 par;
    g.getVtxParFac(face, v, par);
    DVec3 x;
    g.evalCoordFac(vngeom::Param2d{par[0], par[1], evalFace}, x);
    // Left squared because the caller compares it with a squared tolerance.
    return (x - geom3partitionColumn(coords, v)).norm2();
}

// The selected entities adjacent to the face, ascending.
std::vector<int> geom3partitionSelectedOn(const vngeom::DomAdj::AdjList& adjacent, const std::set<int>& selected)
{
    // The set drops entities that the adjacency lists more than once and gives the ascending
    // order.
    std::set<int> onFace;
    for (const auto& entry : adjacent)
        if (selected.count(entry.first))
            onFace.insert(entry.first);
    return {onFace.begin(), onFace.end()};
}

// Each vertex with the nearest other one, the first of equally near ones winning.
std::set<std::pair<int, int>> geom3partitionNearestPairs(const std::vector<int>& vertices,
                                                         const Array<double, 2>& coords)
{
    // Pairs are stored with the smaller index first, so two vertices that choose each other give
    // one pair. Vertices 0, 1, 2 at x = 0, 1, 3 choose 1, 0, 1, which leaves (0,1) and (1,2). The
    // pairs need not link all vertices: x = 0, 1, 10, 11 gives two separate pairs.
    std::set<std::pair<int, int>> pairs;
    for (int v : vertices) {
        double best = vnGetInf();
        int partner = -1;
        for (int w : vertices) {
            if (w == v)
                continue;
            const double d = (geom3partitionColumn(coords, w) - geom3partitionColumn(coords, v)).norm2();
            if (d < best) {
                best = d;
                partner = w;
            }
        }
        // A lone vertex finds no partner and adds nothing.
        if (partner >= 0)
            pairs.insert({std::min(v, partner), std::max(v, partner)});
    }
    return pairs;
}


// The map from the entities of a geometry (counts: vertices, edges, faces, domains) to an object
// with outputs vertices, edges and faces and one domain: the dimension labelled from labels
// (output k from labels[k]), the others to nothing, every domain and the exterior to domain 0.
std::shared_ptr<vngeom::GeomAssoc> geom3partitionAssoc(const std::vector<int>& counts,
                                                       const std::array<int, 3>& outputs, int labelled,
                                                       const std::vector<int>& labels)
{
    auto assoc = std::make_shared<vngeom::GeomAssoc>(3);
    // Passing -1 as labelled matches no dimension, so vertices, edges and faces all map to
    // nothing. For the labelled dimension the output count comes from the length of labels, and
    // one input may be repeated there when it gives several outputs.
    for (int d = 0; d < 3; ++d)
        if (d == labelled)
            assoc->setAssocMapFromLabels(d, labels, counts[d]);
        else
            assoc->setAssocMap(d, std::vector<int>(counts[d], -1), outputs[d]);
    // One entry more than there are domains, because the exterior takes index 0.
    assoc->setAssocMap(3, std::vector<int>(counts[3] + 1, 0), 1);
    return assoc;
}

std::vector<int> geom3partitionCounts(const Geom3& g)
{
    return {g.getNumVtx(), g.getNumEdg(), g.getNumFac(), g.getNumDom()};
}

// The object with a history of the one parent.
std::shared_ptr<Geom3> geom3partitionWithHistory(std::shared_ptr<Geom3> object, int parent,
                                                 const std::shared_ptr<vngeom::GeomAssoc>& assoc)
{
    // Changes the object in place and returns the same pointer, which lets the call wrap a builder
    // directly.
    object->setAssocHistory(std::make_shared<AssocHistory>(std::vector<AssocHistory::Entry>{{parent, assoc}}));
    return object;
}

// The box (3 x 2: lower corner, extent) of the corners, enlarged by grow about its centre.
Array<double, 2> geom3partitionBox(const vngeom::Box& corners, double grow)
{
    // Half of the growth goes to each side. With grow 1.2, a range from 0 to 10 gets shift 0.1, so
    // the corner moves to -1 and the extent becomes 12. A direction of zero extent stays flat.
    const double shift = (grow - 1) / 2;
    Array<double, 2> box(3, 2);
    for (int i = 0; i < 3; ++i) {
        const double extent = corners.getMaxCoord()(i, 0) - corners.getMinCoord()(i, 0);
        box(i, 0) = corners.getMinCoord()(i, 0) - shift * extent;
        box(i, 1) = grow * extent;
    }
    return box;
}

// The two vertices of an edge from its adjacency; "TOLVEX_assertion_failure" for another count.
const vngeom::DomAdj::AdjList& geom3partitionTwoEnds(const vngeom::DomAdj::AdjLists& edgVtx, int edg)
{
    if (edgVtx[edg].size() != 2)
        throw vnbase::Exception(geom3partitionSource, __LINE__, "TOLVEX_assertion_failure");
    // Refers into edgVtx, so the adjacency has to stay alive while the result is used.
    return edgVtx[edg];
}

// The full circle curve of radius r about the origin of a work plane.
std::shared_ptr<Geom2> geom3partitionCircle(double r)
{
    // Dimension 1 asks for the curve alone, where geom3partitionDisk passes 2 for the filled disk.
    return tolvexGeomUtil()->createEllipse(1, "analyticmfd", 0.0, 0.0, r, r, 2 * std::numbers::pi);
}

// What the per-edge builders need to know about one face. The first three members refer to the
// caller's objects, so it must not outlive the loop pass that creates it. It is filled by
// position, so the member order matters.
struct Geom3partitionFaceInput {
    const Geom3& geom;
    const vngeom::DomAdj::AdjLists& edgVtx;
    const Array<double, 2>& coords;
    const std::vector<int> counts;
    int face;
    // The face's box as it is, used to size squares.
    Array<double, 2> box;
    // The same box enlarged, so that a line drawn across it runs past the face's boundary.
    Array<double, 2> wideBox;
};

// The square in a plane through the edge: its own plane when curved, else the plane through it
// that holds the mean face normal of its ends.
std::shared_ptr<Geom3> geom3partitionCurvedFaceObject(const Geom3partitionFaceInput& in, int edg)
{
    Array<double, 2> plane;
    if (!in.geom.isEntityLinear(1, edg)) {
        plane = in.geom.planarEdgeWorkPlane(edg, true);
    } else {
        const auto& ends = geom3partitionTwoEnds(in.edgVtx, edg);
        const int vs = ends[0].first, ve = ends[1].first;
        const DVec3 xs = geom3partitionColumn(in.coords, vs);
        const DVec3 t = geom3partitionUnit(geom3partitionColumn(in.coords, ve) - xs);
        DVec3 ns, ne;
        in.geom.getFacNormalInVtx(in.face, vs, ns);
        in.geom.getFacNormalInVtx(in.face, ve, ne);
        const DVec3 n = geom3partitionUnit(ns + ne);
        // The cross product is perpendicular to both the edge and the mean normal, so a plane with
        // this normal contains the two. It is scaled to unit length again because t and n need not
        // be at right angles.
        Geom3::createWorkPlaneFromBaseNormal(xs, geom3partitionUnit(cross(t, n)), plane);
    }
    // A square has 4 vertices, 4 edges and 1 face. With -1 as the labelled dimension, none of them
    // is traced back to the edge.
    return geom3partitionWithHistory(Geom3::createPartitioningRectangle(in.box, plane), 0,
                                     geom3partitionAssoc(in.counts, {4, 4, 1}, -1, {}));
}

// The full circle of a circular edge, or the line of a straight one across the enlarged box.
std::shared_ptr<Geom3> geom3partitionPlanarFaceObject(const Geom3partitionFaceInput& in, int edg)
{
    if (in.geom.isEntityLinear(1, edg)) {
        LinearEntityData line;
        in.geom.getLinearEntityData(1, edg, line);
        // One edge with two ends, and that edge is labelled with the selected one.
        return geom3partitionWithHistory(geom3_cast(tolvexGeomUtil()->createLineInBox(in.wideBox, line)), 0,
                                         geom3partitionAssoc(in.counts, {2, 1, 0}, 1, {edg}));
    }
    const std::shared_ptr<CircularEdgeData> circle = in.geom.getCircularData(edg, vngeom::getCircularEdgeRelTol());
    if (!circle)
        throw vnbase::Exception(geom3partitionSource, __LINE__,
                                "Edge_adjacent_to_planar_face_must_be_straight_or_circular");
    const auto& ends = geom3partitionTwoEnds(in.edgVtx, edg);
    const int v = ends[0].second == 1 ? ends[0].first : ends[1].first;
    DVec3 x, d;
    evalEdgeChainPointTangent(*in.geom.getEdgePolygon(edg, false), 0, &x, &d);
    const DVec3 c = circle->center;
    // The x axis points from the centre to the chosen end vertex and the y axis along the tangent,
    // so the circle passes through the vertex at (radius, 0) of the plane.
    const Array<double, 2> plane = geom3partitionPlane(
        c, c + geom3partitionUnit(geom3partitionColumn(in.coords, v) - c), c + geom3partitionUnit(d));
    // The full circle consists of two arcs, and both are labelled with the same selected edge.
    return geom3partitionWithHistory(Geom3::embedInPlane(geom3partitionCircle(circle->radius), plane), 0,
                                     geom3partitionAssoc(in.counts, {2, 2, 0}, 1, {edg, edg}));
}

// The shapes of one tool's selected faces by kind, in face order, each with its direction, its
// association and the largest magnitude among the numbers of its kind.
struct Geom3partitionShapes {
    struct Entry {
        std::shared_ptr<FaceShapeData> shape;
        vngeom::Direction dir;
        std::shared_ptr<vngeom::GeomAssoc> assoc;
    };
    // Indexed by the shape kind, which therefore has to be 0, 1 or 2 for plane, cylinder and
    // sphere.
    std::array<std::vector<Entry>, 3> kinds;
    // Gives CoordHashMap the scale of the numbers it compares for each kind.
    std::array<double, 3> largest{0.0, 0.0, 0.0};
};

// The key of a shape for merging coincident ones.
std::vector<double> geom3partitionKey(const FaceShapeData& shape)
{
    // The key lengths differ by kind (6 for a plane, 7 for a cylinder, 4 for a sphere), so keys
    // are compared within one kind. The direction of the face is not part of the key.
    switch (shape.getShape()) {
    case FaceShapePlane: {
        const auto& p = static_cast<const PlaneData&>(shape);
        return {p.point[0], p.point[1], p.point[2], p.normal[0], p.normal[1], p.normal[2]};
    }
    case FaceShapeCylinder: {
        const auto& c = static_cast<const CylinderData&>(shape);
        return {c.axisPoint[0], c.axisPoint[1], c.axisPoint[2], c.axis[0], c.axis[1], c.axis[2], c.radius};
    }
    case FaceShapeSphere: {
        const auto& s = static_cast<const SphereData&>(shape);
        return {s.center[0], s.center[1], s.center[2], s.radius};
    }
    default:
        throw vnbase::Exception(geom3partitionSource, __LINE__, "Internal_geometry_error");
    }
}

Geom3partitionShapes geom3partitionGather(const Geom3& tool, const std::vector<int>& faces)
{
    // Vertices, edges and faces of the square, cylinder surface and sphere, in the order of the
    // kinds. For the cylinder, extruding a circle of 2 vertices and 2 arcs doubles both and adds 2
    // side edges and 2 faces: 4, 6, 2. These must follow any change to how the shapes are built.
    static const std::array<std::array<int, 3>, 3> outputs{{{4, 4, 1}, {4, 6, 2}, {6, 12, 8}}};
    const std::vector<int> counts = geom3partitionCounts(tool);
    Geom3partitionShapes shapes;
    for (int f : faces) {
        vngeom::Direction dir = vngeom::DirAlong;
        std::shared_ptr<FaceShapeData> shape = tool.getFaceShapeData(f, dir, FaceShapeAny);
        if (!shape)
            throw vnbase::Exception(geom3partitionSource, __LINE__, "Internal_geometry_error");
        // Computed before kind is used as an index: an unsupported shape throws here and never
        // reaches the arrays.
        const std::vector<double> key = geom3partitionKey(*shape);
        const int kind = shape->getShape();
        const auto n = static_cast<std::size_t>(outputs[kind][2]);
        // Each output face is labelled with the tool face f, so a sphere gets a list of eight
        // times f.
        shapes.kinds[kind].push_back(
            {shape, dir, geom3partitionAssoc(counts, outputs[kind], 2, std::vector<int>(n, f))});
        for (double v : key)
            shapes.largest[kind] = std::max(shapes.largest[kind], std::abs(v));
    }
    return shapes;
}

// The entries whose key is new, in order.
std::vector<const Geom3partitionShapes::Entry*> geom3partitionDistinct(const Geom3partitionShapes& shapes, int kind)
{
    std::vector<const Geom3partitionShapes::Entry*> out;
    const auto& entries = shapes.kinds[kind];
    // The first entry is needed below to learn the key length, so an empty kind has to leave here.
    if (entries.empty())
        return out;
    const std::vector<double> probe = geom3partitionKey(*entries[0].shape);
    CoordHashMap seen(static_cast<unsigned>(probe.size()), shapes.largest[kind],
                      static_cast<unsigned>(entries.size()), false, 1e-4, 0.01);
    // The first of several coincident shapes is kept, and with it that face's direction and
    // association. The returned pointers refer into shapes, which must stay alive and unchanged.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (seen.insert(geom3partitionKey(*entries[i].shape).data(), static_cast<int>(i), true).second)
            out.push_back(&entries[i]);
    return out;
}

// The region to be cut: its box, centre and half diagonal.
struct Geom3partitionRegion {
    Array<double, 2> box;
    DVec3 centre;
    // Radius of the ball about the centre that contains the whole box.
    double radius;
};

std::shared_ptr<Geom3> geom3partitionSquare(const Geom3partitionRegion& region, const PlaneData& p)
{
    Array<double, 2> plane;
    Geom3::createWorkPlaneFromBaseNormal(p.point, p.normal, plane);
    return Geom3::createPartitioningRectangle(region.box, plane);
}

// The cylinder surface from 1.2 R below to 1.2 R above the box centre's projection onto the
// axis; empty when it misses the ball of radius R about the centre.
std::shared_ptr<Geom3> geom3partitionCylinder(const Geom3partitionRegion& region, const CylinderData& cyl,
                                              vngeom::Direction dir)
{
    const std::shared_ptr<Geom2> circle = geom3partitionCircle(cyl.radius);
    const DVec3& a = cyl.axis;
    // Drops the box centre onto the axis. This formula needs an axis of unit length.
    const DVec3 q = cyl.axisPoint + dot(region.centre - cyl.axisPoint, a) * a;
    const double dist = (region.centre - q).norm(), r = cyl.radius, R = region.radius;
    // The surface meets the ball when dist and r differ by at most R. With R = 2, r = 1 and dist =
    // 3.5 the cylinder passes outside the ball; with r = 5 and dist = 1 the ball lies wholly
    // inside it. Written as a negation, the test also returns empty when a value is not a number.
    if (!(r <= R + dist && dist <= r + R))
        return nullptr;
    Array<double, 2> plane;
    // The ball reaches at most R from q along the axis, so starting 1.2 R below and extruding by
    // 2.4 R leaves 0.2 R to spare at both ends. For R = 10 the surface starts 12 below q and is 24
    // long.
    Geom3::createWorkPlaneFromBaseNormal(q - 1.2 * R * a, a, plane);
    std::shared_ptr<Geom> surface = geom3part_cast(std::shared_ptr<Geom>(Geom3::embedInPlane(circle, plane)));
    vnbase::Prop opts;
    auto distance = std::make_shared<Array<double, 2>>(1, 1);
    (*distance)(0, 0) = 2.4 * R;
    opts.setArray2DDouble("distance", distance);
    opts.setArray2DDouble("wrkpln", std::make_shared<Array<double, 2>>(plane));
    tolvexGeomUtil()->extrude(surface, opts, 0);
    // The boundary is swapped for faces directed along the shape, the reverse of the rule in
    // geom3partitionSphere.
    if (dir == vngeom::DirAlong)
        surface->swapBndOrient();
    return geom3_cast(surface);
}

std::shared_ptr<Geom3> geom3partitionSphere(const SphereData& s, vngeom::Direction dir)
{
    std::shared_ptr<Geom3> sphere = tolvexGeomUtil()->createSphere(2, "bezier");
    Array<double, 2> factor(3, 1), centre(3, 1), displacement(3, 1);
    for (int i = 0; i < 3; ++i) {
        factor(i, 0) = s.radius;
        displacement(i, 0) = s.center[i];
    }
    Geom& g = *sphere;
    vnbase::Prop scaleOpts, scaleOut, moveOpts, moveOut;
    // Scaling has to come before the move, or the factor would act on the displacement too.
    g.scale(factor, centre, scaleOpts, scaleOut);
    g.move(displacement, moveOpts, moveOut);
    if (dir == vngeom::DirAgainst)
        g.swapBndOrient();
    return sphere;
}

// The squares, cylinder surfaces and spheres of one tool, coincident shapes merged.
void geom3partitionExtend(const Geom3partitionRegion& region, const Geom3& tool, const std::vector<int>& faces,
                          int parent, std::vector<std::shared_ptr<Geom3>>& out)
{
    // Kept in a local for the whole function because the distinct lists hold pointers into it.
    const Geom3partitionShapes shapes = geom3partitionGather(tool, faces);
    for (const auto* e : geom3partitionDistinct(shapes, FaceShapePlane))
        out.push_back(geom3partitionWithHistory(
            geom3partitionSquare(region, static_cast<const PlaneData&>(*e->shape)), parent, e->assoc));
    // A cylinder that misses the region comes back empty and adds nothing, so a tool may give
    // fewer objects than it has distinct shapes.
    for (const auto* e : geom3partitionDistinct(shapes, FaceShapeCylinder))
        if (auto cyl = geom3partitionCylinder(region, static_cast<const CylinderData&>(*e->shape), e->dir))
            out.push_back(geom3partitionWithHistory(cyl, parent, e->assoc));
    for (const auto* e : geom3partitionDistinct(shapes, FaceShapeSphere))
        out.push_back(geom3partitionWithHistory(geom3partitionSphere(static_cast<const SphereData&>(*e->shape), e->dir),
                                                parent, e->assoc));
}

}  // namespace

std::shared_ptr<Geom3> Geom3::embedInPlane(const std::shared_ptr<Geom2>& geom, const Array<double, 2>& plane)
{
    vnbase::Prop opts;
    // The options take a shared array, so the plane is copied and the caller's array is not tied
    // to them.
    opts.setArray2DDouble("wrkpln", std::make_shared<Array<double, 2>>(plane));
    return tolvexGeomUtil()->embedInWorkPlane(geom, opts);
}

std::shared_ptr<Geom> Geom3::partitionFaces(std::shared_ptr<Geom>& geom, const std::vector<int>& faces,
                                            const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                            vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run)
{
    // Required by the general call, but its content is not passed on to the caller.
    std::vector<int> failed;
    return Geom::partitionEntities(geom, 2, faces, tools, false, failed, opts, out, run);
}

void Geom3::createWorkPlaneFromBaseNormal(const DVec3& base, const DVec3& normal, Array<double, 2>& plane)
{
    // Picks the coordinate axis least aligned with the normal, so that the projection below keeps
    // a good length. The normal must have unit length; then some component is below 1 and an axis
    // is found. A vector with no component below 1 in magnitude throws.
    double best = 1.0;
    int axis = -1;
    for (int i = 0; i < 3; ++i)
        if (std::abs(normal[i]) < best) {
            best = std::abs(normal[i]);
            axis = i;
        }
    if (axis < 0)
        throw vnbase::Exception(geom3partitionSource, __LINE__, "TOLVEX_assertion_failure");
    DVec3 e(0, 0, 0);
    e[axis] = 1.0;
    // Removes the part of e along the normal, which leaves a direction in the plane. For normal
    // (0,0,1) the first axis wins the tie, u is (1,0,0) and the cross product gives (0,1,0) as the
    // second direction.
    const DVec3 u = geom3partitionUnit(e - dot(normal, e) * normal);
    plane = geom3partitionPlane(base, base + u, base + cross(normal, u));
}

std::shared_ptr<Geom3> Geom3::createPartitioningRectangle(const Array<double, 2>& box, const Array<double, 2>& plane)
{
    const DVec3 lower = geom3partitionColumn(box, 0), extent = geom3partitionColumn(box, 1);
    const DVec3 origin = geom3partitionColumn(plane, 0);
    const DVec3 d = lower + extent / 2 - origin;
    double largest = std::max({std::abs(extent[0]), std::abs(extent[1]), std::abs(extent[2])});
    // A box shrunk to a point would give a square of no size, so a unit length takes over.
    if (largest == 0)
        largest = 1;
    const DVec3 u = geom3partitionUnit(geom3partitionColumn(plane, 1) - origin);
    const DVec3 y = geom3partitionColumn(plane, 2) - origin;
    // The third plane point need not be at right angles to the x axis, so its share along u is
    // taken out first.
    const DVec3 w = geom3partitionUnit(y - dot(y, u) * u);
    // Centres the square on the box centre as projected into the plane, wherever the plane's
    // origin lies. The half side is twice the largest extent: a box of 1 x 2 x 3 gives s = 6 and a
    // side of 12, well beyond the box.
    const double x0 = dot(d, u), y0 = dot(d, w), s = 0.5 * 4 * largest;
    return embedInPlane(tolvexGeomUtil()->createRectangle(2, "bezier", x0 - s, x0 + s, y0 - s, y0 + s), plane);
}

void Geom3::createPartitioningObjectsFromVtx(const std::vector<int>& faces, const std::vector<int>& vertices,
                                             std::vector<std::vector<std::shared_ptr<Geom>>>& objects,
                                             std::vector<std::vector<int>>& pairs) const
{
    geom3partitionCheckFaces(*this, faces);
    for (int v : vertices)
        geom3partitionCheck(v, getNumVtx(), "Vertex_index_not_valid", "Vertex", __LINE__);
    // New entries are appended, so the objects of face k follow whatever the list already held.
    // The pairs list is different: it is sized to the faces and each entry is overwritten.
    objects.reserve(objects.size() + faces.size());
    const auto& facVtx = getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    const std::set<int> selected(vertices.begin(), vertices.end());
    Array<double, 2> coords;
    getVtxCoord(coords);
    pairs.resize(faces.size());
    std::set<int> used;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const int f = faces[k];
        const std::vector<int> onFace = geom3partitionSelectedOn(facVtx[f], selected);
        if (onFace.size() < 2)
            throw vnbase::Exception(geom3partitionSource, __LINE__,
                                    "Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices");
        used.insert(onFace.begin(), onFace.end());
        const std::set<std::pair<int, int>> facePairs = geom3partitionNearestPairs(onFace, coords);
        // Pairs are stored flat, two numbers each: (0,1) and (1,2) become 0, 1, 1, 2, in the same
        // order as the objects.
        pairs[k].clear();
        for (const auto& [a, b] : facePairs) {
            pairs[k].push_back(a);
            pairs[k].push_back(b);
        }
        objects.push_back(createPartitioningObjectsFromVtxPairs(f, coords, facePairs));
    }
    // Compares counts, so a vertex lying on none of the faces ends here, and so does one that is
    // listed twice.
    if (used.size() != vertices.size())
        throw vnbase::Exception(geom3partitionSource, __LINE__,
                                "Each_selected_vertex_must_be_adjacent_to_a_selected_face");
}

std::vector<std::shared_ptr<Geom>> Geom3::createPartitioningObjectsFromVtxPairs(
    int face, const Array<double, 2>& coords, const std::set<std::pair<int, int>>& pairs) const
{
    geom3partitionCheck(face, getNumFac(), "Face_index_not_valid", "Face", __LINE__);
    // A vertex must exist in the geometry and also have a column in coords. With 8 vertices and a
    // 3 x 5 array the limit is 5; with fewer than three rows it is 0, and any pair is refused.
    const int known = std::min(getNumVtx(), coords.dim(0) < 3 ? 0 : static_cast<int>(coords.dim(1)));
    for (const auto& [a, b] : pairs)
        for (int v : {a, b})
            geom3partitionCheck(v, known, "Vertex_index_not_valid", "Vertex", __LINE__);
    const bool planar = isEntityLinear(2, face);
    // A squared length, to match geom3partitionOffSurface.
    const double g = getTrueGScale(SecondBox), tol = g * g * 1e-12;
    const bool composite = isVirtual(2, face);
    // On virtual geometry the surface is evaluated under the index of the real face. This matters
    // just for planar faces that are not virtual themselves, since the others are not evaluated
    // below.
    const int evalFace =
        planar && !composite && isVirtualGeom() ? geom3virtual_cast(*this).getRealFacIx(face) : face;
    std::vector<std::shared_ptr<Geom>> out;
    out.reserve(pairs.size());
    for (const auto& [a, b] : pairs) {
        bool disk = !planar;
        if (planar && !composite) {
            const double off = std::max(geom3partitionOffSurface(*this, face, evalFace, coords, a),
                                        geom3partitionOffSurface(*this, face, evalFace, coords, b));
            // A segment would miss the surface if its ends lie off it, so a disk is used instead.
            // The factor 100 on squared values tightens the distance limit tenfold: with g = 1 it
            // is 1e-7.
            disk = 100 * off > tol;
        }
        out.push_back(disk ? geom3partitionDisk(*this, face, coords, a, b) : geom3partitionSegment(coords, a, b));
    }
    return out;
}

void Geom3::createPartitioningObjectsFromEdg(const std::vector<int>& faces, const std::vector<int>& edges,
                                             std::vector<std::vector<std::shared_ptr<Geom3>>>& objects) const
{
    geom3partitionCheckFaces(*this, faces);
    for (int e : edges)
        geom3partitionCheck(e, getNumEdg(), "Edge_index_not_valid", "Edge", __LINE__);
    objects.resize(faces.size());
    // Held for the whole function, since facEdg and edgVtx refer into it.
    const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
    const auto& facEdg = adjacency->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& edgVtx = adjacency->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    Array<double, 2> coords;
    getVtxCoord(coords);
    const std::set<int> selected(edges.begin(), edges.end());
    const std::vector<int> counts = geom3partitionCounts(*this);
    std::set<int> used;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const int f = faces[k];
        const std::vector<int> onFace = geom3partitionSelectedOn(facEdg[f], selected);
        // Each face needs at least one selected edge, just as each edge needs a face, which is
        // tested after the loop.
        if (onFace.empty())
            throw vnbase::Exception(geom3partitionSource, __LINE__,
                                    "Each_selected_edge_must_be_adjacent_to_a_selected_face");
        used.insert(onFace.begin(), onFace.end());
        const std::shared_ptr<vngeom::Box> faceBox = getFacBox(f);
        // The plain box serves the squares, which are oversized anyway; the one grown by 1.2
        // serves the straight lines.
        const Geom3partitionFaceInput in{*this,   edgVtx, coords, counts, f, geom3partitionBox(*faceBox, 1.0),
                                         geom3partitionBox(*faceBox, 1.2)};
        const bool planar = isEntityLinear(2, f);
        for (int e : onFace)
            objects[k].push_back(planar ? geom3partitionPlanarFaceObject(in, e)
                                        : geom3partitionCurvedFaceObject(in, e));
    }
    // An edge given twice is counted once in used and so also fails here.
    if (used.size() != edges.size())
        throw vnbase::Exception(geom3partitionSource, __LINE__,
                                "Each_selected_edge_must_be_adjacent_to_a_selected_face");
}

void Geom3::createPartitioningSurfFromFac(const std::vector<std::shared_ptr<Geom>>& objects,
                                          const std::vector<std::vector<int>>& domains,
                                          const std::vector<std::shared_ptr<Geom3>>& tools,
                                          const std::vector<std::vector<int>>& toolFaces,
                                          std::vector<std::shared_ptr<Geom3>>& out, vnbase::Prop& opts)
{
    if (toolFaces.size() != tools.size())
        throw vnbase::Exception(geom3partitionSource, __LINE__, "Internal_geometry_error",
                                "One face list per tool expected");
    // All tools are checked before the first object is made, so a bad index leaves out untouched.
    for (std::size_t k = 0; k < tools.size(); ++k)
        geom3partitionCheckFaces(*tools[k], toolFaces[k]);
    if (opts.getString("partitionwith") == "faces") {
        // In this mode the tool faces are used as they are, with one object per tool stored at the
        // tool's index. In the other mode the objects are appended, and a tool may give several or
        // none.
        out.resize(tools.size());
        for (std::size_t k = 0; k < tools.size(); ++k) {
            std::shared_ptr<vngeom::GeomAssoc> assoc;
            out[k] = geom3partitionWithHistory(geom3_cast(tools[k]->extractEntities(2, toolFaces[k], assoc)),
                                               static_cast<int>(k), assoc);
        }
        return;
    }
    Geom3partitionRegion region{Array<double, 2>(3, 2), DVec3(), 0.0};
    Geom::getDomBoundingBox(objects, domains, region.box, 1.0);
    const DVec3 extent = geom3partitionColumn(region.box, 1);
    region.centre = geom3partitionColumn(region.box, 0) + extent / 2;
    // Half the diagonal: an extent of 2 x 2 x 1 has length 3 and gives radius 1.5.
    region.radius = extent.norm() / 2;
    for (std::size_t k = 0; k < tools.size(); ++k)
        geom3partitionExtend(region, *tools[k], toolFaces[k], static_cast<int>(k), out);
}
