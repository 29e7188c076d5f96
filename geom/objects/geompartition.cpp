/*
 * Splits chosen entities of a geometry with tool objects and tracks where each old entity ends up.
 * For each chosen entity, partitionEntities has the tools cut down to what lies inside it, then
 * unites the results with the whole geometry, rebuilds the history and may hide entities that add
 * nothing. The maps form chains, from tool through intermediate objects to result, and rely on
 * union order: parent 0 is the object being split and tools follow from parent 1. A separate
 * routine projects selected vertices onto edges to find where those edges should be split.
 */
#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geompart.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/geomvirtual.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* GEOMPARTITION_SOURCE = "geom";

using vngeom::GeomAssoc;
using Objects = std::vector<std::shared_ptr<Geom>>;
using Maps = std::vector<std::shared_ptr<GeomAssoc>>;

[[noreturn]] void geompartitionAssertionFailure(int line) { throw vnbase::Exception(GEOMPARTITION_SOURCE, line, "TOLVEX_assertion_failure"); }

// A new map: x after y.
std::shared_ptr<GeomAssoc> geompartitionAfter(const GeomAssoc& x, const GeomAssoc& y)
{
    auto result = std::make_shared<GeomAssoc>(-1);
    result->composeAssoc(x, y);
    return result;
}

// The (input entity, signed output label) entries of the map's block d to d.
std::vector<std::pair<int, int>> entries(const GeomAssoc& map, int d)
{
    // The short-circuit order matters: d is proven valid before maps[d] is looked at.
    if (d < 0 || static_cast<std::size_t>(d) >= map.maps.size() || static_cast<std::size_t>(d) >= map.maps[d].size())
        geompartitionAssertionFailure(__LINE__);
    std::vector<std::pair<int, int>> out;
    map.maps[d][d].getSignedEntries(out);
    return out;
}

// The decoded outputs of the entries of block d to d whose label lies below limit.
std::set<int> outputsBelow(const GeomAssoc& map, int d, int limit)
{
    std::set<int> out;
    // The raw signed label is compared, not the decoded one, so negative labels pass for any limit
    // of zero or more. The set merges entities reached from several inputs.
    for (const auto& [input, label] : entries(map, d))
        if (label < limit)
            out.insert(GeomAssoc::decode(label));
    return out;
}

// The decoded outputs of every entry of block d to d.
std::set<int> decodedOutputs(const GeomAssoc& map, int d)
{
    return outputsBelow(map, d, std::numeric_limits<int>::max());
}

// The map from the tool's single parent; "TOLVEX_assertion_failure" for another number of
// parents.
const AssocHistory& singleParentHistory(const Geom& tool)
{
    const std::shared_ptr<AssocHistory> history = tool.getAssocHistory();
    if (!history || history->getNParents() != 1)
        geompartitionAssertionFailure(__LINE__);
    // The reference outlives the local share, so it relies on the tool keeping its history alive.
    return *history;
}

// The union of the objects with a copy of the options and a scratch output set.
std::shared_ptr<Geom> unite(Objects objects, int sdim, const vnbase::Prop& opts, vnutil::RunInfo& run)
{
    // Whatever the union writes to these two is dropped on return, so the caller's options stay as
    // they were.
    vnbase::Prop copy(opts), scratch;
    return Geom::comp(objects, sdim, copy, scratch, run);
}

// The partitioning object when the tools leave nothing inside the entity, and its map from res
// (nEnt res's counts, the exterior counted): nothing but the exterior.
void emptyPartitioningObject(int sdim, const std::vector<int>& nEnt, std::shared_ptr<Geom>& partObj,
                             std::shared_ptr<GeomAssoc>& fromRes)
{
    std::shared_ptr<GeomPart> empty = tolvexGeomUtil()->createEmptyPart(sdim);
    partObj = geom_cast(empty);
    fromRes = std::make_shared<GeomAssoc>(sdim);
    // With sdim 2 and nEnt {4, 4, 2}, dimensions 0 and 1 get no labels for their 4 entities each,
    // and dimension 2 gets the single label 0 for its 2, which ties the exterior to the exterior.
    for (int d = 0; d < sdim; ++d)
        fromRes->setAssocMapFromLabels(d, {}, nEnt[d]);
    fromRes->setAssocMapFromLabels(sdim, {0}, nEnt[sdim]);
}

