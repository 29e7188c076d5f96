/*
 * Sweeps a 3D part made of edges, or of planar faces in one plane, along a straight line or about
 * an axis, and puts the result in place of the caller's part. extrude and revolve check their
 * options, describe the motion as a SweepMotion and hand it to swept. That places the tables at
 * the start and the end of the motion, stacks both sets, and adds one path edge per vertex and one
 * side face per edge. The helpers depend on this stacking order, because they compute entity
 * numbers from it.
 */
#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/sweptsurfaces.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "constructionsupport.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/transform.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec3;

// How the sweep moves the part: its entities are placed by base, their copies by end; a placed
// vertex sweeps the path curve (parameter range [0, length]); a placed edge curve sweeps the side
// surface (v range [0, span]) whose v direction is the motion.
struct SweepMotion {
    // Both maps apply to the original part. extrude leaves base as constructed, while revolve
    // turns it to the first angle.
    vngeom::Transform base{3};
    vngeom::Transform end{3};
    std::function<std::shared_ptr<TolvexCurve3>(const DVec3& p, double& length)> path;
    std::function<std::shared_ptr<TolvexSurf>(const std::shared_ptr<TolvexCurve3>& profile)> side;
    // A distance for an extrusion, an angle in radians for a revolution.
    double span = 0;
    // The velocity of the motion at a placed point.
    std::function<DVec3(const DVec3& p)> velocity;
};

DVec3 surfaceNormalAt(const TolvexSurf& s, double u, double v)
{
    DVec3 x, xu, xv, xuu, xuv, xvv;
    s.evalDeriv(1, &x, &xu, &xv, &xuu, &xuv, &xvv, u, v);
    // Not scaled to unit length; the caller uses only the sign of its product with another vector.
    return cross(xu, xv);
}

DVec3 faceCentre(const PartTables::Face& f, DVec3* normal)
{
    DVec3 x, xu, xv, xuu, xuv, xvv;
    // The middle of the parameter box may lie outside the face's boundary, but on a plane it still
    // gives the plane's position and normal.
    f.surface->evalDeriv(1, &x, &xu, &xv, &xuu, &xuv, &xvv, (f.umin + f.umax) / 2, (f.vmin + f.vmax) / 2);
    if (normal)
        *normal = cross(xu, xv);
    return x;
}

void curveJet(const TolvexCurve3& c, double t, DVec3& x, DVec3& dx)
{
    double p[3], d[3], dd[3], ddd[3];
    c.evalDeriv(1, p, d, dd, ddd, t);
    x = {p[0], p[1], p[2]};
    dx = {d[0], d[1], d[2]};
}

PartTables placedTables(const PartTables& t, const vngeom::Transform& map)
{
    // The copy shares its curves and surfaces with the source, so each pointer is replaced by the
    // transformed object. The parameter ranges are carried over unchanged, so the transformed
    // curves and surfaces must keep their parametrisation.
    PartTables placed = t;
    for (auto& v : placed.vertices)
        map.transformPoint(v.coord);
    for (auto& e : placed.edges) {
        if (e.curve3)
            e.curve3 = transformedCurve3(e.curve3, map);
        for (auto& p : e.polyline)
            map.transformPoint(p);
    }
    for (auto& f : placed.faces)
        f.surface = transformedSurf(f.surface, map);
    return placed;
}

// The regions of face f of the swept solid: domain f + 1 on the side the motion leaves it to.
void sideRegions(PartTables::Face& face, const PartTables::Face& from, int domain, const SweepMotion& m)
{
    DVec3 normal;
    const DVec3 x = faceCentre(from, &normal);
    const bool normalSide = dot(normal, m.velocity(x)) > 0;
    // Up is the side that normal times sense points to. With normal +z, sense 1 and motion +z the
    // domain goes up; reversing either the sense or the motion puts it down, reversing both puts
    // it up again.
    const bool up = normalSide == (from.sense > 0);
    face.up = up ? domain : 0;
    face.down = up ? 0 : domain;
}

