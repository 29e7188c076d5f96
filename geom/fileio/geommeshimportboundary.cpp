/*
 * Derives the vertices and boundary curves of a surface mesh already divided into faces, and
 * returns the curves as line elements with arc lengths. Candidate vertices come from points where
 * faces meet, from branches and corners of each face's boundary, and from closed loops without
 * any. Chains between vertices are then traced face by face, joined again at removable vertices,
 * renumbered and measured. The vertex map is shared by these steps and must be complete for all
 * faces before the first chain is traced.
 */
#include "geommeshimportboundary.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <map>
#include <set>

namespace vngeom {

namespace {

using Tri = GeomMeshImport::Triangle;
using Face = std::vector<Tri>;
using vnvec::DVec3;
// Point to removable flag: true for a vertex that only three meeting faces or a closed loop made.
using VertexMap = std::map<int, bool>;
// Both directions of every boundary edge of a face, in ascending edge number.
using Adjacency = std::multimap<int, int>;

[[noreturn]] void geommeshimportboundaryInconsistent(int line)
{
    throw vnbase::Exception("geommeshimport", line, "Internal_geometry_error");
}

DVec3 geommeshimportboundaryPoint(const Array<double, 2>& points, int p)
{
    return {points(0, p), points(1, p), points(2, p)};
}

// Points where three faces meet, or two on the free boundary, as removable vertices.
void geommeshimportboundaryMeetings(const std::vector<Face>& faces, const std::vector<bool>& freePoint,
                                    VertexMap& vertices)
{
    // Sorted by point and free of repeats, so the faces of one point follow each other and count
    // once each.
    std::set<std::pair<int, int>> pointFaces;
    for (const Face& face : faces)
        for (const Tri& t : face)
            for (const int p : t.ptIx)
                pointFaces.insert({p, t.facIx});
    int point = -1, count = 0;
    for (const auto& [p, face] : pointFaces) {
        if (p != point) {
            point = p;
            // The free boundary counts like one more face: a free point in faces 0 and 1 reaches
            // 3, an inner point in the same faces just 2.
            count = freePoint[static_cast<std::size_t>(p)] ? 2 : 1;
        } else {
            ++count;
        }
        if (count == 3)
            vertices.emplace(p, true);
    }
}

// Per face the mesh edges that bound it: used once inside it, or shared with another face.
std::vector<std::set<int>> geommeshimportboundaryEdgeSets(const std::vector<Face>& faces, std::size_t edgeCount)
{
    std::vector<std::set<int>> sets(faces.size());
    // owner keeps the first face that used an edge for the whole run, while uses counts within the
    // current face.
    std::vector<int> owner(edgeCount, -1), uses(edgeCount, 0);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        // Counts left by an earlier face would make a first use look like a second, so this face's
        // edges are reset first.
        for (const Tri& t : faces[f])
            for (const int e : t.edgIx)
                uses[static_cast<std::size_t>(e)] = 0;
        const int self = static_cast<int>(f);
        for (const Tri& t : faces[f])
            for (const int e : t.edgIx) {
                const std::size_t edge = static_cast<std::size_t>(e);
                const int count = ++uses[edge];
                if (owner[edge] == -1)
                    owner[edge] = self;
                // A second face makes the edge a boundary of both, even if the owner had dropped
                // it after two uses of its own.
                if (owner[edge] != self) {
                    sets[f].insert(e);
                    sets[static_cast<std::size_t>(owner[edge])].insert(e);
                } else if (count == 2) {
                    // A second use within one face makes the edge interior; a third brings it back
                    // as a boundary.
                    sets[f].erase(e);
                } else if (count == 1 || count == 3) {
                    sets[f].insert(e);
                }
            }
    }
    return sets;
}

Adjacency geommeshimportboundaryAdjacency(const std::set<int>& edgeSet, const std::vector<std::pair<int, int>>& edges)
{
    // The number of entries for a point equals the boundary edges meeting there: 2 for a point
    // passed through, another number for a branch or an end.
    Adjacency adjacency;
    for (const int e : edgeSet) {
        const auto [a, b] = edges[static_cast<std::size_t>(e)];
        adjacency.emplace(a, b);
        adjacency.emplace(b, a);
    }
    return adjacency;
}

// The loops and branch points of one face's boundary and its corners, entered as fixed vertices.
class GeommeshimportboundaryLoops {
public:
    GeommeshimportboundaryLoops(const Adjacency& adjacency, const Array<double, 2>& points, double cornerCos,
                                VertexMap& vertices)
        : adjacency_(adjacency), points_(points), cornerCos_(cornerCos), vertices_(vertices)
    {
    }

