/*
 * Writes, reads and checksums a virtual geometry as its real geometry followed by its virtual
 * topology. Reading keeps that order, because the topology is first set up from the real geometry
 * and then filled from the stream. The indices read are checked against the real geometry before
 * the topology is installed.
 */
#include "tqgeom/geomvirtual.h"

#include "tqgeom/geom.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/serialblocks.h"
#include "tqutil/serialstream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr const char* geomvirtualRecordSource = "geomvirtual";

[[noreturn]] void geomvirtualRecordRefuse(int line, const char* detail)
{
    throw vnbase::Exception(geomvirtualRecordSource, line, "Error_parsing_file", detail);
}

// Set while a record's real geometry is read: a real geometry is never virtual, so a virtual
// record met there is refused before it reads further (records nested without end).
thread_local bool geomvirtualReadingReal = false;

// Holds the thread's flag for the duration of one read and clears it on exit, also when the read
// throws. When the flag is already set the constructor throws, and since no destructor runs for an
// object that was not fully built, the outer guard's flag stays set.
class GeomvirtualRealReadGuard {
public:
    GeomvirtualRealReadGuard()
    {
        if (geomvirtualReadingReal)
            geomvirtualRecordRefuse(__LINE__, "Virtual geometry inside a real geometry");
        geomvirtualReadingReal = true;
    }
    ~GeomvirtualRealReadGuard() { geomvirtualReadingReal = false; }
    GeomvirtualRealReadGuard(const GeomvirtualRealReadGuard&) = delete;
    GeomvirtualRealReadGuard& operator=(const GeomvirtualRealReadGuard&) = delete;
};

std::shared_ptr<vnbase::Serializable> geomvirtualReadReal(ISerialStream& in)
{
    const GeomvirtualRealReadGuard guard;
    return vnbase::Serializable::deserializePolymorphic(in);
}

// Every real index of the stored entries names an entity of the real geometry (-1: none), every
// collapsed index one of its entities, and the physics counts fit the lists.
void geomvirtualCheckRecord(const vngeom::VirtualTopo& topo, const Geom& real)
{
    // With five real edges and least -1 the indices -1 to 4 pass; with least 0 only 0 to 4 do.
    const auto fits = [&real](int d, int r, int least) { return r >= least && r < real.getNumEnt(d); };
    for (int d = 0; d <= topo.sdim; ++d) {
        const auto k = static_cast<std::size_t>(d);
        // The at calls throw when a record holds no list for this dimension, which makes the plain
        // fullEnts[k] below valid.
        const int physics = topo.numPhysics.at(k);
        if (physics < 0 || static_cast<std::size_t>(physics) > topo.fullEnts.at(k).size())
            geomvirtualRecordRefuse(__LINE__, "Physics count outside the entity list");
        for (const auto& entity : topo.fullEnts[k]) {
            vngeom::VirtualEnt::RealEntList reals;
            entity->getRealEnt(true, reals);
            for (const auto& entry : reals)
                if (!fits(d, entry.first, -1))
                    geomvirtualRecordRefuse(__LINE__, "Real entity outside the real geometry");
        }
        // Collapsed lists start at dimension 1, so those of dimension d are stored at d - 1. Here
        // -1 is refused, as a collapsed entry must name a real entity.
        if (d >= 1)
            for (int r : topo.collapsed.at(k - 1))
                if (!fits(d, r, 0))
                    geomvirtualRecordRefuse(__LINE__, "Collapsed entity outside the real geometry");
    }
}

}  // namespace

// Thousands of small values: written in blocks.
void GeomVirtual::writeRealAndTopology(OSerialStream& out, vnbase::Prop& options) const
{
    writeInBlocks(out, [&](OSerialStream& blocks) {
        blocks.writeComment("");
        geomRealConstRef().geomReal().serialize(blocks, options);
        blocks.writeComment("");
        virtualTopoConstRef().serialize(blocks, options);
    });
}

void GeomVirtual::readRealAndTopology(ISerialStream& in)
{
    const Geom& self = geomVirtual();
    // Valid types are -1 to the space dimension: in 2D that is -1, 0, 1 and 2.
    if (self.getType() < -1 || self.getType() > self.getSDim())
        geomvirtualRecordRefuse(__LINE__, "Type outside -1 to the space dimension");
    setGeomReal(geomreal_cast(geom_cast(geomvirtualReadReal(in))));
    auto read = std::make_shared<vngeom::VirtualTopo>();
    read->initFromReal(geomRealConstRef().geomReal());
    read->deserialize(in);
    geomvirtualCheckRecord(*read, geomRealConstRef().geomReal());
    setVirtualTopo(read);
    // Polygons and adjacency cached for the previous topology must be gone before the conversion
    // below is given this geometry.
    clearEdgePolygons();
    geomVirtual().resetAdjCache();
    read->convertLegacyFaces(*this);
}

// Chains three parts, each checksum seeding the next: the real geometry, the topology now shown,
// and the topology of the mesh geometry. The holder is there to keep that mesh geometry alive
// during the last call.
std::uint64_t GeomVirtual::calculateCheckSumVirtual() const
{
    const Geom& self = geomVirtual();
    const std::uint64_t withTopology = self.checksumTopology(geomRealConstRef().geomReal().calculateCheckSum());
    std::shared_ptr<const Geom> holder;
    return self.getMeshGeometry({}, holder).checksumTopology(withTopology);
}
