#pragma once

#include "tqgeom_export.h"

#include <memory>
#include <vector>

class Geom;

// The mixin of real (boundary-represented) 2D and 3D geometry; the view is a base subobject
// of the object, sharing its lifetime.
class TQGEOM_API GeomReal {
public:
    virtual ~GeomReal() = 0;
    // The object that carries the mixin.
    virtual Geom& geomReal() = 0;
    virtual const Geom& geomReal() const = 0;
    // Partitions one edge at the parameter values.
    virtual void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                            std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                          std::vector<std::vector<int>>& maps,
                                                          std::vector<std::vector<int>>& domMaps) const = 0;
};
