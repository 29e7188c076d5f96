/*
 * Implements an entity made of an ordered chain of children with parallel directions, together
 * with the helpers that cut such a chain apart. An edge can be divided at relative positions, at
 * given vertices, or into the parts that stay connected once certain boundary entities are cut.
 * Each of these collects children in pieces and turns every piece into a result entity, reusing a
 * lone forward child instead of wrapping it. Reversed children work in their own orientation, and
 * their positions, vertices and parts are turned at the border between child and chain.
 * Renumbering is guarded to happen once per pass, which setRenumbered controls.
 */
#include "tqgeom/virtualentity.h"

#include "tqarray/array.h"
#include "tqgeom/geomreal.h"
#include "tqutil/concomp.h"
#include "virtualentitysupport.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <utility>

namespace vngeom {

namespace virtualentity {

namespace {

// Lets each child fill from pos; a reversed child's slice is turned and put in reverse order.
template <typename Fill>
void fillChildSlices(const CompositeEnt& ent, VirtualEnt::RealEntList& out, std::size_t& pos, Fill fill)
{
    // pos runs on through all children, so their slices follow each other without gaps. After each
    // fill, out must hold at least pos entries, since the slice is read and changed in place.
    for (std::size_t i = 0; i < ent.children.size(); ++i) {
        const std::size_t begin = pos;
        fill(*ent.children[i], pos);
        if (ent.directions[i] != DirAgainst)
            continue;
        for (std::size_t k = begin; k < pos; ++k)
            out[k].second = negated(out[k].second);
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(pos));
    }
}

void negateDirections(std::vector<Direction>& directions)
{
    for (Direction& d : directions)
        d = negated(d);
}


// The children and directions from which one result entity is made.
struct Piece {
    VirtualEnt::EntList children;
    std::vector<Direction> directions;

    void add(const std::shared_ptr<VirtualEnt>& child, Direction d)
    {
        children.push_back(child);
        directions.push_back(d);
    }
    bool empty() const { return children.empty(); }
    // One child along is that child itself, anything else a new composite.
    std::shared_ptr<VirtualEnt> entity() const
    {
        if (children.size() == 1 && directions[0] == DirAlong)
            return children[0];
        return std::make_shared<CompositeEnt>(children, directions);
    }
};

// The state of a partition of a composite edge at relative positions along it.
class RelativePartition {
public:
    // Turns lengths into cumulative fractions of the chain. Children of length 2, collapsed and 6
    // give bounds 0, 0.25, 0.25, 1. There is one more piece than positions, which is the number
    // needed when every position lies inside the chain.
    RelativePartition(const CompositeEnt& ent, const std::vector<double>& params, GeomRealCopyWrapper& geom)
        : ent_(ent), params_(params), pieces_(params.size() + 1)
    {
        const std::size_t n = ent.children.size();
        bounds_.assign(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const bool collapsed = ent.children[i]->isCollapsed();
            bounds_[i + 1] = bounds_[i] + (collapsed ? 0.0 : ent.children[i]->getEdgeLength(geom.get()));
            nonCollapsed_ += collapsed ? 0 : 1;
        }
        const double total = bounds_[n];
        // Written as a negation so that a NaN length fails here too, and not just zero, before the
        // division below.
        if (!(total > 0))
            assertionFailure(__LINE__);
        for (double& c : bounds_)
            c /= total;
    }

