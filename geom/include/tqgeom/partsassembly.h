#pragma once

#include "tqutil/exception.h"
#include "tqgeom/geom1vtx.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/box.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace assemblyrecord {
struct Access;
}
namespace vnbase {
class Prop;
}
namespace vngeom {
class Transform;
}

// The state that the 1D, 2D and 3D assemblies share, over their real base Real of space
// dimension Sdim, their part class Part and its checked cast: the parts, the finite-void count of
// every part and of the assembly, and the two index maps (part2assIx[d][p][k] the assembly number
// of position k of part p's list, at the domain dimension position k holding part domain k -
// nFiniteVoidsPart[p]; ass2partIx[d][a] the (part, part number) of assembly entity a, at the
// domain dimension at position a + nFiniteVoids), with the counts and the per-entity forwarding
// to the owning part read from the maps. Entity numbers given to the queries must be valid.
template <class Real, class Part, int Sdim, std::shared_ptr<Part> (*Cast)(const std::shared_ptr<Geom>&)>
class PartsAssemblyBase : public Real {
public:
    static constexpr int SDIM = Sdim;
    using Parts = std::vector<std::shared_ptr<Part>>;
    // Indexed [part][dimension][part entity]: the assembly number of the entity.
    using PartMaps = std::vector<std::vector<std::vector<int>>>;
    using Ass2PartIx = GeomAssembly::Ass2PartIx;
    using Part2AssIx = GeomAssembly::Part2AssIx;

    // g as a part of this class (the part class's checked cast).
    static std::shared_ptr<Part> narrowPart(const std::shared_ptr<Geom>& g) { return Cast(g); }

    // The parts in part order, shared.
    const Parts& getPartList() const { return parts; }

    bool isAssembly() const override { return true; }
    int getNumParts() const override { return static_cast<int>(parts.size()); }
    int getNumVtx() const override { return count(0); }
    int getNumDom() const override { return count(Sdim) - nFiniteVoids - 1; }
    int getNumFiniteVoids() const override { return nFiniteVoids; }
    // The part of every entity of dimension dim; at the domain dimension the exterior first
    // (the last part), then domains 1 .. getNumDom().
    void getEntityPartID(int dim, std::vector<int>& out) const override
    {
        vngeom::assemblyEntityPartID(*this, ass2partIx, dim, out);
    }
    // The part number of every entity of dimension dim, listed as getEntityPartID.
    void getEntityIndicesInPart(int dim, std::vector<int>& out) const override
    {
        vngeom::assemblyEntityIndicesInPart(*this, ass2partIx, dim, out);
    }
    // Through the part of assembly domain dom, with its own domain number.
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           GeomMesh::BoxType type) const override
    {
        const auto& [p, j] = entry(Sdim, dom + nFiniteVoids);
        parts[static_cast<std::size_t>(p)]->getSubMinMaxCoord(j, minCoord, maxCoord, type);
    }
    // 2 x the boundary entities (vertices in 1D, edges in 2D, faces in 3D): the assembly domains
    // on their up (row 0) and down (row 1) side, voids negative.
    void getUpDownExt(Array<int, 2>& out) const override
    {
        const int n = count(Sdim - 1);
        out.resize(2, n);
        int* table = out.data();
        for (int i = 0; i < n; ++i) {
            const auto [up, down] = sides(i);
            const int p = entry(Sdim - 1, i).first;
            *table++ = domainOf(p, up);
            *table++ = domainOf(p, down);
        }
    }

    // 114345, then sum * 31 + the part's checksum, part after part, wrapping.
    std::uint64_t calculateCheckSum() const override
    {
        std::uint64_t sum = 114345;
        for (const auto& part : parts)
            sum = sum * 31 + part->calculateCheckSum();
        return sum;
    }
    // Every part solid (also without parts).
    bool isSolid() const override
    {
        return std::all_of(parts.begin(), parts.end(), [](const auto& part) { return part->isSolid(); });
    }
    int getNumFreeIsolEnt(int d) const override
    {
        int n = 0;
        for (const auto& part : parts)
            n += part->getNumFreeIsolEnt(d);
        return n;
    }
    // The empty box extended by every part's box of the type.
    std::shared_ptr<vngeom::Box> makeBox(GeomMesh::BoxType type) const override
    {
        auto box = std::make_shared<vngeom::Box>();
        for (const auto& part : parts)
            box->extend(*part->getCoordBox(type));
        return box;
    }
    using Real::transform;
    // Every part in part order, then the assembly's boxes dropped; the maps stay.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override
    {
        for (const auto& part : parts)
            part->transform(t, opts, out);
        this->resetBoxes();
    }

