/*
 * Simplifies the description of one face in place, in steps that build on each other: collapsed
 * pieces go first, then vertices between two outer pieces are dissolved, then paired pieces are
 * tied and merged vertices joined. Pieces and vertices refer to each other by index into the
 * record, so no step erases from record.edges or record.vertices; only the lists of the real faces
 * shrink. Tying and merging do not touch vertex numbers themselves but collect renamings, which
 * one last pass applies to piece ends and face lists.
 */
#include "virtfactoporeduce.h"

#include "tqgeom/virtualfactopo.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr const char* vfrSource = "geom3virtual";

// Renamed local vertices and those that must keep their own number.
struct VfrRenaming {
    std::map<int, int> map;
    // Targets chosen while tying pieces. Only vfrMergeKeptVertices consults this set; add does not
    // check it.
    std::set<int> kept;

    void add(int from, int to)
    {
        // A negative number or a vertex renamed to itself is ignored, and emplace lets the first
        // target win: 3 to 5 followed by 3 to 7 leaves 3 to 5.
        if (from >= 0 && to >= 0 && from != to)
            map.emplace(from, to);
    }
    // One lookup, not followed further: with 3 to 5 and 5 to 8 on record, 3 becomes 5.
    int apply(int v) const
    {
        const auto it = map.find(v);
        return it == map.end() ? v : it->second;
    }
};

// An index outside the table gives -1, so lookups can be chained: a vertex without real vertex
// yields -1 here as well.
int vfrAt(const std::vector<int>& table, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)] : -1;
}

int vfrRealVtx(const VirtualFacTopo& record, int local)
{
    return local >= 0 && static_cast<std::size_t>(local) < record.vertices.size()
               ? record.vertices[static_cast<std::size_t>(local)].realVtx
               : -1;
}

int vfrVirtualVtx(const VirtualFacTopo& record, int local)
{
    return local >= 0 && static_cast<std::size_t>(local) < record.vertices.size()
               ? record.vertices[static_cast<std::size_t>(local)].virtualVtx
               : -1;
}

// The position of local vertex v in the real face's list; -1 when it is not listed.
int vfrPosition(const VirtualFacFac& face, int v)
{
    const auto it = std::find(face.vertices.begin(), face.vertices.end(), v);
    return it == face.vertices.end() ? -1 : static_cast<int>(it - face.vertices.begin());
}

// Removes a vertex entry together with its parameters and singular side.
void vfrEraseEntry(VirtualFacFac& face, int pos)
{
    // vertices, vertexParams and singular run in parallel by position, but the latter two may be
    // shorter, hence a size check for each.
    const auto k = static_cast<std::ptrdiff_t>(pos);
    face.vertices.erase(face.vertices.begin() + k);
    if (static_cast<std::size_t>(pos) < face.vertexParams.size())
        face.vertexParams.erase(face.vertexParams.begin() + k);
    if (static_cast<std::size_t>(pos) < face.singular.size())
        face.singular.erase(face.singular.begin() + k);
}

bool vfrSingularAt(const VirtualFacFac& face, int pos)
{
    return static_cast<std::size_t>(pos) < face.singular.size() &&
           face.singular[static_cast<std::size_t>(pos)] != vngeom::SingularNone;
}

// Takes away a single use; a face that uses the piece twice keeps the second one.
void vfrEraseFirstUse(VirtualFacFac& face, int piece)
{
    const auto it = std::find_if(face.edgeUses.begin(), face.edgeUses.end(),
                                 [piece](const auto& use) { return use.first == piece; });
    if (it != face.edgeUses.end())
        face.edgeUses.erase(it);
}

bool vfrUses(const VirtualFacFac& face, int piece)
{
    return std::any_of(face.edgeUses.begin(), face.edgeUses.end(),
                       [piece](const auto& use) { return use.first == piece; });
}

// Both ends are tested independently, so a closed piece at from has both replaced.
void vfrReplaceEnd(VirtualEdgFac& piece, int from, int to)
{
    if (piece.startVtx == from)
        piece.startVtx = to;
    if (piece.endVtx == from)
        piece.endVtx = to;
}