    // Hands each child either whole to the current piece or to partitionChild if the next position
    // falls on it. atStart and atEnd go in as the caller's wishes for the two ends of the chain
    // and come out telling whether a split took place there.
    void run(GeomRealCopyWrapper& geom, const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
             VirtualEnt::EntList& vtxEnts, VirtualEnt::EntList& edgEnts, std::vector<int>& vtxMap,
             std::vector<int>& edgMap)
    {
        vtxEnts.assign(params_.size(), nullptr);
        for (std::size_t i = 0; i < ent_.children.size(); ++i) {
            const std::shared_ptr<VirtualEnt>& child = ent_.children[i];
            const Direction d = ent_.directions[i];
            // A child without length cannot hold a position, so it joins the current piece and is
            // not counted in k_.
            if (bounds_[i + 1] - bounds_[i] == 0) {
                piece().add(child, d);
                continue;
            }
            ++k_;
            // All positions are placed, so this child lies behind the last split and the chain
            // cannot end on one.
            if (p_ == params_.size()) {
                piece().add(child, d);
                atEnd = false;
            } else if (params_[p_] > bounds_[i + 1]) {
                // The next position lies beyond this child. If it is the first position, there is
                // chain in front of it, so there is no split at the start.
                piece().add(child, d);
                atStart = p_ == 0 ? false : atStart;
            } else {
                partitionChild(i, geom, edgVtx, atStart, atEnd, tol, vtxEnts, vtxMap, edgMap);
            }
        }
        edgEnts.clear();
        edgEnts.reserve(pieces_.size());
        // Pieces stay empty when a split falls on an end of the chain, and those yield no edge.
        for (const Piece& piece : pieces_)
            if (!piece.empty())
                edgEnts.push_back(piece.entity());
    }

private:
    // Guards against children that report more parts or end splits than there are positions.
    Piece& piece()
    {
        if (cur_ >= pieces_.size())
            assertionFailure(__LINE__);
        return pieces_[cur_];
    }

    // The child's local positions from p on, mirrored for a reversed child.
    std::vector<double> localPositions(std::size_t i)
    {
        const double t0 = bounds_[i], t1 = bounds_[i + 1];
        // The last child with length takes all remaining positions, because nothing after it could
        // accept one that rounding has put at or past its end.
        const bool lastChild = i + 1 == ent_.children.size() || k_ == nonCollapsed_ - 1;
        std::vector<double> local{(params_[p_] - t0) / (t1 - t0)};
        // A further position exactly on t1 is left to the next child, where it becomes 0. Only the
        // first position, accepted in run, may sit on t1 and become 1.
        for (q_ = p_; q_ + 1 < params_.size() && (params_[q_ + 1] < t1 || lastChild); ++q_)
            local.push_back((params_[q_ + 1] - t0) / (t1 - t0));
        if (ent_.directions[i] == DirAgainst) {
            for (double& x : local)
                x = 1 - x;
            // Mirroring turns ascending positions into descending ones, so they are reversed to
            // ascend again for the child.
            std::reverse(local.begin(), local.end());
        }
        return local;
    }