// Per dimension k below dim the entities of res that come from the tools, each at its highest
// dimension only: the entities not from the entity itself and the images of the tools, less
// the boundaries of the tool entities of higher dimensions.
std::vector<std::set<int>> toolEntities(const Geom& res, int dim, const std::vector<int>& nEnt, int nTools)
{
    // The history must already start at the original parents: parent 0 is the entity and parent j
    // + 1 is tool j. getPartitioningObjectForEntity sets it so before the call.
    const AssocHistory& history = *res.getAssocHistory();
    std::vector<std::set<int>> inside(static_cast<std::size_t>(dim)), bounding(static_cast<std::size_t>(dim));
    // For dim 1 only vertices are visited and the boundary loop below never runs, so the null
    // adjacency is not dereferenced.
    const std::shared_ptr<vngeom::DomAdj> adj = dim > 1 ? res.getDomAdj() : nullptr;
    // The order is from high to low because bounding[k] must be complete before level k is
    // filtered.
    for (int k = dim - 1; k >= 0; --k) {
        const std::set<int> fromEntity = outputsBelow(*history.getParentMap(0), k, nEnt[k]);
        std::set<int> found;
        for (int e = 0; e < nEnt[k]; ++e)
            if (!fromEntity.count(e))
                found.insert(e);
        // An image of a tool counts even where the entity itself also produced it, for instance a
        // tool edge lying on an edge of the entity.
        for (int j = 0; j < nTools; ++j) {
            const std::set<int> images = outputsBelow(*history.getParentMap(j + 1), k, nEnt[k]);
            found.insert(images.begin(), images.end());
        }
        // Boundaries of a kept higher entity come along when that one is extracted. A tool face
        // with 4 edges and 4 vertices thus leaves just the face, while a loose tool edge survives
        // at level 1.
        for (int e : bounding[k])
            found.erase(e);
        // Every lower dimension is marked, not just the next one, so the vertices of a face are
        // excluded even though its edges were erased and mark nothing themselves.
        for (int l = k - 1; l >= 0; --l) {
            const vngeom::DomAdj::AdjLists& down = adj->getAdjForDimPair(k, l, vngeom::MergeVoidRegions);
            for (int e : found)
                for (const auto& entry : down.at(static_cast<std::size_t>(e)))
                    bounding[l].insert(entry.first);
        }
        inside[k] = std::move(found);
    }
    return inside;
}

// The tools' entities inside the entity as one object and its map from res.
void partitioningObjectOf(const Geom& res, int sdim, int dim, const std::vector<int>& nEnt, int nTools,
                          const vnbase::Prop& opts, vnutil::RunInfo& run, std::shared_ptr<Geom>& partObj,
                          std::shared_ptr<GeomAssoc>& fromRes)
{
    const std::vector<std::set<int>> inside = toolEntities(res, dim, nEnt, nTools);
    Objects pieces;
    Maps pieceMaps;
    for (int k = dim - 1; k >= 0; --k) {
        if (inside[k].empty())
            continue;
        std::shared_ptr<GeomAssoc> map;
        pieces.push_back(res.extractEntities(k, std::vector<int>(inside[k].begin(), inside[k].end()), map));
        pieceMaps.push_back(map);
    }
    if (pieces.empty())
        return emptyPartitioningObject(sdim, nEnt, partObj, fromRes);
    // A single piece needs no union, and its extraction map already starts at res.
    if (pieces.size() == 1) {
        partObj = pieces.front();
        fromRes = pieceMaps.front();
        return;
    }
    partObj = unite(pieces, sdim, opts, run);
    const std::shared_ptr<AssocHistory> united = partObj->getAssocHistory();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The chain runs from res to the piece and on into the union.
        std::shared_ptr<GeomAssoc> through = geompartitionAfter(*united->getParentMap(static_cast<int>(i)), *pieceMaps[i]);
        // The first map initialises the sum; the later ones are added, so fromRes covers the
        // pieces of every dimension.
        if (i == 0)
            fromRes = through;
        else
            fromRes->add(*through);
    }
}