// Pieces without virtual edge whose two ends are joined through collapsed real edges or belong
// to one virtual vertex.
std::vector<int> vfrCollapsedPieces(const VirtFacTopoTables& tables, const VirtualFacTopo& record)
{
    std::vector<int> out;
    for (std::size_t k = 0; k < record.edges.size(); ++k) {
        const VirtualEdgFac& piece = record.edges[k];
        if (piece.virtualEdg != -1 || piece.startVtx == piece.endVtx)
            continue;
        const int ra = vfrRealVtx(record, piece.startVtx), rb = vfrRealVtx(record, piece.endVtx);
        const int ga = vfrAt(tables.collapsedGroup, ra);
        // The test ga >= 0 matters because two vertices outside the table would both read -1 and
        // seem joined. With groups {4, 4, 7}, real vertices 0 and 1 are joined, 0 and 2 are not.
        const bool joined = ra != rb && ga >= 0 && ga == vfrAt(tables.collapsedGroup, rb);
        const int va = vfrVirtualVtx(record, piece.startVtx);
        if (joined || (va >= 0 && va == vfrVirtualVtx(record, piece.endVtx)))
            out.push_back(static_cast<int>(k));
    }
    return out;
}

// Vertex a becomes b in the real face's list: b takes a's place, or one of the two entries goes
// (b's own when a is singular there, else a's).
void vfrMergeListed(VirtualFacFac& face, int a, int b)
{
    // With list {3, 8, 5}, a = 3 and b = 5, a singular at a gives {5, 8}, where the parameters and
    // singular side of a's entry live on under b's number; otherwise a's entry goes and {8, 5}
    // remains.
    const int ia = vfrPosition(face, a), ib = vfrPosition(face, b);
    if (ia < 0)
        return;
    if (ib < 0) {
        face.vertices[static_cast<std::size_t>(ia)] = b;
    } else if (ia != ib) {
        if (vfrSingularAt(face, ia)) {
            face.vertices[static_cast<std::size_t>(ia)] = b;
            vfrEraseEntry(face, ib);
        } else {
            vfrEraseEntry(face, ia);
        }
    }
}

// The collapsed piece k disappears and its ends become one: the end whose real vertex is its
// virtual vertex's own stays.
void vfrRemoveCollapsedPiece(const VirtFacTopoTables& tables, VirtualFacTopo& record, int k)
{
    const VirtualEdgFac& piece = record.edges[static_cast<std::size_t>(k)];
    // The ends are copied because the loop below rewrites piece too, being one of record.edges. An
    // earlier removal may already have made them equal; then nothing is renamed or merged and just
    // the uses of k go.
    int a = piece.startVtx, b = piece.endVtx;
    const int va = vfrVirtualVtx(record, a);
    // Without the swap the start vertex gives way to the end vertex. The start stays instead when
    // both ends have a virtual vertex and the start's real vertex is the one realOfVirtual names.
    if (va >= 0 && vfrVirtualVtx(record, b) >= 0 && vfrAt(tables.realOfVirtual, va) == vfrRealVtx(record, a))
        std::swap(a, b);
    for (VirtualEdgFac& other : record.edges)
        vfrReplaceEnd(other, a, b);
    for (VirtualFacFac& face : record.faces) {
        vfrMergeListed(face, a, b);
        vfrEraseFirstUse(face, k);
    }
}

// Removed pieces keep their slot in record.edges, so this mark per piece is what tells the
// dissolving step which of them still count.
std::vector<char> vfrUsedPieces(const VirtualFacTopo& record)
{
    std::vector<char> used(record.edges.size(), 0);
    for (const VirtualFacFac& face : record.faces)
        for (const auto& use : face.edgeUses)
            if (use.first >= 0 && static_cast<std::size_t>(use.first) < used.size())
                used[static_cast<std::size_t>(use.first)] = 1;
    return used;
}

bool vfrSingularSomewhere(const VirtualFacTopo& record, int v)
{
    return std::any_of(record.faces.begin(), record.faces.end(), [v](const VirtualFacFac& face) {
        const int pos = vfrPosition(face, v);
        return pos >= 0 && vfrSingularAt(face, pos);
    });
}

