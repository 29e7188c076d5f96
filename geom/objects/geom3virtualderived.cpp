/*
 * Carries out whole-object operations on a virtual geometry: extracting entities or parts,
 * scaling, transforming, partitioning edges and orienting boundaries. The object pairs a real
 * geometry, realGeom, with a virtual topology, topo, and the operations have to keep the two
 * matched: the real geometry does the geometric work while the topology is copied or cut down
 * alongside it. Adjacency data and edge polygons derived from the pair are dropped where the
 * topology has been replaced or changed.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/geom3assembly.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"

std::shared_ptr<Geom> Geom3Virtual::extractEntities(int dim, const std::vector<int>& ents,
                                                    std::vector<std::vector<int>>& labels) const
{
    return geom3virtual_cast(geom_cast(extractEntitiesVirtual(dim, ents, true, labels)));
}

void Geom3Virtual::getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom3>& sub, std::vector<int>& faceMap,
                              std::vector<int>& edgeMap, std::vector<int>& vtxMap) const
{
    // The maps are indexed by dimension, 2 for faces, 1 for edges and 0 for vertices; at() throws
    // if the extraction returned fewer lists.
    std::vector<std::vector<int>> maps;
    const std::shared_ptr<Geom3Virtual> extracted = geom3virtual_cast(geom_cast(extractEntitiesVirtual(3, doms, false, maps)));
    faceMap = maps.at(2);
    edgeMap = maps.at(1);
    vtxMap = maps.at(0);
    sub = extracted;
}

std::shared_ptr<Geom> Geom3Virtual::extractPart(int part, std::vector<std::vector<int>>& maps) const
{
    if (!realGeom->isAssembly())
        return extractSinglePartVirtual(part, maps, "geom3virtual");
    const Geom3Assembly& assembly = geom3assembly_cast(*realGeom);
    std::vector<std::vector<int>> realMaps;
    const std::shared_ptr<Geom> realPart = assembly.extractPart(part, realMaps);
    std::shared_ptr<vngeom::VirtualTopo> partTopo =
        topo->extractPart(part, assembly.getNumFiniteVoids(), assembly.getAss2PartIxRef(), maps);
    auto result = std::make_shared<Geom3Virtual>(-1);
    result->realGeom = geom3real_cast(realPart);
    result->topo = std::move(partTopo);
    result->useFullMeshGeometry(false);
    result->updateType();
    result->resetAdjCache();
    return result;
}

std::shared_ptr<Geom> Geom3Virtual::scale(Array<double, 2>& factor, Array<double, 2>& center) const
{
    auto result = std::make_shared<Geom3Virtual>();
    result->initVirtual(geom3real_cast(realGeom->scale(factor, center)));
    // The copied topology goes in after initVirtual, and as an object of its own, so later changes
    // to one geometry's topology do not reach the other.
    result->topo = std::make_shared<vngeom::VirtualTopo>(*topo);
    duplicateGeom(*result);
    return result;
}

void Geom3Virtual::transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out)
{
    // The transform runs on a duplicate and realGeom is replaced last, so an exception leaves this
    // object on its former real geometry.
    std::shared_ptr<Geom3Real> copy = geom3real_cast(realGeom->duplicate());
    copy->transform(t, opts, out);
    realGeom = std::move(copy);
}

void Geom3Virtual::partitionEdges(const std::vector<int>& edg, vnbase::Prop& opts) { partitionEdgesVirtual(edg, opts); }

void Geom3Virtual::orientBnd(vnbase::Prop& opts)
{
    useFullMeshGeometry(true);
    orientBndAux(opts);
    useFullMeshGeometry(false);
}

void Geom3Virtual::compAssemblyPartVirtual(std::shared_ptr<Geom>& asmGeom, int part,
                                           std::vector<std::shared_ptr<Geom>>& tools, vnbase::Prop& opts,
                                           vnbase::Prop& out, vnutil::RunInfo& run)
{
    GeomVirtual::compAssemblyPartVirtual(asmGeom, part, tools, opts, out, run);
    resetAdjCache();
    clearEdgePolygons();
}
