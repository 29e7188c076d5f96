/*
 * Represents several entities merged into one, with the first child as the kept one that stands
 * for the rest. Questions about the kept geometry, such as index, length or kept real entities, go
 * to that child, while counting, listing and renumbering run through the whole list. Merged
 * vertices need no orientation. Merged edges store a sign per child, where -1 marks a child that
 * runs opposite to the kept edge, and changes of orientation have to preserve that relation.
 */
#include "virtualentity.h"

#include "virtualentitysupport.h"

#include <algorithm>

namespace vngeom {

int MergedEnt::getNumRealEnt(bool withCollapsed) const
{
    int n = 0;
    for (const auto& child : children)
        n += child->getNumRealEnt(withCollapsed);
    return n;
}

// The other children have been absorbed by the first, so they add nothing to the kept list
// although fillRealEnt reports them.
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

// Every real entity below a merged one counts as merged, including the kept one and those that are
// collapsed, so the flag is true.
void MergedEnt::collectMerged(std::set<int>& realIx) const
{
    RealEntList list;
    getRealEnt(true, list);
    for (const auto& pair : list)
        realIx.insert(pair.first);
}

void MergedEnt::setRenumbered(bool renumbered)
{
    for (const auto& child : children)
        child->setRenumbered(renumbered);
}

// Position 0 is what makes a child the kept one, so reordering the list would change what this
// entity stands for. An empty list is an assertion failure.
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

bool MergedVtx::getRealEntSequence(RealEntSequence&) { virtualentity::refuseUnsupported(__LINE__); }

void MergedVtx::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    for (const auto& child : children)
        child->fillRealEnt(withCollapsed, out, pos);
}

// Maps a merged vertex to its representative: with real children 4 and 9, asking for 9 or for 4
// gives 4. For an index that is not below this entity the result is false and keptIx is left as it
// was.
bool MergedVtx::getKeptRealIx(int realIx, int& keptIx) const
{
    RealEntList list;
    getRealEnt(false, list);
    if (std::none_of(list.begin(), list.end(), [realIx](const auto& p) { return p.first == realIx; }))
        return false;
    RealEntList keptList;
    kept().getKeptRealEnt(false, keptList);
    // The kept list can be empty when the kept child is collapsed, as collapsed entities were left
    // out of the request.
    if (keptList.empty())
        return false;
    keptIx = keptList[0].first;
    return true;
}

int MergedVtx::getRealDirection(int) const { return DirAlong; }

// Vertices have no direction, so a constant 1 fills the place where an edge writes its sign.
void MergedVtx::writeText(std::string& text) const
{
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
        // Steps over the constant written after each child instead of parsing it, since it carries
        // no information.
        pos += 2;
    }
}

std::shared_ptr<VirtualEnt> MergedEdg::clone() const
{
    return std::make_shared<MergedEdg>(virtualentity::cloneAll(children), directions);
}

int MergedEdg::getNumKeptRealEnt(bool withCollapsed) const { return kept().getNumKeptRealEnt(withCollapsed); }

// Each position in the result groups the entities that lie side by side. If the kept edge gives 1,
// 2 and a child with sign -1 gives 5, 6, the groups are 1 with 6 and 2 with 5. Pass an empty out,
// because its full size is compared with that of every child.
bool MergedEdg::getRealEntSequence(RealEntSequence& out)
{
    bool skipped = kept().getRealEntSequence(out);
    for (std::size_t i = 1; i < children.size(); ++i) {
        RealEntSequence parallel;
        skipped = children[i]->getRealEntSequence(parallel) || skipped;
        // Grouping by position only works if each child has as many segments as the kept edge.
        if (parallel.size() != out.size())
            virtualentity::internalError(__LINE__);
        if (directions[i] == -1)
            reverseSequence(parallel);
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k].insert(out[k].end(), parallel[k].begin(), parallel[k].end());
    }
    return skipped;
}

// Lists the children one after another, turning the directions of a child with sign -1 so that
// they are relative to the kept edge. The order within its slice is unchanged.
void MergedEdg::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    for (std::size_t i = 0; i < children.size(); ++i) {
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
    virtualentity::renumberChildren(children, directions, oldToNew);
}

void MergedEdg::collectCollapsed(std::set<int>& realIx) const
{
    for (const auto& child : children)
        child->collectCollapsed(realIx);
}

void MergedEdg::partitionEdgeFromParam(const std::vector<double>&, GeomRealCopyWrapper&, const Array<int, 2>&, bool&,
                                       bool&, double, EntList&, EntList&, std::vector<int>&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void MergedEdg::partitionVertexEdge(const std::map<int, std::vector<double>>&, int, GeomRealCopyWrapper&, EntList&,
                                    std::shared_ptr<VirtualEnt>&, std::vector<int>&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

void MergedEdg::splitAtVertices(const std::set<int>&, const Array<int, 2>&, EntList&, std::vector<int>&)
{
    virtualentity::notYetImplemented(__LINE__);
}

// Each child may be replaced by another object, so the returned pointer is stored back.
// shared_from_this needs this entity to be owned by a shared_ptr already.
std::shared_ptr<VirtualEnt> MergedEdg::collapseRealEnt(const std::set<int>& realIx)
{
    for (auto& child : children)
        child = child->collapseRealEnt(realIx);
    return shared_from_this();
}

// The kept edge is turned itself; the others stay as they are, and only their signs relative to it
// flip. Signs 1, -1 become 1, 1, with position 0 untouched.
void MergedEdg::swapEdgOrient(GeomReal& real)
{
    kept().swapEdgOrient(real);
    for (std::size_t i = 1; i < directions.size(); ++i)
        directions[i] = -directions[i];
}

// Merged edges lie side by side rather than end to end, so their lengths are not summed.
double MergedEdg::getEdgeLength(const GeomReal& real) const { return kept().getEdgeLength(real); }

void MergedEdg::readText(const std::string& text, std::size_t& pos)
{
    virtualentity::readChildrenWithDirections(text, pos, children, directions);
}

}  // namespace vngeom
