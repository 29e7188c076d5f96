/*
 * Groups mesh triangles into faces, orients them and lays a face out in a plane. determineFace
 * grows one face from a seed over the neighbour links and marks its triangles through facIx;
 * orientFace then works on those marks and makes each connected patch follow its largest triangle.
 * For the parameters, parameterizableFace picks a plane and parameterizeFace projects onto it, so
 * the second needs the origin and normal that the first returned with true. Slot k of a triangle
 * stands for corner k and also for the edge from corner k to corner (k + 1) % 3, and the code
 * relies on this throughout.
 */
#include "tqgeom/geommeshimport.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace vngeom {

namespace {

using vnvec::DVec3;

DVec3 geommeshimportNormal(const GeomMeshImport::Triangle& t) { return {t.normal[0], t.normal[1], t.normal[2]}; }

// The vector must not have length zero, as the division has no guard.
DVec3 geommeshimportUnit(const DVec3& v) { return v / v.norm(); }

// The extrusion state of one face: the direction once set, corrected by every candidate that
// passes.
struct GeommeshimportExtrusion {
    DVec3 direction{0, 0, 0};
    bool set = false;
    int corrections = 0;

    // The first candidate sets the direction and always passes. Later ones must be nearly
    // perpendicular to it, and each that passes also changes it, so the outcome depends on the
    // order of the calls.
    bool test(const DVec3& candidate, const DVec3& seed, double extrTol)
    {
        if (!set) {
            direction = geommeshimportUnit(cross(candidate, seed));
            set = true;
            return true;
        }
        // The tolerance tightens as the direction becomes better supported: 3 * extrTol before any
        // correction, 2 * extrTol after one, extrTol from the second on. The negated comparison
        // also turns away a NaN.
        const double bounds[3] = {3 * extrTol, 2 * extrTol, extrTol};
        if (!(std::abs(dot(candidate, direction / direction.norm())) < bounds[std::min(corrections, 2)]))
            return false;
        const DVec3 w = geommeshimportUnit(cross(candidate, seed));
        // The cross product flips its sign with the side of the seed normal on which the candidate
        // leans, so w is added with the sign that agrees with the direction; otherwise opposite
        // terms would cancel. The sum is not normalized, which lets earlier directions keep their
        // weight and is why the test above divides by the norm.
        direction = dot(direction, w) >= 0 ? direction + w : direction - w;
        ++corrections;
        return true;
    }
};

// One curvature value of a candidate against the running sum of the face.
bool geommeshimportCurvaturePasses(double value, double sum, std::size_t count, double curvTol)
{
    // This is the relative distance of value from the mean sum / count, multiplied out. With sum
    // 4, count 4 and value 1.1 it is |4.4 - 4| / 4 = 0.1. A sum that is not positive cannot serve
    // as divisor, hence the separate rule below.
    if (sum > 0)
        return std::abs(value * static_cast<double>(count) - sum) / sum < curvTol;
    return value > 0.1;
}

// The plane frame of a unit normal.
struct GeommeshimportFrame {
    DVec3 eu, ev;

    explicit GeommeshimportFrame(const DVec3& n)
    {
        // phi and theta are the spherical angles of n, and eu, ev and n form a right-handed
        // orthonormal set. The normal (1, 0, 0) gives eu = (0, 1, 0) and ev = (0, 0, 1). At the
        // poles atan2(0, 0) is 0, so the frame is defined there as well. acos needs n[2] within -1
        // to 1.
        const double phi = std::atan2(n[1], n[0]);
        const double theta = std::acos(n[2]);
        eu = DVec3(-std::sin(phi), std::cos(phi), 0);
        ev = DVec3(-std::cos(phi) * std::cos(theta), -std::sin(phi) * std::cos(theta), std::sin(theta));
    }
};

// The (u, v) of slot k of t in the plane through origin.
std::pair<double, double> geommeshimportUV(const GeommeshimportFrame& frame, const DVec3& origin,
                                           const GeomMeshImport::Triangle& t, int k)
{
    const DVec3 d = DVec3(t.x[k], t.y[k], t.z[k]) - origin;
    return {dot(d, frame.eu), dot(d, frame.ev)};
}

// The larger of the u and v extents of the listed slots in the plane.
double geommeshimportExtent(const std::vector<int>& faceTris, const std::vector<GeomMeshImport::Triangle>& tris,
                            const GeommeshimportFrame& frame, const DVec3& origin)
{
    // With no triangles the bounds stay infinite and the result is minus infinity, which the
    // caller's test for a positive extent refuses.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double umin = inf, umax = -inf, vmin = inf, vmax = -inf;
    for (const int i : faceTris)
        for (int k = 0; k < 3; ++k) {
            const auto [u, v] = geommeshimportUV(frame, origin, tris[static_cast<std::size_t>(i)], k);
            umin = std::min(umin, u);
            umax = std::max(umax, u);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }
    return std::max(umax - umin, vmax - vmin);
}

}  // namespace

