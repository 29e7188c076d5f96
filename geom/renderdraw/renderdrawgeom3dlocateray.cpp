// The ray of the point-in-solid test: a direction clear of the projected triangle edges.
#include "renderdrawgeom3dlocateray.h"

#include "renderdraw2dsupport.h"
#include "renderdraw3druns.h"
#include "renderdraw3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vngeom::renderdraw3d {

namespace {

// A segment in the plane of the ray's exit square, relative to the point.
struct FlatSegment {
    float px, py, qx, qy;
};

// xmin, xmax, ymin, ymax.
using Rectangle = std::array<double, 4>;

// The four quadrants of r, each kept a gap of 1e-4 of r's width from the centre lines,
// counter-clockwise from the upper right.
std::array<Rectangle, 4> quadrantsOf(const Rectangle& r)
{
    const double m = (r[0] + r[1]) / 2;
    const double t = (r[2] + r[3]) / 2;
    const double o = (r[1] - r[0]) * 1e-4;
    return {{{m + o, r[1], t + o, r[3]}, {r[0], m - o, t + o, r[3]}, {r[0], m - o, r[2], t - o},
             {m + o, r[1], r[2], t - o}}};
}

// The quadrant number of a point that lies clear inside of none.
constexpr std::uint8_t noQuadrant = 4;

// Which quadrants of a rectangle a segment touches (segmentTouchesBox), as bits 1 << quadrant.
// A segment whose box lies clear outside a quadrant, or clear inside it, is decided by its box.
class QuadrantTouches {
public:
    // margin: far beyond the rounding of the touch test's centres and half widths, which are at
    // most half the exit square's side.
    QuadrantTouches(const Rectangle& r, double margin) : quadrants_(quadrantsOf(r)), margin_(margin) {}

    const Rectangle& quadrant(int k) const { return quadrants_[static_cast<std::size_t>(k)]; }

    // The quadrant that (x, y) lies clear inside of; a segment with both ends in it touches it alone.
    std::uint8_t strictlyInside(double x, double y) const
    {
        for (std::size_t k = 0; k < 4; ++k) {
            const Rectangle& b = quadrants_[k];
            if (x > b[0] + margin_ && x < b[1] - margin_ && y > b[2] + margin_ && y < b[3] - margin_)
                return static_cast<std::uint8_t>(k);
        }
        return noQuadrant;
    }

    // The quadrant that the rectangle lies inside of by slack beyond the margin; every segment
    // with its ends in it then touches that quadrant alone.
    std::uint8_t holding(const Rectangle& r, double slack) const
    {
        const double m = margin_ + slack;
        for (std::size_t k = 0; k < 4; ++k) {
            const Rectangle& b = quadrants_[k];
            if (r[0] > b[0] + m && r[1] < b[1] - m && r[2] > b[2] + m && r[3] < b[3] - m)
                return static_cast<std::uint8_t>(k);
        }
        return noQuadrant;
    }

    std::uint8_t of(const FlatSegment& s) const
    {
        const double x0 = std::min(s.px, s.qx), x1 = std::max(s.px, s.qx);
        const double y0 = std::min(s.py, s.qy), y1 = std::max(s.py, s.qy);
        // Whether the box reaches the right (quadrants 0, 3), left (1, 2), upper (0, 1) and lower
        // (2, 3) columns and rows.
        const Rectangle& upperRight = quadrants_[0];
        const Rectangle& lowerLeft = quadrants_[2];
        const bool right = x1 >= upperRight[0] - margin_ && x0 <= upperRight[1] + margin_;
        const bool left = x0 <= lowerLeft[1] + margin_ && x1 >= lowerLeft[0] - margin_;
        const bool upper = y1 >= upperRight[2] - margin_ && y0 <= upperRight[3] + margin_;
        const bool lower = y0 <= lowerLeft[3] + margin_ && y1 >= lowerLeft[2] - margin_;
        const std::array<bool, 4> reached{right && upper, left && upper, left && lower, right && lower};
        std::uint8_t touched = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (!reached[k]) continue;
            const Rectangle& b = quadrants_[k];
            const bool inside =
                x0 > b[0] + margin_ && x1 < b[1] - margin_ && y0 > b[2] + margin_ && y1 < b[3] - margin_;
            if (inside || renderdraw2d::segmentTouchesBounds(b[0], b[1], b[2], b[3], {s.px, s.py}, {s.qx, s.qy}))
                touched |= static_cast<std::uint8_t>(1u << k);
        }
        return touched;
    }

private:
    std::array<Rectangle, 4> quadrants_;
    double margin_;
};