// Parent 0 the object, then per tool group the sum of its tools' maps into the result.
std::shared_ptr<AssocHistory> partitionHistory(const Geom& result, const std::vector<Maps>& toolMaps,
                                               const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                               const vnbase::Prop& opts)
{
    const AssocHistory& united = *result.getAssocHistory();
    const std::shared_ptr<GeomAssoc>& fromObject = united.getParentMap(0);
    // This return must come before the loop, because without "toolsassoc" the entries of toolMaps
    // are null.
    if (opts.getInt("toolsassoc") == 0)
        return std::make_shared<AssocHistory>(fromObject);
    const bool byParent = opts.getInt("toolshistory") != 0;
    Maps maps{fromObject};
    for (std::size_t i = 0; i < toolMaps.size(); ++i) {
        // The partitioning object of entity i is expected as parent i + 1, since partitionEntities
        // puts the geometry in front of them.
        const GeomAssoc& intoResult = *united.getParentMap(static_cast<int>(i) + 1);
        for (std::size_t j = 0; j < toolMaps[i].size(); ++j) {
            // With "toolshistory" a tool is filed under its parent's index, so several tools cut
            // from one original share a parent in the result. Otherwise its position in the tool
            // list is the group.
            const int group = byParent ? singleParentHistory(*tools[i][j]).getParentIndex(0) : static_cast<int>(j);
            if (group < 0)
                geompartitionAssertionFailure(__LINE__);
            // Slot 0 belongs to the object, so group g lives in slot g + 1. Group 2 as the first
            // one seen grows the list from 1 to 4 slots and leaves slots 1 and 2 empty for now.
            if (maps.size() < static_cast<std::size_t>(group) + 2)
                maps.resize(static_cast<std::size_t>(group) + 2);
            std::shared_ptr<GeomAssoc> toResult = geompartitionAfter(intoResult, *toolMaps[i][j]);
            std::shared_ptr<GeomAssoc>& slot = maps[static_cast<std::size_t>(group) + 1];
            // The same group can occur for several entities, and within one entity when grouping
            // by parent, so the maps are summed rather than replaced.
            if (slot)
                slot->add(*toResult);
            else
                slot = toResult;
        }
    }
    // A group without tools keeps an empty slot: no parent for it, the others keep g + 1.
    return std::make_shared<AssocHistory>(maps);
}

// Each curve of "partobjtovtxpair" between two vertices of a face must add exactly one new edge
// at each of its end vertices.
void checkVertexPairs(const Geom& result, const std::vector<std::vector<int>>& pairs)
{
    const GeomAssoc& map = *result.getAssocHistory()->getParentMap(0);
    const std::set<int> oldEdges = decodedOutputs(map, 1);
    // Only the first image of each input vertex is kept. It stays undecoded, so a negative label
    // is caught by the range test further down.
    std::map<int, int> image;
    for (const auto& [input, label] : entries(map, 0))
        image.emplace(input, label);
    // Counts the expected curves per result vertex. If vertices keep their indices, the pairs {3,
    // 5} and {5, 7} give one curve at 3 and 7 and two at 5.
    std::map<int, int> curvesAt;
    for (const std::vector<int>& pair : pairs)
        for (int v : pair) {
            const auto it = image.find(v);
            if (it == image.end())
                geompartitionAssertionFailure(__LINE__);
            ++curvesAt[it->second];
        }
    const vngeom::DomAdj::AdjLists& vertexEdges = result.getDomAdj()->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    for (const auto& [w, curves] : curvesAt) {
        if (w < 0 || static_cast<std::size_t>(w) >= vertexEdges.size())
            geompartitionAssertionFailure(__LINE__);
        // An edge that no entry of the object's map leads to is new.
        int fresh = 0;
        for (const auto& entry : vertexEdges[static_cast<std::size_t>(w)])
            if (!oldEdges.count(entry.first))
                ++fresh;
        // More new edges than curves breaks an internal assumption. Fewer means that a curve did
        // not end up in the face, for instance one new edge at a vertex where two were expected,
        // and is reported as an input error.
        if (curves < fresh)
            geompartitionAssertionFailure(__LINE__);
        if (fresh < curves)
            throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Curve_between_vertices_is_not_inside_face");
    }
}