GeomMeshImport::GeomMeshImport() = default;

GeomMeshImport::~GeomMeshImport() = default;

// Two triangles with matching orientation run through their shared edge in opposite directions.
// For a = (0, 1, 2) and k = 0, the neighbour (1, 0, 3) fits and (0, 1, 3) does not. If b has no
// link back to a, the pair counts as fitting.
bool GeomMeshImport::checkNeighOrientation(int a, int k, int b, const std::vector<Triangle>& tris) const
{
    const Triangle& ta = tris[static_cast<std::size_t>(a)];
    const Triangle& tb = tris[static_cast<std::size_t>(b)];
    const int* slot = std::find(tb.neighIx, tb.neighIx + 3, a);
    if (slot == tb.neighIx + 3)
        return true;
    const int i = static_cast<int>(slot - tb.neighIx);
    return !(ta.ptIx[k] == tb.ptIx[i] && ta.ptIx[(k + 1) % 3] == tb.ptIx[(i + 1) % 3]);
}

// Exchanging corners 0 and 1 reverses the triangle, and whatever depends on the corner order or
// the side must follow. Calling it twice restores the triangle.
void GeomMeshImport::swapOrientation(int i, std::vector<Triangle>& tris) const
{
    Triangle& t = tris[static_cast<std::size_t>(i)];
    for (double* slots : {t.x, t.y, t.z, t.u, t.v})
        std::swap(slots[0], slots[1]);
    std::swap(t.ptIx[0], t.ptIx[1]);
    for (double& n : t.normal)
        n = -n;
    // Edge 0 still joins the same two corners, but edges 1 and 2 trade places: corners (4, 7, 9)
    // have edges 4-7, 7-9, 9-4, and (7, 4, 9) has 7-4, 4-9, 9-7. Without this the neighbour links
    // would belong to the wrong edges.
    std::swap(t.edgIx[1], t.edgIx[2]);
    std::swap(t.neighIx[1], t.neighIx[2]);
    std::swap(t.upDown[0], t.upDown[1]);
}

