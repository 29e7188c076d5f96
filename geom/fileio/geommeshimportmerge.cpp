/*
 * Dissolves small faces of an imported triangle mesh by handing their triangles to neighbouring
 * faces, then renumbers and regroups what is left. mergeSmallFaces takes the faces of a group from
 * small to large area and calls mergeSmallFace, which drives a GeomMeshImportFaceMerge until the
 * face holds no triangle. Each move changes the shared triangle vector at once, so later moves
 * build on it, and a dissolution that gets stuck is rolled back from the undo state.
 * updateTriFromFacIx can then rebuild the groups as one per face, for which facIx must already lie
 * within the new face count.
 */
#include "tqgeom/geommeshimport.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using Tri = GeomMeshImport::Triangle;
using vnvec::DVec3;

constexpr const char* geommeshimportmergeSource = "geommeshimport";

// A negative position would turn into a huge index here, so callers test the sign of a neighbour
// first.
Tri& geommeshimportmergeAt(std::vector<Tri>& tris, int i) { return tris[static_cast<std::size_t>(i)]; }

DVec3 geommeshimportmergePoint(const Array<double, 2>& points, int p)
{
    return {points(0, p), points(1, p), points(2, p)};
}

// The saved (u, v) of a record's slots.
struct GeommeshimportmergeSavedParams {
    int position;
    // The u of slots 0 to 2, then the v of slots 0 to 2; the rollback copies the two halves back
    // in this order.
    std::array<double, 6> values;
};

// The state of one dissolution, to be undone when it fails.
struct GeommeshimportmergeUndo {
    // Positions of the records that were turned. A record leaves the face at most once per
    // dissolution, so it stands here at most once and a single further turn is applied to it on
    // failure.
    std::vector<int> reversed;
    std::vector<GeommeshimportmergeSavedParams> params;

    void save(const Tri& t, int position)
    {
        params.push_back({position, {t.u[0], t.u[1], t.u[2], t.v[0], t.v[1], t.v[2]}});
    }
};

[[noreturn]] void geommeshimportmergeInconsistent()
{
    throw vnbase::Exception(geommeshimportmergeSource, __LINE__, "Internal_geometry_error");
}

}  // namespace

// The dissolution of one face within its group.
class GeomMeshImportFaceMerge {
public:
    // The vectors and arrays are held by reference and must outlive this object; the triangles are
    // changed in place.
    GeomMeshImportFaceMerge(const GeomMeshImport& m, int face, std::vector<Tri>& tris, const Array<double, 2>& points,
                            const std::vector<std::pair<int, int>>& edges, double normalBound, bool withParams)
        : m_(m), face_(face), tris_(tris), points_(points), edges_(edges), normalBound_(normalBound),
          withParams_(withParams)
    {
    }

    // Moves record w to a neighbouring face; false when it cannot move.
    bool move(int w)
    {
        Tri& t = geommeshimportmergeAt(tris_, w);
        // With parameters in use, a record paired through triQuadIx is refused, because the code
        // below hands its partner the new face only and no (u, v). The refusal fails the whole
        // dissolution.
        if (t.triQuadIx >= 0 && withParams_)
            return false;
        int newFace = -1;
        // A face met across two edges has precedence over one met across a single edge. False from
        // the first call only sends w on to the second, while NoMove from either leaves this
        // method at once.
        if (!moveTwoSided(w, newFace) && !moveSingleSided(w, newFace))
            return false;
        t.facIx = newFace;
        ++moved_;
        // The partner goes along and is counted too, so that moved() can reach the size of the
        // face. Its facIx has changed, so the caller's pass skips it.
        if (t.triQuadIx >= 0) {
            geommeshimportmergeAt(tris_, t.triQuadIx).facIx = newFace;
            ++moved_;
        }
        return true;
    }

    // The neighbour across edge k lies in another face.
    bool touchesOther(const Tri& t, int k) const
    {
        // Reads the current facIx: a record moved earlier in the same pass already counts as
        // another face and opens the way for those behind it.
        return t.neighIx[k] >= 0 && geommeshimportmergeAt(tris_, t.neighIx[k]).facIx != face_;
    }

