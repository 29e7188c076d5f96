/*
 * Presents a list of Geom3Part objects as one geometry with its own numbering. A query turns an
 * assembly number into a part and a number within that part through entry, asks the part, and maps
 * face numbers in the answer back through part2assIx. Face queries on edges and isolated vertices
 * use the cached adjacency when there is one, as it already holds assembly numbers. Methods that
 * flip or split entities drop that cache. Angle requests are checked, sorted by part and returned
 * in the caller's order.
 */
#include "tqgeom/geom3assembly.h"

#include "adjcache.h"
#include "assemblyrecord.h"
#include "checkedcasts.h"
#include "tqgeom/dom3adj.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr const char* geom3assemblySource = "geom3assembly";
// Writing and reading use this same description, which keeps the two sides of the record in step.
constexpr assemblyrecord::Format geom3assemblyRecord{geom3assemblySource, Geom3Assembly::VERSION, -1, true};
constexpr const char* geom3assemblyExpected = "Geom3Assembly object expected";

// One part's share of edgeMaxFaceAngle: the triples in part numbers and their input positions.
struct Geom3assemblyAngleWork {
    // The four vectors grow together: index k in each of them belongs to the same triple.
    std::vector<int> edges, faces1, faces2;
    std::vector<std::size_t> positions;
};

}  // namespace

Geom3Assembly::Geom3Assembly() = default;

Geom3Assembly::Geom3Assembly(int type) : PartsAssembly(type) {}

Geom3Assembly::Geom3Assembly(int type, std::vector<std::shared_ptr<Geom3Part>>& list,
                             const std::vector<std::vector<std::vector<int>>>& maps)
    : PartsAssembly(type)
{
    takePartMaps(list, maps, geom3assemblySource, __LINE__);
}

Geom3Assembly::Geom3Assembly(const Geom3Assembly& other) = default;

Geom3Assembly::~Geom3Assembly() = default;

void Geom3Assembly::initFromParts(int typeCode, bool labeled, double tol, double resolution,
                                  std::vector<std::shared_ptr<Geom3Part>>& list)
{
    initFromPartList(typeCode, labeled, tol, resolution, list);
}

void Geom3Assembly::serializeRaw(OSerialStream& out, vnbase::Prop& opts) const
{
    assemblyrecord::Access::write(*this, out, opts, geom3assemblyRecord);
}

void Geom3Assembly::deserializeRaw(ISerialStream& in) { assemblyrecord::Access::read(*this, in, geom3assemblyRecord); }

std::string Geom3Assembly::getClassID() const { return "Geom3Assembly"; }

std::shared_ptr<Geom> Geom3Assembly::duplicate() const
{
    auto copy = std::make_shared<Geom3Assembly>();
    duplicateAssembly(*copy);
    return copy;
}

// The target has to be a Geom3Assembly itself; the cast refuses other assemblies before anything
// is copied.
void Geom3Assembly::duplicateAssembly(GeomAssembly& target) const { copyInto(geom3assembly_cast(target)); }

bool Geom3Assembly::hasCadRep() const
{
    // One part with a CAD representation is enough, and an assembly without parts gives false.
    return std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part->hasCadRep(); });
}

// If entry(0, 7) is (1, 2), vertex 7 of the assembly is vertex 2 of part 1, and that part answers.
// Edges and faces work the same way with dimensions 1 and 2.
const Geom3Vtx* Geom3Assembly::getVtx(int vtx) const { return partOf(0, vtx).getVtx(entry(0, vtx).second); }

const Geom3Edg* Geom3Assembly::getEdg(int edg) const { return partOf(1, edg).getEdg(entry(1, edg).second); }

const Geom3Fac* Geom3Assembly::getFac(int fac) const { return partOf(2, fac).getFac(entry(2, fac).second); }

int Geom3Assembly::getNumFac() const { return count(2); }

void Geom3Assembly::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    isolatedDomains(0, out, [this](int i) { return getVtx(i); }, geom3assemblySource, __LINE__);
}

void Geom3Assembly::getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    isolatedDomains(1, out, [this](int i) { return getEdg(i); }, geom3assemblySource, __LINE__);
}