// The side face swept by edge j of the placed tables.
PartTables::Face sideFace(const PartTables& placed, int j, const SweepMotion& m, bool solid, const std::string& op)
{
    const int E = static_cast<int>(placed.edges.size());
    const PartTables::Edge& e = placed.edges[j];
    if (!e.curve3)
        refuseConstruction(__LINE__, op, "an edge without a curve");
    PartTables::Face f;
    f.surface = m.side(e.curve3);
    f.umin = std::min(e.t0, e.t1);
    f.umax = std::max(e.t0, e.t1);
    f.vmax = m.span;
    // s is -1 when the parameter falls from start to end, which flips the whole loop. With 4
    // edges, edge 1 from vertex 1 to 2 and a rising parameter, the loop is edge 1 forward, path
    // edge 10 forward, copy 5 backward, path edge 9 backward.
    const int s = e.t1 > e.t0 ? 1 : -1;
    // Counter-clockwise in the parameters (t, sweep).
    f.edges = {{j, s}, {2 * E + e.end, s}, {E + j, -s}, {2 * E + e.start, -s}};
    if (!solid)
        return f;
    // Both normals are compared at the middle of the profile edge, at v = 0, where the side
    // surface starts from the profile.
    const double tm = (e.t0 + e.t1) / 2;
    DVec3 x, tangent;
    curveJet(*e.curve3, tm, x, tangent);
    const DVec3 sideNormal = surfaceNormalAt(*f.surface, tm, 0);
    // An edge between two faces gets one face's domain on each side, so the side face becomes the
    // wall between the two solids.
    for (int k = 0; k < static_cast<int>(placed.faces.size()); ++k)
        for (const auto& [edge, code] : placed.faces[k].edges) {
            if (edge != j)
                continue;
            // An edge with code 2 has the same face on both sides, so the side face lies within
            // that one domain.
            if (code == 2) {
                f.up = f.down = k + 1;
                continue;
            }
            DVec3 normal;
            faceCentre(placed.faces[k], &normal);
            // The face lies to the left of its boundary about its oriented normal.
            const DVec3 inside = cross(normal * placed.faces[k].sense, tangent * (s * code));
            (dot(sideNormal, inside) > 0 ? f.up : f.down) = k + 1;
        }
    return f;
}

// Checks the part for the sweep: flag 1 planar faces in one plane, flag 0 edges only.
const Tolvex3Part& sweepable(const std::shared_ptr<Geom>& geom, int flag, const std::string& op)
{
    const auto* part = dynamic_cast<const Tolvex3Part*>(geom.get());
    // A null geom ends here too, since casting a null pointer gives null.
    if (!part)
        refuseConstruction(__LINE__, op, "not a stand-in 3D part");
    const PartTables& t = part->getTables();
    if (t.cad)
        refuseConstruction(__LINE__, op, "a part with a CAD representation");
    // swept numbers its domains from 1 and clears the edge regions, which leaves no room for
    // existing domains.
    if (t.numDomains > 0)
        refuseConstruction(__LINE__, op, "a part with domains");
    if (flag == 0) {
        if (!t.faces.empty())
            refuseConstruction(__LINE__, op, "faces swept as curves");
        return *part;
    }
    if (flag != 1)
        refuseConstruction(__LINE__, op, "flag " + std::to_string(flag));
    if (t.faces.empty())
        refuseConstruction(__LINE__, op, "no faces");
    DVec3 n0;
    const DVec3 x0 = faceCentre(t.faces[0], &n0);
    n0 = n0 * (1 / n0.norm());
    // The floor keeps rounding errors from refusing a flat part whose own tolerance is zero.
    const double tol = std::max(part->getAbsTol(), 1e-12);
    for (const auto& f : t.faces) {
        DVec3 n;
        faceCentre(f, &n);
        // For unit normals the cross product's length is the sine of the angle between them, so
        // opposite normals pass as well.
        if (f.surface->getClassID() != "TolvexPlane" || cross(n * (1 / n.norm()), n0).norm() > 1e-9)
            refuseConstruction(__LINE__, op, "faces not planar in one plane");
    }
    // Parallel normals still allow offset planes, so every vertex is measured against the first
    // face's plane, also those on no face.
    for (const auto& v : t.vertices)
        if (std::abs(dot(v.coord - x0, n0)) > tol)
            refuseConstruction(__LINE__, op, "faces not in one plane");
    return *part;
}

