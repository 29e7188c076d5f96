#pragma once

#include "tqgeom/geom.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <string>

// The geometry of space dimension 0: at most one point, without coordinates. Its type is 0
// (a point object) or -1 (unset). Refused operations throw
// "Unsupported_operation_on_this_type_of_object"; failures carry the source name "geom0".
class TQGEOM_API Geom0 : public Geom {
public:
    Geom0();
    // Geom(type, 1e-10), no point.
    explicit Geom0(int type);
    // One point when hasPoint is non-zero; a gtol of exactly 0 becomes the default.
    Geom0(int type, int hasPoint, double gtol);
    // Every member; shared pointers shared, a lock of its own.
    Geom0(const Geom0& other);
    ~Geom0() override;

    // Version 1, type, gtol, the point count, then every attribute (no comment between them).
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // A newer record is "Incompatible_native_file_version" before any field changes; a point
    // count other than 0 or 1 is "Internal_geometry_error". Sets voidsLabeled.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    int getSDim() const override;
    bool isEntityLinear(int edim, int ent) const override;
    void getLinearEntityData(int edim, int ent, LinearEntityData& out) const override;
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override;
    void computeEdgePolygons() const override;
    // 0 x numPoints.
    void getVtxCoord(Array<double, 2>& coords) const override;
    // getNumDom() at dimension 0, else 0.
    int getNumEnt(int edim) const override;
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override;

    std::shared_ptr<Geom> duplicate() const override;
    bool isVirtualGeom() const override;
    bool isVirtual(int dim, int ent) const override;
    bool isAssembly() const override;
    int getNumParts() const override;
    bool isSolid() const override;
    int getNumVtx() const override;
    int getNumEdg() const override;
    int getNumDom() const override;
    int getNumFiniteVoids() const override;
    int getNumConComp() const override;
    // The slots below without a result leave their arguments untouched.
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override;
    void getEdgVtx(Array<int, 2>& out) const override;
    // 2 x 0.
    void getUpDownExt(Array<int, 2>& out) const override;
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>& sel) const override;
    void adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
             bool ext) const override;
    int getEdgCrvSense(int edge) const override;
    int getBndMfdSense(int ent) const override;
    // An empty box of either type.
    std::shared_ptr<vngeom::Box> makeBox(BoxType type) const override;
    void getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord,
                           BoxType type) const override;
    void getEdgParam(Array<double, 2>& out) const override;
    void computeEdgePolygon(int edge) const override;
    void transform(const vngeom::Transform& t, vnbase::Prop& opts, vnbase::Prop& out) override;
    void checkValidityImpl(double tol) const override;
    // -1 and 0; another code is "Internal_geometry_error" with "Invalid geometry object type:".
    void checkType(int type) const override;

private:
    int numPoints;
};

// The object as point geometry, sharing ownership; "Internal_geometry_error" with "Geom0 object
// expected" for an object of space dimension other than 0 or of another class.
TQGEOM_API std::shared_ptr<Geom0> geom0_cast(const std::shared_ptr<Geom>& object);
TQGEOM_API const Geom0& geom0_cast(const Geom& object);