void Geom3Assembly::getIsolVtxFac(std::vector<std::vector<int>>& out) const
{
    out.clear();
    // The cached graphs are already in assembly numbers, so their answer is returned without
    // mapping.
    if (const std::shared_ptr<vngeom::DomAdj> cached = adjcache::read(adjCache)) {
        vngeom::dom3adj_cast(*cached).getIsolVtxFac(out);
        return;
    }
    out.resize(static_cast<std::size_t>(getNumVtx()));
    for (int v = 0; v < getNumVtx(); ++v) {
        auto& faces = out[static_cast<std::size_t>(v)];
        getVtx(v)->getIsolFac(faces);
        // The part fills in its own face numbers, which are then replaced in place. The map has to
        // be that of the vertex's part, because each part counts its faces separately.
        const auto& map = part2assIx[2][static_cast<std::size_t>(entry(0, v).first)];
        for (int& f : faces)
            f = map[static_cast<std::size_t>(f)];
    }
}

void Geom3Assembly::getEdgAdjFac(int edg, vnvec::SmallSet<std::pair<int, int>, 4>& out) const
{
    // Without cached graphs the parts answer, so getEdgFac can collect the edge-face table from
    // which those graphs are first built.
    if (const std::shared_ptr<vngeom::DomAdj> cached = adjcache::read(adjCache)) {
        out = cached->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions)[static_cast<std::size_t>(edg)];
        return;
    }
    const auto& [p, j] = entry(1, edg);
    parts[static_cast<std::size_t>(p)]->getEdgAdjFac(j, out);
    const auto& map = part2assIx[2][static_cast<std::size_t>(p)];
    // Only the face number is translated; the code stays as the part gave it, since numbering does
    // not affect the sense of a face on an edge.
    for (auto& face : out)
        face.first = map[static_cast<std::size_t>(face.first)];
}

void Geom3Assembly::getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const
{
    // The face selects the part, and the vertex contributes only its number within its own part,
    // so both have to belong to the same part.
    partOf(2, fac).getVtxParFac(entry(2, fac).second, entry(0, vtx).second, par);
}

void Geom3Assembly::setUseSurfaceNormal(bool use)
{
    for (const auto& part : parts)
        part->setUseSurfaceNormal(use);
}

void Geom3Assembly::preSwapOrient()
{
    for (const auto& part : parts)
        part->preSwapOrient();
}

void Geom3Assembly::postSwapOrient(bool oriented)
{
    for (const auto& part : parts)
        part->postSwapOrient(oriented);
}

void Geom3Assembly::swapEdgOrient(int edg)
{
    const auto& [p, j] = entry(1, edg);
    parts[static_cast<std::size_t>(p)]->swapEdgOrient(j);
    // Flipping an edge changes its codes on the adjacent faces and swaps its start and end, so
    // graphs cached before the flip no longer hold.
    resetAdjCache();
}

void Geom3Assembly::swapFacOrient(int fac)
{
    const auto& [p, j] = entry(2, fac);
    parts[static_cast<std::size_t>(p)]->swapFacOrient(j);
    // The up and down sides of the face have changed places, which the cached face-domain graphs
    // do not reflect.
    resetAdjCache();
}

