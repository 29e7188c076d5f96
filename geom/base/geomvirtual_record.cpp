/*
 * Writes, reads and checksums a virtual geometry as its real geometry followed by its virtual
 * topology. The reader must keep that order, because the topology is set up from the real geometry
 * before its own data is read.
 */
#include "geomvirtual.h"

#include "geom.h"
#include "geomreal.h"
#include "serialstream.h"
#include "virtualtopo.h"

#include <cstdint>
#include <memory>

void GeomVirtual::writeRealAndTopology(OSerialStream& out, vnbase::Prop& options) const
{
    out.writeComment("");
    geomRealConstRef().geomReal().serialize(out, options);
    out.writeComment("");
    virtualTopoConstRef().serialize(out, options);
}

void GeomVirtual::readRealAndTopology(ISerialStream& in)
{
    setGeomReal(geomreal_cast(geom_cast(vnbase::Serializable::deserializePolymorphic(in))));
    auto read = std::make_shared<vngeom::VirtualTopo>();
    read->initFromReal(geomRealConstRef().geomReal());
    read->deserialize(in);
    setVirtualTopo(read);
    // Edge polygons and adjacency computed for the former topology no longer apply once the new
    // one is set.
    clearEdgePolygons();
    geomVirtual().resetAdjCache();
    read->convertLegacyFaces(*this);
}

std::uint64_t GeomVirtual::calculateCheckSumVirtual() const
{
    const Geom& self = geomVirtual();
    // The checksums are chained: the real geometry's value seeds this topology's, which in turn
    // seeds that of the mesh geometry.
    const std::uint64_t withTopology = self.checksumTopology(geomRealConstRef().geomReal().calculateCheckSum());
    std::shared_ptr<const Geom> holder;
    return self.getMeshGeometry({}, holder).checksumTopology(withTopology);
}
