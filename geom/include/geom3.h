#pragma once

#include "geom.h"
#include "tqgeom_export.h"
#include "vnvec/smallset.h"

#include <memory>
#include <utility>
#include <vector>

// The base of 3D geometry objects.
class TQGEOM_API Geom3 : public Geom {
public:
    using Geom::Geom;
    ~Geom3() override = 0;

    // The adjacency cache reset first.
    void canonize(vnbase::Prop& opts) override;

    virtual int getNumFac() const = 0;
    // The (face, side) pairs of the faces adjacent to the edge.
    virtual void getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const = 0;
    // A native-kernel object equivalent to this one.
    virtual std::shared_ptr<Geom> convertToTolvex() const = 0;
    // Splits the edges in place; "Unsupported_operation_on_this_type_of_object" here.
    virtual void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts);

    // One getEdgAdjFac entry per edge.
    void getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const;
};

// A geometry (not a mesh) of space dimension 3 as Geom3; "Internal_geometry_error" with "Geom3
// object expected" for a mesh or another dimension, std::bad_cast for another class.
TQGEOM_API const Geom3& geom3_cast(const GeomMesh& object);
// Tests the space dimension only; the result shares ownership.
TQGEOM_API std::shared_ptr<Geom3> geom3_cast(const std::shared_ptr<Geom>& geom);