// The central projection from p onto the plane of the exit square, at height half above p.
struct Projector {
    vnvec::DVec3 p;
    double half;

    double level() const { return p.z() + half; }

    std::array<float, 2> of(const vndatacarrier::VertexN3D& e) const
    {
        const double height = e.z - p.z();
        return {static_cast<float>((e.x - p.x()) * half / height), static_cast<float>((e.y - p.y()) * half / height)};
    }

    // The rectangle of the projections of a box (least x, y, z, then greatest) that lies at or
    // above the level, which holds the projection of each of its points; none for a box reaching
    // below the level or one that is not finite.
    std::optional<Rectangle> of(const RunBox& box) const
    {
        if (!(box[2] >= level())) return std::nullopt;
        Rectangle r{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (int corner = 0; corner < 8; ++corner) {
            const double x = box[(corner & 1) ? 3 : 0] - p.x();
            const double y = box[(corner & 2) ? 4 : 1] - p.y();
            const double height = box[(corner & 4) ? 5 : 2] - p.z();
            const double mx = x * half / height;
            const double my = y * half / height;
            r = {std::min(r[0], mx), std::max(r[1], mx), std::min(r[2], my), std::max(r[3], my)};
        }
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]))
            return std::nullopt;
        return r;
    }
};

// A sheet being mapped, with its run bounds.
struct MappedSheet {
    const vndatacarrier::Sheet3D* sheet;
    std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds;
};

// A box of a mapped sheet's run bounds, a block (level 0), group (1) or run (2), whose mapped
// rectangle lies inside one quadrant of the current rectangle: every corner of its triangles
// lies at or above the level and maps into that quadrant, so its triangles' edges, three each,
// touch that quadrant alone. The search counts them by the box until a pass splits it.
struct DeferredBox {
    Rectangle mapped;
    std::size_t sheet;
    int level;
    std::size_t index;
};

// The boxes of one level of a sheet's run bounds.
const std::vector<RunBox>& boxesAt(const vndatacarrier::TriangleRunBounds& b, int level)
{
    return level == 0 ? b.blockBoxes : (level == 1 ? b.groupBoxes : b.runBoxes);
}

// The places of the triangles of box index of the level, first and last (exclusive).
std::array<std::size_t, 2> placesOf(const vndatacarrier::TriangleRunBounds& b, int level, std::size_t index)
{
    std::size_t per = vndatacarrier::TriangleRunBounds::trianglesPerRun;
    if (level < 2) per *= vndatacarrier::TriangleRunBounds::runsPerGroup;
    if (level < 1) per *= vndatacarrier::TriangleRunBounds::groupsPerBlock;
    return {index * per, std::min(b.triangleCount(), (index + 1) * per)};
}

// The children of box index of the level (not a run), first and last (exclusive), one level down.
std::array<std::size_t, 2> childrenOf(const vndatacarrier::TriangleRunBounds& b, int level, std::size_t index)
{
    const std::size_t per = level == 0 ? vndatacarrier::TriangleRunBounds::groupsPerBlock
                                       : vndatacarrier::TriangleRunBounds::runsPerGroup;
    return {index * per, std::min(boxesAt(b, level + 1).size(), (index + 1) * per)};
}

// What the mapping of a sheet knows of one of its vertices, kept together so that a vertex read
// in any order costs one line of memory.
struct MappedVertex {
    // The sheet mapping the other entries belong to: those of another are not yet made.
    std::uint32_t made = 0;
    // The VertexCode bits.
    std::uint8_t code = 0;
    // The quadrant of the square the projection lies clear inside of, or noQuadrant.
    std::uint8_t quadrant = 0;
    std::array<float, 2> projection{};
};

