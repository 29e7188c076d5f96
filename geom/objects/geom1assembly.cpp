#include "tqgeom/geom1assembly.h"

#include "assemblyrecord.h"
#include "checkedcasts.h"

namespace {

constexpr const char* geom1assemblySource = "geom1assembly";
constexpr assemblyrecord::Format geom1assemblyRecord{geom1assemblySource, Geom1Assembly::VERSION, -1, false};

}  // namespace

Geom1Assembly::Geom1Assembly() = default;

Geom1Assembly::Geom1Assembly(int type) : PartsAssemblyBase(type) {}

Geom1Assembly::Geom1Assembly(int type, std::vector<std::shared_ptr<Geom1Part>>& list,
                             std::vector<std::vector<std::vector<int>>>& maps)
    : PartsAssemblyBase(type)
{
    takePartMaps(list, maps, geom1assemblySource, __LINE__);
}

Geom1Assembly::Geom1Assembly(const Geom1Assembly& other) = default;

Geom1Assembly::~Geom1Assembly() = default;

void Geom1Assembly::initFromParts(int typeCode, bool labeled, double tol, std::vector<std::shared_ptr<Geom1Part>>& list)
{
    type = typeCode;
    voidsLabeled = labeled;
    gtol = tol;
    parts = list;
    initIndexMaps();
}

void Geom1Assembly::serializeRaw(OSerialStream& out, vnbase::Prop& opts) const
{
    assemblyrecord::Access::write(*this, out, opts, geom1assemblyRecord);
}

void Geom1Assembly::deserializeRaw(ISerialStream& in) { assemblyrecord::Access::read(*this, in, geom1assemblyRecord); }

std::string Geom1Assembly::getClassID() const { return "Geom1Assembly"; }

std::shared_ptr<Geom> Geom1Assembly::duplicate() const
{
    auto copy = std::make_shared<Geom1Assembly>();
    copyInto(*copy);
    return copy;
}

void Geom1Assembly::checkValidityImpl(double tol) const { checkMapsAndParts(tol, geom1assemblySource, __LINE__); }

void Geom1Assembly::fromMesh1(const std::vector<std::vector<double>>&, const std::vector<std::vector<int>>&,
                              const std::vector<int>&, const std::vector<std::vector<int>>&, double)
{
    throw vnbase::Exception(geom1assemblySource, __LINE__, "Unsupported_operation_on_assembly_object");
}

std::shared_ptr<Geom1Vtx> Geom1Assembly::getVtx(int i) const { return partOf(0, i).getVtx(entry(0, i).second); }

void Geom1Assembly::extractAss2PartIxMapping(int part, std::vector<std::vector<int>>& out) const
{
    vngeom::extractAss2PartIxMapping(*this, ass2partIx, part, out);
}

std::shared_ptr<Geom> Geom1Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return extractPartOf(i, maps, geom1assemblySource, __LINE__);
}

std::shared_ptr<Geom1Assembly> geom1assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::acceptedCast<Geom1Assembly>(
        geom, [](const Geom& g) { return g.getClassID() == "Geom1Assembly"; }, geom1assemblySource, __LINE__,
        "Geom1Assembly object expected");
}
