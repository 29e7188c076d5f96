#pragma once

#include "fakegeom.h"

#include "geom2assembly.h"
#include "geom3assembly.h"
#include "geompart.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// An assembly of the tests over the 2D or 3D assembly class: the parts, maps, counts, records,
// checks, boxes, solidity, checksum and transformation are the class's own, the other slots those of Fake. A duplicate is a new assembly
// of duplicated parts with copied maps and the base state of this one.
template <class Shell>
using AssemblyBase = std::conditional_t<std::is_base_of_v<Geom2, Shell>, Fake<Fake2<Shell>>, Fake<Shell>>;

template <class Shell>
class AssemblyOfParts : public FakeReal<AssemblyBase<Shell>> {
public:
    static constexpr int SDIM = std::is_base_of_v<Geom3, Shell> ? 3 : 2;
    using Shell::ass2partIx;
    using Shell::nFiniteVoids;
    using Shell::nFiniteVoidsPart;
    using Shell::part2assIx;
    using Shell::parts;

    AssemblyOfParts() { fakeCounts(); }
    // The explicit-map construction of the class.
    AssemblyOfParts(int type, typename Shell::Parts& list, typename Shell::PartMaps& maps)
        : FakeReal<AssemblyBase<Shell>>(type, list, maps)
    {
        fakeCounts();
    }

    // The parts, then initIndexMaps.
    void setParts(const std::vector<std::shared_ptr<Geom>>& list)
    {
        parts.clear();
        for (const auto& part : list)
            parts.push_back(std::dynamic_pointer_cast<typename Shell::Parts::value_type::element_type>(part));
        this->initIndexMaps();
    }

    void duplicateAssembly(GeomAssembly& target) const override
    {
        auto& copy = dynamic_cast<AssemblyOfParts&>(target);
        copy.parts.clear();
        for (const auto& part : parts)
            copy.parts.push_back(
                std::dynamic_pointer_cast<typename Shell::Parts::value_type::element_type>(part->duplicate()));
        copy.ass2partIx = ass2partIx;
        copy.part2assIx = part2assIx;
        copy.nFiniteVoidsPart = nFiniteVoidsPart;
        copy.nFiniteVoids = nFiniteVoids;
    }

    int getNumEnt(int d) const override { return Shell::getNumEnt(d); }
    int getNumVtx() const override { return Shell::getNumVtx(); }
    int getNumEdg() const override { return Shell::getNumEdg(); }
    int getNumDom() const override { return Shell::getNumDom(); }
    int getNumFiniteVoids() const override { return Shell::getNumFiniteVoids(); }
    void getSubMinMaxCoord(int dom, Array<double, 2>& lo, Array<double, 2>& hi, GeomMesh::BoxType type) const override
    {
        Shell::getSubMinMaxCoord(dom, lo, hi, type);
    }
    void checkValidityImpl(double tol) const override { Shell::checkValidityImpl(tol); }
    bool isSolid() const override { return Shell::isSolid(); }
    int getNumFreeIsolEnt(int d) const override { return Shell::getNumFreeIsolEnt(d); }
    std::shared_ptr<vngeom::Box> makeBox(GeomMesh::BoxType type) const override { return Shell::makeBox(type); }
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override
    {
        Shell::transform(t, opts, out);
    }
    std::shared_ptr<Geom> duplicate() const override
    {
        auto copy = fresh();
        this->duplicateGeom(*copy);
        duplicateAssembly(*copy);
        return copy;
    }

protected:
    // A new assembly of the most derived class, without parts.
    virtual std::shared_ptr<AssemblyOfParts> fresh() const = 0;

private:
    void fakeCounts()
    {
        this->sdim = SDIM;
        this->numEnt = this->freeIsol = std::vector<int>(SDIM + 1, 0);
    }
};

class TestAssembly2 final : public AssemblyOfParts<Geom2Assembly> {
public:
    using AssemblyOfParts::AssemblyOfParts;

protected:
    std::shared_ptr<AssemblyOfParts> fresh() const override { return std::make_shared<TestAssembly2>(); }
};

