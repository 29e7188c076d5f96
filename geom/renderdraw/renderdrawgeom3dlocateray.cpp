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

    // A rectangle holding the projections of the points of a box (least x, y, z, then greatest)
    // that lies at or above the level, to the rounding of a few operations; none for a box
    // reaching below the level or one that is not finite.
    std::optional<Rectangle> of(const RunBox& box) const
    {
        if (!(box[2] >= level())) return std::nullopt;
        // The greatest and least scale of a point of the box on its way to the plane.
        const double nearest = half / (box[2] - p.z());
        const double furthest = half / (box[5] - p.z());
        const auto range = [&](double lo, double hi) {
            return std::array<double, 2>{lo * (lo < 0 ? nearest : furthest), hi * (hi > 0 ? nearest : furthest)};
        };
        const std::array<double, 2> x = range(box[0] - p.x(), box[3] - p.x());
        const std::array<double, 2> y = range(box[1] - p.y(), box[4] - p.y());
        const Rectangle r{x[0], x[1], y[0], y[1]};
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]))
            return std::nullopt;
        return r;
    }
};

// A sheet being mapped, with its run bounds and the tag of its vertex entries.
struct MappedSheet {
    const vndatacarrier::Sheet3D* sheet;
    std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds;
    std::uint32_t tag;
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

// A box of a mapped sheet's run bounds, a block (level 0), group (1) or run (2), that may hold
// edges touching the current rectangle, with the rectangle its triangles map into when every
// corner lies at or above the level (bounded). Held: it lies inside one quadrant of the current
// rectangle by slack beyond the margin, so that its triangles' edges, three each, touch that
// quadrant alone. Else its edges may touch the quadrants of reach, each some or none of them.
struct SearchBox {
    Rectangle mapped;
    bool bounded;
    std::size_t sheet;
    int level;
    std::size_t index;
    std::size_t edges;
    std::uint8_t held;
    std::uint8_t reach;
};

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

// A mapped edge and the quadrants of the square it touches.
struct FreshSegment {
    FlatSegment segment;
    std::uint8_t touched;
};

// A pass of the search: its quadrants and the one it chose.
struct SearchStep {
    QuadrantTouches test;
    std::uint8_t chosen;
};

struct RayBuffers {
    std::vector<FlatSegment> segments;
    std::vector<std::uint8_t> touches;
    std::vector<FreshSegment> fresh;
    std::vector<SearchBox> boxes;
    std::vector<SearchBox> nextBoxes;
    std::vector<SearchStep> steps;
    std::vector<MappedSheet> sheets;
    std::vector<MappedVertex> vertices;
    std::uint32_t mapping = 0;

    // Sizes the vertex entries for a sheet of the count given; the tag of its entries.
    std::uint32_t startMapping(std::size_t count)
    {
        if (vertices.size() < count) vertices.resize(count);
        if (++mapping == 0) {
            for (MappedVertex& v : vertices) v.made = 0;
            mapping = 1;
        }
        return mapping;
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

// The edges of the triangles of a sheet's runs mapped into the plane of the exit square, each
// with the quadrants of the square it touches. A triangle whose corners all lie below the level,
// or all clear outside one side face of the pyramid, maps outside the square. Each corner's
// central projection is computed once per sheet, and an edge whose ends lie strictly inside one
// quadrant of the square touches that quadrant alone.
class EdgeMapper {
public:
    EdgeMapper(const Projector& projector, RayBuffers& buffers, const QuadrantTouches& square)
        : projector_(projector), p_(projector.p), half_(projector.half), level_(projector.level()),
          buffers_(buffers), mapped_(buffers.vertices), square_(square)
    {
    }

    // Appends the edges of the run's triangles to the buffers' fresh segments.
    void mapRun(const MappedSheet& mapped, std::size_t run)
    {
        const vndatacarrier::Sheet3D& sheet = *mapped.sheet;
        const vndatacarrier::TriangleRunBounds& bounds = *mapped.bounds;
        const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
        const std::vector<int>& tri = sheet.getTriangleArray();
        const auto [first, last] = placesOf(bounds, 2, run);
        RunNumbers numbers;
        const std::size_t n = fetchRun(bounds, sheet, first, last, numbers);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < 3; ++c) __builtin_prefetch(&mapped_[at(tri[3 * numbers[i] + c])]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t t = numbers[i];
            mapTriangle(v, {at(tri[3 * t]), at(tri[3 * t + 1]), at(tri[3 * t + 2])}, mapped.tag);
        }
    }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    void mapTriangle(const std::vector<vndatacarrier::VertexN3D>& v, const std::array<std::size_t, 3>& corner,
                     std::uint32_t tag)
    {
        for (const std::size_t c : corner) classify(v, c, tag);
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
                buffers_.fresh.push_back({s, static_cast<std::uint8_t>(1u << quadrant)});
                continue;
            }
            const std::array<float, 2> pa = mappedEnd(v, a, b);
            const std::array<float, 2> pb = mappedEnd(v, b, a);
            const FlatSegment segment{pa[0], pa[1], pb[0], pb[1]};
            buffers_.fresh.push_back({segment, square_.of(segment)});
        }
    }

