#pragma once

#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

class Geom;
class Geom2Part;
class Geom3Part;
namespace vnbase {
class Prop;
}

// The mixin of parts, single bodies of real geometry that the kernel edits as a whole; the
// view is a base subobject of the object.
class TQGEOM_API GeomPart {
public:
    virtual ~GeomPart() = 0;
    virtual Geom& geomPart() = 0;
    virtual const Geom& geomPart() const = 0;

    // Edge partition of the part: geompart.cpp.
    // Splits the listed edges in place: at every value of "arclenparam" when given, else at the
    // points of "vtxcoordproj" (sdim coordinates each): one edge at all points, several edges
    // at one common point or edge i at point i. Then canonizes the part and gives it a history
    // of one map from the part before to the part after: the split (existing vertices onto
    // themselves, every new edge onto the edge it came from) followed by the canonization. A
    // number of points that fits none of the cases is refused with "Invalid_property_value"
    // before the part changes. A failure of the kernel's split leaves the edges split so far
    // and the history unchanged.
    void partitionEdgesPart(const std::vector<int>& edges, vnbase::Prop& opts);
    // Splits of one edge through the concrete kinds: geompartconcrete.cpp.
    // The kernel's split of one edge at parameters, or at points it projects onto the edge;
    // "Internal_geometry_error" for a part of space dimension other than 2 or 3.
    void partitionEdgeFromParamPart(int edge, const std::vector<double>& params, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges);
    void partitionEdgeFromCoordPart(int edge, const std::vector<double>& coords, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges);
};

// The object as a part, by space dimension through geom2part_cast (2) or geom3part_cast (any
// other) with their failures; shares ownership.
TQGEOM_API std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom>& geom);
// The part as a geometry object, sharing ownership; empty for an empty part.
TQGEOM_API std::shared_ptr<Geom> geom_cast(std::shared_ptr<GeomPart>& part);
// Upcasts sharing ownership; empty for an empty argument.
TQGEOM_API std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom2Part>& part);
TQGEOM_API std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom3Part>& part);
TQGEOM_API GeomPart* geompart_cast(Geom2Part& part);
TQGEOM_API GeomPart* geompart_cast(Geom3Part& part);
