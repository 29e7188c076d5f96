/*
 * Wraps an optional hidden entity and reports the result as ignored. Queries, renumbering,
 * splitting and collapsing pass to the hidden entity, and results that are entities are wrapped
 * again, so the ignored state survives each rebuild. With nothing hidden, counts are 0, fills add
 * nothing and lookups return false. The text form marks that empty case with a dash, which reading
 * turns back into a null pointer.
 */
#include "tqgeom/virtualentity.h"

#include "virtualentitysupport.h"

namespace vngeom {

std::shared_ptr<VirtualEnt> IgnoEnt::clone() const
{
    return hidden ? std::make_shared<IgnoEnt>(hidden->clone()) : std::make_shared<IgnoEnt>();
}

int IgnoEnt::getNumRealEnt(bool withCollapsed) const { return hidden ? hidden->getNumRealEnt(withCollapsed) : 0; }

int IgnoEnt::getNumKeptRealEnt(bool withCollapsed) const
{
    return hidden ? hidden->getNumKeptRealEnt(withCollapsed) : 0;
}

bool IgnoEnt::getRealEntSequence(RealEntSequence& out) { return hidden && hidden->getRealEntSequence(out); }

void IgnoEnt::fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    if (hidden)
        hidden->fillRealEnt(withCollapsed, out, pos);
}

void IgnoEnt::fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const
{
    if (hidden)
        hidden->fillKeptRealEnt(withCollapsed, out, pos);
}

bool IgnoEnt::getKeptRealIx(int realIx, int& keptIx) const { return hidden && hidden->getKeptRealIx(realIx, keptIx); }

// Gives -1 even when the hidden entity has a real index; getKeptRealIx still looks inside the
// hidden entity.
int IgnoEnt::getRealIx() const { return -1; }

void IgnoEnt::writeText(std::string& text) const
{
    text += "Igno ";
    if (hidden)
        hidden->writeText(text);
    else
        text += "- ";
}

void IgnoEnt::renumberReal(const std::map<int, int>& oldToNew)
{
    if (hidden)
        hidden->renumberReal(oldToNew);
}

void IgnoEnt::renumberReal(const std::vector<RealEntList>& oldToNew)
{
    if (!hidden)
        return;
    // The body must run once per pass, since indices that are already new would otherwise be
    // looked up as old ones. An index of -1 leaves the work to the hidden entity itself.
    renumberOncePerPass([&] {
        const int r = virtualentity::realIndexBeforePass(*hidden);
        if (r == -1)
            hidden->renumberReal(oldToNew);
        else
            virtualentity::renumberHiddenReal(hidden, r, oldToNew);
    });
}

bool IgnoEnt::isIgnored() const { return true; }

void IgnoEnt::collectCollapsed(std::set<int>& realIx) const
{
    if (hidden)
        hidden->collectCollapsed(realIx);
}

void IgnoEnt::collectMerged(std::set<int>& realIx) const
{
    if (hidden)
        hidden->collectMerged(realIx);
}

// Only the replacement is wrapped; vertices that the hidden entity puts in vtxEnts stay as they
// come.
void IgnoEnt::partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag, GeomRealCopyWrapper& geom,
                                  EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                                  std::vector<int>& edgMap)
{
    if (!hidden) {
        replacement = std::make_shared<IgnoEnt>();
        return;
    }
    std::shared_ptr<VirtualEnt> result;
    hidden->partitionVertexEdge(params, flag, geom, vtxEnts, result, vtxMap, edgMap);
    replacement = std::make_shared<IgnoEnt>(result);
}

void IgnoEnt::splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                              std::vector<int>& splitVtx)
{
    virtualentity::splitWrapped<IgnoEnt>(*this, hidden.get(), out,
                                         [&](VirtualEnt& h) { h.splitAtVertices(vtx, edgVtx, out, splitVtx); });
}

void IgnoEnt::splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out)
{
    virtualentity::splitWrapped<IgnoEnt>(*this, hidden.get(), out,
                                         [&](VirtualEnt& h) { h.splitConnected(dim, cut, adj, out); });
}

std::shared_ptr<VirtualEnt> IgnoEnt::collapseRealEnt(const std::set<int>& realIx)
{
    return hidden ? std::make_shared<IgnoEnt>(hidden->collapseRealEnt(realIx)) : std::make_shared<IgnoEnt>();
}

void IgnoEnt::setRenumbered(bool renumbered)
{
    // The wrapper's own pass state is updated along with the hidden entity's, because renumberReal
    // is guarded here as well.
    startPassUnless(renumbered);
    if (hidden)
        hidden->setRenumbered(renumbered);
}

// Expects pos behind the "Igno " tag. For "- " it clears the pointer and moves two characters on,
// past dash and blank.
void IgnoEnt::readText(const std::string& text, std::size_t& pos)
{
    if (pos < text.size() && text[pos] == '-') {
        hidden.reset();
        pos += 2;
        return;
    }
    hidden = create(text, pos);
}

}  // namespace vngeom
