// Which curves and faces of a 2D render carrier lie in or touch a box, a ball or a disk sector.
#include "renderdraw2dsupport.h"
#include "tqdatacarrier/renderdrawgeom2d.h"
#include "tqgeom/renderdrawgeom2dalgo.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

using renderdraw2d::fail2D;
using Edge2D = std::pair<int, int>;

vnvec::DVec2 at(const vndatacarrier::Vertex2D& v) { return {v.x, v.y}; }

// The edges used by an odd number of the face's triangles, ascending.
std::vector<Edge2D> faceBoundaryEdges(const vndatacarrier::Face2D& face)
{
    // Three vertex indices per triangle; the loop bound ignores an incomplete triple at the end.
    const std::vector<int>& t = face.getTriangleArray();
    std::vector<Edge2D> all;
    all.reserve(t.size());
    for (std::size_t k = 0; k + 2 < t.size(); k += 3)
        for (int c = 0; c < 3; ++c) {
            const int a = t[k + c], b = t[k + (c + 1) % 3];
            // The smaller index goes first, so that two triangles running along a shared edge in
            // opposite directions give equal pairs: 2-0 and 0-2 both become (0, 2).
            all.emplace_back(std::min(a, b), std::max(a, b));
        }
    // Sorting puts equal edges next to each other, which the run count below depends on.
    std::sort(all.begin(), all.end());
    std::vector<Edge2D> boundary;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j] == all[i]) ++j;
        // An edge shared by two triangles is interior and cancels out. Triangles 0 1 2 and 0 2 3
        // give (0, 2) twice, leaving (0, 1), (0, 3), (1, 2) and (2, 3).
        if ((j - i) % 2 == 1) boundary.push_back(all[i]);
        i = j;
    }
    return boundary;
}

// True for an empty vertex array, so the callers test candidate() first.
template <typename Test>
bool everyVertex(const std::vector<vndatacarrier::Vertex2D>& v, Test&& test)
{
    return std::all_of(v.begin(), v.end(), [&](const vndatacarrier::Vertex2D& p) { return test(at(p)); });
}

// Tests consecutive vertex pairs and stops at the first hit. A curve with fewer than two vertices
// has no segment and gives false, so it never touches a region.
template <typename Test>
bool someSegment(const vndatacarrier::Curve2D& curve, Test&& test)
{
    const std::vector<vndatacarrier::Vertex2D>& v = curve.getVertexArray();
    for (std::size_t k = 1; k < v.size(); ++k)
        if (test(at(v[k - 1]), at(v[k]))) return true;
    return false;
}

// The edge's indices go into the vertex array unchecked: the triangle array must name existing
// vertices.
template <typename Test>
bool someBoundaryEdge(const vndatacarrier::Face2D& face, Test&& test)
{
    const std::vector<vndatacarrier::Vertex2D>& v = face.getVertexArray();
    for (const auto& [a, b] : faceBoundaryEdges(face))
        if (test(at(v[a]), at(v[b]))) return true;
    return false;
}

// An entity with render data whose box meets the region's.
template <typename Entity>
bool candidate(const Entity& entity, const vndatacarrier::BoundingBox2D& box)
{
    // Validity comes first, so the box of an entity without render data is not consulted.
    return entity.isValid() && entity.getBoundingBox().intersects(box);
}

// Axis-aligned box given as min x, max x, min y, max y. The bounds reject far entities before the
// test by vertex or segment.
class BoxRegion {
public:
    // Needs at least four entries, which queryBox() ensures; further ones are dropped.
    explicit BoxRegion(const std::vector<double>& box)
        : box_(box.begin(), box.begin() + 4), bounds_(box[0], box[1], box[2], box[3])
    {
    }