    void partitionChild(std::size_t i, GeomRealCopyWrapper& geom, const Array<int, 2>& edgVtx, bool& atStart,
                        bool& atEnd, double tol, VirtualEnt::EntList& vtxEnts, std::vector<int>& vtxMap,
                        std::vector<int>& edgMap)
    {
        const Direction d = ent_.directions[i];
        const std::vector<double> local = localPositions(i);
        // A joint between two children can be split from either side. If the previous child ended
        // on a split, this one must not split its start again. Only the first child takes the
        // caller's atStart.
        bool start = k_ >= 1 ? s_ != k_ - 1 : atStart;
        // An inner child may split at its end, while the last one does so only if the caller
        // allows it at the end of the chain.
        bool end = atEnd || k_ < nonCollapsed_ - 1;
        // The start of the chain side is the end of a reversed child, so the flags are swapped for
        // the call and swapped back afterwards, when the results are put in chain order too.
        if (d == DirAgainst)
            std::swap(start, end);
        VirtualEnt::EntList childVtx, childEdg;
        ent_.children[i]->partitionEdgeFromParam(local, geom, edgVtx, start, end, tol, childVtx, childEdg, vtxMap,
                                                 edgMap);
        if (d == DirAgainst) {
            std::swap(start, end);
            std::reverse(childVtx.begin(), childVtx.end());
            std::reverse(childEdg.begin(), childEdg.end());
        }
        if (end)
            s_ = k_;
        if (k_ == 0) {
            atStart = start;
            if (start && cur_ != 0)
                assertionFailure(__LINE__);
            // Collapsed children met before the first one with length are waiting in piece 0. With
            // a split at the very start they belong to the first real piece, so they move to piece
            // 1 and piece 0 stays empty.
            if (start)
                std::swap(pieces_[0], pieces_[1]);
        }
        cur_ += start ? 1 : 0;
        // Each position must yield exactly one vertex, since the vertices are copied to the slots
        // starting at p_ and a different count would shift or overrun them.
        if (childVtx.size() != local.size())
            assertionFailure(__LINE__);
        std::copy(childVtx.begin(), childVtx.end(), vtxEnts.begin() + static_cast<std::ptrdiff_t>(p_));
        // Moves to the next piece between two parts, and after the last part only if the child
        // ended on a split. For two equal children split at 0.5, the first takes local position 1;
        // if it reports an end split, it closes piece 0 and the second child goes to piece 1.
        for (std::size_t j = 0; j < childEdg.size(); ++j) {
            piece().add(childEdg[j], d);
            cur_ += j + 1 < childEdg.size() || end ? 1 : 0;
        }
        if (k_ == nonCollapsed_ - 1) {
            atEnd = end;
            if (end && cur_ != params_.size())
                assertionFailure(__LINE__);
            // Steps back from the empty piece behind an end split, so that collapsed children
            // still to come join the last real piece.
            cur_ -= end ? 1 : 0;
        }
        p_ = q_ + 1;
    }