    void run()
    {
        // upper_bound moves on to the next distinct point, and points seen by an earlier walk do
        // not start another.
        for (auto it = adjacency_.begin(); it != adjacency_.end(); it = adjacency_.upper_bound(it->first))
            if (faceReached_.count(it->first) == 0)
                walk(it->first);
    }

private:
    void pushNew(int p, std::set<int>& reached, std::vector<int>& stack)
    {
        if (reached.insert(p).second)
            stack.push_back(p);
    }

    // Follows the boundary from start through points with two edges and stops at branch points.
    // The points must end up in path order, because markCorners takes neighbours in the list as
    // neighbours on the curve.
    void walk(int start)
    {
        std::vector<int> stack{start}, loop;
        // Local to the walk, since a branch point may end several walks.
        std::set<int> reached{start};
        bool found = false;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const auto [first, last] = adjacency_.equal_range(c);
            loop.push_back(c);
            if (adjacency_.count(c) == 2) {
                // At the start both neighbours are pushed. On a closed loop the one left waiting
                // is taken last, which keeps the list in cyclic order.
                for (auto it = first; it != last; ++it)
                    pushNew(it->second, reached, stack);
                found = found || vertices_.count(c) != 0;
                continue;
            }
            branches_.insert(c);
            // emplace leaves an existing flag alone, so a meeting point found earlier stays
            // removable.
            vertices_.emplace(c, false);
            found = true;
            // One direction is finished and the other still waits: the list s, b, B is turned into
            // B, b, s so that the second direction continues after s. A walk starting at a branch
            // point follows one arm; points on the others start later walks.
            if (loop.size() >= 2 && !stack.empty())
                std::reverse(loop.begin(), loop.end());
            else if (loop.size() == 1)
                pushNew(first->second, reached, stack);
        }
        faceReached_.insert(reached.begin(), reached.end());
        // markCorners stands first so that corners are entered even when a vertex was already
        // found.
        found = markCorners(loop) || found;
        if (found)
            return;
        if (loop.size() < 3)
            geommeshimportboundaryInconsistent(__LINE__);
        // Chains start at vertices, so a smooth closed loop needs one; it is removable because the
        // choice of point is arbitrary.
        vertices_.emplace(loop.front(), true);
    }

    // True when some point of the loop turns sharper than the corner threshold.
    bool markCorners(const std::vector<int>& loop)
    {
        bool found = false;
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int q = loop[i];
            if (branches_.count(q) != 0)
                continue;
            const DVec3 x = geommeshimportboundaryPoint(points_, q);
            // The wrap-around suits closed loops; the ends of an open stretch are branch points
            // and were skipped above.
            const DVec3 in = x - geommeshimportboundaryPoint(points_, loop[(i + n - 1) % n]);
            const DVec3 out = geommeshimportboundaryPoint(points_, loop[(i + 1) % n]) - x;
            // Cosine of the turn: 1 is straight on, 0 a right angle. With a threshold of 0.5,
            // turns beyond 60 degrees become corners.
            const double turn = dot(in, out) / (in.norm() * out.norm());
            if (cornerCos_ > turn) {
                // Overwrites a removable flag, so that a corner survives the merging.
                vertices_[q] = false;
                found = true;
            }
        }
        return found;
    }

    const Adjacency& adjacency_;
    const Array<double, 2>& points_;
    double cornerCos_;
    VertexMap& vertices_;
    std::set<int> faceReached_, branches_;
};