struct RayBuffers {
    std::array<std::vector<FlatSegment>, 4> touching;
    std::vector<FlatSegment> segments;
    std::vector<std::uint8_t> touches;
    std::vector<MappedSheet> sheets;
    std::array<std::vector<DeferredBox>, 4> deferred;
    std::vector<DeferredBox> boxes;
    std::vector<DeferredBox> nextBoxes;
    std::vector<std::uint8_t> boxQuadrants;
    std::vector<MappedVertex> vertices;
    std::uint32_t mapping = 0;

    // Sizes the vertex entries for a sheet of the count given and starts its mapping.
    void startMapping(std::size_t count)
    {
        if (vertices.size() < count) vertices.resize(count);
        if (++mapping == 0) {
            for (MappedVertex& v : vertices) v.made = 0;
            mapping = 1;
        }
    }
};

// The calling thread's buffers, kept across its calls so that a query allocates nothing once
// they have grown. A call of its own, so that the loops use a plain reference rather than
// looking the thread-local variable up again after every call.
[[gnu::noinline]] RayBuffers& threadRayBuffers()
{
    thread_local RayBuffers buffers;
    return buffers;
}

// The halving search: first the segments touching each quadrant of the square, then the
// candidates of each later pass with the quadrants of the current rectangle they touch. Deferred
// boxes stand for the edges of their triangles, which they would give as segments each touching
// the box's quadrant alone; a pass splits a box that its halving cuts, down to the segments of
// runs, so that every count is the one of the segments themselves.
class RaySearch {
public:
    RaySearch(RayBuffers& buffers, const Projector& projector)
        : buffers_(buffers), projector_(projector), margin_(1e-12 * projector.half),
          slack_(1e-6 * projector.half), rectangle_{-projector.half, projector.half, -projector.half, projector.half},
          test_(rectangle_, margin_)
    {
        for (std::vector<FlatSegment>& t : buffers_.touching) t.clear();
        for (std::vector<DeferredBox>& d : buffers_.deferred) d.clear();
        buffers_.sheets.clear();
    }

    // The quadrants of the square.
    const QuadrantTouches& firstTest() const { return test_; }
    // Beyond the rounding of a vertex's projection to float, relative to the square.
    double slack() const { return slack_; }

    // The number under which a sheet's deferred boxes name it.
    std::size_t addSheet(const vndatacarrier::Sheet3D& sheet,
                         std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds)
    {
        buffers_.sheets.push_back({&sheet, std::move(bounds)});
        return buffers_.sheets.size() - 1;
    }

    // A segment that touches the quadrants of the square in touched.
    void add(const FlatSegment& s, std::uint8_t touched)
    {
        for (std::uint8_t k = 0; k < 4; ++k)
            if ((touched >> k) & 1) addTo(k, s);
    }

    // A segment that touches the quadrant of the square.
    void addTo(std::uint8_t quadrant, const FlatSegment& s) { buffers_.touching[quadrant].push_back(s); }

    // A box whose edges touch the quadrant of the square alone.
    void defer(std::uint8_t quadrant, const DeferredBox& box) { buffers_.deferred[quadrant].push_back(box); }

