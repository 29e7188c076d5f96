/*
 * Wraps one hidden entity and makes it disappear from counts and lists unless the caller asks for
 * collapsed entities too. Once asked, the request goes on with the flag set to true, so collapsed
 * entities nested deeper are reported as well. Renumbering and text output pass through to the
 * hidden entity, and splitting into connected parts wraps each part again so that it stays
 * collapsed.
 */
#include "tqgeom/virtualentity.h"

#include "virtualentitysupport.h"

namespace vngeom {

std::shared_ptr<VirtualEnt> CollapsedEnt::clone() const { return std::make_shared<CollapsedEnt>(hidden->clone()); }

int CollapsedEnt::getNumRealEnt(bool withCollapsed) const { return withCollapsed ? hidden->getNumRealEnt(true) : 0; }

int CollapsedEnt::getNumKeptRealEnt(bool withCollapsed) const
{
    return withCollapsed ? hidden->getNumKeptRealEnt(true) : 0;
}

// With the flag off, out is left exactly as the caller passed it; it is not cleared.
void CollapsedEnt::getRealEnt(bool withCollapsed, RealEntList& out) const
{
    if (withCollapsed)
        VirtualEnt::getRealEnt(true, out);
}

void CollapsedEnt::getKeptRealEnt(bool withCollapsed, RealEntList& out) const
{
    if (withCollapsed)
        VirtualEnt::getKeptRealEnt(true, out);
}

bool CollapsedEnt::getRealEntSequence(RealEntSequence& out) { return hidden->getRealEntSequence(out); }

void CollapsedEnt::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    if (withCollapsed)
        hidden->fillRealEnt(true, out, pos);
}

void CollapsedEnt::fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    if (withCollapsed)
        hidden->fillKeptRealEnt(true, out, pos);
}

int CollapsedEnt::getRealIx() const { return hidden->getRealIx(); }

void CollapsedEnt::writeText(std::string& text) const
{
    text += "Coll 1 ";
    hidden->writeText(text);
    text += "1 ";
}

void CollapsedEnt::renumberReal(const std::map<int, int>& oldToNew) { hidden->renumberReal(oldToNew); }

// A hidden real entity already renumbered in this pass is left alone, as a second lookup would
// treat its new index as an old one. A virtual entity, or a real one with index -1, renumbers
// itself. The remaining case hands over the hidden pointer itself along with the old index.
void CollapsedEnt::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    renumberOncePerPass([&] {
        const auto* real = dynamic_cast<const RealEnt*>(hidden.get());
        if (real && real->renumbered)
            return;
        if (!real || real->realIx == -1)
            hidden->renumberReal(oldToNew);
        else
            virtualentity::renumberHiddenReal(hidden, real->realIx, oldToNew);
    });
}

bool CollapsedEnt::isCollapsed() const { return true; }

// Everything below counts as collapsed, whether or not it has a collapse wrapper of its own.
void CollapsedEnt::collectCollapsed(std::set<int>& realIx) const
{
    RealEntList list;
    hidden->getRealEnt(true, list);
    for (const auto& pair : list)
        realIx.insert(pair.first);
}

void CollapsedEnt::collectMerged(std::set<int>& realIx) const { hidden->collectMerged(realIx); }

void CollapsedEnt::splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                                   std::vector<int>& splitVtx)
{
    if (!hidden->isVirtual()) {
        out.assign(1, clone());
        return;
    }
    hidden->splitAtVertices(vtx, edgVtx, out, splitVtx);
    // A collapsed edge may come back whole, but more than one part is refused.
    if (out.size() > 1)
        virtualentity::refuseOnVirtualGeometry(__LINE__, "Partitioning of collapsed edge.");
}

void CollapsedEnt::splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out)
{
    if (!hidden->isVirtual()) {
        out.assign(1, clone());
        return;
    }
    EntList parts;
    hidden->splitConnected(dim, cut, adj, parts);
    for (const auto& part : parts)
        out.push_back(std::make_shared<CollapsedEnt>(part));
}

std::shared_ptr<VirtualEnt> CollapsedEnt::collapseRealEnt(const std::set<int>& realIx)
{
    return hidden->collapseRealEnt(realIx);
}

// The wrapper keeps its own pass state, so it is updated along with that of the hidden entity.
void CollapsedEnt::setRenumbered(bool renumbered)
{
    startPassUnless(renumbered);
    hidden->setRenumbered(renumbered);
}

void CollapsedEnt::readText(const std::string& text, std::size_t& pos)
{
    // Skips the "1 " that writeText puts after the tag; the same two characters follow the hidden
    // entity and are skipped after it is read.
    pos += 2;
    hidden = create(text, pos);
    pos += 2;
}

}  // namespace vngeom