protected:
    friend struct assemblyrecord::Access;

    // No parts: the exterior alone, named by part 0.
    PartsAssemblyBase() { emptyMaps(); }
    explicit PartsAssemblyBase(int type) : Real(type) { emptyMaps(); }

    // The parts with maps[p][d], the assembly numbers of part p's entities of dimension d (at
    // the domain dimension from the exterior on): no voids; the largest tolerances of this object
    // and its parts. "Internal_geometry_error" under source for maps of another shape.
    void takePartMaps(const Parts& list, const PartMaps& maps, const char* source, int line)
    {
        const std::size_t dims = Sdim + 1;
        if (maps.size() != list.size() ||
            std::any_of(maps.begin(), maps.end(), [dims](const auto& m) { return m.size() != dims; }))
            throw vnbase::Exception(source, line, "Internal_geometry_error");
        part2assIx.assign(dims, std::vector<std::vector<int>>(list.size()));
        for (std::size_t p = 0; p < list.size(); ++p)
            for (std::size_t d = 0; d < dims; ++d)
                part2assIx[d][p] = maps[p][d];
        nFiniteVoidsPart.assign(list.size(), 0);
        nFiniteVoids = 0;
        vngeom::initAss2partIx(nFiniteVoidsPart, nFiniteVoids, part2assIx, ass2partIx);
        parts = list;
        double gtol = this->getGTol(), resTol = this->getResTol();
        for (const auto& part : parts) {
            gtol = std::max(gtol, part->getGTol());
            resTol = std::max(resTol, part->getResTol());
        }
        this->init(this->getType(), gtol, resTol);
    }
    // The maps of every dimension rebuilt from the parts, in increasing dimension.
    void buildIndexMaps()
    {
        const std::vector<const Geom*> list = partGeoms();
        part2assIx.assign(Sdim + 1, {});
        ass2partIx.assign(Sdim + 1, {});
        for (int d = 0; d <= Sdim; ++d)
            vngeom::buildAssemIndexMaps(list, Sdim, d, nFiniteVoidsPart, nFiniteVoids, part2assIx, ass2partIx);
    }
    // "The_checked_geometry_is_invalid" under source when the maps are not mutual inverses,
    // then every part's check in part order.
    void checkMapsAndParts(double tol, const char* source, int line) const
    {
        if (!vngeom::checkAss2partIx(*this, nFiniteVoidsPart, nFiniteVoids, part2assIx, ass2partIx))
            throw vnbase::Exception(source, line, "The_checked_geometry_is_invalid");
        for (const auto& part : parts)
            part->checkValidityImpl(tol);
    }
    // Deep copies of the parts, the counts and maps, then the Geom state, into target.
    void copyInto(PartsAssemblyBase& target) const
    {
        target.parts.clear();
        target.parts.reserve(parts.size());
        for (const auto& part : parts)
            target.parts.push_back(narrowPart(part->duplicate()));
        target.nFiniteVoidsPart = nFiniteVoidsPart;
        target.nFiniteVoids = nFiniteVoids;
        target.part2assIx = part2assIx;
        target.ass2partIx = ass2partIx;
        this->duplicateGeom(target);
    }
    // A duplicate of part i, and in maps the part number of every assembly entity of that part
    // (-1 for the others); "Internal_geometry_error" under source for an i outside the parts.
    std::shared_ptr<Geom> extractPartOf(int i, std::vector<std::vector<int>>& maps, const char* source, int line) const
    {
        if (i < 0 || i >= getNumParts())
            throw vnbase::Exception(source, line, "Internal_geometry_error");
        auto copy = parts[static_cast<std::size_t>(i)]->duplicate();
        vngeom::extractAss2PartIxMapping(*this, ass2partIx, i, maps);
        return copy;
    }
    // Per entity of dimension d below the domains: (true, its assembly domain) when the record
    // says it lies isolated in a domain, else (false, -1); "TOLVEX_assertion_failure" under source
    // for a domain before the part's voids.
    template <class Record>
    void isolatedDomains(int d, std::vector<std::pair<bool, int>>& out, Record record, const char* source,
                         int line) const
    {
        out.assign(static_cast<std::size_t>(count(d)), {false, -1});
        for (int i = 0; i < count(d); ++i) {
            const auto rec = record(i);
            if (!rec->isIsolated())
                continue;
            const int p = entry(d, i).first;
            const int at = rec->getIsolDom() + nFiniteVoidsPart[static_cast<std::size_t>(p)];
            if (at < 0)
                throw vnbase::Exception(source, line, "TOLVEX_assertion_failure");
            out[static_cast<std::size_t>(i)] = {true, topList(p)[static_cast<std::size_t>(at)]};
        }
    }
    // 2 x edges: the assembly numbers of every edge's start and end vertex, -1 for a negative
    // vertex and (-1, -1) for an edge without record; every part prepares its records first.
    void edgeVertices(Array<int, 2>& out) const
    {
        for (const auto& part : parts)
            part->prepareEntityRecords();
        const int n = count(1);
        out.resize(2, n);
        int* table = out.data();
        for (int i = 0; i < n; ++i) {
            const auto edge = this->getEdg(i);
            const auto& vertices = part2assIx[0][static_cast<std::size_t>(entry(1, i).first)];
            const auto vertex = [&vertices](int v) { return v < 0 ? -1 : vertices[static_cast<std::size_t>(v)]; };
            *table++ = edge ? vertex(edge->getStartVtxIndex()) : -1;
            *table++ = edge ? vertex(edge->getEndVtxIndex()) : -1;
        }
    }

    // (part, part entity number) at position i of the map of dimension d.
    const std::pair<int, int>& entry(int d, int i) const
    {
        return ass2partIx[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)];
    }
    const Part& partOf(int d, int i) const { return *parts[static_cast<std::size_t>(entry(d, i).first)]; }
    // The size of the map of dimension d.
    int count(int d) const
    {
        return static_cast<std::size_t>(d) < ass2partIx.size() ? static_cast<int>(ass2partIx[d].size()) : 0;
    }
    // Part p's list at the domain dimension.
    const std::vector<int>& topList(int p) const { return part2assIx[Sdim][static_cast<std::size_t>(p)]; }
    // The assembly number of part p's domain dom.
    int domainOf(int p, int dom) const
    {
        return topList(p)[static_cast<std::size_t>(dom + nFiniteVoidsPart[static_cast<std::size_t>(p)])];
    }
    std::vector<const Geom*> partGeoms() const
    {
        std::vector<const Geom*> list;
        list.reserve(parts.size());
        for (const auto& part : parts)
            list.push_back(part.get());
        return list;
    }
    void emptyMaps()
    {
        part2assIx.assign(Sdim + 1, {});
        ass2partIx.assign(Sdim + 1, {});
        ass2partIx[Sdim].assign(1, {0, 0});
    }

    Parts parts;
    std::vector<int> nFiniteVoidsPart;
    int nFiniteVoids = 0;
    Part2AssIx part2assIx;
    Ass2PartIx ass2partIx;