    const CompositeEnt& ent_;
    const std::vector<double>& params_;
    std::vector<Piece> pieces_;
    // Child i covers [bounds_[i], bounds_[i + 1]] of [0, 1].
    std::vector<double> bounds_;
    // Compared with k_ to recognise the last child that can still take positions.
    int nonCollapsed_ = 0;
    std::size_t cur_ = 0;
    std::size_t p_ = 0;
    // Index of the last position given to the current child; valid once localPositions has run.
    std::size_t q_ = 0;
    // Children of non-zero length seen, and the last of them that ended on a split.
    int k_ = -1;
    int s_ = -1;
};

// The vertex between two consecutive children of a chain, from the last kept real edge of the
// first and the first of the second as met along the chain; -1 for none.
int jointVertex(const VirtualEnt::RealEntList& before, const VirtualEnt::RealEntList& after,
                const Array<int, 2>& edgVtx)
{
    if (before.empty())
        return -1;
    const auto [e, o] = before.back();
    if (e != -1)
        return edgeVertex(edgVtx, o == DirAlong ? 1 : 0, e);
    if (after.empty() || after.front().first == -1)
        return -1;
    const auto [f, o2] = after.front();
    return edgeVertex(edgVtx, o2 != DirAlong ? 1 : 0, f);
}

// A piece made of collapsed entities only.
bool onlyCollapsed(const VirtualEnt& ent)
{
    std::set<int> collapsed;
    ent.collectCollapsed(collapsed);
    return static_cast<std::size_t>(ent.getNumRealEnt(true)) == collapsed.size();
}

// Drops the pieces of collapsed entities before the first and after the last kept piece;
// "Internal_geometry_error" for one between kept pieces.
void dropCollapsedEnds(VirtualEnt::EntList& out)
{
    std::vector<bool> collapsed(out.size());
    for (std::size_t j = 0; j < out.size(); ++j)
        collapsed[j] = onlyCollapsed(*out[j]);
    const auto first = std::find(collapsed.begin(), collapsed.end(), false);
    // base() turns the reverse hit into the position just after the last kept piece. For flags
    // true, false, false, true the range is 1 to 3, so pieces 1 and 2 remain.
    const auto last = std::find(collapsed.rbegin(), collapsed.rend(), false).base();
    // If every piece is collapsed, first is the end and last the beginning, and the result is
    // empty.
    if (first >= last) {
        out.clear();
        return;
    }
    if (std::find(first, last, true) != last)
        internalError(__LINE__);
    const auto begin = out.begin() + (first - collapsed.begin());
    out = VirtualEnt::EntList(begin, begin + (last - first));
}

// The real entities of dimension dim - 1 that bound each element an odd number of times, each
// real entity counted for its first element only.
std::vector<std::set<int>> elementBoundaries(const std::vector<std::pair<std::shared_ptr<VirtualEnt>, Direction>>& elements,
                                             int dim, const DomAdj& adj)
{
    const DomAdj::AdjLists& lists = adj.getAdjForDimPair(dim, dim - 1, MergeVoidRegions);
    // In the top dimension the lists are offset by one, so entity r is found at r + 1; in lower
    // dimensions it is found at r.
    const int shift = dim == adj.getSDim() ? 1 : 0;
    std::set<int> seen;
    std::vector<std::set<int>> boundaries(elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        VirtualEnt::RealEntList kept;
        elements[k].first->getKeptRealEnt(true, kept);
        for (const auto& [r, o] : kept) {
            // Skips the index -1 and repeats. The set spans all elements, because counting an
            // entity twice would cancel its own boundary.
            if (r == -1 || !seen.insert(r).second)
                continue;
            if (r + shift < 0 || static_cast<std::size_t>(r + shift) >= lists.size())
                assertionFailure(__LINE__);
            for (const auto& [b, sign] : lists[static_cast<std::size_t>(r + shift)])
                if (!boundaries[k].erase(b))
                    boundaries[k].insert(b);
        }
    }
    return boundaries;
}

// The links between elements that share a boundary entity not in cut.
std::vector<std::pair<int, int>> elementLinks(const std::vector<std::set<int>>& boundaries, const std::set<int>& cut,
                                              int numBoundary)
{
    // Each boundary has room for two elements, with -1 for a free place. A third owner is an
    // internal error, since a link joins exactly two.
    std::vector<std::pair<int, int>> owners(static_cast<std::size_t>(numBoundary), {-1, -1});
    for (std::size_t k = 0; k < boundaries.size(); ++k)
        for (int b : boundaries[k]) {
            // Leaving out cut boundaries is what separates the parts. Boundaries {1, 2} and {2, 3}
            // link elements 0 and 1 through 2, but not if 2 is cut.
            if (cut.count(b))
                continue;
            if (b < 0 || b >= numBoundary)
                assertionFailure(__LINE__);
            auto& [first, second] = owners[static_cast<std::size_t>(b)];
            if (second != -1)
                internalError(__LINE__);
            (first == -1 ? first : second) = static_cast<int>(k);
        }
    std::vector<std::pair<int, int>> links;
    for (const auto& pair : owners)
        if (pair.second != -1)
            links.push_back(pair);
    return links;
}

}  // namespace

}  // namespace virtualentity

CompositeEnt::CompositeEnt(const EntList& children, const std::vector<Direction>& directions)
    : children(children), directions(directions)
{
}

CompositeEnt::CompositeEnt(const std::shared_ptr<VirtualEnt>& child) : children{child}, directions{DirAlong} {}

// Wraps each index in a real entity of its own and takes over the directions, so the chain order
// is the order of the list.
CompositeEnt::CompositeEnt(const RealEntList& realEnts)
{
    children.reserve(realEnts.size());
    directions.reserve(realEnts.size());
    for (const auto& [ix, direction] : realEnts) {
        children.push_back(std::make_shared<RealEnt>(ix));
        directions.push_back(direction);
    }
}

std::shared_ptr<VirtualEnt> CompositeEnt::clone() const
{
    return std::make_shared<CompositeEnt>(virtualentity::cloneAll(children), directions);
}

int CompositeEnt::getNumRealEnt(bool withCollapsed) const
{
    int n = 0;
    for (const auto& child : children)
        n += child->getNumRealEnt(withCollapsed);
    return n;
}