// The new entities of dimension dim - 2 that carry no information: for dim 2 every new vertex
// with exactly two edges; for dim 3 every new edge with exactly two faces unless both faces are
// new cylinders and one of them has another new edge.
std::vector<int> uninformativeEntities(const Geom& result, int dim)
{
    const int k = dim - 2;
    const GeomAssoc& map = *result.getAssocHistory()->getParentMap(0);
    const std::set<int> oldLow = decodedOutputs(map, k);
    const std::shared_ptr<vngeom::DomAdj> adj = result.getDomAdj();
    // This reference points into adj, so adj has to stay alive for the rest of the function.
    const vngeom::DomAdj::AdjLists& up = adj->getAdjForDimPair(k, dim - 1, vngeom::MergeVoidRegions);
    const std::set<int> oldFaces = dim == 3 ? decodedOutputs(map, 2) : std::set<int>();
    // Remembers the answer per face, so the surface test runs at most once for each face however
    // many edges ask for it.
    std::map<int, bool> newCylinder;
    const auto qualifies = [&](int face) {
        const auto [it, inserted] = newCylinder.try_emplace(face, false);
        // Faces that already existed never qualify, and for them the cylinder test is skipped.
        if (inserted)
            it->second = !oldFaces.count(face) && geom3_cast(result).isCylindrical(face);
        return it->second;
    };
    const auto hasOtherNewEdge = [&](int face, int edge) {
        const vngeom::DomAdj::AdjLists& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        for (const auto& entry : faceEdges.at(static_cast<std::size_t>(face)))
            if (entry.first != edge && !oldLow.count(entry.first))
                return true;
        return false;
    };
    std::vector<int> hidden;
    for (int e = 0; e < result.getNumEnt(k) && static_cast<std::size_t>(e) < up.size(); ++e) {
        const auto& sides = up[static_cast<std::size_t>(e)];
        // Entities present before the split are never hidden, and neither is one where fewer or
        // more than two sides meet.
        if (oldLow.count(e) || sides.size() != 2)
            continue;
        // The dim test must stand first: for dim 2 the sides are edges, which the face tests must
        // not receive. For dim 3 an edge between a new cylinder and an old face is hidden, while
        // one between two new cylinders stays if either has a further new edge.
        if (dim == 2 || !qualifies(sides[0].first) || !qualifies(sides[1].first) ||
            (!hasOtherNewEdge(sides[0].first, e) && !hasOtherNewEdge(sides[1].first, e)))
            hidden.push_back(e);
    }
    return hidden;
}

// The result with the listed entities of dimension dim - 2 hidden: the result itself when it is
// virtual, else a new virtual geometry over it; the history still starts at the result's parents.
std::shared_ptr<Geom> hideEntities(std::shared_ptr<Geom> result, int dim, const std::vector<int>& hidden)
{
    // Read before anything is hidden, because for a virtual result hiding is the same object and
    // its history is replaced at the end.
    const std::shared_ptr<AssocHistory> history = result->getAssocHistory();
    vnbase::Prop op, scratch;
    op.setVectorInt(dim == 2 ? "ignovtx" : "ignoedg", hidden);
    std::shared_ptr<Geom> hiding = result;
    // A real geometry is wrapped rather than changed; a virtual one is modified in place.
    if (!result->isVirtualGeom()) {
        hiding = geom_cast(GeomVirtual::createGeomVirtual(result->getSDim()));
        geomvirtual_cast(*hiding).initVirtual(geomreal_cast(result));
    }
    geomvirtual_cast(*hiding).virtualizeVirtual(op, scratch);
    // Works on a copy, so the history object that the hiding step produced is not altered by the
    // composition.
    auto composed = std::make_shared<AssocHistory>(*hiding->getAssocHistory());
    composed->preCompose(*history);
    hiding->setAssocHistory(composed);
    return hiding;
}

