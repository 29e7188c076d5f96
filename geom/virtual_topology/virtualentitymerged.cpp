/*
 * Combines several parallel children into one vertex or edge, with the first child as the kept one
 * that answers for the group. Edges also hold one direction per child, and a child running the
 * other way has its lists, positions and end flags turned round before they are matched by place
 * with the others. Partitioning and splitting run on each child first and then build new merged
 * entities from the matching results. Children that disagree on the number of pieces raise an
 * error instead of being paired wrongly.
 */
#include "tqgeom/virtualentity.h"

#include "virtualentitysupport.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vngeom {

namespace virtualentity {

namespace {

const std::string UNEXPECTED_MERGED_PARTITION = "Unexpected partitioning of merged edge.";

// Positions along a reversed child: each t becomes 1 - t, in ascending order again.
void mirrorPositions(std::vector<double>& positions)
{
    // Mirroring alone leaves descending order, so the reversal is needed: 0.2, 0.5 becomes 0.8,
    // 0.5 and then 0.5, 0.8.
    for (double& t : positions)
        t = 1 - t;
    std::reverse(positions.begin(), positions.end());
}

// Refuses a child that gives another number of pieces than the children before (0: none yet).
void requirePieceCount(std::size_t count, std::size_t k)
{
    if (count != 0 && count != k)
        internalError(__LINE__, UNEXPECTED_MERGED_PARTITION);
}

// Entry j: a new Merged of the j-th entries of every list, in list order; "Internal_geometry_error"
// for a list shorter than n.
template <typename Merged, typename... Directions>
VirtualEnt::EntList mergedAcross(const std::vector<VirtualEnt::EntList>& lists, std::size_t n,
                                 const Directions&... directions)
{
    // Lists a0, a1 and b0, b1 with n = 2 give the groups (a0, b0) and (a1, b1). Reversed children
    // must therefore be put in common order beforehand. Entries past n are not used, and the same
    // directions go to each new entity.
    VirtualEnt::EntList out(n);
    for (std::size_t j = 0; j < n; ++j) {
        VirtualEnt::EntList group;
        for (const auto& list : lists) {
            if (j >= list.size())
                internalError(__LINE__, UNEXPECTED_MERGED_PARTITION);
            group.push_back(list[j]);
        }
        out[j] = std::make_shared<Merged>(group, directions...);
    }
    return out;
}

// The kept child's parameters carried over to an absorbed child: per kept real edge, the
// parameters of the absorbed child's real edge at the same place, mirrored where the two run
// opposite ways.
std::map<int, std::vector<double>> carriedParameters(const std::map<int, std::vector<double>>& params,
                                                     const VirtualEnt::RealEntList& keptEdges,
                                                     const VirtualEnt& child, bool reversed)
{
    VirtualEnt::RealEntList edges;
    child.getKeptRealEnt(false, edges);
    // The loops below index edges by the positions of keptEdges, so a shorter list would be read
    // past its end.
    if (edges.size() < keptEdges.size())
        internalError(__LINE__, UNEXPECTED_MERGED_PARTITION);
    // Walking the child backwards changes both the order of its real edges and the orientation of
    // each, so both are turned before the comparison with the kept edges.
    if (reversed) {
        std::reverse(edges.begin(), edges.end());
        for (std::size_t k = 0; k < keptEdges.size(); ++k)
            edges[k].second = negated(edges[k].second);
    }
    std::map<int, std::vector<double>> carried;
    for (std::size_t k = 0; k < keptEdges.size(); ++k) {
        // A kept edge without parameters gives no entry for its counterpart.
        const auto found = params.find(keptEdges[k].first);
        if (found == params.end())
            continue;
        std::vector<double> positions = found->second;
        // If kept edge 5 has 0.25 and its counterpart 9 runs the opposite way after the turn
        // above, 9 receives 0.75.
        if (keptEdges[k].second != edges[k].second)
            mirrorPositions(positions);
        carried.emplace(edges[k].first, positions);
    }
    return carried;
}

}  // namespace

}  // namespace virtualentity