    int moved() const { return moved_; }
    GeommeshimportmergeUndo undo;

private:
    // The agreement of the normals of w and its neighbour across edge k, negated when they run
    // their shared edge the same way.
    double agreement(int w, int k) const
    {
        // Two records lying flat against each other with normals (0, 0, 1) and (0, 0, -1) that run
        // their edge the same way give d = -1 and return 1, since turning one of them would make
        // them agree.
        const Tri& t = geommeshimportmergeAt(tris_, w);
        const Tri& n = geommeshimportmergeAt(tris_, t.neighIx[k]);
        const double d = t.normal[0] * n.normal[0] + t.normal[1] * n.normal[1] + t.normal[2] * n.normal[2];
        return m_.checkNeighOrientation(w, k, t.neighIx[k], tris_) ? d : -d;
    }

    // Turns w to run the shared edge with its neighbour across edge k the other way.
    void agreeWith(int w, int k)
    {
        if (m_.checkNeighOrientation(w, k, geommeshimportmergeAt(tris_, w).neighIx[k], tris_))
            return;
        undo.reversed.push_back(w);
        m_.swapOrientation(w, tris_);
    }

    // Tries the edge pairs (0, 1), (1, 2) and (2, 0) for two neighbours in one and the same other
    // face. The first such pair decides: if its normals are refused, NoMove is thrown and no
    // further pair is tried.
    bool moveTwoSided(int w, int& newFace)
    {
        const Tri& t = geommeshimportmergeAt(tris_, w);
        for (int l = 0; l < 3; ++l) {
            const int a = t.neighIx[l], b = t.neighIx[(l + 1) % 3];
            if (a < 0 || b < 0)
                continue;
            const int other = geommeshimportmergeAt(tris_, a).facIx;
            if (other != geommeshimportmergeAt(tris_, b).facIx || other == face_)
                continue;
            if (other < 0)
                return false;
            // One agreeing neighbour is enough: with a bound of 0.72, agreements of 0.5 and 0.9
            // pass. The -1.0 in the list keeps a bound of -1 from refusing even when rounding
            // takes a product just below -1.
            if (!withParams_ && std::max({-1.0, agreement(w, l), agreement(w, (l + 1) % 3)}) < normalBound_)
                throw NoMove{};
            // The turn comes before the parameters are saved, and the rollback depends on this
            // order.
            agreeWith(w, l);
            if (withParams_)
                takeCornerParams(w, a, b);
            newFace = other;
            return true;
        }
        return false;
    }

    // Takes, among the edges to other faces, the one with the best agreement that reaches the
    // bound; on a tie the later edge wins. It returns true or throws NoMove, never false.
    bool moveSingleSided(int w, int& newFace)
    {
        const Tri& t = geommeshimportmergeAt(tris_, w);
        int best = -1;
        double bestAgreement = 0;
        for (int m = 0; m < 3; ++m) {
            if (!touchesOther(t, m))
                continue;
            const double a = agreement(w, m);
            if (a >= normalBound_ && (best < 0 || a >= bestAgreement)) {
                best = m;
                bestAgreement = a;
            }
        }
        if (best < 0)
            throw NoMove{};
        // Fetched before the turn, which may reorder the slots of w; after it, best need not name
        // the same edge any more.
        const int neighbour = t.neighIx[best];
        agreeWith(w, best);
        if (withParams_)
            followNeighbour(w, neighbour);
        newFace = geommeshimportmergeAt(tris_, neighbour).facIx;
        return true;
    }

    // Each slot of w at a point of one of the two neighbours takes its (u, v) there.
    void takeCornerParams(int w, int a, int b)
    {
        // Points are matched by index, so the slot order of the records does not matter. Two edges
        // of a triangle touch all three of its points, so each slot finds a value; where both
        // neighbours have the point, the last match stays.
        Tri& t = geommeshimportmergeAt(tris_, w);
        undo.save(t, w);
        const Tri* neighbours[2] = {&geommeshimportmergeAt(tris_, a), &geommeshimportmergeAt(tris_, b)};
        for (int s = 0; s < 3; ++s)
            for (int j = 0; j < 3; ++j)
                for (const Tri* n : neighbours)
                    if (t.ptIx[s] == n->ptIx[j]) {
                        t.u[s] = n->u[j];
                        t.v[s] = n->v[j];
                    }
    }

