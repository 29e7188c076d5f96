/*
 * Runs Boolean operations, assembly part computation and solidification on virtual geometry by
 * working on the real geometry beneath it and then rebuilding the virtual layer. The two entry
 * points with inputs unwrap them to real objects, run the real operation and install its result,
 * while solidification works on a copy. All three then call composeVirtTopo, which derives the
 * virtual topology and composes the history from input entities to sorted virtual ones. Pair lists
 * written by a Boolean are translated after that, since they need the finished virtual numbering.
 */
#include "tqgeom/geomvirtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geompart.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* virtualCsgSource = "geomvirtual";

using PairList = std::vector<std::vector<int>>;

// The real geometry under a virtual object, a real object itself.
std::shared_ptr<Geom> realGeomOf(std::shared_ptr<Geom>& geom)
{
    if (!geom->isVirtualGeom())
        return geom;
    const std::shared_ptr<GeomReal> real = geomvirtual_cast(geom)->geomRealPtr();
    // The result shares ownership with real but points at its Geom, so the real object lives at
    // least as long as the returned pointer.
    return std::shared_ptr<Geom>(real, &real->geomReal());
}

std::vector<std::shared_ptr<Geom>> realGeomsOf(std::vector<std::shared_ptr<Geom>>& geoms)
{
    std::vector<std::shared_ptr<Geom>> reals;
    reals.reserve(geoms.size());
    for (auto& geom : geoms)
        reals.push_back(realGeomOf(geom));
    return reals;
}

std::shared_ptr<GeomReal> emptyAssembly(int sdim)
{
    if (sdim == 2)
        return geomreal_cast(std::shared_ptr<Geom>(std::make_shared<Geom2Assembly>()));
    return geomreal_cast(std::shared_ptr<Geom>(std::make_shared<Geom3Assembly>()));
}

std::shared_ptr<GeomReal> emptyPart(int sdim)
{
    std::shared_ptr<GeomPart> part = tolvexGeomUtil()->createEmptyPart(sdim);
    return geomreal_cast(geom_cast(part));
}

// Whether offsets (a row of n + 1 of them) start at 0, never descend and stay inside a row of
// length rowLength.
bool offsetsFit(const std::vector<int>& offsets, std::size_t n, std::size_t rowLength)
{
    if (offsets.size() != n + 1 || offsets.front() != 0)
        return false;
    // Starting at 0 and never descending, the offsets need only their last value compared with the
    // row: {0, 2, 3} describes two pairs over a row of at least three entries.
    return std::is_sorted(offsets.begin(), offsets.end()) && static_cast<std::size_t>(offsets.back()) <= rowLength;
}

// A pair list as the real Boolean writes it: four rows, row 0 and row 2 offsets into rows 1
// and 3 (with imprint row 0 into both).
bool isWellFormedPairList(const PairList& list, bool imprint)
{
    // An empty row 0 must be refused first, since size() - 1 is unsigned and would wrap round to a
    // huge pair count.
    if (list.size() < 4 || list[0].empty())
        return false;
    const std::size_t n = list[0].size() - 1;
    return offsetsFit(list[0], n, list[1].size()) && offsetsFit(list[2], n, list[3].size()) &&
           (!imprint || static_cast<std::size_t>(list[0].back()) <= list[3].size());
}

void appendSide(const std::vector<int>& side, std::vector<int>& offsets, std::vector<int>& entities)
{
    entities.insert(entities.end(), side.begin(), side.end());
    offsets.push_back(static_cast<int>(entities.size()));
}

// The sorted distinct virtual entities of the real entities row[begin .. end).
std::vector<int> virtualSide(const vngeom::VirtualTopo& topo, int dim, const std::vector<int>& row, int begin, int end)
{
    // Several real entities can lie in one virtual entity, and some have none: indices 2, -1, 2
    // give the single entry 2.
    std::vector<int> side;
    for (int v = begin; v < end; ++v)
        if (const int ix = topo.getVirtualEntIx(dim, row[static_cast<std::size_t>(v)]); ix >= 0)
            side.push_back(ix);
    std::sort(side.begin(), side.end());
    side.erase(std::unique(side.begin(), side.end()), side.end());
    return side;
}