// The curve key: first, second, second-to-last and last point, read from the end whose first
// unequal pair is smaller.
std::vector<int> geommeshimportboundaryKey(const std::vector<int>& chain)
{
    // Both directions of a curve give one key: 4, 9, 7, 2 and 2, 7, 9, 4 both become 2, 7, 9, 4.
    // For the closed chain 3, 8, 6, 3 the ends are equal and the inner pair decides, giving 3, 6,
    // 8, 3.
    std::vector<int> key{chain.front()};
    if (chain.size() >= 3)
        key.push_back(chain[1]);
    if (chain.size() >= 4)
        key.push_back(chain[chain.size() - 2]);
    key.push_back(chain.back());
    for (std::size_t i = 0, j = key.size() - 1; i < j; ++i, --j)
        if (key[i] != key[j]) {
            if (key[j] < key[i])
                std::reverse(key.begin(), key.end());
            break;
        }
    return key;
}

// The chains of one face's boundary from vertex to vertex, each listed once over all faces.
void geommeshimportboundaryChains(const Adjacency& adjacency, const VertexMap& vertices,
                                  std::set<std::vector<int>>& keys, std::vector<std::vector<int>>& curves)
{
    std::set<int> ends;
    for (const auto& [p, q] : adjacency)
        if (vertices.count(p) != 0)
            ends.insert(p);
    for (const int v : ends)
        for (auto it = adjacency.lower_bound(v); it != adjacency.upper_bound(v); ++it) {
            std::vector<int> chain{v, it->second};
            while (ends.count(chain.back()) == 0) {
                // Stops a chain that runs on without meeting a vertex, which would otherwise loop
                // forever.
                if (chain.size() > adjacency.size())
                    geommeshimportboundaryInconsistent(__LINE__);
                const int before = chain[chain.size() - 2];
                const auto [from, to] = adjacency.equal_range(chain.back());
                // Points that are not vertices have exactly two boundary edges here, so the entry
                // not leading back is the way on.
                const auto next = std::find_if(from, to, [before](const auto& entry) { return entry.second != before; });
                if (next == to)
                    geommeshimportboundaryInconsistent(__LINE__);
                chain.push_back(next->second);
            }
            // An open curve is found from both ends and kept from the smaller one. Closed curves
            // and those shared by two faces are filtered by the key.
            if (chain.back() >= chain.front() && keys.insert(geommeshimportboundaryKey(chain)).second)
                curves.push_back(std::move(chain));
        }
}

// The curves merged at removable vertices that only two curve ends touch.
class GeommeshimportboundaryMerge {
public:
    GeommeshimportboundaryMerge(std::vector<std::vector<int>>& curves, VertexMap& vertices)
        : curves_(curves), vertices_(vertices)
    {
        // A closed curve enters its point twice, once per end.
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            ends_.emplace(curves_[i].front(), End{static_cast<int>(i), true});
            ends_.emplace(curves_[i].back(), End{static_cast<int>(i), false});
        }
    }

    void run()
    {
        // One merge may expose another at the new end, so a curve is extended until neither end
        // can be merged. Curves already absorbed are empty and skipped.
        for (std::size_t k = 0; k < curves_.size(); ++k)
            while (!curves_[k].empty() && (mergeAt(static_cast<int>(k), false) || mergeAt(static_cast<int>(k), true))) {
            }
    }

private:
    struct End {
        int curve;
        bool start;
    };

    // Merges the other curve at the end of k into k; false when none is merged.
    bool mergeAt(int k, bool atStart)
    {
        std::vector<int>& curve = curves_[static_cast<std::size_t>(k)];
        const int b = atStart ? curve.front() : curve.back();
        const auto vertex = vertices_.find(b);
        if (ends_.count(b) != 2 || vertex == vertices_.end() || !vertex->second)
            return false;
        const auto first = ends_.lower_bound(b);
        const End other = first->second.curve != k ? first->second : std::next(first)->second;
        // Both ends belong to this curve, so it is closed. Its vertex stays, and dropping the
        // entries ends further attempts there.
        if (other.curve == k) {
            ends_.erase(b);
            return false;
        }
        std::vector<int>& o = curves_[static_cast<std::size_t>(other.curve)];
        std::vector<int> piece = o;
        // The other curve must lead on from the shared point: for 1, 2, 3 and 5, 4, 3 joined at
        // the end it is reversed, giving 1, 2, 3, 4, 5 with point 3 once.
        if (other.start == atStart)
            std::reverse(piece.begin(), piece.end());
        if (atStart) {
            piece.pop_back();
            curve.insert(curve.begin(), piece.begin(), piece.end());
        } else {
            curve.pop_back();
            curve.insert(curve.end(), piece.begin(), piece.end());
        }
        // Emptied instead of erased, so that the curve numbers in ends_ remain valid.
        o.clear();
        vertices_.erase(vertex);
        const int end = atStart ? curve.front() : curve.back();
        // The far end of the absorbed curve now belongs to k; a stale entry would lead a later
        // merge to an empty curve.
        for (auto it = ends_.lower_bound(end); it != ends_.upper_bound(end); ++it)
            if (it->second.curve == other.curve)
                it->second = End{k, atStart};
        return true;
    }

    std::vector<std::vector<int>>& curves_;
    VertexMap& vertices_;
    std::multimap<int, End> ends_;
};