// Only triangles with facIx -1 can join. area and faceTris are added to, not reset, so the caller
// decides what they start from.
void GeomMeshImport::determineFace(std::vector<Triangle>& tris, int seed, int facNo, double localCos,
                                   double seedCos, double extrTol, double curvTol, bool planar, bool extrusion,
                                   bool curvature, double& area, std::vector<int>& faceTris) const
{
    tris[static_cast<std::size_t>(seed)].facIx = facNo;
    const DVec3 seedNormal = geommeshimportNormal(tris[static_cast<std::size_t>(seed)]);
    std::vector<int> stack{seed};
    std::set<int> rejected;
    GeommeshimportExtrusion extrusionState;
    double curvSum[2] = {0, 0};
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        area += tris[static_cast<std::size_t>(t)].area;
        faceTris.push_back(t);
        for (int k = 0; k < 3; ++k) {
            const Triangle& from = tris[static_cast<std::size_t>(t)];
            const int c = from.neighIx[k];
            if (c == -1 || tris[static_cast<std::size_t>(c)].facIx != -1)
                continue;
            Triangle& cand = tris[static_cast<std::size_t>(c)];
            const bool ok = checkNeighOrientation(t, k, c, tris);
            // The other half of a quad joins without any test, so a quad is not split between
            // faces. A singular triangle joins too, but the tests below still run for it and
            // update their running state.
            bool take = from.triQuadIx == c || cand.singular;
            if (from.triQuadIx != c) {
                // A neighbour listed the other way round has its normal reversed, so the sign
                // compares it as if already turned. In a flat region such a neighbour has a dot
                // product of -1, and K becomes 1.
                const double s = ok ? 1.0 : -1.0;
                const DVec3 normal = geommeshimportNormal(cand);
                const double K = s * dot(normal, geommeshimportNormal(from));
                const double J = s * dot(normal, seedNormal);
                bool extruded = false;
                // A normal this close to the seed's, within about 0.8 degrees, gives a cross
                // product too short for a reliable direction. It counts as extruded and leaves the
                // state alone.
                if (extrusion)
                    extruded = J > 0.9999 || extrusionState.test(normal, seedNormal, extrTol);
                bool curved = true;
                if (curvature) {
                    curvSum[0] += from.curv[0];
                    curvSum[1] += from.curv[1];
                    const std::size_t m = faceTris.size();
                    curved = geommeshimportCurvaturePasses(cand.curv[0], curvSum[0], m, curvTol) &&
                             geommeshimportCurvaturePasses(cand.curv[1], curvSum[1], m, curvTol);
                }
                if (!take) {
                    // A triangle refused earlier in this call and now reached again needs only the
                    // local angle to fit; the seed, extrusion, curvature and planar tests are
                    // waived. With localCos 0.9 and K 0.95 it is taken even if J is below seedCos.
                    const bool again = rejected.count(c) != 0 && !(K < localCos);
                    const bool refused = J < seedCos || K < localCos || (extrusion && !extruded) || !curved ||
                                         (planar && cand.curv[1] > 0.5);
                    take = again || !refused;
                }
            }
            if (!take) {
                rejected.insert(c);
                continue;
            }
            // The mark is set before the push, so a triangle enters the stack once and its area is
            // counted once. Refused triangles keep facIx -1 and remain free for another seed.
            cand.facIx = facNo;
            cand.visited = true;
            stack.push_back(c);
            // Turning it now, before it is popped, means that its own neighbours are compared with
            // a normal and edge order that already agree with the face.
            if (!ok)
                swapOrientation(c, tris);
        }
    }
}

void GeomMeshImport::orientFace(std::vector<Triangle>& tris) const
{
    std::map<int, std::vector<int>> faces;
    for (std::size_t i = 0; i < tris.size(); ++i)
        faces[tris[i].facIx].push_back(static_cast<int>(i));
    for (const auto& [face, members] : faces) {
        int start = members.front();
        // visited is cleared for the whole face before the fill below starts, as determineFace
        // leaves it set. Among equally large triangles the one with the lowest index is the start.
        for (const int i : members) {
            tris[static_cast<std::size_t>(i)].visited = false;
            if (tris[static_cast<std::size_t>(i)].area > tris[static_cast<std::size_t>(start)].area)
                start = i;
        }
        std::vector<int> stack{start};
        while (!stack.empty()) {
            const int t = stack.back();
            stack.pop_back();
            for (int k = 0; k < 3; ++k) {
                const int c = tris[static_cast<std::size_t>(t)].neighIx[k];
                if (c == -1)
                    continue;
                Triangle& cand = tris[static_cast<std::size_t>(c)];
                // The fill stays inside the face, so a neighbour across a face boundary is neither
                // turned nor followed.
                if (cand.facIx != face || cand.visited)
                    continue;
                if (!checkNeighOrientation(t, k, c, tris))
                    swapOrientation(c, tris);
                cand.visited = true;
                stack.push_back(c);
            }
        }
    }
}

// centre and normal are added to, so both must come in as zero vectors. The centre is the plain
// mean of all triangle corners, a shared point counting once per triangle, while the normal is
// weighted by area. Normals that cancel out leave a zero vector, not a NaN.
void GeomMeshImport::calcAvgFaceNormal(const std::vector<Triangle>& tris, DVec3& centre, DVec3& normal) const
{
    for (const Triangle& t : tris)
        for (int k = 0; k < 3; ++k) {
            centre += DVec3(t.x[k], t.y[k], t.z[k]);
            normal[k] += t.normal[k] * t.area;
        }
    if (!tris.empty())
        centre /= 3.0 * static_cast<double>(tris.size());
    if (normal.norm() > 0)
        normal /= normal.norm();
}

