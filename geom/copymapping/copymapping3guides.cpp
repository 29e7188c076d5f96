/*
 * Places guide points beside straight runs of vertices and supplies the vertex tests that go with
 * them. A guide point sits half the line's length away from the line's middle, on the side to
 * which an adjoining edge bends. addCollinearGuidePoints searches a vertex list for lines, while
 * addAnchorLineGuidePoints takes the line through two given vertices; both clear the output and
 * leave the placing to addLineGuidePoints, which appends. The axis k chosen for a line travels
 * with it, because the later divisions need the direction's component k to be non-zero.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace vngeom {

namespace {

using vnvec::DVec3;

// The first axis, x before y before z, on which d exceeds tol in size; -1 when none does.
int copymapping3SignificantAxis(const DVec3& d, double tol)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(d[k]) > tol)
            return k;
    return -1;
}

// The squared residual of the offset e from the line of the direction dk (dk[k] = 1).
double copymapping3Residual2(const DVec3& e, const DVec3& dk, int k) { return (e - dk * e[k]).norm2(); }

// The polygon point at the fraction f of the edge's arc length, minus A; the polygon's failure
// propagates.
class Copymapping3EdgeSampler {
public:
    Copymapping3EdgeSampler(const GeomMesh& g, int edge, const DVec3& A) : A_(A)
    {
        copymapping3_detail::require3(edge >= 0 && edge < g.getNumEnt(1), __LINE__,
                                      "Edge number outside the geometry");
        polygon_ = g.getEdgePolygon(edge, false);
        copymapping3_detail::require3(polygon_ != nullptr, __LINE__, "Edge without polygon");
        polygon_->checkError();
        length_ = polygon_->getArcLength();
    }
    DVec3 offset(double f) const
    {
        // The fraction becomes a length along the chain: with a length of 8, f = 0.3 is evaluated
        // at 2.4.
        const double s = f * length_;
        DVec3 x;
        polygon_->edgeChainEval(1, &s, 0, &x, nullptr, nullptr, nullptr);
        return x - A_;
    }

private:
    std::shared_ptr<EdgePolygon> polygon_;
    DVec3 A_;
    double length_ = 0;
};

// The offsets of the edge's samples that leave the line: the mid-point, or when it lies on the
// line the points at 0.3 and 0.8; none when a sample falls on A.
std::vector<DVec3> copymapping3LeavingSamples(const Copymapping3EdgeSampler& sampler, const DVec3& dk, int k,
                                              double t2)
{
    // An S-shaped edge can cross the line at its middle, so a mid-point on the line does not prove
    // the edge straight. A sample within the tolerance of A has no usable direction, and the
    // caller divides by the sample's length.
    DVec3 q = sampler.offset(0.5);
    if (q.norm2() < t2)
        return {};
    if (copymapping3Residual2(q, dk, k) > t2)
        return {q};
    std::vector<DVec3> out;
    for (double f : {0.3, 0.8}) {
        q = sampler.offset(f);
        if (q.norm2() < t2)
            return {};
        if (copymapping3Residual2(q, dk, k) > t2)
            out.push_back(q);
    }
    return out;
}

}  // namespace

// Compares each pair once and leaves the result squared, so it has to be compared with a squared
// length. Fewer than two vertices give 0.
double CopyMapping3::maxSquaredDistance(const Array<double, 2>& coords, const std::vector<int>& vertices)
{
    double best = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const DVec3 p = copymapping3_detail::vertexPoint(coords, vertices[i]);
        for (std::size_t j = i + 1; j < vertices.size(); ++j)
            best = std::max(best, (copymapping3_detail::vertexPoint(coords, vertices[j]) - p).norm2());
    }
    return best;
}

bool CopyMapping3::verticesCollinear(double tol, const Array<double, 2>& coords,
                                     const std::vector<int>& vertices) const
{
    const std::size_t n = vertices.size();
    if (n == 0)
        return false;
    if (n <= 2)
        return true;
    const double tol2 = tol * tol;
    const DVec3 p0 = copymapping3_detail::vertexPoint(coords, vertices[0]);
    // Vertices that coincide with the first give no direction, so f moves past them. If it reaches
    // the last vertex, at most two distinct places remain, and those lie on one line.
    std::size_t f = 1;
    while (f + 1 < n && (copymapping3_detail::vertexPoint(coords, vertices[f]) - p0).norm2() < tol2)
        ++f;
    if (f + 1 == n)
        return true;
    const DVec3 d = copymapping3_detail::vertexPoint(coords, vertices[f]) - p0;
    // The length of d reaches tol here, yet each component may still be within it: with tol = 1, d
    // = (0.6, 0.6, 0.6) has the squared length 1.08 and no significant axis. That case throws,
    // since d[k] below needs a valid k.
    const int k = copymapping3SignificantAxis(d, tol);
    if (k < 0)
        throw vnbase::Exception(copymapping3_detail::SOURCE3, __LINE__, "Internal_mesh_error");
    // With dk[k] = 1, subtracting dk * e[k] cancels component k, so the residual is measured
    // across axis k and not at right angles to the line. For dk = (1, 1, 0) and e = (2, 3, 0) its
    // square is 1, while the squared distance to the line is 0.5.
    const DVec3 dk = d / d[k];
    for (std::size_t i = f + 1; i < n; ++i)
        if (copymapping3Residual2(copymapping3_detail::vertexPoint(coords, vertices[i]) - p0, dk, k) > tol2)
            return false;
    return true;
}

// Keeps the order and the repeats of b. Collecting into a local vector first allows out to be the
// same object as a or b.
void CopyMapping3::commonVertices(const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& out)
{
    std::vector<int> common;
    for (int v : b)
        if (std::find(a.begin(), a.end(), v) != a.end())
            common.push_back(v);
    out = std::move(common);
}

// A and B must differ along axis k, since L and u[k] are both divisors.
void CopyMapping3::addLineGuidePoints(const GeomMesh& g, const AdjCache& adj, const DVec3& A, const DVec3& B, int k,
                                      const std::vector<int>& lineVertices, const std::vector<int>& edges,
                                      std::vector<DVec3>& out) const
{
    copymapping3_detail::require3(k >= 0 && k < 3, __LINE__, "Axis outside the space");
    const double L = (B - A).norm();
    const DVec3 u = (B - A) / L;
    const double h = L / 2;
    const DVec3 uk = u / u[k];
    const double t2 = absTol * absTol;

    const DomAdj::AdjLists& vtxEdg = cachedLists(adj, 0, 1);
    std::vector<int> atLine;
    for (int v : lineVertices)
        for (const auto& [e, direction] : copymapping3_detail::listAt3(vtxEdg, v))
            atLine.push_back(e);
    // Sorted for the binary search below; an edge that joins two line vertices appears twice,
    // which does no harm there.
    std::sort(atLine.begin(), atLine.end());

    bool found = false;
    for (int e : edges) {
        if (!std::binary_search(atLine.begin(), atLine.end(), e))
            continue;
        for (const DVec3& q : copymapping3LeavingSamples(Copymapping3EdgeSampler(g, e, A), uk, k, t2)) {
            const DVec3 qh = q / q.norm();
            const DVec3 w = qh - u * dot(u, qh);
            // Only the side counts, not how far the edge bulges: w is the part of qh at right
            // angles to the line, rescaled to h. With A = (0, 0, 0), B = (2, 0, 0) and q = (1,
            // 0.2, 0), w points along y and c is (1, 1, 0).
            const DVec3 c = A + u * h + w * (h / w.norm());
            if (std::none_of(out.begin(), out.end(), [&](const DVec3& o) { return (o - c).norm2() < t2; })) {
                out.push_back(c);
                found = true;
            }
        }
    }
    if (found)
        return;
    // Without a new point from an edge, a perpendicular is built from u alone. Setting v[k] to
    // -across / u[k] makes dot(u, v) = across - across = 0; for u = (0.6, 0.8, 0) and k = 0, v is
    // about (-1.067, 0.8, 0).
    DVec3 v = u;
    double across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != k)
            across += u[i] * u[i];
    v[k] = -across / u[k];
    // For a line along an axis v all but vanishes, so a fixed other axis is used: axis 1 for k = 0
    // or 2, axis 0 for k = 1.
    if (v.norm2() < t2)
        v[std::abs(k - 1)] = u[k];
    out.push_back(A + u * h + v * (h / v.norm()));
}

void CopyMapping3::addCollinearGuidePoints(const GeomMesh& g, const Array<double, 2>& coords, const AdjCache& adj,
                                           const std::vector<int>& vertices, const std::vector<int>& edges,
                                           std::vector<DVec3>& out) const
{
    out.clear();
    const std::size_t n = vertices.size();
    const double t2 = absTol * absTol;
    const auto p = [&](int v) { return copymapping3_detail::vertexPoint(coords, v); };
    std::vector<char> used(n, 0);
    // used[i] is tested only here, so the inner loop keeps pairing vertex i with later vertices
    // that lie on none of its lines so far. Vertex i can thus start several lines, while each
    // other vertex belongs to the first line that takes it.
    for (std::size_t i = 0; i < n; ++i) {
        if (used[i])
            continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (used[j])
                continue;
            const DVec3 d = p(vertices[j]) - p(vertices[i]);
            const int k = copymapping3SignificantAxis(d, absTol);
            if (k < 0)
                continue;
            used[i] = used[j] = 1;
            const DVec3 dk = d / d[k];
            double far = std::fabs(d[k]);
            int b = vertices[j];
            std::vector<int> line;
            for (std::size_t m = j + 1; m < n; ++m) {
                if (used[m])
                    continue;
                const DVec3 e = p(vertices[m]) - p(vertices[i]);
                if (copymapping3Residual2(e, dk, k) > t2)
                    continue;
                if (std::fabs(e[k]) > far) {
                    far = std::fabs(e[k]);
                    b = vertices[m];
                }
                used[m] = 1;
                line.push_back(vertices[m]);
            }
            line.push_back(vertices[j]);
            // Two passes find the ends: b is farthest from vertices[i] along axis k, then a is
            // farthest from b. For x = 0, 1, -3 in list order, b moves from 1 to -3, and a moves
            // from 0 to 1 because 4 exceeds 3.
            int a = vertices[i];
            double spread = far;
            for (int x : line)
                if (const double s = std::fabs((p(b) - p(x))[k]); s > spread) {
                    spread = s;
                    a = x;
                }
            line.push_back(vertices[i]);
            addLineGuidePoints(g, adj, p(a), p(b), k, line, edges, out);
        }
    }
}

void CopyMapping3::addAnchorLineGuidePoints(const GeomMesh& g, const Array<double, 2>& coords, const AdjCache& adj,
                                            const std::vector<int>& vertices, const std::vector<int>& edges, int a,
                                            int b, std::vector<DVec3>& out) const
{
    const DVec3 A = copymapping3_detail::vertexPoint(coords, a);
    const DVec3 B = copymapping3_detail::vertexPoint(coords, b);
    const DVec3 d = B - A;
    const int k = copymapping3SignificantAxis(d, absTol);
    if (k < 0)
        copymapping3_detail::fail3(__LINE__, "Failed_to_deduce_transformation",
                                   showMappingHint
                                       ? "Distance between mapping points is less than a tolerance. Modify the mapping."
                                       : "Distance between mapping points is less than a tolerance.");
    const DVec3 dk = d / d[k];
    // The line is unbounded, so vertices beyond a or b also count and bring in their edges, but
    // the ends stay a and b.
    std::vector<int> line;
    for (int x : vertices)
        if (copymapping3Residual2(copymapping3_detail::vertexPoint(coords, x) - A, dk, k) <= absTol * absTol)
            line.push_back(x);
    out.clear();
    addLineGuidePoints(g, adj, A, B, k, line, edges, out);
}

}  // namespace vngeom
