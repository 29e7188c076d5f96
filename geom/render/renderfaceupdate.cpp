/*
 * Keeps the state of single triangles while a face triangulation is updated, and writes a
 * triangulation as text for debugging. A triangle holds three indices into a shared point list,
 * its current unit normal, a reference normal and one flag per corner. Moving a corner recomputes
 * the normal and flags the corner when the triangle turned over or collapsed. The addSwapEdges
 * overloads then collect edges at flagged corners or at merge vertices into a caller's set and
 * report whether it grew.
 */
#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "tqutil/replacementfile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <locale>
#include <ostream>

namespace {

using faceretri::ascendingPair;
using faceretri::isKeptSegment;

}  // namespace

RenderTriUpdate::RenderTriUpdate(int c0, int c1, int c2, const Points& points)
    : vtx{c0, c1, c2}, normal(), refNormal(), flipped{false, false, false}
{
    updateNormal(points);
    // The first computed normal becomes the reference; for a triangle degenerate at creation that
    // is the default vector.
    refNormal = normal;
}

// The reference comes from the caller here, so it can differ from the normal of the three corners.
RenderTriUpdate::RenderTriUpdate(int c0, int c1, int c2, const vnvec::DVec3& reference, const Points& points)
    : vtx{c0, c1, c2}, normal(), refNormal(reference), flipped{false, false, false}
{
    updateNormal(points);
}

// Returns true when the new normal is at 90 degrees or more to the stored one, or when the
// triangle is degenerate.
bool RenderTriUpdate::updateNormal(const Points& points)
{
    const vnvec::DVec3& p0 = points[static_cast<std::size_t>(vtx[0])].first;
    const vnvec::DVec3 a = points[static_cast<std::size_t>(vtx[1])].first - p0;
    const vnvec::DVec3 b = points[static_cast<std::size_t>(vtx[2])].first - p0;
    const vnvec::DVec3 n = cross(a, b);
    const double n2 = n.norm2();
    // Both sides are squared, so the test asks whether the shorter of a and b reaches more than
    // 1e-7 away from the line of the longer one. With a = (1, 0, 0), b = (0, 1e-8, 0) gives 1e-16
    // against 1e-14 and is degenerate, while b = (0, 1e-6, 0) gives 1e-12 and passes. Two zero
    // edges compare 0 > 0, which keeps the division below from a zero length.
    if (n2 > 1e-14 * std::max(a.norm2(), b.norm2())) {
        const vnvec::DVec3 unit = n / std::sqrt(n2);
        // The comparison needs the previous normal, so it must come before the assignment.
        const bool turned = dot(unit, normal) <= 0;
        normal = unit;
        return turned;
    }
    normal = vnvec::DVec3();
    return true;
}

void RenderTriUpdate::setVtx(int corner, int v, const Points& points)
{
    setVtx(corner, v);
    // The flag is set but not cleared here: a later move that does not turn the triangle leaves it
    // standing.
    if (updateNormal(points)) flipped[static_cast<std::size_t>(corner)] = true;
}

bool RenderTriUpdate::addCornerEdges(int corner, const Constrained& constrained,
                                     std::set<std::pair<int, int>>& out) const
{
    // The corners of the two edges at each corner, in the order (0, 1) (0, 2) (1, 2).
    static constexpr int ends[3][2][2] = {{{0, 1}, {0, 2}}, {{0, 1}, {1, 2}}, {{0, 2}, {1, 2}}};
    bool grew = false;
    // For vtx {7, 4, 9} and corner 1 this visits (7, 4) and (4, 9), entered as (4, 7) and (4, 9).
    for (const auto& end : ends[corner]) {
        const int a = vtx[static_cast<std::size_t>(end[0])], b = vtx[static_cast<std::size_t>(end[1])];
        // Ascending pairs make the two triangles at an edge yield one entry, so the result is true
        // only for an edge new to the set.
        if (!isKeptSegment(constrained, a, b)) grew |= out.insert(ascendingPair(a, b)).second;
    }
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    bool grew = false;
    for (int corner = 0; corner < 3; ++corner)
        if (flipped[static_cast<std::size_t>(corner)]) grew |= addCornerEdges(corner, constrained, out);
    return grew;
}