    // (u, v) of w continued from its neighbour across their shared edge.
    void followNeighbour(int w, int neighbour)
    {
        Tri& t = geommeshimportmergeAt(tris_, w);
        const Tri& n = geommeshimportmergeAt(tris_, neighbour);
        // The edge is looked up again by its neighbour, since w may have been turned since it was
        // chosen.
        const int* across = std::find(t.neighIx, t.neighIx + 3, neighbour);
        const auto [h, g] = edges_[static_cast<std::size_t>(t.edgIx[across - t.neighIx])];
        int s0 = -1, s1 = -1;
        for (int k = 0; k < 3; ++k) {
            const int p = t.ptIx[k], q = t.ptIx[(k + 1) % 3];
            if ((p == h && q == g) || (p == g && q == h)) {
                s0 = p;
                s1 = q;
            }
        }
        // w runs the shared edge from s0 to s1, so after agreeWith the neighbour has to run it
        // from s1 to s0. Any other state is thrown as an internal error.
        const int* at1 = std::find(n.ptIx, n.ptIx + 3, s1);
        if (s0 < 0 || at1 == n.ptIx + 3 || n.ptIx[(at1 - n.ptIx + 1) % 3] != s0)
            geommeshimportmergeInconsistent();
        const int i = static_cast<int>(at1 - n.ptIx);
        int p = -1;
        for (int k = 0; k < 3; ++k)
            if (t.ptIx[k] != s0 && t.ptIx[k] != s1)
                p = t.ptIx[k];
        if (p < 0)
            geommeshimportmergeInconsistent();
        // (a, b) is the neighbour's (u, v) at s1 and (c, d) the one at s0.
        const double a = n.u[i], b = n.v[i], c = n.u[(i + 1) % 3], d = n.v[(i + 1) % 3];
        const DVec3 x0 = geommeshimportmergePoint(points_, s0), x1 = geommeshimportmergePoint(points_, s1);
        const DVec3 xp = geommeshimportmergePoint(points_, p);
        const double length = (geommeshimportmergePoint(points_, h) - geommeshimportmergePoint(points_, g)).norm();
        const double toP = (xp - x0).norm();
        // The edge's length in (u, v) over its length in space scales the distance from s0 to p.
        // With s0 at (0, 0), s1 at (2, 0), an edge of length 1 and p at distance 1 from s0, r is 1
        // * 2 / 1 = 2.
        const double r = toP * std::sqrt((a - c) * (a - c) + (b - d) * (b - d)) / length;
        // The direction from s0 to s1 in (u, v) plus the angle at s0 in space, which puts p to the
        // left of that edge. In the example above a right angle at s0 gives theta = pi/2, so p
        // gets (0, 2).
        const double theta = std::atan2(b - d, a - c) + std::acos(dot(x1 - x0, xp - x0) / (length * toP));
        undo.save(t, w);
        for (int k = 0; k < 3; ++k) {
            const int q = t.ptIx[k];
            if (q == s0) {
                t.u[k] = c;
                t.v[k] = d;
            } else if (q == s1) {
                t.u[k] = a;
                t.v[k] = b;
            } else if (q == p) {
                t.u[k] = c + r * std::cos(theta);
                t.v[k] = d + r * std::sin(theta);
            } else {
                geommeshimportmergeInconsistent();
            }
        }
    }

public:
    // A record that cannot move now: the dissolution fails.
    struct NoMove {};

private:
    const GeomMeshImport& m_;
    int face_;
    std::vector<Tri>& tris_;
    const Array<double, 2>& points_;
    const std::vector<std::pair<int, int>>& edges_;
    double normalBound_;
    bool withParams_;
    int moved_ = 0;
};

