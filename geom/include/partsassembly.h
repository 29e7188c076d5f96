#pragma once

#include "exception.h"
#include "geomassembly.h"
#include "geommesh.h"
#include "geomutil.h"
#include "box.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vnbase {
class Prop;
}
namespace vngeom {
class Transform;
}

// The state that the 2D and 3D assemblies share, over their real base Real of space dimension
// Sdim and their part class Part: the parts, the finite-void count of every part and of the assembly, and the two index
// maps of the mixin, with the mixin's accessors, the counts and the per-entity forwarding to
// the owning part read from the maps. Entity numbers given to the queries must be valid.
template <class Real, class Part, int Sdim>
class PartsAssembly : public Real, public GeomAssembly {
public:
    using Parts = std::vector<std::shared_ptr<Part>>;
    // Indexed [part][dimension][part entity]: the assembly number of the entity.
    using PartMaps = std::vector<std::vector<std::vector<int>>>;

    Geom& geomAssembly() override { return *this; }
    const Geom& geomAssembly() const override { return *this; }
    bool isAssembly() const override { return true; }

    const Ass2PartIx& getAss2PartIxRef() const override { return ass2partIx; }
    const Part2AssIx& getPart2AssIxRef() const override { return part2assIx; }
    const std::vector<int>& getNFiniteVoidsPartRef() const override { return nFiniteVoidsPart; }
    Ass2PartIx& getAss2PartIxRef() override { return ass2partIx; }
    Part2AssIx& getPart2AssIxRef() override { return part2assIx; }
    std::vector<int>& getNFiniteVoidsPartRef() override { return nFiniteVoidsPart; }
    int& getNFiniteVoidsRef() override { return nFiniteVoids; }
    std::shared_ptr<GeomPart> getPart(int i) const override { return parts[static_cast<std::size_t>(i)]; }
    // The maps of every dimension from the parts, in increasing dimension.
    void initIndexMaps() override
    {
        part2assIx.assign(Sdim + 1, {});
        ass2partIx.assign(Sdim + 1, {});
        for (int d = 0; d <= Sdim; ++d)
            updateAssemIndexMaps(d);
    }

    int getNumParts() const override { return static_cast<int>(parts.size()); }
    int getNumVtx() const override { return count(0); }
    int getNumEdg() const override { return count(1); }
    int getNumDom() const override { return count(Sdim) - nFiniteVoids - 1; }
    int getNumFiniteVoids() const override { return nFiniteVoids; }
    // Through the part of assembly domain dom, with its own domain number.
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           GeomMesh::BoxType type) const override
    {
        const auto& [p, j] = entry(Sdim, dom + nFiniteVoids);
        parts[static_cast<std::size_t>(p)]->getSubMinMaxCoord(j, minCoord, maxCoord, type);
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
    // Every part in part order, then the assembly's boxes dropped; the maps stay.
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override
    {
        for (const auto& part : parts)
            part->transform(t, opts, out);
        this->resetBoxes();
    }

protected:
    // No parts: the exterior alone, named by part 0.
    PartsAssembly() { emptyMaps(); }
    explicit PartsAssembly(int type) : Real(type) { emptyMaps(); }

    // The type, the voids-labeled flag and the tolerances through Geom::init, then the parts
    // and their maps.
    void initFromPartList(int type, bool labeled, double gtol, double resTol, const Parts& list)
    {
        this->init(type, gtol, resTol);
        this->voidsLabeled = labeled;
        parts = list;
        initIndexMaps();
    }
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
    // "The_checked_geometry_is_invalid" under source when the maps are not mutual inverses,
    // then every part's check in part order.
    void checkMapsAndParts(double tol, const char* source, int line) const
    {
        if (!vngeom::checkAss2partIx(*this, nFiniteVoidsPart, nFiniteVoids, part2assIx, ass2partIx))
            throw vnbase::Exception(source, line, "The_checked_geometry_is_invalid");
        for (const auto& part : parts)
            part->checkValidityImpl(tol);
    }
    // (part, part entity number) at position i of the map of dimension d.
    const std::pair<int, int>& entry(int d, int i) const
    {
        return ass2partIx[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)];
    }
    const Part& partOf(int d, int i) const { return *parts[static_cast<std::size_t>(entry(d, i).first)]; }

    Parts parts;
    std::vector<int> nFiniteVoidsPart;
    int nFiniteVoids = 0;
    Part2AssIx part2assIx;
    Ass2PartIx ass2partIx;

    void emptyMaps()
    {
        part2assIx.assign(Sdim + 1, {});
        ass2partIx.assign(Sdim + 1, {});
        ass2partIx[Sdim].assign(1, {0, 0});
    }
    // The size of the map of dimension d.
    int count(int d) const
    {
        return static_cast<std::size_t>(d) < ass2partIx.size() ? static_cast<int>(ass2partIx[d].size()) : 0;
    }
};
