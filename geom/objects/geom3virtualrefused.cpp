#include "geom3virtual.h"

#include "exception.h"
#include "geom3real.h"

// The operations of the class that are not offered yet.

namespace {

[[noreturn]] void g3vRefused(int line)
{
    throw vnbase::Exception("geom3virtual", line, "Unsupported_operation_on_this_type_of_object");
}

}  // namespace

void Geom3Virtual::serializeRaw(OSerialStream&, vnbase::Prop&) const { g3vRefused(__LINE__); }

void Geom3Virtual::deserializeRaw(ISerialStream&) { g3vRefused(__LINE__); }

std::uint64_t Geom3Virtual::calculateCheckSum() const { g3vRefused(__LINE__); }

std::uint64_t Geom3Virtual::getSizeInMemory() const { g3vRefused(__LINE__); }

std::vector<int> Geom3Virtual::isEdgeCircular() const { g3vRefused(__LINE__); }

int Geom3Virtual::getNumFreeIsolEnt(int) const { g3vRefused(__LINE__); }

int Geom3Virtual::getBndMfdSense(int) const { g3vRefused(__LINE__); }

void Geom3Virtual::orientBnd(vnbase::Prop&) { g3vRefused(__LINE__); }

void Geom3Virtual::transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&) { g3vRefused(__LINE__); }

void Geom3Virtual::coerce(int, vnbase::Prop&, vnbase::Prop&) { g3vRefused(__LINE__); }

void Geom3Virtual::del(vnbase::Prop&, vnbase::Prop&) { g3vRefused(__LINE__); }

std::shared_ptr<Geom> Geom3Virtual::extractEntities(int, const std::vector<int>&,
                                                    std::vector<std::vector<int>>&) const
{
    g3vRefused(__LINE__);
}

void Geom3Virtual::getGeomToMeshGeom(int, std::map<int, std::vector<int>>&) const { g3vRefused(__LINE__); }

void Geom3Virtual::automaticVirtualProcessing(vnbase::Prop&, vnbase::Prop&, vnutil::RunInfo&)
{
    g3vRefused(__LINE__);
}

std::shared_ptr<GeomSurf> Geom3Virtual::getFacMfd(int) const { g3vRefused(__LINE__); }

bool Geom3Virtual::isSingularFac(int) const { g3vRefused(__LINE__); }

bool Geom3Virtual::isSingularFac(const vngeom::Param2d&) const { g3vRefused(__LINE__); }

vngeom::SingularVertexType Geom3Virtual::singularParamFac(const vngeom::Param2d&) const { g3vRefused(__LINE__); }

Array<double, 2> Geom3Virtual::faceParallelWorkPlane(int, const std::string&, bool) const { g3vRefused(__LINE__); }

std::vector<int> Geom3Virtual::getEdgeSpannedDimension() const { g3vRefused(__LINE__); }

Array<double, 2> Geom3Virtual::planarEdgeWorkPlane(int, bool) const { g3vRefused(__LINE__); }

bool Geom3Virtual::getWorkPlaneFromCircularEdge(int, Array<double, 2>&, bool) const { g3vRefused(__LINE__); }

Array<double, 2> Geom3Virtual::edgeFaceWorkPlane(int, int, double, bool) const { g3vRefused(__LINE__); }

void Geom3Virtual::partitionEdges(const std::vector<int>&, vnbase::Prop&) { g3vRefused(__LINE__); }

void Geom3Virtual::setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>&) const { g3vRefused(__LINE__); }

void Geom3Virtual::getRealToVirtualMap(const std::vector<std::vector<int>>&, std::vector<std::vector<int>>&) const
{
    g3vRefused(__LINE__);
}

std::shared_ptr<Geom> Geom3Virtual::convertToTolvex() const { g3vRefused(__LINE__); }

void Geom3Virtual::getSurfacesForFace(int, std::vector<std::shared_ptr<GeomSurf>>&) const { g3vRefused(__LINE__); }

void Geom3Virtual::compositeDom(std::vector<int>&, bool, vngeom::DomAdj&, bool) { g3vRefused(__LINE__); }

void Geom3Virtual::csgVirtual(std::vector<std::shared_ptr<Geom>>&, bool, vnbase::Prop&, vnbase::Prop&,
                              vnutil::RunInfo&)
{
    g3vRefused(__LINE__);
}

void Geom3Virtual::virtualizeAux(vnbase::Prop&, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>&)
{
    g3vRefused(__LINE__);
}