class TestAssembly3 final : public Fake3<AssemblyOfParts<Geom3Assembly>> {
public:
    using Fake3::Fake3;
    int getNumFac() const override { return Geom3Assembly::getNumFac(); }
    std::shared_ptr<GeomSurf> getFacMfd(int) const override { return nullptr; }
    double edgeMaxFaceAngleSingle(int, int, int, int, bool, vngeom::Direction,
                                  const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>&) const override
    {
        return 0;
    }

protected:
    std::shared_ptr<AssemblyOfParts> fresh() const override { return std::make_shared<TestAssembly3>(); }
};

// A new assembly of the class on the parts, its maps built.
template <class Assembly>
std::shared_ptr<Assembly> assemblyOf(std::vector<std::shared_ptr<Geom>> parts)
{
    auto assembly = std::make_shared<Assembly>();
    assembly->setParts(std::move(parts));
    return assembly;
}

namespace testassembly {

// outer with the entities of inner appended; inner's boundary entities (edges in 2D, faces in
// 3D) get domain 1 on their up side and the region inside on the down side. The region counts
// are left to the caller.
inline tqtolvexgeom::PartTables withInner(tqtolvexgeom::PartTables outer, const tqtolvexgeom::PartTables& inner,
                                          int inside)
{
    const int nV = static_cast<int>(outer.vertices.size());
    const int nE = static_cast<int>(outer.edges.size());
    outer.vertices.insert(outer.vertices.end(), inner.vertices.begin(), inner.vertices.end());
    for (auto e : inner.edges) {
        e.start += nV;
        e.end += nV;
        if (outer.sdim == 2) {
            e.up = 1;
            e.down = inside;
        }
        outer.edges.push_back(e);
    }
    for (auto f : inner.faces) {
        for (auto& edgeCode : f.edges)
            edgeCode.first += nE;
        f.up = 1;
        f.down = inside;
        outer.faces.push_back(f);
    }
    return outer;
}

// A part of one finite void and two domains: the square [0, 4]^2 (2D) or the block [0, 4]^3
// (3D) as domain 1, holding the void [1, 2]^s and the island [2.5, 3.5]^s, domain 2. Vertices,
// edges (and faces) of the outer boundary first, then the void's, then the island's, each in the
// order of the rectangle or block fixture.
inline tqtolvexgeom::PartTables voidAndTwoDomains(int sdim)
{
    using vnvec::DVec3;
    const auto box = [sdim](double lo, double hi) {
        return sdim == 2 ? tqtolvexgeom::rectangleTables(lo, lo, hi, hi)
                         : tqtolvexgeom::blockTables(DVec3(lo, lo, lo), DVec3(hi, hi, hi));
    };
    auto t = withInner(withInner(box(0, 4), box(1, 2), -1), box(2.5, 3.5), 2);
    t.numVoids = 1;
    t.numDomains = 2;
    return t;
}

// The unit square or cube at x = 5 as one domain.
inline tqtolvexgeom::PartTables unitBox(int sdim)
{
    return sdim == 2 ? tqtolvexgeom::rectangleTables(5, 0, 6, 1)
                     : tqtolvexgeom::blockTables(vnvec::DVec3(5, 0, 0), vnvec::DVec3(6, 1, 1));
}

inline std::shared_ptr<Geom> part(const tqtolvexgeom::PartTables& tables)
{
    if (tables.sdim == 2)
        return Tolvex2Part::fromTables(tables);
    return Tolvex3Part::fromTables(tables);
}

// Part 0 voidAndTwoDomains, part 1 unitBox: N = 1, D = 3; at the domain dimension
// part2assIx = [-1, 0, 1, 2] and [0, 3].
template <class Assembly>
std::shared_ptr<Assembly> twoParts()
{
    constexpr int sdim = Assembly::SDIM;
    return assemblyOf<Assembly>({part(voidAndTwoDomains(sdim)), part(unitBox(sdim))});
}

}  // namespace testassembly
