#pragma once

#include "serializable.h"
#include "tqarray/fwd.h"
#include "tqgeom_export.h"
#include "vnvec.h"

#include <memory>
#include <vector>

class EdgePolygon;
namespace vngeom {
class DomAdj;
}
namespace vndatacarrier {
class RenderDrawGeom;
}

// A point of a straight edge or planar face and its unit direction (edge) or normal (face);
// both have three components, also in 2D.
struct LinearEntityData {
    vnvec::DVec3 point{0.0, 0.0, 0.0};
    vnvec::DVec3 direction{0.0, 0.0, 0.0};
};

// The root of every object with a geometric discretization, geometry and mesh objects alike:
// the resolution tolerance and the queries that all of them answer. Entity numbers are
// 0-based; edim is the entity dimension.
class TQGEOM_API GeomMesh : public vnbase::Serializable {
public:
    // Selects one of the two cached coordinate boxes of a geometry object; any value but the
    // first selects the second.
    enum BoxType : int {
        FirstBox = 0,
        SecondBox = 1,
    };

    GeomMesh();
    GeomMesh(const GeomMesh& other);
    GeomMesh& operator=(const GeomMesh& other);
    ~GeomMesh() override = 0;

    virtual int getSDim() const = 0;
    // 2 * sdim values: minimum, then maximum of each axis in turn.
    virtual void getBounds(double* out, bool second) const = 0;
    // A straight edge (edim 1) or a planar face (edim 2).
    virtual bool isEntityLinear(int edim, int ent) const = 0;
    virtual void getLinearEntityData(int edim, int ent, LinearEntityData& out) const = 0;
    virtual const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const = 0;
    // Makes the polygons of all edges available.
    virtual void computeEdgePolygons() const = 0;
    virtual void getVtxCoord(Array<double, 2>& coords) const = 0;
    virtual int getNumEnt(int edim) const = 0;
    virtual std::shared_ptr<vngeom::DomAdj> getDomAdj() const = 0;
    // Does nothing here.
    virtual void resetAdjCache();
    virtual double getGScale(BoxType type) const = 0;
    virtual std::shared_ptr<vndatacarrier::RenderDrawGeom> generateRenderDraw(const std::shared_ptr<GeomMesh>& mesh,
                                                                              int option) const = 0;
    // Sample points (sdim x m) and the start vector of the curvature fit of one edge or face:
    // centre, with the axis its two angles, radius (infinite when linear), last change.
    virtual void getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis,
                                                  Array<double, 2>& points, Array<double, 1>& guess) const = 0;

    double getResTol() const { return resTol; }
    // The polygon of every edge, index = edge number, shared with the object.
    void getEdgePolygons(std::vector<std::shared_ptr<EdgePolygon>>& out) const;

protected:
    double resTol;
};