bool GeomMeshImport::parameterizableFaceAux(const std::vector<int>& faceTris, int seed,
                                            const std::vector<Triangle>& tris, DVec3& origin, DVec3& normal) const
{
    DVec3 centre(0, 0, 0), average(0, 0, 0);
    calcAvgFaceNormal(tris, centre, average);
    // b and c are the smallest cosines between a triangle normal and the average or the seed
    // normal, that is, the worst tilt against each candidate plane. A negative seed means there is
    // no seed plane.
    double b = 1.0, c = 1.0;
    for (const int i : faceTris)
        b = std::min(b, dot(average, geommeshimportNormal(tris[static_cast<std::size_t>(i)])));
    if (seed < 0) {
        c = 0;
    } else {
        const DVec3 seedNormal = geommeshimportNormal(tris[static_cast<std::size_t>(seed)]);
        for (const int i : faceTris)
            c = std::min(c, dot(seedNormal, geommeshimportNormal(tris[static_cast<std::size_t>(i)])));
    }
    constexpr double cos85 = 0.08715574274765814;
    // One of the two planes must keep every listed normal within 85 degrees, so that no triangle
    // folds over or shrinks to almost nothing in the projection.
    if (b < cos85 && c < cos85)
        return false;
    DVec3 planeOrigin = centre, planeNormal = average;
    // The plane with the larger worst cosine wins, and a tie goes to the seed: b = 0.3, c = 0.5
    // takes the seed plane, b = 0.6, c = 0.5 the average. A negative seed is not used as an index
    // here, because c is then 0 and any b up to 0 has already returned false.
    if (b <= c) {
        const Triangle& s = tris[static_cast<std::size_t>(seed)];
        planeNormal = geommeshimportNormal(s);
        planeOrigin = DVec3(s.x[0], s.y[0], s.z[0]);
    }
    // Slots of no extent in the plane have no scale.
    if (!(geommeshimportExtent(faceTris, tris, GeommeshimportFrame(planeNormal), planeOrigin) > 0))
        return false;
    // The outputs are written only on success; after false they hold what the caller put in.
    origin = planeOrigin;
    normal = planeNormal;
    return true;
}

bool GeomMeshImport::parameterizableFace(int seed, const std::vector<Triangle>& tris, DVec3& origin,
                                         DVec3& normal) const
{
    std::vector<int> all(tris.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return parameterizableFaceAux(all, seed, tris, origin, normal);
}

void GeomMeshImport::parameterizeFaceAux(const std::vector<int>& faceTris, std::vector<Triangle>& tris,
                                         const DVec3& origin, const DVec3& normal) const
{
    const GeommeshimportFrame frame(normal);
    // One scale serves both directions, which keeps the proportions: extents of 4 by 2 become 1 by
    // 0.5. Values are relative to origin, so they can be negative. The extent must be positive,
    // which parameterizableFaceAux has tested for the same triangles, origin and normal.
    const double scale = geommeshimportExtent(faceTris, tris, frame, origin);
    for (const int i : faceTris) {
        Triangle& t = tris[static_cast<std::size_t>(i)];
        for (int k = 0; k < 3; ++k) {
            const auto [u, v] = geommeshimportUV(frame, origin, t, k);
            t.u[k] = u / scale;
            t.v[k] = v / scale;
        }
    }
}

void GeomMeshImport::parameterizeFace(std::vector<Triangle>& tris, const DVec3& origin, const DVec3& normal) const
{
    std::vector<int> all(tris.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    parameterizeFaceAux(all, tris, origin, normal);
}

// The index is not checked, so i must lie within tris.
void GeomMeshImport::printTriInfo(const std::vector<Triangle>& tris, int i) const
{
    const Triangle& t = tris[static_cast<std::size_t>(i)];
    std::cout << "ptIx: " << t.ptIx[0] << ' ' << t.ptIx[1] << ' ' << t.ptIx[2] << ", triQuadIx: " << t.triQuadIx
              << ", u: " << t.u[0] << ' ' << t.u[1] << ' ' << t.u[2] << ", v: " << t.v[0] << ' ' << t.v[1] << ' '
              << t.v[2] << std::endl;
}

}  // namespace vngeom