int CompositeEnt::getNumKeptRealEnt(bool withCollapsed) const
{
    int n = 0;
    for (const auto& child : children)
        n += child->getNumKeptRealEnt(withCollapsed);
    return n;
}

// Collapsed children are left out of the sequence but noted in the result, so true tells the
// caller that the sequence does not cover every child.
bool CompositeEnt::getRealEntSequence(RealEntSequence& out)
{
    bool skipped = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isCollapsed()) {
            skipped = true;
            continue;
        }
        RealEntSequence part;
        skipped = children[i]->getRealEntSequence(part) || skipped;
        if (directions[i] == DirAgainst)
            reverseSequence(part);
        out.insert(out.end(), part.begin(), part.end());
    }
    return skipped;
}

void CompositeEnt::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    virtualentity::fillChildSlices(*this, out, pos,
                                   [&](const VirtualEnt& c, std::size_t& p) { c.fillRealEnt(withCollapsed, out, p); });
}

void CompositeEnt::fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    virtualentity::fillChildSlices(
        *this, out, pos, [&](const VirtualEnt& c, std::size_t& p) { c.fillKeptRealEnt(withCollapsed, out, p); });
}

int CompositeEnt::getRealIx() const
{
    const auto found = std::find_if(children.begin(), children.end(), [](const auto& c) { return !c->isCollapsed(); });
    return found == children.end() ? -1 : (*found)->getRealIx();
}

void CompositeEnt::writeText(std::string& text) const
{
    virtualentity::writeChildren(text, getTag(), children, [this](std::size_t i) { return int(directions[i]); });
}

void CompositeEnt::renumberReal(const std::map<int, int>& oldToNew)
{
    for (const auto& child : children)
        child->renumberReal(oldToNew);
}

// An old index maps to a list, so one real entity can turn into several; children and directions
// are passed together to stay matched. The pass guard matters because children are shared
// pointers, and applying the map twice would look up new indices as if they were old.
void CompositeEnt::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    renumberOncePerPass([&] { virtualentity::renumberChildren(children, directions, oldToNew); });
}

bool CompositeEnt::isComposite() const { return true; }

void CompositeEnt::collectCollapsed(std::set<int>& realIx) const
{
    for (const auto& child : children)
        child->collectCollapsed(realIx);
}

void CompositeEnt::collectMerged(std::set<int>& realIx) const
{
    for (const auto& child : children)
        child->collectMerged(realIx);
}

// The partition object lives only for this statement, which suits the references it holds to this
// entity and to params.
void CompositeEnt::partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                          const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                          EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                          std::vector<int>& edgMap)
{
    virtualentity::RelativePartition(*this, params, geom)
        .run(geom, edgVtx, atStart, atEnd, tol, vtxEnts, edgEnts, vtxMap, edgMap);
}

// Builds a replacement chain and leaves this entity's own lists as they are. Every child,
// collapsed or not, fills its own slot, so the directions can be reused without change.
void CompositeEnt::partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag,
                                       GeomRealCopyWrapper& geom, EntList& vtxEnts,
                                       std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                                       std::vector<int>& edgMap)
{
    EntList replaced(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isCollapsed()) {
            replaced[i] = children[i];
            continue;
        }
        EntList childVtx;
        children[i]->partitionVertexEdge(params, flag, geom, childVtx, replaced[i], vtxMap, edgMap);
        // The child lists its vertices in its own orientation; turning them keeps vtxEnts in order
        // along the chain.
        if (directions[i] == DirAgainst)
            std::reverse(childVtx.begin(), childVtx.end());
        vtxEnts.insert(vtxEnts.end(), childVtx.begin(), childVtx.end());
    }
    replacement = std::make_shared<CompositeEnt>(replaced, directions);
}