// The two sides of pair p with imprint: the positions of row 0 whose entities on both sides
// have virtual entities.
void imprintSides(const vngeom::VirtualTopo& topo, int dim, const PairList& list, std::size_t p,
                  std::vector<int>& first, std::vector<int>& second)
{
    for (int v = list[0][p]; v < list[0][p + 1]; ++v) {
        const int a = topo.getVirtualEntIx(dim, list[1][static_cast<std::size_t>(v)]);
        const int b = topo.getVirtualEntIx(dim, list[3][static_cast<std::size_t>(v)]);
        // With imprint, a position names one entity on each side, so both are dropped when either
        // has no virtual counterpart.
        if (a < 0 || b < 0)
            continue;
        first.push_back(a);
        second.push_back(b);
    }
    // Each side is sorted and thinned separately, so afterwards equal positions in the two sides
    // need not belong together.
    for (std::vector<int>* side : {&first, &second}) {
        std::sort(side->begin(), side->end());
        side->erase(std::unique(side->begin(), side->end()), side->end());
    }
}

// The pairs of list in virtual entities of dimension dim; a pair with an empty side goes.
PairList virtualPairList(const vngeom::VirtualTopo& topo, int dim, const PairList& list, bool imprint)
{
    // Both offset rows start at 0, so a list without pairs is still well formed. Without imprint,
    // take {0,2,3}, {4,5,6}, {0,1,2}, {7,8}, where 4, 5, 6 have virtual indices 1, 1, -1 and 7, 8
    // have 2, 3. The result is {0,1}, {1}, {0,1}, {2}: the second pair loses its first side and
    // goes, and any later pair would move down one number.
    PairList result{{0}, {}, {0}, {}};
    for (std::size_t p = 0; p + 1 < list[0].size(); ++p) {
        std::vector<int> first, second;
        if (imprint) {
            imprintSides(topo, dim, list, p, first, second);
        } else {
            first = virtualSide(topo, dim, list[1], list[0][p], list[0][p + 1]);
            second = virtualSide(topo, dim, list[3], list[2][p], list[2][p + 1]);
        }
        if (first.empty() || second.empty())
            continue;
        appendSide(first, result[0], result[1]);
        appendSide(second, result[2], result[3]);
    }
    return result;
}

// Rewrites the requested pair lists of out ("pairs0" to "pairs2" by the bits of kinds) in the
// virtual boundary entities of topo. A list that would read outside itself is refused.
void rewritePairLists(const vngeom::VirtualTopo& topo, int sdim, int kinds, bool imprint, vnbase::Prop& out)
{
    for (int i = 0; i < sdim; ++i) {
        if ((kinds & (1 << i)) == 0)
            continue;
        const std::string key = "pairs" + std::to_string(i);
        const PairList list = out.getVector2Int(key);
        if (!isWellFormedPairList(list, imprint))
            throw vnbase::Exception(virtualCsgSource, __LINE__, "Internal_geometry_error");
        // Whatever i is, the entries are looked up as boundary entities of dimension sdim - 1; i
        // only selects the list, so in 3D a kinds value of 5 rewrites "pairs0" and "pairs2".
        out.setVector2Int(key, virtualPairList(topo, sdim - 1, list, imprint));
    }
}

std::shared_ptr<vngeom::VirtualTopo> identityTopo(const Geom& real)
{
    auto topo = std::make_shared<vngeom::VirtualTopo>(real.getSDim());
    topo->initFromReal(real);
    return topo;
}

// From an object's entities to its real entities: for a virtual object the transpose of its
// real-to-virtual map, else the identity.
std::shared_ptr<vngeom::GeomAssoc> toRealAssoc(const Geom& geom)
{
    if (geom.isVirtualGeom()) {
        std::shared_ptr<vngeom::GeomAssoc> assoc = geomvirtual_cast(geom).getRealToVirtAssoc();
        assoc->transpose();
        return assoc;
    }
    std::vector<int> counts;
    for (int d = 0; d <= geom.getSDim(); ++d)
        counts.push_back(geom.getNumEnt(d));
    return vngeom::GeomAssoc::createIdentity(counts, false);
}