// Empty curves replaced by the last curve of the list.
void geommeshimportboundaryCompact(std::vector<std::vector<int>>& curves)
{
    // The inner loop repeats because the curve moved in may be empty too.
    for (std::size_t i = 0; i < curves.size(); ++i)
        while (i < curves.size() && curves[i].empty()) {
            if (i + 1 < curves.size())
                curves[i] = std::move(curves.back());
            curves.pop_back();
        }
}

void geommeshimportboundaryElements(const std::vector<std::vector<int>>& curves, const Array<double, 2>& points,
                                    GeomMeshImportBoundary& out)
{
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // Arc length restarts at 0 on each curve: points (0, 0, 0), (3, 0, 0), (3, 4, 0) give the
        // pairs 0 to 3 and 3 to 7.
        double s = 0;
        for (std::size_t j = 0; j + 1 < curves[i].size(); ++j) {
            const int a = curves[i][j], b = curves[i][j + 1];
            const double length =
                (geommeshimportboundaryPoint(points, b) - geommeshimportboundaryPoint(points, a)).norm();
            out.elements.push_back({a, b});
            out.arcLengths.push_back({s, s + length});
            out.curves.push_back(static_cast<int>(i));
            s += length;
        }
    }
}

// Removes the removable vertices that only start and end one closed curve.
void geommeshimportboundaryCleanVertices(const GeomMeshImportBoundary& out, VertexMap& vertices)
{
    std::map<int, std::pair<int, std::set<int>>> touches;
    for (std::size_t i = 0; i < out.elements.size(); ++i)
        for (const int p : {out.elements[i].first, out.elements[i].second})
            if (vertices.count(p) != 0) {
                auto& [count, curves] = touches[p];
                ++count;
                curves.insert(out.curves[i]);
            }
    // Two touches by one curve mean that it closes at this point. The vertex goes, while the curve
    // still starts and ends there.
    for (const auto& [p, touch] : touches)
        if (touch.first == 2 && touch.second.size() == 1 && vertices[p])
            vertices.erase(p);
}

}  // namespace

GeomMeshImportBoundary geommeshimportBoundary(const std::vector<Face>& faces, const Array<double, 2>& points,
                                              const std::vector<std::pair<int, int>>& edges,
                                              const std::vector<bool>& freePoint, double cornerCos)
{
    VertexMap vertices;
    geommeshimportboundaryMeetings(faces, freePoint, vertices);
    const std::vector<std::set<int>> edgeSets = geommeshimportboundaryEdgeSets(faces, edges.size());
    // Runs over all faces before any chain is traced, since a vertex found on one face must also
    // cut the chains of its neighbours. The temporary adjacency lives until run returns.
    for (const std::set<int>& edgeSet : edgeSets)
        GeommeshimportboundaryLoops(geommeshimportboundaryAdjacency(edgeSet, edges), points, cornerCos, vertices).run();
    std::set<std::vector<int>> keys;
    std::vector<std::vector<int>> curves;
    for (const std::set<int>& edgeSet : edgeSets)
        geommeshimportboundaryChains(geommeshimportboundaryAdjacency(edgeSet, edges), vertices, keys, curves);
    GeommeshimportboundaryMerge(curves, vertices).run();
    // Changes curve numbers, so it has to precede the elements that record them.
    geommeshimportboundaryCompact(curves);
    GeomMeshImportBoundary out;
    geommeshimportboundaryElements(curves, points, out);
    geommeshimportboundaryCleanVertices(out, vertices);
    for (const auto& [p, removable] : vertices)
        out.vertices.push_back(p);
    return out;
}

}  // namespace vngeom