// Cuts the chain at joints found in vtx and wherever a virtual child splits internally. With
// children A, B, C joined at vertices 5 and 7 and vtx holding 7, the pieces are A with B, and C,
// and 7 is added to splitVtx. The outer ends of the chain are not joints of it and so do not cut.
void CompositeEnt::splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                                   std::vector<int>& splitVtx)
{
    // Collected before the main loop because each joint also needs the list of the following
    // child. Reversed children have theirs turned, as jointVertex expects chain order.
    std::vector<RealEntList> kept(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->getKeptRealEnt(true, kept[i]);
        std::vector<int> noVertices;
        if (directions[i] == DirAgainst)
            DomAdj::reverseOrdering(kept[i], noVertices);
    }
    std::vector<virtualentity::Piece> pieces(1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Direction d = directions[i];
        EntList parts;
        if (children[i]->isVirtual())
            children[i]->splitAtVertices(vtx, edgVtx, parts, splitVtx);
        // With fewer than two parts nothing was cut inside, so the original child is used. This
        // also covers real children, for which parts is still empty.
        if (parts.size() < 2)
            parts.assign(1, children[i]);
        else if (d == DirAgainst)
            std::reverse(parts.begin(), parts.end());
        for (std::size_t j = 0; j < parts.size(); ++j) {
            // The first part continues the current piece, since the joint before it has already
            // been judged; every further part begins a new one.
            if (j > 0)
                pieces.emplace_back();
            pieces.back().add(parts[j], d);
        }
        if (i + 1 == children.size())
            continue;
        const int joint = virtualentity::jointVertex(kept[i], kept[i + 1], edgVtx);
        if (joint != -1 && vtx.count(joint)) {
            splitVtx.push_back(joint);
            pieces.emplace_back();
        }
    }
    out.resize(pieces.size());
    for (std::size_t j = 0; j < pieces.size(); ++j)
        out[j] = pieces[j].entity();
    virtualentity::dropCollapsedEnds(out);
}

// Flattens nested children into elements, links elements that share an uncut boundary and makes
// one entity per connected component. Each component keeps its elements in their original order
// with their directions.
void CompositeEnt::splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out)
{
    std::vector<std::pair<std::shared_ptr<VirtualEnt>, Direction>> elements;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->isVirtual()) {
            elements.emplace_back(children[i], directions[i]);
            continue;
        }
        EntList parts;
        children[i]->splitConnected(dim, cut, adj, parts);
        // Parts of a virtual child inherit its direction, because they replace it directly in this
        // entity.
        for (const auto& part : parts)
            elements.emplace_back(part, directions[i]);
    }
    const std::vector<std::set<int>> boundaries = virtualentity::elementBoundaries(elements, dim, adj);
    std::vector<std::pair<int, int>> links = virtualentity::elementLinks(boundaries, cut, adj.getNumEnt(dim - 1));
    std::vector<int> comp;
    // comp receives the component of each element. An element without links forms its own, so the
    // number of results can reach the number of elements.
    const int count = conComp(comp, static_cast<int>(elements.size()), links, true);
    std::vector<virtualentity::Piece> parts(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < elements.size(); ++k)
        parts[static_cast<std::size_t>(comp[k])].add(elements[k].first, elements[k].second);
    out.resize(parts.size());
    for (std::size_t c = 0; c < parts.size(); ++c)
        out[c] = parts[c].entity();
}

// Changes this entity in place and returns it, so it must already be owned by a shared_ptr.
// Storing each result matters, as a child may answer with a different object.
std::shared_ptr<VirtualEnt> CompositeEnt::collapseRealEnt(const std::set<int>& realIx)
{
    for (auto& child : children)
        child = child->collapseRealEnt(realIx);
    return shared_from_this();
}

// Reverses the walk along the chain: order and directions turn together, while the children
// themselves are not modified and the geometry argument is not needed.
void CompositeEnt::swapEdgOrient(GeomReal&)
{
    std::reverse(children.begin(), children.end());
    std::reverse(directions.begin(), directions.end());
    virtualentity::negateDirections(directions);
}