// The history after one more step: map after earlier.
AssocHistory composedAfter(const std::shared_ptr<vngeom::GeomAssoc>& map, const AssocHistory& earlier)
{
    AssocHistory history(map);
    history.preCompose(earlier);
    return history;
}

}  // namespace

void GeomVirtual::csgVirtual(std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, vnbase::Prop& opts,
                             vnbase::Prop& out, vnutil::RunInfo& run)
{
    Geom& geom = geomVirtual();
    const int sdim = geom.getSDim();
    const bool imprint = assembly && opts.getInt("imprint") != 0;
    // Read before "createpairs" is overwritten below, so that only the lists the caller asked for
    // are rewritten in virtual numbers.
    const int kinds = assembly ? opts.getInt("createpairs") : 0;
    const bool solidify = opts.getInt("solidify") == 1;
    // The value 7 sets bits 0 to 2, the three kinds that rewritePairLists tests for, so the real
    // operation is asked for all of them whatever the caller chose.
    if (imprint)
        opts.setInt("createpairs", 7);
    std::vector<std::shared_ptr<Geom>> reals = realGeomsOf(inputs);
    const std::shared_ptr<Geom> result = Geom::csg(reals, sdim, assembly, opts, out, run);

    initVirtual(assembly ? emptyAssembly(sdim) : emptyPart(sdim));
    setGeomReal(geomreal_cast(result));
    GeomRealCopyWrapper wrapper(geomRealRef());
    // Takes the original inputs and not the unwrapped ones, because their virtual topologies are
    // what is carried over to the result.
    composeVirtTopo(wrapper, out, inputs, assembly, imprint, solidify);
    useFullMeshGeometry(false);
    // Must follow composeVirtTopo: that call is given out while its lists are still in real
    // numbering, and it sorts the virtual entities, whose final indices are the ones to write
    // here.
    if (kinds != 0)
        rewritePairLists(virtualTopoConstRef(), sdim, kinds, imprint, out);
    geom.setType(-1);
    geom.updateType();
}

void GeomVirtual::compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part,
                                          std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                          vnbase::Prop& out, vnutil::RunInfo& run)
{
    std::shared_ptr<Geom> realAsm = realGeomOf(asmGeom);
    const std::shared_ptr<GeomAssembly> assembly = geomassembly_cast(realAsm);
    std::vector<std::shared_ptr<Geom>> realTools = realGeomsOf(tools);
    const std::shared_ptr<GeomReal> result =
        geomreal_cast(GeomAssembly::compAssemblyPartReal(assembly, part, realTools, opts, out, run));
    GeomRealCopyWrapper wrapper(*result);
    initVirtual(emptyAssembly(asmGeom->getSDim()));
    setGeomReal(result);
    // The assembly comes first and the tools after it, the same order as in the real call. Without
    // tools this is a single input, and composeVirtTopo then partitions that input's topology
    // instead of composing several.
    std::vector<std::shared_ptr<Geom>> inputs{asmGeom};
    inputs.insert(inputs.end(), tools.begin(), tools.end());
    composeVirtTopo(wrapper, out, inputs, false, false, false);
    useFullMeshGeometry(false);
    geomVirtual().setType(-1);
    geomVirtual().updateType();
}

void GeomVirtual::solidifyVirtual()
{
    // A copy is solidified and installed: copies of this object and extracted geometries may
    // share the real geometry.
    GeomRealCopyWrapper wrapper(geomRealRef());
    // composeVirtTopo later finds this copy through getCopy and installs it as the object's real
    // geometry.
    wrapper.ensureCopy().geomReal().solidify();
    // An empty input list makes composeVirtTopo treat the object itself as the source, tracing the
    // history from a duplicate of it.
    std::vector<std::shared_ptr<Geom>> noInputs;
    composeVirtTopo(wrapper, vnbase::Prop(), noInputs, false, false, true);
    useFullMeshGeometry(false);
    geomVirtual().setType(-1);
    geomVirtual().updateType();
}