bool GeomMeshImport::mergeSmallFace(int face, std::map<int, std::vector<int>>& faceTriMap, std::vector<Triangle>& tris,
                                    std::vector<double>& faceArea, const Array<double, 2>& points,
                                    const std::vector<std::pair<int, int>>& edges, double neighCos, bool withParams,
                                    int normalCheck) const
{
    // If no triangle borders on another face there is nothing to merge into, and the method leaves
    // before it changes anything.
    const bool severalFaces = std::any_of(tris.begin(), tris.end(), [&](const Triangle& t) {
        return std::any_of(t.neighIx, t.neighIx + 3, [&](int n) { return n >= 0 && tris[static_cast<std::size_t>(n)].facIx != t.facIx; });
    });
    if (!severalFaces)
        return false;
    // With neighCos 0.9 the bound is 0.72. Without the check it is -1, the lowest value the
    // product of two unit normals can take.
    const double normalBound = normalCheck != 0 ? 0.8 * neighCos : -1.0;
    const std::vector<int> positions = faceTriMap[face];
    const int count = static_cast<int>(positions.size());
    GeomMeshImportFaceMerge merge(*this, face, tris, points, edges, normalBound, withParams);
    bool result = true;
    // Each pass moves the records that touch another face, working inwards from the rim. A pass
    // that finds none ends the loop as a failure, so a face with no link to others cannot keep it
    // running.
    while (result && merge.moved() < count) {
        bool touched = false;
        for (const int w : positions) {
            const Triangle& t = tris[static_cast<std::size_t>(w)];
            if (t.facIx != face || !(merge.touchesOther(t, 0) || merge.touchesOther(t, 1) || merge.touchesOther(t, 2)))
                continue;
            touched = true;
            try {
                if (!merge.move(w))
                    result = false;
            } catch (const GeomMeshImportFaceMerge::NoMove&) {
                // The pass still runs to its end; whatever it moves after the failure is undone
                // below with the rest.
                result = false;
            }
        }
        result = result && touched;
    }
    if (result) {
        // Areas and member lists follow facIx only once every record has moved, so a failure has
        // nothing to restore in them.
        for (const int w : positions) {
            const Triangle& t = tris[static_cast<std::size_t>(w)];
            faceArea[static_cast<std::size_t>(face)] -= t.area;
            faceArea[static_cast<std::size_t>(t.facIx)] += t.area;
            faceTriMap[t.facIx].push_back(w);
        }
        faceTriMap[face].clear();
        return true;
    }
    // The old face needs no saving, as all these records came from the face being dissolved.
    for (const int w : positions)
        tris[static_cast<std::size_t>(w)].facIx = face;
    // The parameters were saved after their record was turned, so they go back into the turned
    // slots first and the turns are undone last.
    for (const GeommeshimportmergeSavedParams& saved : merge.undo.params) {
        Triangle& t = tris[static_cast<std::size_t>(saved.position)];
        std::copy(saved.values.begin(), saved.values.begin() + 3, t.u);
        std::copy(saved.values.begin() + 3, saved.values.end(), t.v);
    }
    for (const int w : merge.undo.reversed)
        swapOrientation(w, tris);
    return false;
}