void CompositeEnt::swapFacOrient(Geom3&) { virtualentity::negateDirections(directions); }

// Agrees with RelativePartition, which also gives collapsed children zero length, so its fractions
// are shares of this sum.
double CompositeEnt::getEdgeLength(const GeomReal& real) const
{
    double length = 0;
    for (const auto& child : children)
        if (!child->isCollapsed())
            length += child->getEdgeLength(real);
    return length;
}

void CompositeEnt::setRenumbered(bool renumbered)
{
    // Handles this entity's own pass state, on which the guard in renumberReal relies, before the
    // flag is passed down.
    startPassUnless(renumbered);
    for (const auto& child : children)
        child->setRenumbered(renumbered);
}

void CompositeEnt::readText(const std::string& text, std::size_t& pos)
{
    virtualentity::readChildrenWithDirections(text, pos, children, directions);
}

std::string CompositeEnt::getTag() const { return "Comp"; }

// Removes repeated real entities across the whole tree of composites, with seen carrying the
// indices already met. The caller may pass a set that is not empty, and those indices then count
// as repeats from the start.
void CompositeEnt::removeRealEntities(std::set<int>& seen)
{
    vnvec::TqBoolVector repeated(static_cast<int>(children.size()));
    for (std::size_t j = 0; j < children.size(); ++j) {
        VirtualEnt& child = *children[j];
        if (child.isVirtual()) {
            // The cast that follows is unchecked, so any other kind of virtual child has to stop
            // here.
            if (!child.isComposite())
                virtualentity::internalError(__LINE__);
            static_cast<CompositeEnt&>(child).removeRealEntities(seen);
            continue;
        }
        RealEntList list;
        child.getRealEnt(true, list);
        // at(0) throws if a real child lists nothing, rather than reading past the end.
        if (!seen.insert(list.at(0).first).second)
            repeated.set(static_cast<int>(j));
    }
    if (repeated.count() == 0)
        return;
    std::size_t kept = 0;
    for (std::size_t j = 0; j < children.size(); ++j) {
        if (repeated.test(static_cast<int>(j)))
            continue;
        // Shifts the surviving children forward with their directions; for flags no, yes, no the
        // third moves to position 1 and both vectors shrink to 2.
        children[kept] = children[j];
        directions[kept] = directions[j];
        ++kept;
    }
    children.resize(kept);
    directions.resize(kept);
}

std::shared_ptr<VirtualEnt> MeshKeepEnt::clone() const
{
    return firstChild() ? std::make_shared<MeshKeepEnt>(firstChild()->clone()) : std::make_shared<MeshKeepEnt>();
}

// Without a child there is nothing to look up, so the answer is false and keptIx stays untouched.
bool MeshKeepEnt::getKeptRealIx(int realIx, int& keptIx) const
{
    return firstChild() && firstChild()->getKeptRealIx(realIx, keptIx);
}

bool MeshKeepEnt::isMeshKeep() const { return true; }

// Leaves the splitting to the wrapped child, passed as a pointer that is null for an empty
// wrapper; the callback writes the parts straight into out.
void MeshKeepEnt::splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                                  std::vector<int>& splitVtx)
{
    virtualentity::splitWrapped<MeshKeepEnt>(*this, firstChild(), out,
                                             [&](VirtualEnt& c) { c.splitAtVertices(vtx, edgVtx, out, splitVtx); });
}

void MeshKeepEnt::splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out)
{
    virtualentity::splitWrapped<MeshKeepEnt>(*this, firstChild(), out,
                                             [&](VirtualEnt& c) { c.splitConnected(dim, cut, adj, out); });
}

std::string MeshKeepEnt::getTag() const { return "Mesh"; }

// The pointer is borrowed: it stays valid only while the child remains in the list or is owned
// elsewhere.
VirtualEnt* MeshKeepEnt::firstChild() const { return children.empty() ? nullptr : children[0].get(); }

}  // namespace vngeom
