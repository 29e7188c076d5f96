#pragma once

#include "geom2.h"
#include "geomreal.h"
#include "tqgeom_export.h"

#include <memory>
#include <vector>

// Real (not virtual) 2D geometry.
class TQGEOM_API Geom2Real : public Geom2, public GeomReal {
public:
    Geom2Real();
    // Geom(type, 1e-10).
    explicit Geom2Real(int type);
    Geom2Real(int type, double gtol);
    ~Geom2Real() override = 0;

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
};

// A non-virtual 2D object as Geom2Real; "Internal_geometry_error" with "Geom2Real object
// expected" otherwise. The shared form shares ownership.
TQGEOM_API const Geom2Real& geom2real_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom>& geom);