    // The codes of vertex i, once per sheet; its projection and quadrant when it lies at or above
    // the level and inside the pyramid's side faces.
    void classify(const std::vector<vndatacarrier::VertexN3D>& v, std::size_t i, std::uint32_t tag)
    {
        MappedVertex& m = mapped_[i];
        if (m.made == tag) return;
        m.made = tag;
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
            m.quadrant = square_.strictlyInside(m.projection[0], m.projection[1]);
        }
        m.code = code;
    }

    // End a of edge a-f in the plane z = level relative to p: centrally projected from p when a
    // is at or above the level, else clipped at the level along the edge.
    std::array<float, 2> mappedEnd(const std::vector<vndatacarrier::VertexN3D>& v, std::size_t a, std::size_t f)
    {
        const vndatacarrier::VertexN3D& e = v[a];
        MappedVertex& m = mapped_[a];
        if (m.code & belowLevel) {
            const vnvec::DVec3 d = floatDifference(e, v[f]);
            const double s = (level_ - e.z) / d.z();
            return {static_cast<float>(e.x + d.x() * s - p_.x()), static_cast<float>(e.y + d.y() * s - p_.y())};
        }
        if (!(m.code & projected)) {
            m.projection = projector_.of(e);
            m.code |= projected;
        }
        return m.projection;
    }

    const Projector& projector_;
    vnvec::DVec3 p_;
    double half_;
    double level_;
    RayBuffers& buffers_;
    std::vector<MappedVertex>& mapped_;
    QuadrantTouches square_;
};

// The halving search. Each pass counts the edges that touch each quadrant of the current
// rectangle among those that touched the quadrants chosen before, and chooses the quadrant of
// fewest, the lowest of equal ones. The counts are bounded first by boxes of the sheets' run
// bounds: a box held inside one quadrant counts its triangles' edges exactly, a box that may
// touch several counts them as possible in each, and only the boxes that may change the choice
// are split, down to the edges of their runs, which then count one by one.
class RaySearch {
public:
    RaySearch(RayBuffers& buffers, const Projector& projector)
        : buffers_(buffers), projector_(projector), margin_(1e-12 * projector.half),
          slack_(1e-6 * projector.half), rectangle_{-projector.half, projector.half, -projector.half, projector.half},
          test_(rectangle_, margin_), mapper_(projector, buffers, test_)
    {
        buffers_.segments.clear();
        buffers_.touches.clear();
        buffers_.boxes.clear();
        buffers_.steps.clear();
        buffers_.sheets.clear();
    }

    void addSheet(const vndatacarrier::Sheet3D& sheet)
    {
        std::shared_ptr<const vndatacarrier::TriangleRunBounds> bounds = sheet.getTriangleRunBounds();
        const std::uint32_t tag = buffers_.startMapping(sheet.getVertexArray().size());
        const std::size_t blocks = bounds->blockBoxes.size();
        buffers_.sheets.push_back({&sheet, std::move(bounds), tag});
        for (std::size_t block = 0; block < blocks; ++block)
            place(buffers_.boxes, buffers_.sheets.size() - 1, 0, block);
    }

