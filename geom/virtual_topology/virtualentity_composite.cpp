/*
 * Implements an entity built from an ordered list of children, each paired by position with a
 * direction in a parallel vector. Queries walk the children in order and add up, concatenate or
 * collect what they report, recursing through nested entities. Where order matters, a reversed
 * child's contribution is turned so that the result reads along the parent. Collapsed children
 * stay in the list but add nothing to the length, the sequence or the representative index. Code
 * that reorders or drops children must do the same to the directions, since only the shared
 * position ties the two together.
 */
#include "virtualentity.h"

#include "virtualentitysupport.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>

namespace vngeom {

namespace virtualentity {

namespace {

// Lets each child fill from pos; a reversed child's slice is turned and put in reverse order.
template <typename Fill>
void fillChildSlices(const CompositeEnt& ent, VirtualEnt::RealEntList& out, std::size_t& pos, Fill fill)
{
    for (std::size_t i = 0; i < ent.children.size(); ++i) {
        // After the fill, begin to pos is what this child wrote, so entries of earlier children
        // are not turned again.
        const std::size_t begin = pos;
        fill(*ent.children[i], pos);
        if (ent.directions[i] != DirAgainst)
            continue;
        // For a reversed child, entries 4 along and 7 along first become 4 against and 7 against,
        // then trade places to 7, 4, the order in which the parent meets them.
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

}  // namespace

}  // namespace virtualentity

// Both lists must have the same length, because the methods below read directions[i] for a child
// index without checking it.
CompositeEnt::CompositeEnt(const EntList& children, const std::vector<Direction>& directions)
    : children(children), directions(directions)
{
}

CompositeEnt::CompositeEnt(const std::shared_ptr<VirtualEnt>& child) : children{child}, directions{DirAlong} {}

CompositeEnt::CompositeEnt(const RealEntList& realEnts)
{
    children.reserve(realEnts.size());
    directions.reserve(realEnts.size());
    for (const auto& [ix, direction] : realEnts) {
        children.push_back(std::make_shared<RealEnt>(ix));
        directions.push_back(direction);
    }
}

// The children are cloned as well, so reorienting or renumbering the copy does not reach into this
// entity's tree.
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

// Appends the children's sequences in chain order, each reversed first if its child runs against.
// Returns true if a collapsed child was left out, here or further down.
bool CompositeEnt::getRealEntSequence(RealEntSequence& out)
{
    bool skipped = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isCollapsed()) {
            skipped = true;
            continue;
        }
        RealEntSequence part;
        // The call stands to the left of || so that it still runs, and fills part, when skipped is
        // already true.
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

// The first child that is not collapsed speaks for the whole; -1 means there is none, which
// includes an empty composite.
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

void CompositeEnt::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    virtualentity::renumberChildren(children, directions, oldToNew);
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

void CompositeEnt::partitionEdgeFromParam(const std::vector<double>&, GeomRealCopyWrapper&, const Array<int, 2>&,
                                          bool&, bool&, double, EntList&, EntList&, std::vector<int>&,
                                          std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void CompositeEnt::partitionVertexEdge(const std::map<int, std::vector<double>>&, int, GeomRealCopyWrapper&, EntList&,
                                       std::shared_ptr<VirtualEnt>&, std::vector<int>&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void CompositeEnt::splitAtVertices(const std::set<int>&, const Array<int, 2>&, EntList&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void CompositeEnt::splitConnected(int, const std::set<int>&, const DomAdj&, EntList&)
{
    virtualentity::notYetImplemented(__LINE__);
}

std::shared_ptr<VirtualEnt> CompositeEnt::collapseRealEnt(const std::set<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

// Walking a chain backwards meets the last child first and each child from its other end, so order
// and directions both change: A along, B against becomes B along, A against.
void CompositeEnt::swapEdgOrient(GeomReal&)
{
    std::reverse(children.begin(), children.end());
    std::reverse(directions.begin(), directions.end());
    virtualentity::negateDirections(directions);
}

// Only the directions turn; the order of the children stays, unlike in swapEdgOrient.
void CompositeEnt::swapFacOrient(Geom3&) { virtualentity::negateDirections(directions); }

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
    for (const auto& child : children)
        child->setRenumbered(renumbered);
}

void CompositeEnt::readText(const std::string& text, std::size_t& pos)
{
    virtualentity::readChildrenWithDirections(text, pos, children, directions);
}

std::string CompositeEnt::getTag() const { return "Comp"; }

// Keeps the first occurrence of each real entity in depth-first order. The set is shared with
// nested composites, so an index met in one child also removes a later repeat in another. A nested
// composite stays in the list even if it loses all its children.
void CompositeEnt::removeRealEntities(std::set<int>& seen)
{
    vnvec::TqBoolVector repeated(static_cast<int>(children.size()));
    for (std::size_t j = 0; j < children.size(); ++j) {
        VirtualEnt& child = *children[j];
        if (child.isVirtual()) {
            if (!child.isComposite())
                virtualentity::internalError(__LINE__);
            static_cast<CompositeEnt&>(child).removeRealEntities(seen);
            continue;
        }
        RealEntList list;
        child.getRealEnt(true, list);
        // insert reports false for an index already in the set. With real children 3, 5, 3 the
        // third is marked.
        if (!seen.insert(list.at(0).first).second)
            repeated.set(static_cast<int>(j));
    }
    if (repeated.count() == 0)
        return;
    // Compacts both vectors in step. Since kept never passes j, no entry is overwritten before it
    // has been read.
    std::size_t kept = 0;
    for (std::size_t j = 0; j < children.size(); ++j) {
        if (repeated.test(static_cast<int>(j)))
            continue;
        children[kept] = children[j];
        directions[kept] = directions[j];
        ++kept;
    }
    children.resize(kept);
    directions.resize(kept);
}

// Only the first child is carried over; a wrapper without children clones to an empty one.
std::shared_ptr<VirtualEnt> MeshKeepEnt::clone() const
{
    if (children.empty())
        return std::make_shared<MeshKeepEnt>();
    return std::make_shared<MeshKeepEnt>(children[0]->clone());
}

bool MeshKeepEnt::getKeptRealIx(int realIx, int& keptIx) const
{
    return !children.empty() && children[0]->getKeptRealIx(realIx, keptIx);
}

bool MeshKeepEnt::isMeshKeep() const { return true; }

void MeshKeepEnt::splitAtVertices(const std::set<int>&, const Array<int, 2>&, EntList&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void MeshKeepEnt::splitConnected(int, const std::set<int>&, const DomAdj&, EntList&)
{
    virtualentity::notYetImplemented(__LINE__);
}

std::string MeshKeepEnt::getTag() const { return "Mesh"; }

}  // namespace vngeom
