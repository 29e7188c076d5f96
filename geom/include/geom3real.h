#pragma once

#include "geom3.h"
#include "geomreal.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

class GeomCurve3;
class GeomSurf;
namespace vngeom {
class Transform;
}

// Real (not virtual) 3D geometry.
class TQGEOM_API Geom3Real : public Geom3, public GeomReal {
public:
    Geom3Real();
    // Geom(type, 1e-10).
    explicit Geom3Real(int type);
    Geom3Real(int type, double gtol);
    ~Geom3Real() override = 0;

    Geom& geomReal() override { return *this; }
    const Geom& geomReal() const override { return *this; }
    // Forwards to partitionEdgeFromParam.
    void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                    std::vector<int>& newVertices, std::vector<int>& newEdges) override;
    bool isVirtualGeom() const override { return false; }
    bool isVirtual(int, int) const override { return false; }

    virtual void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual void partitionEdgeFromCoord(int edge, const std::vector<double>& coords, bool flag,
                                        std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual std::shared_ptr<GeomCurve3> getEdgeCurve(int edge) const = 0;
    virtual std::shared_ptr<GeomSurf> getFacMfd(int face) const = 0;

    // Records the transformation from the parent geometry onto this object, as a new shared
    // constant copy of t.
    void setTransformFromParentGeom(const vngeom::Transform& t) const;

    // Empty until recorded.
    mutable std::shared_ptr<const vngeom::Transform> transformFromParent;
};

// A non-virtual 3D object as Geom3Real; "Internal_geometry_error" with "Geom3Real object
// expected" otherwise. The shared form shares ownership.
TQGEOM_API const Geom3Real& geom3real_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom);