// The two outer pieces meeting at vertex j, none when j touches an inner piece or fewer than
// two outer pieces; a third outer piece is refused.
std::vector<int> vfrOuterPiecesAt(const VirtualFacTopo& record, const std::vector<char>& used, int j,
                                  int faceNumber)
{
    std::vector<int> outer;
    for (std::size_t k = 0; k < record.edges.size(); ++k) {
        const VirtualEdgFac& piece = record.edges[k];
        if (!used[k] || (piece.startVtx != j && piece.endVtx != j))
            continue;
        // A side of -2 also counts as taken here, so only a piece with a -1 side is outer. One
        // inner piece at j ends the search at once, even if outer ones were already found.
        if (piece.sideFac[0] != -1 && piece.sideFac[1] != -1)
            return {};
        if (outer.size() == 2)
            throw vnbase::Exception(vfrSource, __LINE__, "Internal_geometry_error", "Face", faceNumber,
                                    "The outer edges of a face does not form a 1-manifold.");
        outer.push_back(static_cast<int>(k));
    }
    // A single outer piece has no neighbour to join, so it is reported as none.
    return outer.size() == 2 ? outer : std::vector<int>{};
}

// Piece e1 takes over e2 across vertex j.
void vfrJoinAt(VirtualFacTopo& record, std::vector<char>& used, int j, int e1, int e2)
{
    VirtualEdgFac& first = record.edges[static_cast<std::size_t>(e1)];
    const VirtualEdgFac& second = record.edges[static_cast<std::size_t>(e2)];
    // The joined piece spans both arc length ranges: 0 to 2 and 2 to 5 become 0 to 5.
    first.startArcLen = std::min(first.startArcLen, second.startArcLen);
    first.endArcLen = std::max(first.endArcLen, second.endArcLen);
    // The end of the second piece away from j replaces j in the first, whichever way either runs:
    // at j = 4, a first piece from 1 to 4 and a second from 6 to 4 give one from 1 to 6.
    const int far = second.startVtx == j ? second.endVtx : second.startVtx;
    (first.startVtx == j ? first.startVtx : first.endVtx) = far;
    for (VirtualFacFac& face : record.faces) {
        const int pos = vfrPosition(face, j);
        if (pos >= 0)
            vfrEraseEntry(face, pos);
        vfrEraseFirstUse(face, e2);
    }
    // Vertices visited later must not meet e2 again, as its ends still name j.
    used[static_cast<std::size_t>(e2)] = 0;
}

void vfrDissolveVertices(VirtualFacTopo& record, int faceNumber)
{
    // Worked out once and kept current by vfrJoinAt, so chains shrink step by step: for pieces
    // 1-2, 2-3 and 3-4, dissolving vertex 2 leaves 1-3 and 3-4, and dissolving vertex 3 then
    // leaves 1-4.
    std::vector<char> used = vfrUsedPieces(record);
    for (std::size_t j = 0; j < record.vertices.size(); ++j) {
        const int v = static_cast<int>(j);
        // A singular vertex stays even without virtual vertex, because dissolving it would erase
        // its singular side from the face lists.
        if (record.vertices[j].virtualVtx != -1 || vfrSingularSomewhere(record, v))
            continue;
        const std::vector<int> outer = vfrOuterPiecesAt(record, used, v, faceNumber);
        if (!outer.empty())
            vfrJoinAt(record, used, v, outer[0], outer[1]);
    }
}

// Another edge use's piece (not k) holding exactly the real edge r: (face, piece), or (-1, -1).
std::pair<int, int> vfrPartner(const VirtualFacTopo& record, int k, int r)
{
    for (std::size_t f = 0; f < record.faces.size(); ++f)
        for (const auto& use : record.faces[f].edgeUses) {
            const int k2 = use.first;
            // The first match in face order wins. The whole list is compared: for r = 5 a piece on
            // {5} matches, one on {5, 6} does not.
            if (k2 != k && record.edges[static_cast<std::size_t>(k2)].realEdges == std::vector<int>{r})
                return {static_cast<int>(f), k2};
        }
    return {-1, -1};
}