// The swept part with the history of the part's first entry followed by the sweep.
std::shared_ptr<Tolvex3Part> swept(const Tolvex3Part& part, const SweepMotion& m, int flag, const std::string& op)
{
    const PartTables placed = placedTables(part.getTables(), m.base);
    const PartTables copy = placedTables(part.getTables(), m.end);
    const int V = static_cast<int>(placed.vertices.size()), E = static_cast<int>(placed.edges.size()),
              F = static_cast<int>(placed.faces.size());
    // For 4 vertices, 4 edges and 1 face, the edges are 0-3 at the start, 4-7 at the end and 8-11
    // along the paths; the faces are 0 at the start, 1 at the end and 2-5 at the sides.
    PartTables t;
    t.sdim = 3;
    t.vertices = placed.vertices;
    t.vertices.insert(t.vertices.end(), copy.vertices.begin(), copy.vertices.end());
    t.edges = placed.edges;
    for (auto e : copy.edges) {
        e.start += V;
        e.end += V;
        t.edges.push_back(std::move(e));
    }
    // Vertex k must become edge 2E + k, the number sideFace uses, so these edges follow both edge
    // sets in vertex order.
    for (int k = 0; k < V; ++k) {
        double length = 0;
        auto path = m.path(placed.vertices[k].coord, length);
        t.edges.push_back(edge3(k, V + k, std::move(path), 0, length));
    }
    const bool solid = flag == 1;
    t.faces = placed.faces;
    // Does nothing for flag 0, as sweepable lets no faces through then.
    for (int k = 0; k < F; ++k) {
        PartTables::Face f = copy.faces[k];
        for (auto& [edge, code] : f.edges)
            edge += E;
        if (solid) {
            sideRegions(t.faces[k], placed.faces[k], k + 1, m);
            // The end face keeps the orientation but has the solid behind it, so it takes the
            // start face's regions swapped: up 1, down 0 becomes up 0, down 1. sideRegions must
            // have run first.
            f.up = t.faces[k].down;
            f.down = t.faces[k].up;
        }
        t.faces.push_back(std::move(f));
    }
    for (int j = 0; j < E; ++j)
        t.faces.push_back(sideFace(placed, j, m, solid, op));
    t.numDomains = solid ? F : 0;
    // A vertex that lay inside a face now ends a path edge, so it no longer names that face.
    for (auto& v : t.vertices)
        v.face = -1;
    for (auto& e : t.edges)
        e.region = 0;

    auto sweepMap = std::make_shared<vngeom::GeomAssoc>(3);
    const int counts[] = {V, E, F}, outCounts[] = {static_cast<int>(t.vertices.size()),
                                                   static_cast<int>(t.edges.size()),
                                                   static_cast<int>(t.faces.size())};
    for (int d = 0; d < 3; ++d) {
        // The identity is the right map because the start entities come first and keep their
        // numbers in the result.
        std::vector<int> image(counts[d]);
        std::iota(image.begin(), image.end(), 0);
        sweepMap->setAssocMap(d, image, outCounts[d]);
    }
    // Region 0 counts as well: two new domains make three numbers, and only 0 has a predecessor.
    sweepMap->setAssocMap(3, {0}, t.numDomains + 1);
    auto history = std::make_shared<AssocHistory>(sweepMap);
    if (const auto earlier = part.getAssocHistory(); earlier && earlier->getNParents() > 0)
        history->preCompose(AssocHistory(std::vector<AssocHistory::Entry>{
            {earlier->getParentIndex(0), earlier->getParentMap(0)}}));
    // Empties t, so the entity counts for the history had to be taken before.
    auto result = Tolvex3Part::fromTables(std::move(t));
    result->setAssocHistory(history);
    return result;
}

double oneValue(const vnbase::Prop& opts, const std::string& key, const std::string& op)
{
    const auto a = opts.getArray2DDouble(key);
    if (a->numel() != 1)
        badConstructionInput(__LINE__, op, "\"" + key + "\" must be 1 x 1");
    return *a->data();
}

}  // namespace

int TolvexGeomUtil::extrude(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, int flag) const
{
    const std::string op = "ITolvexGeomUtil::extrude";
    // Recorded before the checks, so refused calls are noted too.
    tqstub::record(op, geom, &opts, flag);
    // Each of these would change the shape, and ignoring one would return a plain straight sweep
    // instead.
    for (const char* key : {"scale", "twist", "displ"})
        if (opts.got(key))
            refuseConstruction(__LINE__, op, std::string("no \"") + key + "\"");
    const Tolvex3Part& part = sweepable(geom, flag, op);
    DVec3 direction;
    if (opts.got("wrkpln")) {
        const PlaneFrame f = workPlaneFrame(opts, op);
        // Used without scaling, so this product must have unit length for the step to match the
        // span taken from the distance.
        direction = cross(f.u, f.w);
    } else if (flag == 1) {
        const PartTables::Face& f0 = part.getTables().faces[0];
        faceCentre(f0, &direction);
        // A face with sense -1 is swept against its surface normal.
        direction = direction * (f0.sense / direction.norm());
    } else {
        refuseConstruction(__LINE__, op, "no direction");
    }
    const double distance = oneValue(opts, "distance", op);
    if (distance == 0 || !std::isfinite(distance))
        badConstructionInput(__LINE__, op, "the distance must be non-zero");
    // A negative distance turns the direction, not the range: -2 along +z gives step (0, 0, -2),
    // unit (0, 0, -1) and length 2.
    const DVec3 step = direction * distance, unit = direction * (distance > 0 ? 1.0 : -1.0);
    const double length = std::abs(distance);
    SweepMotion m;
    m.end.addTranslation(step);
    m.span = length;
    m.path = [step, length](const DVec3& p, double& pathLength) {
        pathLength = length;
        return std::make_shared<TolvexLine3>(p, p + step);
    };
    m.side = [unit, length](const std::shared_ptr<TolvexCurve3>& profile) -> std::shared_ptr<TolvexSurf> {
        return std::make_shared<TolvexExtrusionSurf>(profile, unit, 0, length);
    };
    m.velocity = [unit](const DVec3&) { return unit; };
    // part refers into the old geom, which is released only once swept has finished reading it.
    geom = swept(part, m, flag, op);
    return 0;
}