    // Halves the rectangle towards the quadrant touched by the fewest edges, at most 30 times or
    // until no edge touches it.
    const Rectangle& clearRectangle()
    {
        constexpr int maxPasses = 30;
        for (int pass = 1;; ++pass) {
            const auto undecided = [&] { return decided() < 0; };
            while (undecided() && refine(fourQuadrants, undecided)) {
            }
            int best = decided();
            if (best < 0) best = fewestSure();
            const std::uint8_t chosen = static_cast<std::uint8_t>(1u << best);
            const auto unknown = [&] { return sure_[best] == 0 && open_[best] > 0; };
            while (unknown() && refine(chosen, unknown)) {
            }
            rectangle_ = test_.quadrant(best);
            if (sure_[best] + open_[best] == 0 || pass == maxPasses) return rectangle_;
            buffers_.steps.push_back({test_, static_cast<std::uint8_t>(best)});
            test_ = QuadrantTouches(rectangle_, margin_);
            keepTouching(chosen);
        }
    }

private:
    static constexpr std::uint8_t fourQuadrants = 15;

    // Box index of the level of the sheet, added to list unless it misses the pyramid.
    void place(std::vector<SearchBox>& list, std::size_t sheet, int level, std::size_t index)
    {
        const vndatacarrier::TriangleRunBounds& bounds = *buffers_.sheets[sheet].bounds;
        const RunBox& box = boxesAt(bounds, level)[index];
        if (boxMissesPyramid(vndatacarrier::BoundingBox3D(box[0], box[3], box[1], box[4], box[2], box[5]),
                             projector_.p, projector_.level()))
            return;
        const auto [first, last] = placesOf(bounds, level, index);
        SearchBox b{{}, false, sheet, level, index, 3 * (last - first), noQuadrant, 0};
        if (const std::optional<Rectangle> mapped = projector_.of(box)) {
            b.mapped = *mapped;
            b.bounded = true;
        }
        keep(list, b);
    }

    // The box added to list with what it may touch of the current quadrants, and counted, unless
    // it touches none of them.
    void keep(std::vector<SearchBox>& list, SearchBox b)
    {
        b.held = noQuadrant;
        b.reach = fourQuadrants;
        if (b.bounded) {
            b.held = test_.holding(b.mapped, slack_);
            if (b.held != noQuadrant) {
                b.reach = static_cast<std::uint8_t>(1u << b.held);
                sure_[b.held] += b.edges;
                list.push_back(b);
                return;
            }
            b.reach = reachOf(b.mapped);
            if (b.reach == 0) return;
        }
        for (std::size_t k = 0; k < 4; ++k)
            if ((b.reach >> k) & 1) open_[k] += b.edges;
        list.push_back(b);
    }