// The one part of an assembly that holds every selected entity.
int commonPart(const Geom& assembly, int dim, const std::vector<int>& ents)
{
    // The check protects the front() call below, which is undefined on an empty vector.
    if (ents.empty())
        throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Internal_geometry_error", "No entity given.");
    std::vector<int> partOf;
    assembly.getEntityPartID(dim, partOf);
    int part = partOf.at(static_cast<std::size_t>(ents.front()));
    for (std::size_t i = 1; i < ents.size(); ++i) {
        const int p = partOf.at(static_cast<std::size_t>(ents[i]));
        // A leading -1 is replaced by the next entity's part, so parts -1, 2, 2 give 2. If each of
        // them is -1, the result is -1.
        if (part == -1)
            part = p;
        else if (p != part)
            throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Internal_geometry_error", "Entities belong to different parts.");
    }
    return part;
}

}  // namespace

std::shared_ptr<Geom> Geom::partitionDomains(std::shared_ptr<Geom> geom, const std::vector<int>& domains,
                                             const std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                             vnbase::Prop& out, vnutil::RunInfo& run)
{
    // Every domain is cut with the same list of tools.
    const std::vector<std::vector<std::shared_ptr<Geom>>> perDomain(domains.size(), tools);
    std::vector<int> failed;
    // Since failures are not collected, the first one is thrown and the local list stays empty.
    return partitionEntities(geom, geom->getSDim(), domains, perDomain, false, failed, opts, out, run);
}

std::shared_ptr<Geom> Geom::partitionEntities(std::shared_ptr<Geom>& geom, int dim, const std::vector<int>& ents,
                                              const std::vector<std::vector<std::shared_ptr<Geom>>>& tools,
                                              bool collectFailures, std::vector<int>& failed, vnbase::Prop& opts,
                                              vnbase::Prop& out, vnutil::RunInfo& run)
{
    // Entities that carry no information are hidden for faces and domains only.
    const bool checkIgnore = opts.getInt("checkignore") != 0;
    if (checkIgnore && dim != 2 && dim != 3)
        throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object", "checkignore");
    // tools[i] holds the tools for ents[i], so both lists must have equal length, including empty
    // inner lists for entities without tools.
    if (tools.size() != ents.size())
        geompartitionAssertionFailure(__LINE__);
    const int sdim = geom->getSDim();
    const std::size_t n = ents.size();
    Objects partObjs(n);
    std::vector<Maps> toolMaps(n);
    bool anyFailed = false;
    for (std::size_t i = 0; i < n; ++i) {
        try {
            getPartitioningObjectForEntity(*geom, dim, ents[i], tools[i], opts, out, run, partObjs[i], toolMaps[i]);
        } catch (const vnbase::Exception& e) {
            // A cancel ends the partition whatever the caller collects.
            if (e.isCancel())
                throw;
            // The loop goes on after a failure so that the caller learns of all failing entities
            // in one call, not just the first.
            if (collectFailures) {
                failed.push_back(ents[i]);
                anyFailed = true;
                continue;
            }
            if (dim != 2)
                throw;
            // The exception was caught as const, so the face is added to a copy. The message
            // counts from 1: entity 4 is reported as face 5.
            vnbase::Exception withFace(e);
            withFace.add(GEOMPARTITION_SOURCE, __LINE__, "Failed_to_partition_face", "Face", ents[i] + 1);
            throw withFace;
        }
    }
    // A failed entity may have no partitioning object, so the union must not be tried. The caller
    // sees a null result and the indices in failed.
    if (anyFailed)
        return nullptr;

    // The final union gets its own options and output, and only the two tolerances below are
    // passed back to the caller.
    vnbase::Prop unionOpts(opts), unionOut;
    std::shared_ptr<Geom> result;
    // In an assembly only one part is rebuilt, so the selected entities must all lie in it.
    if (geom->isAssembly()) {
        const int part = commonPart(*geom, dim, ents);
        result = compAssemblyPart(geom, part, partObjs, unionOpts, unionOut, run);
    } else {
        // The geometry must come first, because the history code reads parent 0 as the object
        // being split.
        Objects objects{geom};
        objects.insert(objects.end(), partObjs.begin(), partObjs.end());
        result = comp(objects, sdim, unionOpts, unionOut, run);
    }
    out.setDouble("usedrepairtol", unionOut.getDouble("usedrepairtol"));
    out.setDouble("usedabsrepairtol", unionOut.getDouble("usedabsrepairtol"));
    // Must precede hideEntities, which carries this history over to the geometry it returns.
    result->setAssocHistory(partitionHistory(*result, toolMaps, tools, opts));
    if (sdim == 3 && dim == 2 && opts.got("partobjtovtxpair"))
        checkVertexPairs(*result, opts.getVector2Int("partobjtovtxpair"));
    if (!checkIgnore)
        return result;
    const std::vector<int> hidden = uninformativeEntities(*result, dim);
    return hidden.empty() ? result : hideEntities(result, dim, hidden);
}