// Triple u means edge edgs[u] between facs1[u] and facs2[u], and its angle is returned in
// angles[u]. Each part gets one call with all its triples. If the edges lie in parts 1, 0, 1, part
// 1 gets positions 0 and 2, and part 0 gets position 1.
void Geom3Assembly::edgeMaxFaceAngle(const std::vector<int>& edgs, const std::vector<int>& facs1,
                                     const std::vector<int>& facs2, std::vector<double>& angles, bool flag) const
{
    if (facs1.size() != edgs.size() || facs2.size() != edgs.size())
        throw vnbase::Exception(geom3assemblySource, __LINE__, "Input_vectors_must_have_the_same_length");
    angles.resize(edgs.size());
    std::vector<Geom3assemblyAngleWork> work(parts.size());
    const auto checkedFace = [this](int f) {
        // The range is tested before entry is consulted with the number. The message counts from
        // 1, and adding 1LL keeps the largest int from overflowing.
        if (f < 0 || f >= getNumFac())
            throw vnbase::Exception(geom3assemblySource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
        return entry(2, f);
    };
    for (std::size_t u = 0; u < edgs.size(); ++u) {
        const int e = edgs[u];
        if (e < 0 || e >= getNumEdg())
            throw vnbase::Exception(geom3assemblySource, __LINE__, "Edge_index_not_valid", "Edge", std::to_string(e + 1LL));
        const auto face1 = checkedFace(facs1[u]);
        const auto face2 = checkedFace(facs2[u]);
        const auto& [p, j] = entry(1, e);
        // Within a part only local numbers are passed on, so a face of another part would silently
        // stand for an unrelated face of this one. The test compares parts only, not whether the
        // face really touches the edge.
        for (const auto& [f, face] : {std::pair(facs1[u], face1), std::pair(facs2[u], face2)})
            if (face.first != p)
                throw vnbase::Exception(geom3assemblySource, __LINE__, "Face_not_adjacent_to_edge",
                                        vnbase::Exception::IntParams{{"Face", f + 1}, {"Edge", e + 1}});
        auto& share = work[static_cast<std::size_t>(p)];
        share.edges.push_back(j);
        share.faces1.push_back(face1.second);
        share.faces2.push_back(face2.second);
        share.positions.push_back(u);
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const auto& share = work[p];
        // Parts without a triple are not called at all.
        if (share.edges.empty())
            continue;
        std::vector<double> result;
        parts[p]->edgeMaxFaceAngle(share.edges, share.faces1, share.faces2, result, flag);
        // The part's k-th result goes back to the input position noted for it: with positions {0,
        // 2}, result[1] lands in angles[2].
        for (std::size_t k = 0; k < share.positions.size(); ++k)
            angles[share.positions[k]] = result[k];
    }
}

// The edge-face table passed by the caller is ignored, and the part's own table is used instead,
// because the part is called with its local numbers.
double Geom3Assembly::edgeMaxFaceAngleSingle(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                             const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>&) const
{
    const int p = entry(1, e1).first;
    // The first edge sets the part, and the other three entities have to share it, since a single
    // part computes the angle.
    if (entry(2, f1).first != p || entry(1, e2).first != p || entry(2, f2).first != p)
        throw vnbase::Exception(geom3assemblySource, __LINE__, "Internal_geometry_error",
                                "Entities must belong to the same part.");
    const Geom3Part& part = *parts[static_cast<std::size_t>(p)];
    // This pointer has to stay alive until the return, because edgFac is a reference into the
    // graphs it holds.
    const std::shared_ptr<vngeom::DomAdj> adjacency = part.getDomAdj();
    const auto& edgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    return part.edgeMaxFaceAngleSingle(entry(1, e1).second, entry(2, f1).second, entry(1, e2).second,
                                       entry(2, f2).second, flag, dir, edgFac);
}

void Geom3Assembly::partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    // The cache goes first, so that getEdgAdjFac and similar queries made during the split ask the
    // parts and not graphs of the unsplit edge.
    resetAdjCache();
    partitionEdgeFromParamAssembly(edge, params, flag, newVertices, newEdges);
}

void Geom3Assembly::partitionEdgeFromCoord(int, const std::vector<double>&, bool, std::vector<int>&,
                                           std::vector<int>&)
{
    throw vnbase::Exception(geom3assemblySource, __LINE__, "Internal_geometry_error");
}

std::shared_ptr<Geom> Geom3Assembly::convertToTolvex() const
{
    auto copy = std::make_shared<Geom3Assembly>();
    duplicateAssembly(*copy);
    // The conversion works on the copy. It swaps entries in the copy's own part list, so the list
    // of this object keeps its parts.
    copy->makePartsNative();
    copy->setIdentityAssocHistory(false);
    return copy;
}

void Geom3Assembly::checkValidityImpl(double tol) const { checkMapsAndParts(tol, geom3assemblySource, __LINE__); }

void Geom3Assembly::makePartsNative()
{
    // The loop variable is a reference so that the assignment replaces the part in the list. Parts
    // without a CAD representation stay as they are and are not converted again.
    for (auto& part : parts)
        if (part->hasCadRep())
            part = geom3part_cast(part->convertToTolvex());
}

std::shared_ptr<Geom> Geom3Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return extractPartOf(i, maps, geom3assemblySource, __LINE__);
}

std::shared_ptr<Geom3Assembly> geom3assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom3Assembly>(geom, geom3assemblySource, __LINE__, geom3assemblyExpected);
}

const Geom3Assembly& geom3assembly_cast(const Geom& geom)
{
    // Here the class alone decides, without a look at the space dimension. The reference returned
    // is to the object passed in, not to a copy.
    const auto* assembly = dynamic_cast<const Geom3Assembly*>(&geom);
    if (!assembly)
        checkedcasts::refuse(geom3assemblySource, __LINE__, geom3assemblyExpected);
    return *assembly;
}

Geom3Assembly& geom3assembly_cast(GeomAssembly& assembly)
{
    // The dimension is asked of the geometry behind the assembly interface, and the class is tried
    // only when it is 3; either failure leads to the same refusal.
    auto* cast = assembly.geomAssembly().getSDim() == 3 ? dynamic_cast<Geom3Assembly*>(&assembly) : nullptr;
    if (!cast)
        checkedcasts::refuse(geom3assemblySource, __LINE__, geom3assemblyExpected);
    return *cast;
}