// Fills one open side per call: {-2, 3} with face 1 becomes {1, 3}, and a piece without -2 is left
// as it is.
void vfrSetFirstCollapsedSide(VirtualEdgFac& piece, int face)
{
    for (int& side : piece.sideFac)
        if (side == -2) {
            side = face;
            return;
        }
}

// The local vertices of one real vertex (or of one merged vertex) found at the ends of tied
// pieces become one.
struct VfrTieState {
    // From a kept vertex, or a real vertex that has none, to the first local vertex met for it. It
    // is shared by all faces of the record, so ends found in different faces end up on the same
    // local vertex.
    std::map<int, int> localOfReal;
    VfrRenaming& renaming;
};

// Returns the local vertex that stands for a. If local vertices 2 and 6 both lie on real vertex 9,
// meeting 2 first registers it; meeting 6 later records the renaming 6 to 2 and returns 2. A
// vertex without real vertex stands for itself.
int vfrUnifyEnd(const VirtFacTopoTables& tables, const VirtualFacTopo& record, VfrTieState& state, int a)
{
    const int r = vfrRealVtx(record, a);
    if (r < 0)
        return a;
    const int kept = vfrAt(tables.keptVertex, r);
    const auto [it, inserted] = state.localOfReal.emplace(kept >= 0 ? kept : r, a);
    if (inserted || it->second == a)
        return a;
    state.renaming.add(a, it->second);
    state.renaming.kept.insert(it->second);
    return it->second;
}

void vfrTieEnds(const VirtFacTopoTables& tables, const VirtualFacTopo& record, VfrTieState& state, int k, int k2,
                int d)
{
    const VirtualEdgFac& piece = record.edges[static_cast<std::size_t>(k)];
    const VirtualEdgFac& partner = record.edges[static_cast<std::size_t>(k2)];
    std::array<int, 2> a{partner.startVtx, partner.endVtx};
    // Opposite directions make the partner's start correspond to the piece's end. For a partner
    // from 1 to 2 and a piece from 7 to 8, d = -1 pairs 7 with 2 and 8 with 1.
    if (d == -1)
        std::swap(a[0], a[1]);
    const std::array<int, 2> b{piece.startVtx, piece.endVtx};
    for (std::size_t i = 0; i < 2; ++i) {
        a[i] = vfrUnifyEnd(tables, record, state, a[i]);
        if (b[i] != a[i] && b[i] >= 0 && a[i] >= 0) {
            // The piece's end always moves to the partner's, which is marked as kept so that the
            // later vertex merge does not send it elsewhere.
            state.renaming.add(b[i], a[i]);
            state.renaming.kept.insert(a[i]);
        }
    }
}

// Ties every paired piece that real face f uses to the other piece on its real edge.
void vfrTieFace(const VirtFacTopoTables& tables, VirtualFacTopo& record, VfrTieState& state, int f)
{
    VirtualFacFac& face = record.faces[static_cast<std::size_t>(f)];
    std::vector<std::size_t> dropped;
    for (std::size_t u = 0; u < face.edgeUses.size(); ++u) {
        const int k = face.edgeUses[u].first;
        VirtualEdgFac& piece = record.edges[static_cast<std::size_t>(k)];
        if (!piece.paired)
            continue;
        if (piece.realEdges.size() != 1 || piece.directions.size() != 1)
            throw vnbase::Exception(vfrSource, __LINE__, "TOLVEX_assertion_failure");
        const auto [f2, k2] = vfrPartner(record, k, piece.realEdges[0]);
        if (k2 < 0)
            continue;
        VirtualEdgFac& partner = record.edges[static_cast<std::size_t>(k2)];
        // The relative direction of the two pieces: 1 times -1 gives -1, meaning they run against
        // each other.
        const int d = piece.directions[0] * partner.directions.at(0);
        // A face that already uses the partner just loses this use, so the partner is not listed
        // twice. Otherwise the use moves to k2 and remembers k and the relative direction. Once no
        // use of k is left, the partner's own face finds no counterpart and the pair is not tied a
        // second time.
        if (vfrUses(face, k2))
            dropped.push_back(u);
        else
            face.edgeUses[u] = {k2, {k, static_cast<vngeom::Direction>(d)}};
        vfrSetFirstCollapsedSide(partner, f);
        vfrSetFirstCollapsedSide(piece, f2);
        vfrTieEnds(tables, record, state, k, k2, d);
    }
    // The positions were collected in ascending order; erasing from the back keeps the smaller
    // ones valid.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        face.edgeUses.erase(face.edgeUses.begin() + static_cast<std::ptrdiff_t>(*it));
}