    template <typename Entity>
    bool inside(const Entity& e) const
    {
        // Testing vertices is enough: a box is convex, so a segment or triangle whose corners lie
        // in it lies in it entirely.
        return candidate(e, bounds_) && everyVertex(e.getVertexArray(), [&](const vnvec::DVec2& p) { return holds(p); });
    }
    bool touches(const vndatacarrier::Curve2D& c) const
    {
        return candidate(c, bounds_) && someSegment(c, [&](const auto& p, const auto& q) {
                   return segmentTouchesBox(box_, p, q);
               });
    }
    // A face vertex in the box settles it before the boundary is built: the face then meets
    // the box through a boundary edge or holds the whole box.
    bool touches(const vndatacarrier::Face2D& f) const
    {
        if (!candidate(f, bounds_)) return false;
        const std::vector<vndatacarrier::Vertex2D>& v = f.getVertexArray();
        if (std::any_of(v.begin(), v.end(), [&](const vndatacarrier::Vertex2D& p) { return holds(at(p)); })) return true;
        // When no boundary edge meets the box, the box is either wholly in the face or wholly
        // outside it, so its centre decides for all of it.
        return someBoundaryEdge(f, [&](const auto& p, const auto& q) { return segmentTouchesBox(box_, p, q); }) ||
               faceContainsPoint(f, (box_[0] + box_[1]) / 2, (box_[2] + box_[3]) / 2);
    }

private:
    bool holds(const vnvec::DVec2& p) const
    {
        // The borders belong to the box. If clipping leaves a minimum above its maximum, no point
        // passes.
        return p.x() >= box_[0] && p.x() <= box_[1] && p.y() >= box_[2] && p.y() <= box_[3];
    }

    std::vector<double> box_;
    vndatacarrier::BoundingBox2D bounds_;
};

// Full disk around a centre. Distances are compared as squares, which saves the square roots;
// SectorRegion also uses it for its outer and inner circles.
class BallRegion {
public:
    BallRegion(const vnvec::DVec2& centre, double radius)
        : c_(centre), r2_(radius * radius),
          bounds_(centre.x() - radius, centre.x() + radius, centre.y() - radius, centre.y() + radius)
    {
    }

    template <typename Entity>
    bool inside(const Entity& e) const
    {
        // As with the box, the disk is convex, so its vertices settle the whole entity; a vertex
        // exactly on the circle counts as inside.
        return candidate(e, bounds_) &&
               everyVertex(e.getVertexArray(), [&](const vnvec::DVec2& p) { return (p - c_).norm2() <= r2_; });
    }
    bool touches(const vndatacarrier::Curve2D& c) const
    {
        return candidate(c, bounds_) && someSegment(c, [&](const auto& p, const auto& q) {
                   // Strict: with radius 2, a curve whose nearest point is at distance 2 gives 4 <
                   // 4 and does not touch.
                   return squaredDistanceToSegment(c_, p, q) < r2_;
               });
    }
    bool touches(const vndatacarrier::Face2D& f) const
    {
        return candidate(f, bounds_) && (someBoundaryEdge(f, [&](const auto& p, const auto& q) {
                                             // Here the circle itself counts, unlike for curves.
                                             // If no boundary edge reaches the disk, the disk is
                                             // wholly in or wholly outside the face, and the
                                             // centre tells which.
                                             return squaredDistanceToSegment(c_, p, q) <= r2_;
                                         }) ||
                                         faceContainsPoint(f, c_.x(), c_.y()));
    }
    const vndatacarrier::BoundingBox2D& bounds() const { return bounds_; }

private:
    vnvec::DVec2 c_;
    double r2_;
    vndatacarrier::BoundingBox2D bounds_;
};

// The part of a ring between two radii and two angles. Containment is put together from the outer
// disk, the inner disk and the angles; touching is left to the sector's own segment test.
class SectorRegion {
public:
    explicit SectorRegion(const DiskSector2D& sector)
        : s_(sector), outer_(sector.centre, sector.outerRadius), inner_(sector.centre, sector.innerRadius)
    {
    }

