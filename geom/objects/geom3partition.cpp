#include "geom3.h"

#include "domadj.h"
#include "exception.h"
#include "geom2.h"
#include "itolvexgeomutil.h"
#include "nanutil.h"
#include "prop.h"
#include "tqarray/array.h"

#include <algorithm>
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

DVec3 geom3partitionUnit(const DVec3& v) { return v / v.norm(); }

// A 3 x 3 work plane of the three points.
Array<double, 2> geom3partitionPlane(const DVec3& origin, const DVec3& x, const DVec3& y)
{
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
    const DVec3 m = (xa + xb) / 2, h = xb - m;
    const double r = h.norm();
    std::shared_ptr<Geom2> disk =
        tolvexGeomUtil()->createEllipse(2, "analyticmfd", 0.0, 0.0, r, r, 2 * std::numbers::pi);
    DVec3 na, nb;
    g.getFacNormalInVtx(face, a, na);
    g.getFacNormalInVtx(face, b, nb);
    const DVec3 n = geom3partitionUnit(na + nb);
    return Geom3::embedInPlane(disk, geom3partitionPlane(m, m + h / r, m + n));
}

// The surface point at the vertex's face parameters, squared distance from the vertex.
double geom3partitionOffSurface(const Geom3& g, int face, const Array<double, 2>& coords, int v)
{
    vnvec::DVec2 par;
    g.getVtxParFac(face, v, par);
    DVec3 x;
    g.evalCoordFac(vngeom::Param2d{par[0], par[1], face}, x);
    return (x - geom3partitionColumn(coords, v)).norm2();
}

// The selected vertices adjacent to the face, ascending.
std::vector<int> geom3partitionFaceVertices(const vngeom::DomAdj::AdjList& adjacent, const std::set<int>& selected)
{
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
        if (partner >= 0)
            pairs.insert({std::min(v, partner), std::max(v, partner)});
    }
    return pairs;
}

}  // namespace

std::shared_ptr<Geom3> Geom3::embedInPlane(const std::shared_ptr<Geom2>& geom, const Array<double, 2>& plane)
{
    vnbase::Prop opts;
    opts.setArray2DDouble("wrkpln", std::make_shared<Array<double, 2>>(plane));
    return tolvexGeomUtil()->embedInWorkPlane(geom, opts);
}

std::shared_ptr<Geom> Geom3::partitionFaces(std::shared_ptr<Geom>& geom, const std::vector<int>& faces,
                                            const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                            vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run)
{
    std::vector<int> failed;
    return Geom::partitionEntities(geom, 2, faces, tools, false, failed, opts, out, run);
}

void Geom3::createWorkPlaneFromBaseNormal(const DVec3& base, const DVec3& normal, Array<double, 2>& plane)
{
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
    const DVec3 u = geom3partitionUnit(e - dot(normal, e) * normal);
    plane = geom3partitionPlane(base, base + u, base + cross(normal, u));
}

std::shared_ptr<Geom3> Geom3::createPartitioningRectangle(const Array<double, 2>& box, const Array<double, 2>& plane)
{
    const DVec3 lower = geom3partitionColumn(box, 0), extent = geom3partitionColumn(box, 1);
    const DVec3 origin = geom3partitionColumn(plane, 0);
    const DVec3 d = lower + extent / 2 - origin;
    double largest = std::max({std::abs(extent[0]), std::abs(extent[1]), std::abs(extent[2])});
    if (largest == 0)
        largest = 1;
    const DVec3 u = geom3partitionUnit(geom3partitionColumn(plane, 1) - origin);
    const DVec3 y = geom3partitionColumn(plane, 2) - origin;
    const DVec3 w = geom3partitionUnit(y - dot(y, u) * u);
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
    objects.reserve(objects.size() + faces.size());
    const auto& facVtx = getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    const std::set<int> selected(vertices.begin(), vertices.end());
    Array<double, 2> coords;
    getVtxCoord(coords);
    pairs.resize(faces.size());
    std::set<int> used;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const int f = faces[k];
        const std::vector<int> onFace = geom3partitionFaceVertices(facVtx[f], selected);
        if (onFace.size() < 2)
            throw vnbase::Exception(geom3partitionSource, __LINE__,
                                    "Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices");
        used.insert(onFace.begin(), onFace.end());
        const std::set<std::pair<int, int>> facePairs = geom3partitionNearestPairs(onFace, coords);
        pairs[k].clear();
        for (const auto& [a, b] : facePairs) {
            pairs[k].push_back(a);
            pairs[k].push_back(b);
        }
        objects.push_back(createPartitioningObjectsFromVtxPairs(f, coords, facePairs));
    }
    if (used.size() != vertices.size())
        throw vnbase::Exception(geom3partitionSource, __LINE__,
                                "Each_selected_vertex_must_be_adjacent_to_a_selected_face");
}

std::vector<std::shared_ptr<Geom>> Geom3::createPartitioningObjectsFromVtxPairs(
    int face, const Array<double, 2>& coords, const std::set<std::pair<int, int>>& pairs) const
{
    geom3partitionCheck(face, getNumFac(), "Face_index_not_valid", "Face", __LINE__);
    const int known = std::min(getNumVtx(), coords.dim(0) < 3 ? 0 : static_cast<int>(coords.dim(1)));
    for (const auto& [a, b] : pairs)
        for (int v : {a, b})
            geom3partitionCheck(v, known, "Vertex_index_not_valid", "Vertex", __LINE__);
    const bool planar = isEntityLinear(2, face);
    const double g = getTrueGScale(SecondBox), tol = g * g * 1e-12;
    const bool composite = isVirtual(2, face);
    std::vector<std::shared_ptr<Geom>> out;
    out.reserve(pairs.size());
    for (const auto& [a, b] : pairs) {
        bool disk = !planar;
        if (planar && !composite) {
            const double off = std::max(geom3partitionOffSurface(*this, face, coords, a),
                                        geom3partitionOffSurface(*this, face, coords, b));
            disk = 100 * off > tol;
        }
        out.push_back(disk ? geom3partitionDisk(*this, face, coords, a, b) : geom3partitionSegment(coords, a, b));
    }
    return out;
}