int MergedEnt::getNumRealEnt(bool withCollapsed) const
{
    int n = 0;
    for (const auto& child : children)
        n += child->getNumRealEnt(withCollapsed);
    return n;
}

// Absorbed children are left out here, whereas fillRealEnt in the derived classes visits all
// children.
void MergedEnt::fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    kept().fillKeptRealEnt(withCollapsed, out, pos);
}

int MergedEnt::getRealIx() const { return kept().getRealIx(); }

void MergedEnt::renumberReal(const std::map<int, int>& oldToNew)
{
    for (const auto& child : children)
        child->renumberReal(oldToNew);
}

bool MergedEnt::isMerged() const { return true; }

// Everything below a merged entity counts as merged, the kept child's entities and collapsed ones
// included; the set drops duplicates.
void MergedEnt::collectMerged(std::set<int>& realIx) const
{
    RealEntList list;
    getRealEnt(true, list);
    for (const auto& pair : list)
        realIx.insert(pair.first);
}

void MergedEnt::setRenumbered(bool renumbered)
{
    startPassUnless(renumbered);
    for (const auto& child : children)
        child->setRenumbered(renumbered);
}

// The first child is the kept one, so the order of children carries meaning and must survive
// cloning, reading and rebuilding. An empty list is refused here before it can be indexed.
VirtualEnt& MergedEnt::kept() const
{
    if (children.empty())
        virtualentity::assertionFailure(__LINE__);
    return *children[0];
}

std::shared_ptr<VirtualEnt> MergedVtx::clone() const
{
    return std::make_shared<MergedVtx>(virtualentity::cloneAll(children));
}

int MergedVtx::getNumKeptRealEnt(bool) const { return 1; }

// Has no return statement, so it relies on refuseUnsupported not coming back.
bool MergedVtx::getRealEntSequence(RealEntSequence&) { virtualentity::refuseUnsupported(__LINE__); }

void MergedVtx::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    for (const auto& child : children)
        child->fillRealEnt(withCollapsed, out, pos);
}

// Maps any real vertex of the group to the first kept one: with real vertices 4 and 7 merged and 4
// kept, asking for 7 gives 4. An index outside the group returns false and leaves keptIx
// untouched.
bool MergedVtx::getKeptRealIx(int realIx, int& keptIx) const
{
    RealEntList list;
    getRealEnt(false, list);
    if (std::none_of(list.begin(), list.end(), [realIx](const auto& p) { return p.first == realIx; }))
        return false;
    RealEntList keptList;
    kept().getKeptRealEnt(false, keptList);
    if (keptList.empty())
        return false;
    keptIx = keptList[0].first;
    return true;
}

int MergedVtx::getRealDirection(int) const { return DirAlong; }

void MergedVtx::writeText(std::string& text) const
{
    // Vertices store no directions, so a constant 1 is written for each child.
    virtualentity::writeChildren(text, "MerV", children, [](std::size_t) { return 1; });
}

void MergedVtx::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    for (const auto& child : children)
        child->renumberReal(oldToNew);
}

void MergedVtx::collectCollapsed(std::set<int>&) const {}

void MergedVtx::readText(const std::string& text, std::size_t& pos)
{
    children.resize(static_cast<std::size_t>(virtualentity::readChildCount(text, pos)));
    for (auto& child : children) {
        child = create(text, pos);
        // Skips the two characters behind each child, where writeText supplied the constant
        // direction.
        pos += 2;
    }
}

std::shared_ptr<VirtualEnt> MergedEdg::clone() const
{
    return std::make_shared<MergedEdg>(virtualentity::cloneAll(children), directions);
}

int MergedEdg::getNumKeptRealEnt(bool withCollapsed) const { return kept().getNumKeptRealEnt(withCollapsed); }

