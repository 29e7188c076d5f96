#pragma once

#include "tqarray/fwd.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/serializable.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <vector>

class EdgePolygon;
struct TnVnCopyData;
namespace vnutil {
class SimpleProgress;
}
namespace vngeom {
class CopyMapping3;
class DomAdj;
}
namespace vndatacarrier {
class RenderDrawGeom;
}
namespace vnbase {
class Prop;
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

    // Construction, the slots' bodies, edge polygons: geommesh.cpp.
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
    // The cached polygon of edge. The reference names the object's cache slot: it holds until the
    // next operation that changes the object (an edit replaces the slot); a caller that keeps the
    // polygon longer copies the shared pointer.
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

    // Linear entities: geommeshclassify.cpp.
    // Groups the listed straight edges (edim 1) or planar faces (edim 2) of a 2D or 3D object,
    // edim below sdim, by common line or plane: partition gets the class of each listed entity
    // (-1 when not linear; the highest matching class wins), classes the record of each class's
    // first member. "Unsupported_operation_on_this_type_of_object" for any other dimensions.
    void classifyLinearEntities(int edim, const std::vector<int>& entities, std::vector<int>& partition,
                                std::vector<LinearEntityData>& classes) const;
    // The same into out: "classifyplanar.numpartitions", "classifyplanar.partition",
    // "classifyplanar.points" and "classifyplanar.directions" (sdim components each).
    void classifyLinearEntities(int edim, const std::vector<int>& entities, vnbase::Prop& out) const;
    // Curvature: geommeshcurvature.cpp.
    // Radius, centre and (cylindrical, 3D only) axis of one edge or face by an iterative circle,
    // sphere or cylinder fit from the start guess, into "curvProp.radius", "curvProp.center" and
    // "curvProp.axis"; an infinite radius for a straight edge or planar face, with empty centre
    // and axis. Nothing is written on a failure.
    void getCurvatureProperties(int edim, int ent, bool cylindrical, vnbase::Prop& out) const;
    // One step of the fit on x (the layout of getCurvaturePropertiesStartGuess): centre and radius
    // from the sdim x m sample points and their sum, the axis kept. False, x unchanged, when a
    // sample lies on the centre (or axis) or a new value is not finite.
    static bool fitCurvatureStep(int sdim, const Array<double, 2>& points, const double* sum, bool cylindrical,
                                 Array<double, 1>& x);

    // Copy mappings in 2D: geommeshcopymapping.cpp.
    // The 2D mesh-copy mapping from the entities of src onto those of this object, driven by the
    // options of in ("source", "target", "copydimension", "direction", "matrixhom", the edge
    // and vertex pairs, "copymethod"): a given matrix, a domain or array copy, or an edge
    // chain; the result keys go to out. progress, when it holds a sink, gets 0.85 in four
    // steps; with collectAll a domain copy records every working copy in copyData. Failures
    // of its own name the source "geommesh".
    void getCopyMapping2d(const GeomMesh& src, vnbase::Prop& in, vnbase::Prop& out,
                          std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                          bool collectAll) const;
    // Copy mappings in 3D: geommeshcopymapping3.cpp.
    // The 3D mesh-copy mapping from the entities of src onto those of this object. Every option
    // is validated first ("copydimension" 1 edges, 2 faces, 3 domains; "source", "target", the
    // edge and vertex pairs, "edgmap", "faceInnerPoints", "faceInnerPointsIsSet", "matrixhom",
    // "copymethod"); an edge copy other than an array copy writes nothing. A given 4 by 4 matrix
    // is applied (with the face map for domains); a face copy tries getCopyMapping3dAux first
    // and searches when it fails; the search serves domains and array copies. With collectAll
    // every working copy is recorded in copyData, a successful face-copy result first. progress
    // is only passed on. Failures of its own name the source "geommesh".
    void getCopyMapping3d(const GeomMesh& src, vnbase::Prop& in, vnbase::Prop& out,
                          std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                          bool collectAll) const;
    // The face copy from the "source" faces of src onto the one "target" face of this object by
    // their boundaries: the identity for a face without vertices, else from the given vertex
    // pairs, the edge pair ("sourceedg", "targetedg", stored into in as "edgmap") or "edgmap"
    // (both orientations for "auto"), or guesses from shared edges, coincident vertices, side
    // edges and side faces. The mapping whose result went to out; the caller validates the keys.
    // progress and copyData are not used.
    std::shared_ptr<vngeom::CopyMapping3> getCopyMapping3dAux(const GeomMesh& src, vnbase::Prop& in, vnbase::Prop& out,
                                                              std::shared_ptr<vnutil::SimpleProgress>& progress,
                                                              TnVnCopyData& copyData) const;

protected:
    double resTol;
};