void Geom::getPartitioningObjectForEntity(const Geom& geom, int dim, int ent,
                                          const std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                          vnbase::Prop&, vnutil::RunInfo& run, std::shared_ptr<Geom>& partObj,
                                          std::vector<std::shared_ptr<vngeom::GeomAssoc>>& toolAssocs)
{
    const int sdim = geom.getSDim();
    std::vector<std::vector<int>> labels;
    // The entity goes in front of the tools, which makes it parent 0 and tool j parent j + 1 in
    // the union.
    Objects objects{geom.extractEntities(dim, {ent}, labels)};
    objects.insert(objects.end(), tools.begin(), tools.end());
    const std::shared_ptr<Geom> united = unite(objects, sdim, opts, run);

    // The pieces of the entity; at the domain dimension the exterior is no piece of it.
    std::vector<int> physics;
    united->getNEntPhysics(physics);
    // The domain dimension gets one more because label 0 stands for the exterior there: with 3
    // domains the valid labels are 0 to 3, so the limit is 4.
    const int limit = physics.at(static_cast<std::size_t>(dim)) + (dim == sdim ? 1 : 0);
    std::set<int> pieces;
    // With that limit, the entries (0, 0), (1, 1) and (1, 3), whose labels decode to themselves,
    // give the pieces 1 and 3; the exterior pair is skipped.
    for (const auto& [input, label] : entries(*united->getAssocHistory()->getParentMap(0), dim))
        if (label < limit && !(dim == sdim && (input == 0 || GeomAssoc::decode(label) == 0)))
            pieces.insert(GeomAssoc::decode(label));

    std::shared_ptr<GeomAssoc> resMap;
    // Extracting just the pieces of the entity drops whatever the tools have outside it.
    const std::shared_ptr<Geom> res =
        united->extractEntities(dim, std::vector<int>(pieces.begin(), pieces.end()), resMap);
    auto resHistory = std::make_shared<AssocHistory>(resMap);
    // Puts the union's history in front, so res maps directly from the entity and the tools, as
    // toolEntities requires.
    resHistory->preCompose(*united->getAssocHistory());
    res->setAssocHistory(resHistory);
    std::vector<int> nEnt;
    res->getNEnt(nEnt);
    // From here on the exterior counts as an entity: two domains in res give 3.
    nEnt[static_cast<std::size_t>(sdim)] += 1;

    const int nTools = static_cast<int>(tools.size());
    std::shared_ptr<GeomAssoc> fromRes;
    partitioningObjectOf(*res, sdim, dim, nEnt, nTools, opts, run, partObj, fromRes);

    // There is one slot per tool even when no maps are wanted. The slots then stay null, and
    // partitionHistory returns without reading them.
    toolAssocs.assign(tools.size(), nullptr);
    if (opts.getInt("toolsassoc") == 0)
        return;
    const bool byParent = opts.getInt("toolshistory") != 0;
    const AssocHistory& history = *res->getAssocHistory();
    for (int j = 0; j < nTools; ++j) {
        std::shared_ptr<GeomAssoc> toRes = history.getParentMap(j + 1);
        // Starts the chain one step earlier, at the object the tool was made from.
        if (byParent)
            toRes = geompartitionAfter(*toRes, *singleParentHistory(*tools[static_cast<std::size_t>(j)]).getParentMap(0));
        // The finished map leads from the tool, or its parent, through res into the partitioning
        // object; partitionHistory adds the last step into the result.
        toolAssocs[static_cast<std::size_t>(j)] = geompartitionAfter(*fromRes, *toRes);
    }
}