void TolvexGeomUtil::revolve(std::shared_ptr<Geom>& geom, vnbase::Prop& opts, vnbase::Prop& out, int flag) const
{
    const std::string op = "ITolvexGeomUtil::revolve";
    tqstub::record(op, geom, &opts, &out, flag);
    const Tolvex3Part& part = sweepable(geom, flag, op);
    const auto axisArray = opts.getArray2DDouble("revaxis");
    const std::vector<double> angles = opts.getVectorDouble("angles");
    if (axisArray->dim(0) != 3 || axisArray->dim(1) != 2 || angles.size() != 2)
        badConstructionInput(__LINE__, op, "\"revaxis\" must be 3 x 2 and \"angles\" two values");
    const Array<double, 2>& ax = *axisArray;
    // The first column is a point on the axis, the second its direction, of any non-zero length.
    const DVec3 point(ax(0, 0), ax(1, 0), ax(2, 0));
    DVec3 axis(ax(0, 1), ax(1, 1), ax(2, 1));
    // Written as a negation so that a NaN length is refused as well.
    if (!(axis.norm() > 0))
        badConstructionInput(__LINE__, op, "no axis direction");
    axis = axis * (1 / axis.norm());
    const double toRad = std::numbers::pi / 180, start = angles[0] * toRad, sweep = (angles[1] - angles[0]) * toRad;
    // The full turn is tested in degrees, free of the rounding of pi. At 360 the end copy would
    // fall onto the start.
    if (!(sweep > 0) || !(angles[1] - angles[0] < 360))
        refuseConstruction(__LINE__, op, "the angles must span less than a full turn");
    const PartTables& t = part.getTables();
    const double tol = std::max(part.getAbsTol(), 1e-12);
    DVec3 side;
    for (const auto& v : t.vertices) {
        // The arm's length is the vertex's distance from the axis, its direction the way the
        // vertex starts to move. About the z axis, vertices at x = 1 and x = -2 give arms along +y
        // and -y, whose negative product refuses the profile.
        const DVec3 arm = cross(axis, v.coord - point);
        if (arm.norm() <= tol)
            refuseConstruction(__LINE__, op, "the profile touches the axis");
        if (side.norm() == 0)
            side = arm;
        else if (dot(side, arm) <= 0)
            refuseConstruction(__LINE__, op, "the profile lies on both sides of the axis");
    }
    for (const auto& f : t.faces) {
        DVec3 n;
        const DVec3 x = faceCentre(f, &n);
        n = n * (1 / n.norm());
        // With the axis in the plane, the motion is perpendicular to the faces, which gives
        // sideRegions a clear sign.
        if (std::abs(dot(n, axis)) > 1e-9 || std::abs(dot(point - x, n)) > tol)
            refuseConstruction(__LINE__, op, "the axis does not lie in the faces' plane");
    }
    const auto rotation = [&](double angle) {
        vngeom::Transform r(3);
        // The rotation turns about the origin, so the axis point is moved there first and moved
        // back afterwards; the order matters.
        r.addTranslation(point * -1.0).addRotation(angle, axis).addTranslation(point);
        return r;
    };
    SweepMotion m;
    m.base = rotation(start);
    m.end = rotation(start + sweep);
    m.span = sweep;
    m.path = [point, axis, sweep](const DVec3& p, double& length) {
        // foot is the nearest point on the axis, and the checks above keep the radius above zero.
        // The arc is given by angles but the edge's range by length: radius 2 through a quarter
        // turn gives about 3.14.
        const DVec3 foot = point + axis * dot(p - point, axis), radial = p - foot;
        const double r = radial.norm();
        length = r * sweep;
        return std::make_shared<TolvexArc3>(foot, radial, cross(axis, radial), r, 0, sweep);
    };
    m.side = [point, axis, sweep](const std::shared_ptr<TolvexCurve3>& profile) -> std::shared_ptr<TolvexSurf> {
        return std::make_shared<TolvexRevolutionSurf>(profile, point, axis, 0, sweep);
    };
    // Left unscaled, since sideRegions needs only the direction.
    m.velocity = [point, axis](const DVec3& p) { return cross(axis, p - point); };
    geom = swept(part, m, flag, op);
}

}  // namespace tqtolvexgeom
