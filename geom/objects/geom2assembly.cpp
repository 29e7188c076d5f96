#include "tqgeom/geom2assembly.h"

#include "assemblyrecord.h"
#include "checkedcasts.h"

#include <cstddef>

namespace {

constexpr const char* geom2assemblySource = "geom2assembly";
constexpr assemblyrecord::Format geom2assemblyRecord{geom2assemblySource, Geom2Assembly::VERSION, 0, false};
constexpr const char* geom2assemblyExpected = "Geom2Assembly object expected";

bool isGeom2Assembly(const Geom& g) { return g.getClassID() == "Geom2Assembly"; }

[[noreturn]] void invalidDomain(int line)
{
    throw vnbase::Exception(geom2assemblySource, line, "Internal_geometry_error", "Invalid domain index.");
}

}  // namespace

Geom2Assembly::Geom2Assembly() = default;

Geom2Assembly::Geom2Assembly(int type) : PartsAssembly(type) {}

Geom2Assembly::Geom2Assembly(int type, std::vector<std::shared_ptr<Geom2Part>>& list,
                             std::vector<std::vector<std::vector<int>>>& maps)
    : PartsAssembly(type)
{
    takePartMaps(list, maps, geom2assemblySource, __LINE__);
}

Geom2Assembly::Geom2Assembly(const Geom2Assembly& other) = default;

Geom2Assembly::~Geom2Assembly() = default;

void Geom2Assembly::initFromParts(int typeCode, bool labeled, double tol, double resolution,
                                  std::vector<std::shared_ptr<Geom2Part>>& list)
{
    initFromPartList(typeCode, labeled, tol, resolution, list);
}

void Geom2Assembly::serializeRaw(OSerialStream& out, vnbase::Prop& opts) const
{
    assemblyrecord::Access::write(*this, out, opts, geom2assemblyRecord);
}

void Geom2Assembly::deserializeRaw(ISerialStream& in) { assemblyrecord::Access::read(*this, in, geom2assemblyRecord); }

std::string Geom2Assembly::getClassID() const { return "Geom2Assembly"; }

std::shared_ptr<Geom> Geom2Assembly::duplicate() const
{
    auto copy = std::make_shared<Geom2Assembly>();
    duplicateAssembly(*copy);
    return copy;
}

void Geom2Assembly::duplicateAssembly(GeomAssembly& target) const { copyInto(geom2assembly_cast(target)); }

std::shared_ptr<Geom2Vtx> Geom2Assembly::getVtx(int vtx) const { return partOf(0, vtx).getVtx(entry(0, vtx).second); }

std::shared_ptr<Geom2Edg> Geom2Assembly::getEdg(int edg) const { return partOf(1, edg).getEdg(entry(1, edg).second); }

void Geom2Assembly::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    isolatedDomains(0, out, [this](int i) { return getVtx(i); }, geom2assemblySource, __LINE__);
}

void Geom2Assembly::getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom2>& sub, std::vector<int>& edges,
                               std::vector<int>& vtxs) const
{
    if (doms.empty())
        invalidDomain(__LINE__);
    std::vector<int> inPart;
    inPart.reserve(doms.size());
    int p = -1;
    for (int dom : doms) {
        if (dom < -nFiniteVoids || dom > getNumDom())
            invalidDomain(__LINE__);
        const auto& [q, j] = entry(2, dom + nFiniteVoids);
        if (p >= 0 && q != p)
            throw vnbase::Exception(geom2assemblySource, __LINE__, "Internal_geometry_error",
                                    "Domains belong to different parts.");
        p = q;
        inPart.push_back(j);
    }
    parts[static_cast<std::size_t>(p)]->getSubReps(inPart, sub, edges, vtxs);
    for (int& e : edges)
        e = part2assIx[1][static_cast<std::size_t>(p)][static_cast<std::size_t>(e)];
    for (int& v : vtxs)
        v = part2assIx[0][static_cast<std::size_t>(p)][static_cast<std::size_t>(v)];
}

void Geom2Assembly::regenerateMfds()
{
    for (const auto& part : parts)
        part->regenerateMfds();
}

void Geom2Assembly::partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParamAssembly(edge, params, flag, newVertices, newEdges);
}

void Geom2Assembly::partitionEdgeFromCoord(int, const std::vector<double>&, bool, std::vector<int>&,
                                           std::vector<int>&)
{
    throw vnbase::Exception(geom2assemblySource, __LINE__, "Internal_geometry_error");
}

void Geom2Assembly::checkValidityImpl(double tol) const { checkMapsAndParts(tol, geom2assemblySource, __LINE__); }

std::shared_ptr<Geom> Geom2Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return extractPartOf(i, maps, geom2assemblySource, __LINE__);
}

std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::acceptedCast<Geom2Assembly>(geom, isGeom2Assembly, geom2assemblySource, __LINE__,
                                                     geom2assemblyExpected);
}

const Geom2Assembly& geom2assembly_cast(const Geom& geom)
{
    const auto* assembly = isGeom2Assembly(geom) ? dynamic_cast<const Geom2Assembly*>(&geom) : nullptr;
    if (!assembly)
        checkedcasts::refuse(geom2assemblySource, __LINE__, geom2assemblyExpected);
    return *assembly;
}

Geom2Assembly& geom2assembly_cast(Geom& geom)
{
    return const_cast<Geom2Assembly&>(geom2assembly_cast(static_cast<const Geom&>(geom)));
}

std::shared_ptr<Geom2Assembly> geom2assembly_cast(std::shared_ptr<GeomAssembly>& assembly)
{
    return checkedcasts::acceptedCast<Geom2Assembly>(
        assembly, [](const GeomAssembly& a) { return a.geomAssembly().getSDim() == 2; }, geom2assemblySource, __LINE__,
        geom2assemblyExpected);
}

Geom2Assembly& geom2assembly_cast(GeomAssembly& assembly)
{
    auto* cast = assembly.geomAssembly().getSDim() == 2 ? dynamic_cast<Geom2Assembly*>(&assembly) : nullptr;
    if (!cast)
        checkedcasts::refuse(geom2assemblySource, __LINE__, geom2assemblyExpected);
    return *cast;
}