// Each entry of out collects the real entities lying side by side at one place along the edge. The
// order is that of the kept child, whose own direction is not applied.
bool MergedEdg::getRealEntSequence(RealEntSequence& out)
{
    bool skipped = kept().getRealEntSequence(out);
    for (std::size_t i = 1; i < children.size(); ++i) {
        RealEntSequence parallel;
        // The call stands before the "or" so that it runs even when skipped is already true;
        // otherwise parallel would stay empty.
        skipped = children[i]->getRealEntSequence(parallel) || skipped;
        if (parallel.size() != out.size())
            virtualentity::internalError(__LINE__);
        if (directions[i] == -1)
            reverseSequence(parallel);
        // With [3], [4] from the kept child and [8], [9] from a second one already in the same
        // order, out becomes [3, 8], [4, 9].
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k].insert(out[k].end(), parallel[k].begin(), parallel[k].end());
    }
    return skipped;
}

void MergedEdg::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Remembers where this child's entries begin, so that only the range it wrote is negated
        // and not that of earlier children.
        const std::size_t begin = pos;
        children[i]->fillRealEnt(withCollapsed, out, pos);
        if (directions[i] == -1)
            for (std::size_t k = begin; k < pos; ++k)
                out[k].second = virtualentity::negated(out[k].second);
    }
}

void MergedEdg::writeText(std::string& text) const
{
    virtualentity::writeChildren(text, "MerE", children, [this](std::size_t i) { return directions[i]; });
}

void MergedEdg::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    renumberOncePerPass([&] { virtualentity::renumberChildren(children, directions, oldToNew); });
}

void MergedEdg::collectCollapsed(std::set<int>& realIx) const
{
    for (const auto& child : children)
        child->collectCollapsed(realIx);
}

// The params run along the merged edge, and each child gets them in its own sense. On return
// atStart and atEnd hold the common answer of the children, again in the sense of the merged edge.
void MergedEdg::partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                       const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                       EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                       std::vector<int>& edgMap)
{
    std::vector<EntList> vertices(children.size()), pieces(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const bool reversed = directions[i] == -1;
        std::vector<double> local = params;
        if (reversed)
            virtualentity::mirrorPositions(local);
        // For a reversed child the start of the merged edge is its own end, so the flags are
        // exchanged going in and swapped back after the call.
        bool start = reversed ? atEnd : atStart;
        bool end = reversed ? atStart : atEnd;
        children[i]->partitionEdgeFromParam(local, geom, edgVtx, start, end, tol, vertices[i], pieces[i], vtxMap,
                                            edgMap);
        if (reversed)
            std::swap(start, end);
        // Pieces are compared with the first child's and vertices with params, because the merging
        // below pairs them by index.
        if (pieces[i].size() != pieces[0].size() || vertices[i].size() != params.size())
            virtualentity::assertionFailure(__LINE__);
        // The first child sets the flags; later children take them as input and must return the
        // same values.
        if (i == 0) {
            atStart = start;
            atEnd = end;
        } else if (start != atStart || end != atEnd) {
            virtualentity::assertionFailure(__LINE__);
        }
        // Params 0.2 and 0.5 reach a reversed child as 0.5 and 0.8, so its first piece lies at the
        // merged edge's end. Reversing both lists lines them up with the others.
        if (reversed) {
            std::reverse(vertices[i].begin(), vertices[i].end());
            std::reverse(pieces[i].begin(), pieces[i].end());
        }
    }
    vtxEnts = virtualentity::mergedAcross<MergedVtx>(vertices, params.size());
    edgEnts = virtualentity::mergedAcross<MergedEdg>(pieces, pieces.empty() ? 0 : pieces[0].size(), directions);
}