    bool inside(const vndatacarrier::Curve2D& c) const
    {
        if (!withinOuter(c)) return false;
        const double r2 = s_.innerRadius * s_.innerRadius;
        // Vertices beyond the inner circle do not suffice, since a segment between them can cross
        // the hole. With inner radius 1, the segment from (-2, 0.5) to (2, 0.5) has both ends
        // outside but comes within 0.5 of the centre: 0.25 < 1, so the curve is refused. An inner
        // radius of 0 means no hole, and the box test skips curves far from it.
        if (s_.innerRadius > 0 && c.getNumVertices() >= 2 && c.getBoundingBox().intersects(inner_.bounds()) &&
            someSegment(c, [&](const auto& p, const auto& q) { return squaredDistanceToSegment(s_.centre, p, q) < r2; }))
            return false;
        return inAngles(c);
    }
    bool inside(const vndatacarrier::Face2D& f) const
    {
        // inner_.touches() also holds for a face that surrounds the hole without an edge near it,
        // because it tests the centre. A boundary edge just reaching the inner circle refuses the
        // face as well.
        return withinOuter(f) && !(s_.innerRadius > 0 && inner_.touches(f)) && inAngles(f);
    }
    bool touches(const vndatacarrier::Curve2D& c) const
    {
        return candidate(c, s_.boundingBox) &&
               someSegment(c, [&](const auto& p, const auto& q) { return s_.intersectsSegment(p, q); });
    }
    bool touches(const vndatacarrier::Face2D& f) const
    {
        if (!candidate(f, s_.boundingBox)) return false;
        // One point of the sector is enough for the last test: when no boundary edge meets the
        // sector, the face holds all of it or none.
        const vnvec::DVec2 interior = s_.getInteriorPoint();
        return someBoundaryEdge(f, [&](const auto& p, const auto& q) { return s_.intersectsSegment(p, q); }) ||
               faceContainsPoint(f, interior.x(), interior.y());
    }

private:
    template <typename Entity>
    bool withinOuter(const Entity& e) const
    {
        // The sector's box can be smaller than the full disk's, so it is tried before the vertices
        // are measured.
        return candidate(e, s_.boundingBox) && outer_.inside(e);
    }
    template <typename Entity>
    bool inAngles(const Entity& e) const
    {
        return everyVertex(e.getVertexArray(), [&](const vnvec::DVec2& p) { return s_.inAngleRange(p.x(), p.y()); });
    }

    // A reference, not a copy: the sector must outlive the region, which is why the callers keep
    // it in a named local.
    const DiskSector2D& s_;
    BallRegion outer_;
    BallRegion inner_;
};

// Whether entity e of dimension dim passes the region's test of the mode.
template <typename Region>
bool passes(const vndatacarrier::RenderDrawGeom2D& carrier, const Region& region, int dim, bool contained, int e)
{
    // Any dim other than 1 is taken as faces here, so callers run requirePickingDim() first.
    // Entities are numbered from 0.
    const int count = dim == 1 ? carrier.getNumCurves() : carrier.getNumFaces();
    if (e < 0 || e >= count) fail2D(__LINE__, "TOLVEX_assertion_failure");
    if (dim == 1) return contained ? region.inside(carrier.curve(e)) : region.touches(carrier.curve(e));
    return contained ? region.inside(carrier.face(e)) : region.touches(carrier.face(e));
}

// Contained: whether every listed entity passes; touching: whether some does.
template <typename Region>
bool anyOrAll(const vndatacarrier::RenderDrawGeom2D& carrier, const Region& region, int dim, bool contained,
              const std::vector<int>& entities)
{
    // Stops at the first entity that decides: a failing one when contained, a passing one when
    // touching. Indices after it are not range checked.
    for (int e : entities)
        if (passes(carrier, region, dim, contained, e) != contained) return !contained;
    // Nothing decided early, so all passed or none touched. An empty list therefore gives true
    // when contained and false when touching.
    return contained;
}

// Appends to result without clearing it, keeping the order and any duplicates of the list.
template <typename Region>
void appendPassing(const vndatacarrier::RenderDrawGeom2D& carrier, const Region& region, int dim, bool contained,
                   const std::vector<int>& entities, std::vector<int>& result)
{
    for (int e : entities)
        if (passes(carrier, region, dim, contained, e)) result.push_back(e);
}

// Dimension 1 selects curves and 2 faces; each public method checks this before it looks at the
// box, centre or radii.
void requirePickingDim(int dim, const char* key)
{
    if (dim != 1 && dim != 2) fail2D(__LINE__, key);
}