    // Halves the rectangle towards the quadrant touched by the fewest segments, the lowest of
    // equal ones, at most 30 times or until no segment touches it.
    const Rectangle& clearRectangle()
    {
        constexpr int maxPasses = 30;
        std::array<std::size_t, 4> counts{};
        for (std::size_t k = 0; k < 4; ++k) {
            counts[k] = buffers_.touching[k].size();
            for (const DeferredBox& box : buffers_.deferred[k]) counts[k] += edgesOf(box);
        }
        int best = fewest(counts);
        rectangle_ = test_.quadrant(best);
        std::vector<FlatSegment>& candidates = buffers_.segments;
        candidates.swap(buffers_.touching[static_cast<std::size_t>(best)]);
        std::vector<DeferredBox>& boxes = buffers_.boxes;
        boxes.swap(buffers_.deferred[static_cast<std::size_t>(best)]);
        std::vector<std::uint8_t>& touches = buffers_.touches;
        for (int pass = 1; pass < maxPasses && !(candidates.empty() && boxes.empty()); ++pass) {
            test_ = QuadrantTouches(rectangle_, margin_);
            std::vector<DeferredBox>& next = buffers_.nextBoxes;
            std::vector<std::uint8_t>& held = buffers_.boxQuadrants;
            next.clear();
            held.clear();
            for (const DeferredBox& box : boxes) place(box, candidates);
            touches.resize(candidates.size());
            counts = {};
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                touches[i] = test_.of(candidates[i]);
                for (std::size_t k = 0; k < 4; ++k) counts[k] += (touches[i] >> k) & 1;
            }
            for (std::size_t i = 0; i < next.size(); ++i) counts[held[i]] += edgesOf(next[i]);
            best = fewest(counts);
            rectangle_ = test_.quadrant(best);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < candidates.size(); ++i)
                if ((touches[i] >> best) & 1) candidates[kept++] = candidates[i];
            candidates.resize(kept);
            boxes.clear();
            for (std::size_t i = 0; i < next.size(); ++i)
                if (held[i] == best) boxes.push_back(next[i]);
        }
        return rectangle_;
    }

private:
    static int fewest(const std::array<std::size_t, 4>& counts)
    {
        return static_cast<int>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    }

    std::size_t edgesOf(const DeferredBox& box) const
    {
        const auto [first, last] = placesOf(*buffers_.sheets[box.sheet].bounds, box.level, box.index);
        return 3 * (last - first);
    }

    // Keeps a box that lies inside one quadrant of the current rectangle for the pass, with that
    // quadrant; else its children, down to the segments of a run's triangles.
    void place(const DeferredBox& box, std::vector<FlatSegment>& candidates)
    {
        const std::uint8_t quadrant = test_.holding(box.mapped, slack_);
        if (quadrant != noQuadrant) {
            buffers_.nextBoxes.push_back(box);
            buffers_.boxQuadrants.push_back(quadrant);
            return;
        }
        const MappedSheet& mapped = buffers_.sheets[box.sheet];
        const vndatacarrier::TriangleRunBounds& bounds = *mapped.bounds;
        if (box.level < 2) {
            const auto [first, last] = childrenOf(bounds, box.level, box.index);
            const std::vector<RunBox>& boxes = boxesAt(bounds, box.level + 1);
            for (std::size_t c = first; c < last; ++c)
                place({projector_.of(boxes[c]).value_or(box.mapped), box.sheet, box.level + 1, c}, candidates);
            return;
        }
        const std::vector<vndatacarrier::VertexN3D>& v = mapped.sheet->getVertexArray();
        const std::vector<int>& tri = mapped.sheet->getTriangleArray();
        const auto [first, last] = placesOf(bounds, 2, box.index);
        RunNumbers numbers;
        const std::size_t n = fetchRun(bounds, *mapped.sheet, first, last, numbers);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t t = numbers[i];
            std::array<std::array<float, 2>, 3> corners;
            for (std::size_t c = 0; c < 3; ++c) corners[c] = projector_.of(v[static_cast<std::size_t>(tri[3 * t + c])]);
            for (std::size_t c = 0; c < 3; ++c) {
                const std::array<float, 2>& a = corners[c];
                const std::array<float, 2>& b = corners[(c + 1) % 3];
                candidates.push_back({a[0], a[1], b[0], b[1]});
            }
        }
    }

    RayBuffers& buffers_;
    const Projector& projector_;
    double margin_;
    double slack_;
    Rectangle rectangle_;
    QuadrantTouches test_;
};

// Per vertex: whether it lies below the level, clear outside one of the four side faces of the
// pyramid of the rays from p through the exit square, and whether its projection is known.
enum VertexCode : std::uint8_t {
    belowLevel = 1,
    outsideRight = 2,
    outsideLeft = 4,
    outsideTop = 8,
    outsideBottom = 16,
    projected = 32,
};