// Sides that tying left at -2 become -1, as on outer pieces. Each use clears one side, so a piece
// with two open sides needs two uses to clear both. It has to run after all faces are tied, since
// tying looks for the -2.
void vfrClearCollapsedSides(VirtualFacTopo& record)
{
    for (const VirtualFacFac& face : record.faces)
        for (const auto& use : face.edgeUses) {
            std::array<int, 2>& sides = record.edges[static_cast<std::size_t>(use.first)].sideFac;
            const auto it = std::find(sides.begin(), sides.end(), -2);
            if (it != sides.end())
                *it = -1;
        }
}

// Every local vertex of a merged vertex goes to the local vertex of its kept real vertex.
void vfrMergeKeptVertices(const VirtFacTopoTables& tables, const VirtualFacTopo& record, VfrRenaming& renaming)
{
    // A later local vertex overwrites an earlier one on the same real vertex. For real vertices
    // {4, 9, 4} the map holds 4 to 2 and 9 to 1; if 4 is the kept vertex of 9, local vertex 1 is
    // renamed to 2.
    std::map<int, int> lastLocal;
    for (std::size_t v = 0; v < record.vertices.size(); ++v)
        lastLocal[record.vertices[v].realVtx] = static_cast<int>(v);
    for (const VirtualVtxFac& vertex : record.vertices) {
        const int kept = vfrAt(tables.keptVertex, vertex.realVtx);
        if (kept < 0)
            continue;
        const int lv = lastLocal.at(vertex.realVtx);
        const auto lk = lastLocal.find(kept);
        // Nothing happens when the kept vertex is not in this record or is the vertex itself. A
        // target of a tie is left alone because other vertices are already being renamed to it.
        if (lk != lastLocal.end() && lk->second != lv && !renaming.kept.count(lv))
            renaming.add(lv, lk->second);
    }
}

void vfrRename(VirtualFacTopo& record, const VfrRenaming& renaming)
{
    for (VirtualEdgFac& piece : record.edges) {
        piece.startVtx = renaming.apply(piece.startVtx);
        piece.endVtx = renaming.apply(piece.endVtx);
    }
    for (VirtualFacFac& face : record.faces) {
        for (int& v : face.vertices)
            v = renaming.apply(v);
        // Renaming can list a vertex twice: {2, 6, 3} with 6 to 2 becomes {2, 2, 3} and then {2,
        // 3}. The first entry stays with its parameters; after an erasure i stands still, as the
        // next entry has moved into its place.
        std::set<int> seen;
        for (std::size_t i = 0; i < face.vertices.size();)
            if (seen.insert(face.vertices[i]).second)
                ++i;
            else
                vfrEraseEntry(face, static_cast<int>(i));
    }
}

}  // namespace

void reduceVirtFacTopo(const VirtFacTopoTables& tables, int faceNumber, VirtualFacTopo& record)
{
    // The list of collapsed pieces is computed once, before the first removal. These pieces must
    // be gone before vertices are dissolved, or they would count among the pieces meeting there.
    for (int k : vfrCollapsedPieces(tables, record))
        vfrRemoveCollapsedPiece(tables, record, k);
    vfrDissolveVertices(record, faceNumber);
    VfrRenaming renaming;
    // The state refers to the same renaming object that the merge and the final pass use, so ties
    // recorded first take precedence over merges.
    VfrTieState state{{}, renaming};
    for (std::size_t f = 0; f < record.faces.size(); ++f)
        vfrTieFace(tables, record, state, static_cast<int>(f));
    vfrClearCollapsedSides(record);
    if (tables.hasCollapsedEdges)
        vfrMergeKeptVertices(tables, record, renaming);
    if (!renaming.map.empty())
        vfrRename(record, renaming);
}