private:
    // The up and down domain of boundary entity i, in its part's numbering.
    std::pair<int, int> sides(int i) const
    {
        if constexpr (Sdim == 1) {
            const auto vertex = this->getVtx(i);
            return {vertex->up, vertex->down};
        } else if constexpr (Sdim == 2) {
            const auto edge = this->getEdg(i);
            return {edge->getUpDom(), edge->getDownDom()};
        } else {
            const auto face = this->getFac(i);
            return {face->getUpDom(), face->getDownDom()};
        }
    }
};

// The 2D and 3D assemblies: the shared state with the mixin GeomAssembly answered from it.
template <class Real, class Part, int Sdim, std::shared_ptr<Part> (*Cast)(const std::shared_ptr<Geom>&)>
class PartsAssembly : public PartsAssemblyBase<Real, Part, Sdim, Cast>, public GeomAssembly {
    using Base = PartsAssemblyBase<Real, Part, Sdim, Cast>;

public:
    using Ass2PartIx = GeomAssembly::Ass2PartIx;
    using Part2AssIx = GeomAssembly::Part2AssIx;

    Geom& geomAssembly() override { return *this; }
    const Geom& geomAssembly() const override { return *this; }

    const Ass2PartIx& getAss2PartIxRef() const override { return this->ass2partIx; }
    const Part2AssIx& getPart2AssIxRef() const override { return this->part2assIx; }
    const std::vector<int>& getNFiniteVoidsPartRef() const override { return this->nFiniteVoidsPart; }
    Ass2PartIx& getAss2PartIxRef() override { return this->ass2partIx; }
    Part2AssIx& getPart2AssIxRef() override { return this->part2assIx; }
    std::vector<int>& getNFiniteVoidsPartRef() override { return this->nFiniteVoidsPart; }
    int& getNFiniteVoidsRef() override { return this->nFiniteVoids; }
    std::shared_ptr<GeomPart> getPart(int i) const override { return this->parts[static_cast<std::size_t>(i)]; }
    // Part i becomes g narrowed by the part cast; the maps are left as they are.
    void setPart(int i, const std::shared_ptr<Geom>& g) override
    {
        this->parts[static_cast<std::size_t>(i)] = Base::narrowPart(g);
    }
    // The maps of every dimension from the parts (updateAssemIndexMaps), in increasing dimension.
    void initIndexMaps() override
    {
        this->part2assIx.assign(Sdim + 1, {});
        this->ass2partIx.assign(Sdim + 1, {});
        for (int d = 0; d <= Sdim; ++d)
            updateAssemIndexMaps(d);
    }

    int getNumEdg() const override { return this->count(1); }
    // 2 x edges in assembly vertex numbers.
    void getEdgVtx(Array<int, 2>& out) const override { this->edgeVertices(out); }
    // The extraction of entities of one part, through the part (extractEntitiesAssembly).
    std::shared_ptr<Geom> extractEntities(int dim, const std::vector<int>& ents,
                                          std::vector<std::vector<int>>& maps) const override
    {
        return extractEntitiesAssembly(dim, ents, maps);
    }
    using Base::extractEntities;
    std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                  std::vector<std::vector<int>>& maps,
                                                  std::vector<std::vector<int>>& domMaps) const override
    {
        return extractEntitiesExplicitAssembly(ents, maps, domMaps);
    }
    // Through the parts (partitionEdgesAssembly).
    void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts) override
    {
        partitionEdgesAssembly(edges, opts);
    }

protected:
    using Base::Base;

    // The type, the voids-labeled flag and the tolerances through Geom::init, then the parts
    // and their maps.
    void initFromPartList(int type, bool labeled, double gtol, double resTol, const typename Base::Parts& list)
    {
        this->init(type, gtol, resTol);
        this->voidsLabeled = labeled;
        this->parts = list;
        initIndexMaps();
    }
};
