/*
 * Records objects whose history runs over an earlier, reference set of objects: embedded,
 * subsequence, cross section, extruded and arrayed geometry. The usual path asks getRawEntityMap2
 * how the new sources correspond to the reference sources, then turns each returned pair of
 * position k and map into a link to the reference object at position k. This works only because
 * the id and geometry lists run parallel, which the methods check first. The extrude and array
 * methods also add links to the base or input objects, count the references they add themselves,
 * and detach from the reference objects last.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqgeom/geom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>

namespace {

using GeomManagerIds = std::vector<std::vector<int>>;

// "TOLVEX_assertion_failure" unless every list has the length of the first.
void geommanagerRequireParallel(std::initializer_list<std::size_t> sizes, int line)
{
    // An empty list passes, because the first element is read only inside the loop.
    for (std::size_t n : sizes)
        geommanager_detail::require(n == *sizes.begin(), line);
}

std::vector<int> geommanagerCountsOf(const std::shared_ptr<Geom>& geom)
{
    // The null check comes first because the geometry is dereferenced right after it.
    geommanager_detail::require(geom != nullptr, __LINE__);
    std::vector<int> counts;
    geom->getNEnt(counts);
    return counts;
}

// The third number of a parent ID.
int geommanagerOrdinal(const std::vector<int>& id)
{
    geommanager_detail::require(id.size() >= 3, __LINE__);
    return id[2];
}

// A copy of block (a, b) of the map into block (a + shift, b + shift) of target, a and b from
// 0 to 2.
void geommanagerCopyBlocks(const vngeom::GeomAssoc& map, int shift, vngeom::GeomAssoc& target)
{
    // With shift 0 the blocks keep their place and row and column 3 of a three-dimensional target
    // stay untouched. With shift 1 block (0, 0) lands in (1, 1) and (2, 2) in (3, 3), so each
    // entity counts as one dimension higher and row and column 0 stay untouched.
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 2; ++b)
            target.maps[static_cast<std::size_t>(a + shift)][static_cast<std::size_t>(b + shift)] =
                map.getAssocMap(a, b, false);
}

// Per parent of the extruded object, the position of the reference object's parent with the
// same ordinal, or -1: a forward search from a cursor behind the last hit, moved back from the
// reference's last parent (never before its first) for an ordinal -1.
std::vector<int> geommanagerMatchOrdinals(const GeomManagerIds& parents, const GeomManagerIds& refParents)
{
    std::vector<int> ordinals, refOrdinals;
    for (const auto& id : parents)
        ordinals.push_back(geommanagerOrdinal(id));
    for (const auto& id : refParents)
        refOrdinals.push_back(geommanagerOrdinal(id));
    // Ordinals {0, 5, -1} against reference ordinals {0, -1} give {0, -1, 1}. The 0 matches
    // position 0 and moves the cursor to 1, the 5 finds nothing and leaves it there, and for the
    // -1 it steps back to 0 and the search hits position 1.
    std::vector<int> pos(parents.size(), -1);
    const int last = static_cast<int>(refOrdinals.size()) - 1;
    int cursor = 0;
    for (std::size_t j = 0; j < ordinals.size(); ++j) {
        // The step back can reach a position that has already been matched, so two parents with
        // ordinal -1 may share one reference parent.
        if (ordinals[j] == -1 && cursor == last && cursor > 0)
            --cursor;
        for (int k = cursor; k <= last; ++k) {
            if (refOrdinals[static_cast<std::size_t>(k)] == ordinals[j]) {
                pos[j] = k;
                cursor = k + 1;
                break;
            }
        }
    }
    return pos;
}

}  // namespace

void GeomManager::addEmbedAssoc(const std::vector<std::vector<int>>& ids, const std::vector<std::vector<int>>& sourceIds,
                                const std::vector<std::vector<int>>& refIds,
                                const std::vector<std::vector<int>>& refSourceIds,
                                const std::vector<std::shared_ptr<Geom>>& sourceGeoms,
                                const std::vector<std::shared_ptr<Geom>>& refSourceGeoms)
{
    geommanagerRequireParallel({ids.size(), sourceIds.size(), sourceGeoms.size()}, __LINE__);
    geommanagerRequireParallel({refIds.size(), refSourceIds.size(), refSourceGeoms.size()}, __LINE__);
    RawEntityMaps raw;
    // raw gets one list per source id, and the check above makes that one list per entry of ids,
    // so raw[i] exists for every i below.
    getRawEntityMap2(sourceIds, refSourceIds, raw, false);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Embedding adds a dimension without entities of its own, so the counts are a copy of the
        // source's with a 0 appended later: {4, 4, 1} becomes {4, 4, 1, 0}.
        std::vector<int> counts = getAssocObject(sourceIds[i]).nEntities;
        GeomManagerIds parents;
        std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
        for (const auto& [k, rawMap] : raw[i]) {
            // An object whose id also stands in the reference list would otherwise become its own
            // parent.
            if (ids[i] == refIds[static_cast<std::size_t>(k)])
                continue;
            // parents and maps grow together, so entry n of the history belongs to parent n; a
            // skip has to leave out both.
            parents.push_back(refIds[static_cast<std::size_t>(k)]);
            const std::shared_ptr<AssocAdjInfo> refAdj = getAssocObject(refSourceIds[static_cast<std::size_t>(k)]).adjInfo;
            const std::shared_ptr<Geom>& refGeom = refSourceGeoms[static_cast<std::size_t>(k)];
            // Refinement needs the reference geometry or its adjacency info. With neither at hand
            // the raw map is embedded as it is.
            const std::shared_ptr<vngeom::GeomAssoc> map =
                refAdj || refGeom ? rawMap->getRefinedMapping(sourceGeoms[i], refGeom, refAdj) : rawMap;
            maps.push_back(map->createEmbedMap());
        }
        counts.push_back(0);
        // Without any correspondence the object is still recorded, with no parents and a history
        // made from an empty list.
        addAssocObject(ids[i], std::make_shared<AssocHistory>(maps), parents, 0, counts);
    }
}

void GeomManager::addSubsequenceAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                      const std::vector<std::shared_ptr<Geom>>& inputGeoms,
                                      const std::vector<std::vector<int>>& ids,
                                      const std::vector<std::vector<int>>& inputIds, GeomManager& sequence,
                                      const std::vector<std::vector<int>>& seqIds,
                                      const std::vector<std::vector<int>>& seqInputIds)
{
    geommanager_detail::require(geoms.size() == ids.size(), __LINE__);
    geommanager_detail::require(seqIds.size() == ids.size(), __LINE__);
    geommanager_detail::require(inputGeoms.size() == inputIds.size(), __LINE__);
    geommanager_detail::require(seqInputIds.size() == inputIds.size(), __LINE__);
    RawEntityMaps raw;
    // The question goes to the other manager under its own ids, while the objects are recorded in
    // this one under ids and inputIds. Position k links the two numberings, so seqInputIds and
    // inputIds must list the same inputs in the same order.
    sequence.getRawEntityMap2(seqIds, seqInputIds, raw, false);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        GeomManagerIds parents;
        std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
        for (const auto& [k, map] : raw[i]) {
            const std::size_t input = static_cast<std::size_t>(k);
            if (ids[i] == inputIds[input])
                continue;
            parents.push_back(inputIds[input]);
            // An input without geometry contributes its map unrefined, and no adjacency info is
            // passed for the others.
            maps.push_back(inputGeoms[input] ? map->getRefinedMapping(geoms[i], inputGeoms[input], nullptr) : map);
        }
        addAssocObject(ids[i], std::make_shared<AssocHistory>(maps), parents, 0, geommanagerCountsOf(geoms[i]));
    }
}

void GeomManager::addCrossSectionAssoc(const std::vector<std::shared_ptr<Geom>>& geoms,
                                       const std::vector<std::vector<int>>& ids,
                                       const std::vector<std::vector<int>>& sourceIds,
                                       const std::vector<std::vector<int>>& sameDimIds,
                                       const std::vector<std::vector<int>>& raisedIds,
                                       const std::vector<std::shared_ptr<Geom>>& refGeoms,
                                       const std::vector<std::vector<int>>& refIds,
                                       const std::vector<std::vector<int>>& refSameDimIds,
                                       const std::vector<std::vector<int>>& refRaisedIds)
{
    geommanagerRequireParallel({geoms.size(), ids.size(), sourceIds.size(), sameDimIds.size(), raisedIds.size()},
                               __LINE__);
    geommanagerRequireParallel({refGeoms.size(), refIds.size(), refSameDimIds.size(), refRaisedIds.size()}, __LINE__);
    // Each section is first recorded twice as a helper object over its three-dimensional source,
    // once in its own dimensions and once raised by one. This must finish before the lookups
    // below, which search the correspondences of exactly these helper ids.
    for (std::size_t i = 0; i < sourceIds.size(); ++i) {
        const std::vector<int> source = getAssocObject(sourceIds[i]).nEntities;
        // Four counts mean a source with vertices, edges, faces and domains; the code below reads
        // source[0] and source[3].
        geommanager_detail::require(geoms[i] != nullptr && source.size() == 4, __LINE__);
        const std::shared_ptr<AssocHistory> history = geoms[i]->getAssocHistory();
        // Parent map 0 supplies the reading in equal dimensions and parent map 1 the raised one,
        // so both have to be there.
        geommanager_detail::require(history && history->getNParents() >= 2, __LINE__);
        const int nv = geoms[i]->getNumEnt(0), ne = geoms[i]->getNumEnt(1), nf = geoms[i]->getNumEnt(2);

        auto sameDim = std::make_shared<vngeom::GeomAssoc>(3);
        geommanagerCopyBlocks(*history->getParentMap(0), 0, *sameDim);
        // The copied blocks end at dimension 2, so the domain block is sized by hand. The section
        // has no domains and keeps one row for the exterior; a source with 1 domain gives 2
        // columns, all zero. The clamp keeps a negative count from wrapping to a huge unsigned
        // size.
        sameDim->maps[3][3].zeros(1, static_cast<std::uint64_t>(std::max(source[3] + 1, 0)));
        addAssocObject(sameDimIds[i], std::make_shared<AssocHistory>(sameDim), {sourceIds[i]}, 0, {nv, ne, nf, 0});

        auto raised = std::make_shared<vngeom::GeomAssoc>(3);
        // The raised reading has no vertices, hence zero rows here, with one column per source
        // vertex.
        raised->maps[0][0].zeros(0, static_cast<std::uint64_t>(std::max(source[0], 0)));
        geommanagerCopyBlocks(*history->getParentMap(1), 1, *raised);
        // The section's vertices, edges and faces are counted one place higher, matching the shift
        // by 1: a section with 4, 4 and 1 of them is recorded as {0, 4, 4, 1}.
        addAssocObject(raisedIds[i], std::make_shared<AssocHistory>(raised), {sourceIds[i]}, 0, {0, nv, ne, nf});
    }
    RawEntityMaps sameDimRaw, raisedRaw;
    getRawEntityMap2(sameDimIds, refSameDimIds, sameDimRaw, false);
    getRawEntityMap2(raisedIds, refRaisedIds, raisedRaw, false);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Per earlier section, both readings brought back to the section's own dimensions.
        std::map<int, std::shared_ptr<vngeom::GeomAssoc>> readings;
        for (const auto& [k, map] : sameDimRaw[i])
            if (sameDimIds[i] != refSameDimIds[static_cast<std::size_t>(k)])
                readings[k] = map->create2DMap(0);
        for (const auto& [k, map] : raisedRaw[i]) {
            if (raisedIds[i] == refRaisedIds[static_cast<std::size_t>(k)])
                continue;
            std::shared_ptr<vngeom::GeomAssoc> reading = map->create2DMap(1);
            // When the reading in equal dimensions already exists, the raised one is added into
            // it; otherwise it stands alone.
            if (const auto known = readings.find(k); known != readings.end())
                known->second->add(*reading);
            else
                readings[k] = std::move(reading);
        }
        GeomManagerIds parents;
        std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
        for (const auto& [k, map] : readings) {
            const std::vector<int>& refId = refIds[static_cast<std::size_t>(k)];
            parents.push_back(refId);
            maps.push_back(map->getRefinedMapping(geoms[i], refGeoms[static_cast<std::size_t>(k)],
                                                  getAssocObject(refId).adjInfo));
        }
        addAssocObject(ids[i], std::make_shared<AssocHistory>(maps), parents, 0, geommanagerCountsOf(geoms[i]));
        setAdjInfo(ids[i], *geoms[i]);
    }
}

void GeomManager::addExtrudeBaseAssoc(const std::vector<std::vector<int>>& ids,
                                      const std::vector<std::vector<int>>& baseIds,
                                      const std::vector<std::vector<int>>& refIds,
                                      const std::vector<std::vector<int>>& refBaseIds, bool byOrdinal)
{
    // With identical lists there is no earlier state to link to, and nothing is detached either.
    if (ids == refIds)
        return;
    geommanagerRequireParallel({ids.size(), baseIds.size()}, __LINE__);
    geommanagerRequireParallel({refIds.size(), refBaseIds.size()}, __LINE__);
    RawEntityMaps raw;
    getRawEntityMap2(baseIds, refBaseIds, raw, false);
    for (std::size_t i = 0; i < ids.size(); ++i)
        completeExtrudedParents(ids[i], baseIds[i], refIds, raw[i], byOrdinal);
    // Detaching waits until every new object is complete, because completeExtrudedParents still
    // reads the parents of the reference objects.
    advanceVisitStamp(3);
    for (const auto& refId : refIds) {
        // The list is copied, so the loop does not depend on the stored one while objects are
        // being detached.
        const GeomManagerIds refParents = getAssocObject(refId).parents;
        for (const auto& parentId : refParents)
            detachLastParent(parentId);
    }
}

// Gives the parents of an extruded object their own history, taken from the parents of the
// reference objects, and hangs the base under one of them. pairs holds the correspondences of the
// base. Each parent is matched to a reference parent by ordinal, and the matching map or its
// section form becomes the link.
void GeomManager::completeExtrudedParents(const std::vector<int>& id, const std::vector<int>& baseId,
                                          const std::vector<std::vector<int>>& refIds,
                                          const std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>& pairs,
                                          bool byOrdinal)
{
    geommanager_detail::require(!id.empty(), __LINE__);
    std::vector<std::size_t> refPositions;
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps, sections;
    for (const auto& [k, map] : pairs) {
        refPositions.push_back(static_cast<std::size_t>(k));
        maps.push_back(map);
        sections.push_back(map->createSectionMap());
    }
    // Three histories are prepared and shared by all parents: one without any parent, one with the
    // maps themselves and one with their section forms. The last two keep the order of
    // refPositions, which the parent lists below must follow.
    const auto none = std::make_shared<AssocHistory>(0, 3);
    const auto byMaps = std::make_shared<AssocHistory>(maps);
    const auto bySections = std::make_shared<AssocHistory>(sections);
    const GeomManagerIds parents = getAssocObject(id).parents;
    std::vector<int> pos(parents.size(), -1);
    // Positions are worked out against the first corresponding reference object only and then used
    // for all of them. The loop below therefore checks that each position fits the parent list of
    // every reference object.
    if (!refPositions.empty())
        pos = geommanagerMatchOrdinals(parents, getAssocObject(refIds[refPositions.front()]).parents);
    // Everything read below is checked before the first change.
    for (std::size_t j = 0; j < parents.size(); ++j) {
        if (byOrdinal)
            geommanagerOrdinal(parents[j]);
        for (std::size_t k : refPositions)
            geommanager_detail::require(pos[j] < 0 || static_cast<std::size_t>(pos[j]) < getAssocObject(refIds[k]).parents.size(),
                                        __LINE__);
    }
    for (std::size_t j = 0; j < parents.size(); ++j) {
        const std::vector<int>& parentId = parents[j];
        AssocObject& parent = getAssocObject(parentId);
        // Only a parent referenced at most once and still without history is filled in; others
        // keep the history they have.
        if (parent.refCount <= 1 && !parent.history) {
            GeomManagerIds refParents;
            for (std::size_t k : pos[j] < 0 ? std::vector<std::size_t>{} : refPositions) {
                refParents.push_back(getAssocObject(refIds[k]).parents[static_cast<std::size_t>(pos[j])]);
                addRefs(refParents.back(), 1);
            }
            // Parents at even positions take the maps and those at odd positions the section maps:
            // of four parents, 0 and 2 use byMaps, 1 and 3 use bySections. An unmatched parent
            // gets the empty history and no parent ids.
            setRootParents(parentId, pos[j] < 0 ? none : j % 2 == 1 ? bySections : byMaps, refParents);
        }
        const bool takesBase = byOrdinal ? geommanagerOrdinal(parentId) == 0 : j == 0;
        // One kind of parent receives the base, the first in the list or those with ordinal 0, and
        // only if the base id starts with another number than id. This has to follow
        // setRootParents, which insists on an object without parents.
        if (takesBase && (baseId.empty() || baseId.front() != id.front())) {
            addParent(parentId, baseId, vngeom::GeomAssoc::createIdentity(parent.nEntities, false));
            addRefs(baseId, 1);
        }
    }
}

// Fills in the parents and history of an object that has neither, and fails for an unknown id or
// one already linked. The object is changed in place, so references to it stay valid. Reference
// counts are left to the caller, and parentIds must follow the order of the history's maps.
void GeomManager::setRootParents(const std::vector<int>& id, const std::shared_ptr<AssocHistory>& history,
                                 const std::vector<std::vector<int>>& parentIds)
{
    std::shared_ptr<AssocObject>* held = objects.find(id);
    geommanager_detail::require(held && *held, __LINE__);
    AssocObject& object = **held;
    geommanager_detail::require(object.parents.empty(), __LINE__);
    geommanager_detail::require(!object.history, __LINE__);
    object.parents = parentIds;
    object.history = history;
}

void GeomManager::addArrayAssoc(const std::vector<std::vector<int>>& arrayIds,
                                const std::vector<std::vector<int>>& inputIds,
                                const std::vector<std::vector<int>>& refArrayIds,
                                const std::vector<std::vector<int>>& refInputIds, const std::vector<int>& cells,
                                const std::vector<std::shared_ptr<Geom>>& geoms)
{
    // Copies are stored input after input, f per input: 6 array ids for 2 inputs give f = 3, and
    // input 1 owns positions 3 to 5. With fewer array ids than inputs f is 0 and only the
    // detaching below takes place.
    const std::size_t f = inputIds.empty() ? 0 : arrayIds.size() / inputIds.size();
    if (f >= 1) {
        geommanagerRequireParallel({arrayIds.size(), geoms.size()}, __LINE__);
        // The same first f cells are applied to every input, so f of them are enough.
        geommanager_detail::require(cells.size() >= f && !arrayIds.front().empty(), __LINE__);
        RawEntityMaps raw;
        getRawEntityMap2(inputIds, refInputIds, raw, false);
        for (std::size_t p = 0; p < inputIds.size(); ++p)
            addArrayCopies(arrayIds, p * f, f, inputIds[p], refArrayIds, refInputIds.size(), cells, raw[p], geoms[p * f]);
    }
    advanceVisitStamp(3);
    // A reference copy is spared only if the same id stands at the same position in the new list.
    for (std::size_t i = 0; i < refArrayIds.size(); ++i)
        if (i >= arrayIds.size() || arrayIds[i] != refArrayIds[i])
            detachLastParent(refArrayIds[i]);
}

// Records the f copies of one input, starting at position first. Copies that continue an earlier
// cell share one history towards the reference copies, and some are also linked to the input
// itself through the map found in the first copy's geometry.
void GeomManager::addArrayCopies(const std::vector<std::vector<int>>& arrayIds, std::size_t first, std::size_t f,
                                 const std::vector<int>& inputId, const std::vector<std::vector<int>>& refArrayIds,
                                 std::size_t nRefInputs, const std::vector<int>& cells,
                                 const std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>& pairs,
                                 const std::shared_ptr<Geom>& firstCopy)
{
    // Every copy is recorded with the counts of its input.
    const std::vector<int> counts = getAssocObject(inputId).nEntities;
    geommanager_detail::require(firstCopy != nullptr, __LINE__);
    const std::shared_ptr<AssocHistory> copyHistory = firstCopy->getAssocHistory();
    geommanager_detail::require(copyHistory && copyHistory->getNParents() == 1, __LINE__);
    const std::shared_ptr<vngeom::GeomAssoc>& fromInput = copyHistory->getParentMap(0);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
    for (const auto& pair : pairs)
        maps.push_back(pair.second);
    const auto history = std::make_shared<AssocHistory>(maps);
    // The reference list has the same layout with g copies per reference input. For g = 3, cell 2
    // and reference input 1 the parent sits at 2 + 1 * 3 = 5.
    const std::size_t g = nRefInputs == 0 ? 0 : refArrayIds.size() / nRefInputs;
    int received = 0;
    for (std::size_t i = 0; i < f; ++i) {
        const std::vector<int>& copyId = arrayIds[first + i];
        const int keepInfo = i == 0 ? 0 : 2;
        // A negative cell has no earlier counterpart, so the copy starts without history or
        // parents and gets its link to the input below.
        if (cells[i] < 0) {
            addAssocObject(copyId, nullptr, {}, keepInfo, counts);
        } else {
            GeomManagerIds parents;
            for (const auto& pair : pairs) {
                const std::size_t at = static_cast<std::size_t>(cells[i]) + static_cast<std::size_t>(pair.first) * g;
                geommanager_detail::require(at < refArrayIds.size(), __LINE__);
                parents.push_back(refArrayIds[at]);
            }
            addAssocObject(copyId, history, parents, keepInfo, counts);
        }
        const GeomManagerIds& parents = getAssocObject(copyId).parents;
        // The input is linked when a copy has no parents, or when its last parent's id starts with
        // the same number as the first array id. The test reads the stored list and therefore
        // comes before addParent.
        if (parents.empty() || (!parents.back().empty() && parents.back().front() == arrayIds.front().front())) {
            addParent(copyId, inputId, fromInput);
            ++received;
        }
    }
    // The references are counted in one step, one per copy that was linked to the input.
    addRefs(inputId, received);
}
