#pragma once

#include "tqgeom/geom2real.h"
#include "tqgeom/geompart.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

class Geom3Part;

// A single body of real 2D geometry.
class TQGEOM_API Geom2Part : public Geom2Real, public GeomPart {
public:
    using Geom2Real::Geom2Real;
    ~Geom2Part() override = 0;

    Geom& geomPart() override { return *this; }
    const Geom& geomPart() const override { return *this; }
    // The kernel's operations of its concrete parts.
    virtual void createFromPlanarFaces(const Geom3Part& source, vnbase::Prop& opts) = 0;
    virtual void applyTolerance() = 0;
    virtual void splitInto(const std::shared_ptr<Geom>& g2, const std::shared_ptr<Geom>& g1,
                           const std::shared_ptr<Geom>& g0) = 0;
    virtual int getNumSecondaryEnt() const = 0;
    virtual void geom2PartReserved5() const = 0;
    virtual void prepareEntityRecords() const = 0;
    virtual void geom2PartReserved7() const = 0;
    bool isAssembly() const override { return false; }
    int getNumParts() const override { return 1; }
    // partitionEdgesPart.
    void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts) override;
};

// The object as Geom2Part, sharing ownership; "Internal_geometry_error" with "Geom2Part object
// expected" for another class or an empty pointer.
TQGEOM_API std::shared_ptr<Geom2Part> geom2part_cast(const std::shared_ptr<Geom>& geom);
// A 2D object that is neither virtual nor an assembly, as Geom2Part; the same failure otherwise.
TQGEOM_API Geom2Part& geom2part_cast(Geom& geom);