bool RenderTriUpdate::addSwapEdges(const std::set<int>& mergeVertices, const std::vector<int>& sourceOf,
                                   const Constrained& constrained, std::set<std::pair<int, int>>& out) const
{
    // Corners are local indices, while mergeVertices holds source vertices, hence the step through
    // sourceOf, which must cover each corner.
    bool grew = false;
    for (int corner = 0; corner < 3; ++corner)
        if (mergeVertices.count(sourceOf[static_cast<std::size_t>(vtx[static_cast<std::size_t>(corner)])]) != 0)
            grew |= addCornerEdges(corner, constrained, out);
    return grew;
}

// The corner after v in triangle order, wrapping from the last to the first. v must be a corner,
// since any other value also yields vtx[0].
int RenderTriUpdate::nextVtx(int v) const
{
    if (vtx[0] == v) return vtx[1];
    if (vtx[1] == v) return vtx[2];
    return vtx[0];
}

RenderFaceUpdate::RenderFaceUpdate(const vngeom::VirtualTopo& topo_,
                                   const std::vector<std::pair<int, vngeom::Direction>>& faces_,
                                   const vndatacarrier::RenderDrawGeom3D& src_,
                                   const SortedIntPairHash<int>& curveSegments_, const std::set<int>& mergeVertices_,
                                   const std::map<int, int>& collapsedEdges_, const std::set<int>& faceEdges_,
                                   const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgeFaces_,
                                   const std::vector<std::vector<int>>& curveVertexIds_,
                                   const std::vector<std::vector<int>>& sheetVertexIds_,
                                   const vnvec::TqBoolVector& usedFaces_, const std::map<int, int>& vertexMerge_,
                                   const std::map<int, int>& mergeOrigin_)
    : topo(topo_),
      faces(faces_),
      src(src_),
      mergeVertices(mergeVertices_),
      collapsedEdges(collapsedEdges_),
      faceEdges(faceEdges_),
      edgeFaces(edgeFaces_),
      curveVertexIds(curveVertexIds_),
      sheetVertexIds(sheetVertexIds_),
      usedFaces(usedFaces_),
      vertexMerge(vertexMerge_),
      mergeOrigin(mergeOrigin_),
      curveSegments(curveSegments_)
{
}

// Debug dump

void RenderFaceUpdate::saveToTextFile(const Points& points, const Tris& tris, const std::string& fileName,
                                      const std::string& title)
{
    serial_detail::ReplacementFile file(fileName);
    if (!file.isOpen()) return;
    std::ostream& out = file.stream();
    // The classic locale keeps a decimal point and ungrouped digits whatever the global locale is.
    out.imbue(std::locale::classic());
    out.precision(7);
    out << "# Debug dump. " << title << "\n"
        << "# Major & minor version\n0 1 \n1 # number of tags\n# Tags\n5 mesh1 \n1 # number of types\n# Types\n"
           "3 obj \n\n# --------- Object 0 ----------\n\n0 0 1 \n4 Mesh # class\n4 # version\n3 # sdim\n"
        << points.size() << " # number of mesh vertices\n"
        << "0 # lowest mesh vertex index\n\n# Mesh vertex coordinates\n";
    // Points are written in list order from index 0, so the corner indices below refer to them
    // unchanged.
    for (const auto& [position, normal] : points)
        out << position.x() << " " << position.y() << " " << position.z() << "\n";
    out << "\n1 # number of element types\n\n# Type #0\n\n3 tri # type name\n\n\n3 # number of vertices per element\n"
        << tris.size() << " # number of elements\n"
        << "# Elements\n";
    for (const RenderTriUpdate& t : tris) out << t.vtx[0] << " " << t.vtx[1] << " " << t.vtx[2] << "\n";
    out << "\n0 # number of geometric entity indices\n";
    // The target is replaced only after the written file was finished successfully.
    if (file.finish()) file.replaceTarget();
}