// The codes that a triangle maps outside the square by when all its corners have one of them.
constexpr std::uint8_t clearOfSquare = belowLevel | outsideRight | outsideLeft | outsideTop | outsideBottom;

// Whether a sheet's box, or that of some of its triangles, ends below the level or lies clear of
// the pyramid: no edge in it then maps into the square.
bool boxMissesPyramid(const vndatacarrier::BoundingBox3D& b, const vnvec::DVec3& p, double level)
{
    const double maxZ = b.getMaxZ();
    if (!(maxZ >= level)) return true;
    const double dz = maxZ - p.z();
    const double extent =
        std::max(static_cast<double>(b.getMaxX()) - b.getMinX(), static_cast<double>(b.getMaxY()) - b.getMinY());
    const double reach = dz + 1e-5 * std::abs(dz) + 1e-6 * extent;
    const auto across = [](float lo, float hi, double x) { return std::max({0.0, lo - x, x - hi}); };
    return across(b.getMinX(), b.getMaxX(), p.x()) > reach || across(b.getMinY(), b.getMaxY(), p.y()) > reach;
}

// The triangle edges of one sheet mapped into the plane of the exit square. A triangle whose
// corners all lie below the level, or all clear outside one side face of the pyramid, maps
// outside the square, as do the blocks, groups and runs of triangles whose box misses the
// pyramid; a box that maps inside one quadrant of the square is deferred to the search whole.
// Each corner's central projection is computed once, and an edge whose ends lie strictly inside
// one quadrant of the square touches that quadrant alone. The search takes the segments in any
// order.
class EdgeMapper {
public:
    EdgeMapper(const Projector& projector, RayBuffers& buffers)
        : projector_(projector), p_(projector.p), half_(projector.half), level_(projector.level()),
          buffers_(buffers), mapped_(buffers.vertices)
    {
    }

    double level() const { return level_; }