// The query box, in the touching mode clipped to the carrier's box grown by a tenth of its
// larger side.
std::vector<double> queryBox(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& box,
                             bool contained)
{
    if (box.size() < 4) fail2D(__LINE__, "Invalid_function_argument");
    // Returned as given, possibly with more than four entries; BoxRegion reads the first four.
    if (contained) return box;
    const vndatacarrier::BoundingBox2D& b = carrier.getBoundingBox();
    // For a carrier spanning 0 to 10 in x and 0 to 4 in y the margin is 0.1 * 10 = 1, used on both
    // axes.
    const double margin = 0.1 * std::max(static_cast<double>(b.getMaxX()) - b.getMinX(),
                                         static_cast<double>(b.getMaxY()) - b.getMinY());
    // With that carrier, a query from -100 to 5 in x becomes -1 to 5. The box centre that the face
    // test uses thus moves along with the clipped box.
    return {std::max(b.getMinX() - margin, box[0]), std::min(b.getMaxX() + margin, box[1]),
            std::max(b.getMinY() - margin, box[2]), std::min(b.getMaxY() + margin, box[3])};
}

vnvec::DVec2 ballCentre(const std::vector<double>& centre)
{
    // Entries past the second are ignored.
    if (centre.size() < 2) fail2D(__LINE__, "Invalid_function_argument");
    return {centre[0], centre[1]};
}

}  // namespace

bool RenderDrawGeom2DAlgo::isInBox(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& box,
                                   int dim, bool contained, const std::vector<int>& entities)
{
    requirePickingDim(dim, contained ? "Invalid entity dimension" : "Invalid_entity_dimension");
    return anyOrAll(carrier, BoxRegion(queryBox(carrier, box, contained)), dim, contained, entities);
}

void RenderDrawGeom2DAlgo::findEntitiesInBox(const vndatacarrier::RenderDrawGeom2D& carrier,
                                             const std::vector<double>& box, int dim, bool contained,
                                             const std::vector<int>& entities, std::vector<int>& result)
{
    requirePickingDim(dim, "Invalid entity dimension");
    appendPassing(carrier, BoxRegion(queryBox(carrier, box, contained)), dim, contained, entities, result);
}

bool RenderDrawGeom2DAlgo::isInBall(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                                    double radius, int dim, bool contained, const std::vector<int>& entities)
{
    requirePickingDim(dim, "Invalid entity dimension");
    return anyOrAll(carrier, BallRegion(ballCentre(centre), radius), dim, contained, entities);
}

void RenderDrawGeom2DAlgo::findEntitiesInBall(const vndatacarrier::RenderDrawGeom2D& carrier,
                                              const std::vector<double>& centre, double radius, int dim,
                                              bool contained, const std::vector<int>& entities,
                                              std::vector<int>& result)
{
    requirePickingDim(dim, "Invalid entity dimension");
    appendPassing(carrier, BallRegion(ballCentre(centre), radius), dim, contained, entities, result);
}

bool RenderDrawGeom2DAlgo::isInDisk(const vndatacarrier::RenderDrawGeom2D& carrier, const std::vector<double>& centre,
                                    double outerRadius, double innerRadius, double startAngle, double endAngle,
                                    int dim, bool contained, const std::vector<int>& entities)
{
    requirePickingDim(dim, "Invalid entity dimension");
    // Named rather than built inside the call, since SectorRegion refers to it throughout the
    // test.
    const DiskSector2D sector(centre, outerRadius, innerRadius, startAngle, endAngle);
    return anyOrAll(carrier, SectorRegion(sector), dim, contained, entities);
}

void RenderDrawGeom2DAlgo::findEntitiesInDisk(const vndatacarrier::RenderDrawGeom2D& carrier,
                                              const std::vector<double>& centre, double outerRadius,
                                              double innerRadius, double startAngle, double endAngle, int dim,
                                              bool contained, const std::vector<int>& entities,
                                              std::vector<int>& result)
{
    requirePickingDim(dim, "Invalid entity dimension");
    // Built once for the whole list and kept alive until the last entity has been tested.
    const DiskSector2D sector(centre, outerRadius, innerRadius, startAngle, endAngle);
    appendPassing(carrier, SectorRegion(sector), dim, contained, entities, result);
}

}  // namespace vngeom