// Returns true when at least one face was dissolved; facIx, faceMap and keepFace then carry the
// new numbering. On false, faceMap and keepFace are left as they were.
bool GeomMeshImport::mergeSmallFaces(std::vector<std::vector<Triangle>>& groups, const Array<double, 2>& points,
                                     const std::vector<std::pair<int, int>>& edges, double totalArea,
                                     double areaFactor, double neighCos, bool withParams, int normalCheck,
                                     vnvec::TqBoolVector& keepFace, std::vector<int>& faceMap) const
{
    const int nFaces = keepFace.size();
    // A share of the mean face area: with factor 0.01, total area 500 and 50 faces, faces below
    // 0.1 are tried.
    const double bound = areaFactor * totalArea / nFaces;
    if (groups.empty())
        return false;
    std::vector<std::map<int, bool>> groupFaces(groups.size());
    std::vector<double> faceArea(static_cast<std::size_t>(nFaces));
    int merged = 0;
    // keepFace is also read by group index below, so there must not be more groups than it has
    // entries.
    if (static_cast<int>(groups.size()) > nFaces)
        geommeshimportmergeInconsistent();
    for (std::size_t w = 0; w < groups.size(); ++w) {
        std::vector<Triangle>& tris = groups[w];
        for (const Triangle& t : tris)
            if (t.facIx < 0 || t.facIx >= nFaces)
                geommeshimportmergeInconsistent();
        // The faces of such a group are not tried, but they are listed as staying so that they get
        // a new number.
        if (keepFace.test(static_cast<int>(w))) {
            for (const Triangle& t : tris)
                groupFaces[w][t.facIx] = false;
            continue;
        }
        std::fill(faceArea.begin(), faceArea.end(), 0.0);
        std::map<int, std::vector<int>> faceTriMap;
        for (std::size_t i = 0; i < tris.size(); ++i) {
            faceArea[static_cast<std::size_t>(tris[i].facIx)] += tris[i].area;
            faceTriMap[tris[i].facIx].push_back(static_cast<int>(i));
        }
        std::vector<std::pair<int, double>> order;
        for (const auto& [face, members] : faceTriMap)
            order.push_back({face, faceArea[static_cast<std::size_t>(face)]});
        // Faces of equal area stay in ascending index order, as the map delivered them, which
        // keeps the result repeatable.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& entry : order) {
            const int u = entry.first;
            bool gone = false;
            // The order comes from the starting areas but the test uses the current one, so a face
            // that has taken in others may have grown past the bound.
            if (faceArea[static_cast<std::size_t>(u)] < bound &&
                mergeSmallFace(u, faceTriMap, tris, faceArea, points, edges, neighCos, withParams, normalCheck)) {
                ++merged;
                faceArea[static_cast<std::size_t>(u)] = 0;
                gone = true;
            }
            groupFaces[w][u] = gone;
        }
    }
    if (merged == 0)
        return false;
    // Staying faces are numbered group by group, ascending within a group. With one group of faces
    // 0 to 3 and face 1 dissolved, faceMap becomes 0, -1, 1, 2.
    faceMap.assign(static_cast<std::size_t>(nFaces), -1);
    int next = 0;
    for (const auto& faces : groupFaces)
        for (const auto& [face, gone] : faces)
            if (!gone)
                faceMap[static_cast<std::size_t>(face)] = next++;
    // A dissolved face has no triangle left, so no facIx becomes -1 here.
    for (std::vector<Triangle>& tris : groups)
        for (Triangle& t : tris)
            t.facIx = faceMap[static_cast<std::size_t>(t.facIx)];
    vnvec::TqBoolVector kept(nFaces - merged);
    for (int f = 0; f < nFaces; ++f)
        if (faceMap[static_cast<std::size_t>(f)] >= 0 && keepFace.test(f))
            kept.set(faceMap[static_cast<std::size_t>(f)]);
    keepFace = kept;
    return true;
}

// Sorts the triangles into one group per face and rewrites the positions they hold. Positions
// count within a group, so the triangles of a face must all come from the same old group.
void GeomMeshImport::updateTriFromFacIx(int faceCount, std::vector<std::vector<Triangle>>& groups,
                                        std::vector<int>& seed) const
{
    std::vector<std::vector<Triangle>> faces(static_cast<std::size_t>(faceCount));
    std::vector<std::map<int, int>> newPosition(static_cast<std::size_t>(faceCount));
    for (const std::vector<Triangle>& tris : groups)
        for (std::size_t i = 0; i < tris.size(); ++i) {
            const int f = tris[i].facIx;
            if (f < 0 || f >= faceCount)
                geommeshimportmergeInconsistent();
            auto& face = faces[static_cast<std::size_t>(f)];
            // If face 1 owns old positions 2, 5 and 6, they become 0, 1 and 2.
            newPosition[static_cast<std::size_t>(f)][static_cast<int>(i)] = static_cast<int>(face.size());
            face.push_back(tris[i]);
        }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto renumber = [&](int old) {
            const auto found = newPosition[f].find(old);
            return found == newPosition[f].end() ? -1 : found->second;
        };
        // A neighbour or partner that went to another face becomes -1, since positions reach only
        // within a group; -1 itself is not in the map and stays -1.
        for (Triangle& t : faces[f]) {
            for (int& n : t.neighIx)
                n = renumber(n);
            t.triQuadIx = renumber(t.triQuadIx);
        }
        // A seed is an old position too and becomes -1 if its triangle is not in face f. seed
        // needs an entry for each face.
        if (seed[f] >= 0)
            seed[f] = renumber(seed[f]);
    }
    groups = std::move(faces);
}

}  // namespace vngeom
