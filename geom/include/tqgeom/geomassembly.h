#pragma once

#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <utility>
#include <vector>

class Geom;
class Geom2;
class Geom2Assembly;
class Geom3Assembly;
class GeomPart;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// The mixin of 2D and 3D assemblies, parts kept side by side and numbered in one numbering per
// dimension: part after part in part order; at the domain dimension the finite voids -N .. -1
// (part 0's first), the exterior 0 that every part shares, the domains from 1. The concrete
// assembly holds the parts and the maps; the view is a base subobject of the object.
//
// Maps, per dimension d = 0 .. sdim: part2assIx[d][i][k] the assembly number of the entity at
// position k of part i's list (at the domain dimension position k holds part domain k - fv,
// fv the part's finite voids); ass2partIx[d][a] the (part, part entity number) of assembly
// entity a, at the domain dimension at position a + N, the exterior's entry naming the last
// part.
class TQGEOM_API GeomAssembly {
public:
    using Ass2PartIx = std::vector<std::vector<std::pair<int, int>>>;
    using Part2AssIx = std::vector<std::vector<std::vector<int>>>;

    virtual ~GeomAssembly() = 0;
    // The assembly itself.
    virtual Geom& geomAssembly() = 0;
    virtual const Geom& geomAssembly() const = 0;
    virtual const Ass2PartIx& getAss2PartIxRef() const = 0;
    virtual const Part2AssIx& getPart2AssIxRef() const = 0;
    // The finite-void count of every part.
    virtual const std::vector<int>& getNFiniteVoidsPartRef() const = 0;
    virtual Ass2PartIx& getAss2PartIxRef() = 0;
    virtual Part2AssIx& getPart2AssIxRef() = 0;
    virtual std::vector<int>& getNFiniteVoidsPartRef() = 0;
    // The assembly's finite-void count N.
    virtual int& getNFiniteVoidsRef() = 0;
    // Part i, sharing ownership with the assembly's part list.
    virtual std::shared_ptr<GeomPart> getPart(int i) const = 0;
    // Replaces part i; the maps are left as they are.
    virtual void setPart(int i, const std::shared_ptr<Geom>& part) = 0;
    // Copies of the parts and the maps into target.
    virtual void duplicateAssembly(GeomAssembly& target) const = 0;
    // Rebuilds the maps of every dimension from the parts.
    virtual void initIndexMaps() = 0;

    // Parts and index maps: geomassembly.cpp.
    // n[i]: the entity counts of part i, dimensions 0 .. sdim.
    void getNEntPart(std::vector<std::vector<int>>& n) const;
    // Rebuilds the maps of dimension d from the parts' counts, consecutively in part order; at
    // the domain dimension also the per-part and total finite-void counts. The total is cleared
    // for every d, so the dimensions are rebuilt in increasing order.
    void updateAssemIndexMaps(int d);
    // Appends part's entities of dimension d from part number from on as new assembly entities
    // behind all others; "Internal_geometry_error" for the domain dimension, maps unchanged.
    void updateAssemIndexMapsAux(int d, int part, int from);
    // out[d][j]: the part number of assembly entity j when it lies in part, else -1; at the
    // domain dimension entry j is domain j + 1.
    void extractAss2PartIxMapping(int part, std::vector<std::vector<int>>& out) const;
    // The part, respectively the part number, of every entity of dimension d of g (this
    // assembly); at the domain dimension the exterior first, then domains 1 .. D, no voids.
    void computeEntityPartID(const Geom& g, int d, std::vector<int>& out) const;
    void computeEntityIndicesInPart(const Geom& g, int d, std::vector<int>& out) const;

    // Operations on the parts: geomassemblyops.cpp.
    // Canonizes every part in place, rebuilds the maps and gives the assembly a one-parent
    // history from the entities before to the entities after.
    void canonizeParts();
    // The extraction of entities that all lie in one part, through the part; maps in assembly
    // numbering. "Entities_belong_to_different_parts" otherwise.
    std::shared_ptr<Geom> extractEntitiesAssembly(int d, const std::vector<int>& ents,
                                                  std::vector<std::vector<int>>& maps) const;
    std::shared_ptr<Geom> extractEntitiesExplicitAssembly(const std::vector<std::vector<int>>& ents,
                                                          std::vector<std::vector<int>>& maps,
                                                          std::vector<std::vector<int>>& domMaps) const;
    // A new assembly whose part p is the union of a's part p with the objects, with a history
    // from a (parent 0) and from each object; a and the caller's list are not changed.
    static std::shared_ptr<Geom> compAssemblyPartReal(const std::shared_ptr<GeomAssembly>& a, int p,
                                                      std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                                      vnbase::Prop& out, vnutil::RunInfo& run);
    // Splits edges in place through their parts at "arclenparam" or at "vtxcoordproj" points,
    // with a one-parent history from the assembly before.
    void partitionEdgesAssembly(const std::vector<int>& edges, vnbase::Prop& opts);
    // Splits one edge in place through its part; the new vertices and edges, numbered behind
    // all others, in vtx and edg. No history.
    void partitionEdgeFromParamAssembly(int e, const std::vector<double>& t, bool flag, std::vector<int>& vtx,
                                        std::vector<int>& edg);
};

// Checked casts to the mixin, sharing ownership in the shared forms: an assembly of space
// dimension 2 through geom2assembly_cast, 3 through geom3assembly_cast. Source "geomassembly",
// "Internal_geometry_error": with the detail "Assembly object expected." for an object that is
// no assembly (or an empty pointer), without detail for an assembly of another dimension.
TQGEOM_API std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom>& geom);
TQGEOM_API std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2> geom);
// Upcasts; empty for an empty argument.
TQGEOM_API std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2Assembly> assembly);
TQGEOM_API std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom3Assembly> assembly);
TQGEOM_API GeomAssembly& geomassembly_cast(Geom& geom);
TQGEOM_API const GeomAssembly& geomassembly_cast(const Geom& geom);
TQGEOM_API GeomAssembly& geomassembly_cast(Geom2Assembly& assembly);
TQGEOM_API GeomAssembly& geomassembly_cast(Geom3Assembly& assembly);