void GeomVirtual::composeVirtTopo(GeomRealCopyWrapper& wrapper, const vnbase::Prop& out,
                                  std::vector<std::shared_ptr<Geom>>& inputs, bool assembly, bool imprint,
                                  bool solidify)
{
    Geom& geom = geomVirtual();
    // Taken before the topology is replaced below: with no inputs, the history needs the object's
    // old map between virtual and real entities.
    const std::shared_ptr<Geom> before = inputs.empty() ? geom.duplicate() : nullptr;
    std::vector<std::shared_ptr<vngeom::DomAdj>> inputAdj;
    for (auto& input : inputs)
        inputAdj.push_back(realGeomOf(input)->getDomAdj());
    const Geom& result = wrapper.get().geomReal();
    const std::shared_ptr<AssocHistory> realHistory = result.getAssocHistory();
    // The entity maps and the new history are both derived from the real operation's history, so a
    // result without one is an error.
    if (!realHistory)
        throw vnbase::Exception(virtualCsgSource, __LINE__, "Internal_geometry_error");
    GeomReal::MultiMapping maps;
    GeomReal::getRealOpMultipleInputAssoc(*realHistory, inputAdj, *result.getDomAdj(), result.hasCadRep(), maps);
    const int sdim = geom.getSDim();
    std::vector<int> counts;
    result.getNEnt(counts);
    std::shared_ptr<vngeom::GeomAssoc> resultAssoc = vngeom::GeomAssoc::createIdentity(counts, false);

    if (inputs.size() == 1 && !solidify) {
        inputs[0]->duplicateGeom(geom);
        // applyPartitions works on the object's own topology, so a virtual input's topology is
        // copied here and the input keeps its own.
        setVirtualTopo(inputs[0]->isVirtualGeom()
                           ? std::make_shared<vngeom::VirtualTopo>(geomvirtual_cast(*inputs[0]).virtualTopoConstRef())
                           : identityTopo(*inputs[0]));
        useFullMeshGeometry(true);
        virtualTopo()->applyPartitions(maps.at(0));
    } else {
        std::vector<std::shared_ptr<vngeom::VirtualTopo>> topologies;
        for (auto& input : inputs)
            topologies.push_back(input->isVirtualGeom() ? geomvirtual_cast(input)->virtualTopo() : identityTopo(*input));
        resultAssoc = virtualTopo()->composeCsg(topologies, wrapper, assembly, imprint, out, maps);
        // A copy held by the wrapper, such as the one solidifyVirtual makes, becomes the real
        // geometry; without one the installed geometry stays.
        if (wrapper.getCopy())
            setGeomReal(wrapper.getCopy());
    }

    // Composed on a copy, leaving the real geometry's own record alone. Each step goes after the
    // earlier ones: input entities to real input entities, through the real operation, then
    // resultAssoc, real to virtual, and last the sorted order.
    AssocHistory history(*realHistory);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> toReal;
    if (inputs.empty())
        toReal.push_back(toRealAssoc(*before));
    for (const auto& input : inputs)
        toReal.push_back(toRealAssoc(*input));
    history.preCompose(toReal);
    history = composedAfter(resultAssoc, history);
    history = composedAfter(getRealToVirtAssoc(), history);
    vngeom::VirtualTopo& topo = *virtualTopo();
    std::vector<std::vector<int>> order(static_cast<std::size_t>(sdim) + 1);
    std::vector<int> physics;
    for (int d = 0; d <= sdim; ++d) {
        // The real-to-virtual map was composed above, before this sort, so the order filled in
        // here has to be added to the history as a separate last step.
        topo.sortEntities(d, order[static_cast<std::size_t>(d)]);
        physics.push_back(topo.getNumPhysicsEnt(d));
    }
    history = composedAfter(GeomReal::geomAssocFromMapping(order, physics), history);
    geom.setAssocHistory(std::make_shared<AssocHistory>(history));
}
