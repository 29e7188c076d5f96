#include "tqgeom/geom0.h"

#include "tqarray/array.h"
#include "tqgeom/box.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

namespace {

// The version written; the reader accepts 0 and 1.
constexpr unsigned int geom0RecordVersion = 1;

[[noreturn]] void geom0Unsupported(int line)
{
    throw vnbase::Exception("geom0", line, "Unsupported_operation_on_this_type_of_object");
}

[[noreturn]] void notAPoint(int line)
{
    throw vnbase::Exception("geom0", line, "Internal_geometry_error", "Geom0 object expected");
}

}  // namespace

Geom0::Geom0() : numPoints(0) {}

Geom0::Geom0(int type) : Geom(type, 1e-10), numPoints(0) {}

Geom0::Geom0(int type, int hasPoint, double gtol) : Geom(type, gtol), numPoints(hasPoint != 0 ? 1 : 0) {}

Geom0::Geom0(const Geom0& other) = default;

Geom0::~Geom0() = default;

void Geom0::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << geom0RecordVersion << type << gtol << numPoints;
    writeAttributeRecord(out, attributes.size(), false);
}

void Geom0::deserializeRaw(ISerialStream& in)
{
    int version;
    in >> version;
    if (static_cast<unsigned int>(version) > geom0RecordVersion)
        throw vnbase::Exception("geom0", __LINE__, "Incompatible_native_file_version");
    in >> type;
    checkType(type);
    voidsLabeled = true;
    in >> gtol;
    int points;
    in >> points;
    if (points != 0 && points != 1)
        throw vnbase::Exception("geom0", __LINE__, "Internal_geometry_error");
    numPoints = points;
    if (version > 0)
        deserializeAttributes(in);
}

std::string Geom0::getClassID() const { return "Geom0"; }

int Geom0::getSDim() const { return 0; }

bool Geom0::isEntityLinear(int, int) const { return true; }

void Geom0::getLinearEntityData(int, int, LinearEntityData&) const { geom0Unsupported(__LINE__); }

const std::shared_ptr<EdgePolygon>& Geom0::getEdgePolygon(int, bool) const { geom0Unsupported(__LINE__); }

void Geom0::computeEdgePolygons() const { geom0Unsupported(__LINE__); }

void Geom0::getVtxCoord(Array<double, 2>& coords) const { coords.resize(0, numPoints); }

int Geom0::getNumEnt(int edim) const { return edim == 0 ? getNumDom() : 0; }

std::shared_ptr<vngeom::DomAdj> Geom0::getDomAdj() const { geom0Unsupported(__LINE__); }

std::shared_ptr<Geom> Geom0::duplicate() const
{
    auto copy = std::make_shared<Geom0>();
    copy->numPoints = numPoints;
    duplicateGeom(*copy);
    return copy;
}

bool Geom0::isVirtualGeom() const { return false; }

bool Geom0::isVirtual(int, int) const { return false; }

bool Geom0::isAssembly() const { return false; }

int Geom0::getNumParts() const { return 1; }

bool Geom0::isSolid() const { return true; }

int Geom0::getNumVtx() const { return numPoints != 0 ? 1 : 0; }

int Geom0::getNumEdg() const { return 0; }

int Geom0::getNumDom() const { return numPoints != 0 ? 1 : 0; }

int Geom0::getNumFiniteVoids() const { return 0; }

int Geom0::getNumConComp() const { return numPoints; }

void Geom0::getVtxIsolDomExt(std::vector<std::pair<bool, int>>&) const {}

void Geom0::getEdgVtx(Array<int, 2>&) const {}

void Geom0::getUpDownExt(Array<int, 2>& out) const { out.resize(2, 0); }

std::shared_ptr<vngeom::DomAdj> Geom0::getDomAdjPartial(const std::vector<std::vector<int>>&) const
{
    geom0Unsupported(__LINE__);
}

void Geom0::adj(const std::vector<std::vector<int>>&, std::vector<std::shared_ptr<AdjacencyGraph<int>>>&, bool) const
{
}

int Geom0::getEdgCrvSense(int) const { return 1; }

int Geom0::getBndMfdSense(int) const { return 1; }

std::shared_ptr<vngeom::Box> Geom0::makeBox(BoxType) const { return std::make_shared<vngeom::Box>(); }

void Geom0::getSubMinMaxCoord(int, Array<double, 2>&, Array<double, 2>&, BoxType) const {}

void Geom0::getEdgParam(Array<double, 2>&) const {}

void Geom0::computeEdgePolygon(int) const { geom0Unsupported(__LINE__); }

void Geom0::transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&) {}

void Geom0::checkValidityImpl(double) const {}

void Geom0::checkType(int type) const
{
    if (type != -1 && type != 0)
        throw vnbase::Exception("geom0", __LINE__, "Internal_geometry_error", "Invalid geometry object type:", type);
}

std::shared_ptr<Geom0> geom0_cast(const std::shared_ptr<Geom>& object)
{
    auto point = object && object->getSDim() == 0 ? std::dynamic_pointer_cast<Geom0>(object) : nullptr;
    if (!point)
        notAPoint(__LINE__);
    return point;
}

const Geom0& geom0_cast(const Geom& object)
{
    const auto* point = object.getSDim() == 0 ? dynamic_cast<const Geom0*>(&object) : nullptr;
    if (!point)
        notAPoint(__LINE__);
    return *point;
}