namespace {

// A selection has two rows, (object index, entity index) per column; none of its entries is read here.
void geompartitionCheckShape(const Array<int, 2>& selection)
{
    // An empty selection passes whatever its shape, so callers must test numel before they use
    // dim(1).
    if (selection.numel() != 0 && selection.dim(0) != 2)
        throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Internal_geometry_error");
}

// Each column of a selection of vertices (dim 0) or edges (dim 1) names an object of geoms and one
// of its entities of that dimension.
void geompartitionCheckSelection(const std::vector<std::shared_ptr<Geom>>& geoms, const Array<int, 2>& selection,
                                 int dim)
{
    for (std::size_t j = 0; j < selection.dim(1); ++j) {
        const int g = selection(0, j), ent = selection(1, j);
        // The object index is checked before it is used to fetch the object whose counts bound the
        // entity index.
        if (g < 0 || static_cast<std::size_t>(g) >= geoms.size())
            throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Internal_geometry_error");
        const Geom& object = *geoms[static_cast<std::size_t>(g)];
        if (ent >= 0 && ent < (dim == 0 ? object.getNumVtx() : object.getNumEdg()))
            continue;
        // Messages count from 1. Adding 1LL widens first, so even the largest int does not
        // overflow.
        if (dim == 0)
            throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Vertex_index_is_not_valid", "Vertex",
                                    std::to_string(ent + 1LL));
        throw vnbase::Exception(GEOMPARTITION_SOURCE, __LINE__, "Edge_index_not_valid", "Edge",
                                std::to_string(ent + 1LL));
    }
}

}  // namespace