    // The quadrants that a segment with its ends mapped into r may touch: those that r meets
    // widened by the margin and beyond the rounding of the ends to float.
    std::uint8_t reachOf(const Rectangle& r) const
    {
        const double m = margin_ + 1e-6 * std::max({projector_.half, std::abs(r[0]), std::abs(r[1]), std::abs(r[2]),
                                                    std::abs(r[3])});
        std::uint8_t reach = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const Rectangle& q = test_.quadrant(static_cast<int>(k));
            if (r[0] <= q[1] + m && r[1] >= q[0] - m && r[2] <= q[3] + m && r[3] >= q[2] - m)
                reach |= static_cast<std::uint8_t>(1u << k);
        }
        return reach;
    }

    // The quadrant of fewest touching edges, the lowest of equal ones, when the bounds of the
    // counts decide it; -1 when they do not.
    int decided() const
    {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t most = sure_[k] + open_[k];
            bool fewest = true;
            for (std::size_t j = 0; j < 4; ++j)
                if (j != k && (j < k ? sure_[j] <= most : sure_[j] < most)) fewest = false;
            if (fewest) return static_cast<int>(k);
        }
        return -1;
    }

    int fewestSure() const
    {
        return static_cast<int>(std::min_element(sure_.begin(), sure_.end()) - sure_.begin());
    }

    // Splits boxes of the coarsest level that may touch a quadrant of among which may still have
    // the fewest edges, one after the other while needed holds; false when there are none.
    template <typename Needed>
    bool refine(std::uint8_t among, Needed&& needed)
    {
        std::size_t least = std::numeric_limits<std::size_t>::max();
        for (std::size_t k = 0; k < 4; ++k) least = std::min(least, sure_[k] + open_[k]);
        std::uint8_t open = 0;
        for (std::size_t k = 0; k < 4; ++k)
            if (((among >> k) & 1) && (among != fourQuadrants || sure_[k] <= least))
                open |= static_cast<std::uint8_t>(1u << k);
        int level = 3;
        for (const SearchBox& b : buffers_.boxes)
            if (b.held == noQuadrant && (b.reach & open)) level = std::min(level, b.level);
        if (level == 3) return false;
        std::vector<SearchBox>& next = buffers_.nextBoxes;
        next.clear();
        bool splitting = true;
        for (const SearchBox& b : buffers_.boxes) {
            if (!splitting || b.held != noQuadrant || !(b.reach & open) || b.level != level) {
                next.push_back(b);
                continue;
            }
            for (std::size_t k = 0; k < 4; ++k)
                if ((b.reach >> k) & 1) open_[k] -= b.edges;
            split(b, next);
            splitting = needed();
        }
        buffers_.boxes.swap(next);
        return true;
    }

    // The children of the box added to list, or the edges of a run counted.
    void split(const SearchBox& b, std::vector<SearchBox>& list)
    {
        if (b.level < 2) {
            const auto [first, last] = childrenOf(*buffers_.sheets[b.sheet].bounds, b.level, b.index);
            for (std::size_t c = first; c < last; ++c) place(list, b.sheet, b.level + 1, c);
            return;
        }
        buffers_.fresh.clear();
        mapper_.mapRun(buffers_.sheets[b.sheet], b.index);
        for (const FreshSegment& f : buffers_.fresh) addFresh(f);
    }

    // A mapped edge counted when it touched every quadrant chosen so far.
    void addFresh(const FreshSegment& f)
    {
        std::uint8_t touched = f.touched;
        const std::vector<SearchStep>& steps = buffers_.steps;
        if (!steps.empty()) {
            if (!((touched >> steps[0].chosen) & 1)) return;
            for (std::size_t j = 1; j < steps.size(); ++j)
                if (!((steps[j].test.of(f.segment) >> steps[j].chosen) & 1)) return;
            touched = test_.of(f.segment);
        }
        count(f.segment, touched);
    }

    void count(const FlatSegment& s, std::uint8_t touched)
    {
        if (touched == 0) return;
        buffers_.segments.push_back(s);
        buffers_.touches.push_back(touched);
        for (std::size_t k = 0; k < 4; ++k) sure_[k] += (touched >> k) & 1;
    }

    // The edges and boxes that touch the chosen quadrant, counted again in the new rectangle's quadrants.
    void keepTouching(std::uint8_t chosen)
    {
        sure_ = {};
        open_ = {};
        std::vector<FlatSegment>& segments = buffers_.segments;
        std::vector<std::uint8_t>& touches = buffers_.touches;
        const std::size_t count = segments.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!(touches[i] & chosen)) continue;
            const std::uint8_t touched = test_.of(segments[i]);
            if (touched == 0) continue;
            segments[kept] = segments[i];
            touches[kept++] = touched;
            for (std::size_t k = 0; k < 4; ++k) sure_[k] += (touched >> k) & 1;
        }
        segments.resize(kept);
        touches.resize(kept);
        std::vector<SearchBox>& next = buffers_.nextBoxes;
        next.clear();
        for (const SearchBox& b : buffers_.boxes)
            if (b.reach & chosen) keep(next, b);
        buffers_.boxes.swap(next);
    }

    RayBuffers& buffers_;
    const Projector& projector_;
    double margin_;
    double slack_;
    Rectangle rectangle_;
    QuadrantTouches test_;
    EdgeMapper mapper_;
    // Per quadrant of the current rectangle, the edges known to touch it and those that may.
    std::array<std::size_t, 4> sure_{};
    std::array<std::size_t, 4> open_{};
};

}  // namespace

vnvec::DVec3 clearRayDirection(const vndatacarrier::RenderDrawGeom3D& carrier, std::span<const int> sheets,
                               const vnvec::DVec3& p, double half)
{
    RayBuffers& buffers = threadRayBuffers();
    const Projector projector{p, half};
    RaySearch search(buffers, projector);
    for (const int s : sheets) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        if (sheet.isValid() && !boxMissesPyramid(sheet.getBoundingBox(), p, projector.level())) search.addSheet(sheet);
    }
    const Rectangle r = search.clearRectangle();
    buffers.sheets.clear();
    return {(r[0] + r[1]) / 2, (r[2] + r[3]) / 2, half};
}

}  // namespace vngeom::renderdraw3d