// Partitions each child and merges the replacements under the old directions. With flag zero,
// absorbed children get parameters carried over from the kept child and new vertices are merged by
// place. With flag set, each child uses params as given and its vertices are appended separately.
void MergedEdg::partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag,
                                    GeomRealCopyWrapper& geom, EntList& vtxEnts,
                                    std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                                    std::vector<int>& edgMap)
{
    EntList replaced(children.size());
    std::vector<EntList> vertices(children.size());
    RealEntList keptEdges;
    // Read before any child is partitioned, since the carried parameters are matched against these
    // edges. It also refuses an empty child list, so the first elements used below exist.
    kept().getKeptRealEnt(false, keptEdges);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // What counts is the sense relative to the kept child, because params belong to its edges.
        const bool reversed = directions[i] != directions[0];
        const std::map<int, std::vector<double>> childParams =
            flag || i == 0 ? params : virtualentity::carriedParameters(params, keptEdges, *children[i], reversed);
        children[i]->partitionVertexEdge(childParams, flag, geom, vertices[i], replaced[i], vtxMap, edgMap);
        if (reversed)
            std::reverse(vertices[i].begin(), vertices[i].end());
        if (!flag && vertices[i].size() < vertices[0].size())
            virtualentity::internalError(__LINE__, virtualentity::UNEXPECTED_MERGED_PARTITION);
    }
    if (flag) {
        for (const EntList& v : vertices)
            vtxEnts.insert(vtxEnts.end(), v.begin(), v.end());
    } else {
        vtxEnts = virtualentity::mergedAcross<MergedVtx>(vertices, vertices[0].size());
    }
    replacement = std::make_shared<MergedEdg>(replaced, directions);
}

void MergedEdg::splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                                std::vector<int>&)
{
    std::size_t count = 0;
    std::vector<EntList> pieces(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child that is not virtual counts as one piece and leaves its list empty. Any other
        // child giving two or more is then refused, so the merging at the end never meets that
        // empty list.
        if (!children[i]->isVirtual()) {
            virtualentity::requirePieceCount(count, 1);
            count = 1;
            continue;
        }
        std::vector<int> dropped;
        children[i]->splitAtVertices(vtx, edgVtx, pieces[i], dropped);
        const std::size_t k = pieces[i].size();
        if (count == 0 && k == 0)
            virtualentity::assertionFailure(__LINE__);
        if (count == 0 && k > 1 && i != 0)
            virtualentity::internalError(__LINE__, virtualentity::UNEXPECTED_MERGED_PARTITION);
        virtualentity::requirePieceCount(count, k);
        count = k;
        // Only a child running against the first one is turned. Pieces a1, a2 and b2, b1 then pair
        // as (a1, b1) and (a2, b2).
        if (directions[0] * directions[i] == -1)
            std::reverse(pieces[i].begin(), pieces[i].end());
    }
    // With nothing split, the result is a single copy of this edge and the collected pieces are
    // dropped.
    if (count <= 1) {
        out.assign(1, clone());
        return;
    }
    out = virtualentity::mergedAcross<MergedEdg>(pieces, count, directions);
}

// Works in place, unlike the ignored wrapper, which builds a new object. The edge must already be
// owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<VirtualEnt> MergedEdg::collapseRealEnt(const std::set<int>& realIx)
{
    for (auto& child : children)
        child = child->collapseRealEnt(realIx);
    return shared_from_this();
}

// Turning the kept child changes the sense of the whole edge. The absorbed children are not turned
// themselves, so their directions flip instead: 1, -1 becomes 1, 1, while the first entry stays.
void MergedEdg::swapEdgOrient(GeomReal& real)
{
    kept().swapEdgOrient(real);
    for (std::size_t i = 1; i < directions.size(); ++i)
        directions[i] = -directions[i];
}

// Children lie side by side and not end to end, so their lengths are not added up.
double MergedEdg::getEdgeLength(const GeomReal& real) const { return kept().getEdgeLength(real); }

// Fills children and directions together, since the other methods index both with the same i.
void MergedEdg::readText(const std::string& text, std::size_t& pos)
{
    virtualentity::readChildrenWithDirections(text, pos, children, directions);
}

}  // namespace vngeom