// Measures every selected vertex against every selected edge, pairs them by count and distance,
// and files each pair under the edge's object. Vertex and edge of a pair may belong to different
// objects.
void Geom::findPartitionEdgeProjections(std::vector<std::shared_ptr<Geom>>& geoms, const Array<int, 2>& vertices,
                                        const Array<int, 2>& edges, std::shared_ptr<vnbase::Prop>& out)
{
    geompartitionCheckShape(vertices);
    geompartitionCheckShape(edges);
    const std::size_t nv = vertices.numel() == 0 ? 0 : vertices.dim(1);
    const std::size_t ne = edges.numel() == 0 ? 0 : edges.dim(1);
    const auto countFailure = [] {
        throw vnbase::Exception(
            GEOMPARTITION_SOURCE, __LINE__,
            "For_multiple_edge_and_vertex_selection_the_number_of_selected_edges_and_vertices_must_be_the_same");
    };
    // One edge takes any number of vertices and one vertex any number of edges, but several of
    // each must match in number: 3 edges with 2 vertices fail. Two or more vertices without an
    // edge fail as well.
    if ((ne == 0 && nv >= 2) || (ne >= 2 && nv >= 2 && nv != ne))
        countFailure();
    std::vector<std::vector<int>> edgeLists(geoms.size());
    std::vector<std::vector<double>> params(geoms.size()), coords(geoms.size());
    // With nothing to pair, the output still has one empty list per object, and the indices are
    // not validated.
    if (ne == 0 || nv == 0 || geoms.empty()) {
        out->setVector2Int("edges", edgeLists);
        out->setVector2Double("param", params);
        out->setVector2Double("coord", coords);
        return;
    }
    // Everything below indexes with these values directly, so both checks must come first.
    geompartitionCheckSelection(geoms, vertices, 0);
    geompartitionCheckSelection(geoms, edges, 1);

    // The first object sets dimension and tolerance for all, so the selected objects have to share
    // one space dimension.
    const Geom& first = *geoms.front();
    const int sdim = first.getSDim();
    const double tol = first.getGTol() * first.getGScale(GeomMesh::FirstBox);
    // Both caches are keyed by object index, so coordinates and edge ends are fetched once per
    // object and not for each selected entity.
    std::map<int, Array<double, 2>> vertexCoords;
    std::map<int, Array<int, 2>> edgeVertices;
    const auto object = [&geoms](int g) -> const Geom& { return *geoms.at(static_cast<std::size_t>(g)); };
    std::vector<vnvec::DVec3> points(nv);
    for (std::size_t j = 0; j < nv; ++j) {
        const int g = vertices(0, j), v = vertices(1, j);
        auto [it, inserted] = vertexCoords.try_emplace(g);
        if (inserted)
            object(g).getVtxCoord(it->second);
        for (int a = 0; a < sdim && a < 3; ++a)
            points[j][a] = it->second(static_cast<std::size_t>(a), static_cast<std::size_t>(v));
    }

    // Per edge the normalised parameter and the distance of every point, the edge's own end
    // vertices infinitely far.
    std::vector<std::vector<double>> s(ne, std::vector<double>(nv)), dist(ne, std::vector<double>(nv));
    for (std::size_t k = 0; k < ne; ++k) {
        const int g = edges(0, k), e = edges(1, k);
        const std::shared_ptr<EdgePolygon>& polygon = object(g).getEdgePolygon(e, false);
        // The 2D projection takes two-component points, so the third component is dropped in a
        // copy.
        if (sdim == 2) {
            std::vector<vnvec::DVec2> flat;
            for (const vnvec::DVec3& p : points)
                flat.emplace_back(p.x(), p.y());
            polygon->edgeProject(static_cast<int>(nv), flat.data(), s[k].data(), dist[k].data(), tol);
        } else {
            polygon->edgeProject(static_cast<int>(nv), points.data(), s[k].data(), dist[k].data(), tol);
        }
        // The projection yields positions along the edge, which the total length turns into
        // fractions: position 1 on an edge of length 4 becomes 0.25.
        const double length = polygon->getArcLength();
        for (double& t : s[k])
            t /= length;
        auto [it, inserted] = edgeVertices.try_emplace(g);
        if (inserted)
            object(g).getEdgVtx(it->second);
        const int start = it->second(0, static_cast<std::size_t>(e)), end = it->second(1, static_cast<std::size_t>(e));
        // Vertex indices are only comparable within one object, hence the test of g. The infinite
        // distance makes an edge's own end the last choice in the pairing by distance, since it
        // would split nothing.
        for (std::size_t j = 0; j < nv; ++j)
            if (vertices(0, j) == g && (vertices(1, j) == start || vertices(1, j) == end))
                dist[k][j] = vnGetInf();
    }

    std::vector<std::pair<std::size_t, std::size_t>> pairing;
    // With a single edge or a single vertex every combination is used, and the distances play no
    // part.
    if (ne == 1 || nv == 1) {
        for (std::size_t k = 0; k < ne; ++k)
            for (std::size_t j = 0; j < nv; ++j)
                pairing.emplace_back(k, j);
    } else {
        // Edges choose in selection order and each vertex is given away once. With distances {2,
        // 1} for edge 0 and {3, 0.5} for edge 1, edge 0 takes vertex 1 and edge 1 is left with
        // vertex 0, although vertex 1 is nearer to it.
        std::vector<bool> taken(nv, false);
        for (std::size_t k = 0; k < ne; ++k) {
            std::vector<std::size_t> order(nv);
            for (std::size_t j = 0; j < nv; ++j)
                order[j] = j;
            // The stable sort settles equal distances in favour of the vertex selected earlier,
            // which keeps the result repeatable.
            std::stable_sort(order.begin(), order.end(),
                             [&d = dist[k]](std::size_t a, std::size_t b) { return d[a] < d[b]; });
            // The counts are equal here, so a free vertex remains for every edge.
            for (std::size_t j : order)
                if (!taken[j]) {
                    taken[j] = true;
                    pairing.emplace_back(k, j);
                    break;
                }
        }
    }
    for (const auto& [k, j] : pairing) {
        const std::size_t g = static_cast<std::size_t>(edges(0, k));
        edgeLists[g].push_back(edges(1, k));
        // A virtual geometry gets the edge fraction. Others get the coordinates of the vertex
        // itself, not of its projection, sdim numbers per pair, so two points in 3D add 6 values.
        if (geoms[g]->isVirtualGeom())
            params[g].push_back(s[k][j]);
        else
            for (int a = 0; a < sdim; ++a)
                coords[g].push_back(points[j][a]);
    }
    // The lists run in parallel per object: entry i of an edge list belongs to parameter i, or to
    // the i-th group of sdim coordinates. An edge appears once for each vertex paired with it.
    out->setVector2Int("edges", edgeLists);
    out->setVector2Double("param", params);
    out->setVector2Double("coord", coords);
}
