#include "geomassembly.h"

#include "exception.h"
#include "geom2assembly.h"
#include "geom3assembly.h"
#include "geompart.h"

#include <cstddef>
#include <numeric>

namespace {

constexpr const char* GEOMASSEMBLY_SOURCE = "geomassembly";

[[noreturn]] void notAnAssembly(int line)
{
    throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error", "Assembly object expected.");
}

[[noreturn]] void refused(int line) { throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error"); }

std::size_t toSize(int n) { return static_cast<std::size_t>(n); }

}  // namespace

GeomAssembly::~GeomAssembly() = default;

void GeomAssembly::getNEntPart(std::vector<std::vector<int>>& n) const
{
    n.resize(toSize(geomAssembly().getNumParts()));
    for (std::size_t i = 0; i < n.size(); ++i)
        getPart(static_cast<int>(i))->geomPart().getNEnt(n[i]);
}

void GeomAssembly::updateAssemIndexMaps(int d)
{
    const Geom& a = geomAssembly();
    const int s = a.getSDim();
    const std::size_t parts = toSize(a.getNumParts());
    std::vector<std::vector<int>> counts;
    getNEntPart(counts);
    int& voids = getNFiniteVoidsRef();
    voids = 0;

    auto& part2ass = getPart2AssIxRef();
    auto& ass2part = getAss2PartIxRef();
    if (part2ass.size() <= toSize(d))
        part2ass.resize(toSize(d) + 1);
    if (ass2part.size() <= toSize(d))
        ass2part.resize(toSize(d) + 1);
    auto& lists = part2ass[d];
    lists.resize(parts);
    // Every part's finite voids at the domain dimension, else none.
    std::vector<int> fv(parts, 0);
    std::size_t size = 0;
    if (d < s) {
        int next = 0;
        for (std::size_t i = 0; i < parts; ++i) {
            lists[i].resize(toSize(counts[i][d]));
            std::iota(lists[i].begin(), lists[i].end(), next);
            next += counts[i][d];
            size += lists[i].size();
        }
    } else {
        auto& voidsPart = getNFiniteVoidsPartRef();
        voidsPart.resize(parts);
        std::vector<int> nd(parts);
        for (std::size_t i = 0; i < parts; ++i) {
            const Geom& g = getPart(static_cast<int>(i))->geomPart();
            fv[i] = voidsPart[i] = g.getNumFiniteVoids();
            nd[i] = g.getNumDom();
            voids += fv[i];
        }
        int nextVoid = -voids, nextDomain = 1;
        size = 1;
        for (std::size_t i = 0; i < parts; ++i) {
            auto& list = lists[i];
            list.resize(toSize(fv[i] + 1 + nd[i]));
            std::iota(list.begin(), list.begin() + fv[i], nextVoid);
            list[toSize(fv[i])] = 0;
            std::iota(list.begin() + fv[i] + 1, list.end(), nextDomain);
            nextVoid += fv[i];
            nextDomain += nd[i];
            size += list.size() - 1;
        }
    }

    const int offset = d < s ? 0 : voids;
    ass2part[d].assign(size, {0, 0});
    for (std::size_t i = 0; i < parts; ++i)
        for (std::size_t k = 0; k < lists[i].size(); ++k)
            ass2part[d][toSize(lists[i][k] + offset)] = {static_cast<int>(i), static_cast<int>(k) - fv[i]};
}

void GeomAssembly::updateAssemIndexMapsAux(int d, int part, int from)
{
    const Geom& a = geomAssembly();
    if (d >= a.getSDim())
        refused(__LINE__);
    const int n = getPart(part)->geomPart().getNumEnt(d);
    int next = a.getNumEnt(d);
    auto& list = getPart2AssIxRef()[d][part];
    auto& ass2part = getAss2PartIxRef()[d];
    for (int k = from; k < n; ++k) {
        list.push_back(next++);
        ass2part.emplace_back(part, k);
    }
}

void GeomAssembly::extractAss2PartIxMapping(int part, std::vector<std::vector<int>>& out) const
{
    const Geom& a = geomAssembly();
    const int s = a.getSDim();
    const int voids = a.getNumFiniteVoids();
    const auto& ass2part = getAss2PartIxRef();
    out.resize(toSize(s) + 1);
    for (int d = 0; d <= s; ++d) {
        const int m = a.getNumEnt(d);
        const int offset = d < s ? 0 : voids + 1;
        out[d].assign(toSize(m), -1);
        for (int j = 0; j < m; ++j) {
            const auto& [i, k] = ass2part[d][toSize(offset + j)];
            if (i == part)
                out[d][j] = k;
        }
    }
}

namespace {

// The field of the entries of every entity of dimension d of g, from position c (the finite
// voids) on; at the domain dimension the exterior first.
template <typename Field>
void perEntity(const GeomAssembly& assembly, const Geom& g, int d, std::vector<int>& out, Field field)
{
    const bool domains = d >= g.getSDim();
    out.resize(toSize(g.getNumEnt(d) + (domains ? 1 : 0)));
    const std::size_t c = domains ? toSize(g.getNumFiniteVoids()) : 0;
    const auto& entries = assembly.getAss2PartIxRef()[d];
    for (std::size_t j = 0; j < out.size(); ++j)
        out[j] = field(entries[c + j]);
}

}  // namespace

void GeomAssembly::computeEntityPartID(const Geom& g, int d, std::vector<int>& out) const
{
    perEntity(*this, g, d, out, [](const std::pair<int, int>& e) { return e.first; });
}

void GeomAssembly::computeEntityIndicesInPart(const Geom& g, int d, std::vector<int>& out) const
{
    perEntity(*this, g, d, out, [](const std::pair<int, int>& e) { return e.second; });
}

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom>& geom)
{
    if (!geom || !geom->isAssembly())
        notAnAssembly(__LINE__);
    switch (geom->getSDim()) {
    case 2:
        return geom2assembly_cast(geom);
    case 3:
        return geom3assembly_cast(geom);
    default:
        refused(__LINE__);
    }
}

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2> geom)
{
    if (!geom || !geom->isAssembly())
        notAnAssembly(__LINE__);
    return geom2assembly_cast(geom);
}

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2Assembly> assembly) { return assembly; }

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom3Assembly> assembly) { return assembly; }

const GeomAssembly& geomassembly_cast(const Geom& geom)
{
    if (!geom.isAssembly())
        notAnAssembly(__LINE__);
    const GeomAssembly* assembly = nullptr;
    switch (geom.getSDim()) {
    case 2:
        assembly = dynamic_cast<const Geom2Assembly*>(&geom);
        break;
    case 3:
        assembly = dynamic_cast<const Geom3Assembly*>(&geom);
        break;
    default:
        refused(__LINE__);
    }
    // An object that calls itself an assembly without being one of the two classes.
    if (!assembly)
        notAnAssembly(__LINE__);
    return *assembly;
}

GeomAssembly& geomassembly_cast(Geom& geom)
{
    return const_cast<GeomAssembly&>(geomassembly_cast(static_cast<const Geom&>(geom)));
}

GeomAssembly& geomassembly_cast(Geom2Assembly& assembly) { return assembly; }

GeomAssembly& geomassembly_cast(Geom3Assembly& assembly) { return assembly; }