    void mapSheet(const vndatacarrier::Sheet3D& sheet, RaySearch& search)
    {
        std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds = sheet.getTriangleRunBounds();
        buffers_.startMapping(sheet.getVertexArray().size());
        const vndatacarrier::TriangleRunBounds& b = *bounds;
        const std::size_t number = search.addSheet(sheet, std::move(bounds));
        for (std::size_t block = 0; block < b.blockBoxes.size(); ++block) mapBox(sheet, b, number, 0, block, search);
    }

private:
    void mapBox(const vndatacarrier::Sheet3D& sheet, const vndatacarrier::TriangleRunBounds& bounds,
                std::size_t number, int level, std::size_t index, RaySearch& search)
    {
        const RunBox& box = boxesAt(bounds, level)[index];
        if (boxMissesPyramid(vndatacarrier::BoundingBox3D(box[0], box[3], box[1], box[4], box[2], box[5]), p_, level_))
            return;
        if (const std::optional<Rectangle> mapped = projector_.of(box)) {
            const std::uint8_t quadrant = search.firstTest().holding(*mapped, search.slack());
            if (quadrant != noQuadrant) {
                search.defer(quadrant, {*mapped, number, level, index});
                return;
            }
        }
        if (level < 2) {
            const auto [first, last] = childrenOf(bounds, level, index);
            for (std::size_t c = first; c < last; ++c) mapBox(sheet, bounds, number, level + 1, c, search);
            return;
        }
        const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        const auto [first, last] = placesOf(bounds, 2, index);
        RunNumbers numbers;
        const std::size_t n = fetchRun(bounds, sheet, first, last, numbers);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < 3; ++c) __builtin_prefetch(&mapped_[at(tri[3 * numbers[i] + c])]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t t = numbers[i];
            mapTriangle(v, {at(tri[3 * t]), at(tri[3 * t + 1]), at(tri[3 * t + 2])}, search);
        }
    }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    void mapTriangle(const std::vector<vndatacarrier::VertexN3D>& v, const std::array<std::size_t, 3>& corner,
                     RaySearch& search)
    {
        const QuadrantTouches& first = search.firstTest();
        for (const std::size_t c : corner) classify(v, c, first);
        if (mapped_[corner[0]].code & mapped_[corner[1]].code & mapped_[corner[2]].code & clearOfSquare) return;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t a = corner[c];
            const std::size_t b = corner[(c + 1) % 3];
            const MappedVertex& ma = mapped_[a];
            const MappedVertex& mb = mapped_[b];
            if (ma.code & mb.code & belowLevel) continue;
            const std::uint8_t quadrant = ma.quadrant;
            if (quadrant != noQuadrant && quadrant == mb.quadrant) {
                const FlatSegment s{ma.projection[0], ma.projection[1], mb.projection[0], mb.projection[1]};
                search.addTo(quadrant, s);
                continue;
            }
            const std::array<float, 2> pa = mappedEnd(v, a, b);
            const std::array<float, 2> pb = mappedEnd(v, b, a);
            const FlatSegment segment{pa[0], pa[1], pb[0], pb[1]};
            search.add(segment, first.of(segment));
        }
    }

    // The codes of vertex i, once per sheet; its projection and quadrant when it lies at or above
    // the level and inside the pyramid's side faces.
    void classify(const std::vector<vndatacarrier::VertexN3D>& v, std::size_t i, const QuadrantTouches& first)
    {
        MappedVertex& m = mapped_[i];
        if (m.made == buffers_.mapping) return;
        m.made = buffers_.mapping;
        const double dx = v[i].x - p_.x();
        const double dy = v[i].y - p_.y();
        const double dz = v[i].z - p_.z();
        // Beyond the rounding of the mapped end points, relative to their coordinates.
        const double margin = 1e-5 * (std::abs(dz) + half_) + 1e-6 * (std::abs(dx) + std::abs(dy));
        std::uint8_t code = v[i].z < level_ ? belowLevel : 0;
        if (dx - dz > margin) code |= outsideRight;
        if (-dx - dz > margin) code |= outsideLeft;
        if (dy - dz > margin) code |= outsideTop;
        if (-dy - dz > margin) code |= outsideBottom;
        m.quadrant = noQuadrant;
        if (code == 0) {
            m.projection = projector_.of(v[i]);
            code |= projected;
            m.quadrant = first.strictlyInside(m.projection[0], m.projection[1]);
        }
        m.code = code;
    }

    // End a of edge a-f in the plane z = level relative to p: centrally projected from p when a
    // is at or above the level, else clipped at the level along the edge.
    std::array<float, 2> mappedEnd(const std::vector<vndatacarrier::VertexN3D>& v, std::size_t a, std::size_t f)
    {
        const vndatacarrier::VertexN3D& e = v[a];
        MappedVertex& m = mapped_[a];
        std::uint8_t& code = m.code;
        if (code & belowLevel) {
            const vnvec::DVec3 d = floatDifference(e, v[f]);
            const double s = (level_ - e.z) / d.z();
            return {static_cast<float>(e.x + d.x() * s - p_.x()), static_cast<float>(e.y + d.y() * s - p_.y())};
        }
        if (!(code & projected)) {
            m.projection = projector_.of(e);
            code |= projected;
        }
        return m.projection;
    }

    const Projector& projector_;
    vnvec::DVec3 p_;
    double half_;
    double level_;
    RayBuffers& buffers_;
    std::vector<MappedVertex>& mapped_;
};

}  // namespace

vnvec::DVec3 clearRayDirection(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                               const vnvec::DVec3& p, double half)
{
    RayBuffers& buffers = threadRayBuffers();
    const Projector projector{p, half};
    RaySearch search(buffers, projector);
    EdgeMapper mapper(projector, buffers);
    for (const int s : sheets) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (sheet.isValid() && !boxMissesPyramid(sheet.getBoundingBox(), p, mapper.level()))
            mapper.mapSheet(sheet, search);
    }
    const Rectangle& r = search.clearRectangle();
    buffers.sheets.clear();
    return {(r[0] + r[1]) / 2, (r[2] + r[3]) / 2, half};
}

}  // namespace vngeom::renderdraw3d
