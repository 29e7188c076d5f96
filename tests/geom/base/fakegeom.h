#pragma once

#include "tqgeom/adjacencygraph.h"
#include "tqgeom/box.h"
#include "tqutil/exception.h"
#include "tqgeom/edgewrapper.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/geomvirtual.h"
#include "tqutil/prop.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/smallset.h"

#include <array>
#include <functional>
#include <map>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Geometry objects that answer the pure slots from plain settings: entity counts, free
// isolated entities per dimension, the raw topology tables, the graphs adj answers (other
// pairs fail), the boxes makeBox returns (counting its calls) and the edge polygons.
// checkType accepts -1 to sdim; duplicate gives nothing.
template <typename Base>
class Fake : public Base {
public:
    using Base::Base;
    using Base::attributes;
    using Base::getVtxCoord;
    using Base::voidsLabeled;

    // Counts across threads; a copy starts again from 0.
    struct Count {
        mutable std::atomic<int> n{0};
        Count() = default;
        Count(const Count&) {}
    };

    int sdim = 3;
    std::vector<int> numEnt{0, 0, 0, 0};
    std::vector<int> freeIsol{0, 0, 0, 0};
    std::string classId = "FakeGeom";
    std::array<vngeom::Box, 2> madeBoxes;
    std::array<Count, 2> boxesMade;
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    Count polygonRuns;
    Array<int, 2> edgVtx, upDown;
    std::vector<std::pair<bool, int>> vtxIsolDom;
    std::map<std::pair<int, int>, std::vector<std::array<int, 3>>> graphs;
    std::shared_ptr<vngeom::DomAdj> domAdj;

    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return classId; }
    int getSDim() const override { return sdim; }
    bool isEntityLinear(int, int) const override { return false; }
    void getLinearEntityData(int, int, LinearEntityData&) const override {}
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool) const override { return polygons.at(edge); }
    void computeEdgePolygons() const override { ++polygonRuns.n; }
    void getVtxCoord(Array<double, 2>&) const override {}
    int getNumEnt(int d) const override { return numEnt.at(d); }
    std::shared_ptr<vngeom::DomAdj> getDomAdj() const override { return domAdj; }

    std::shared_ptr<Geom> duplicate() const override { return nullptr; }
    bool isSolid() const override { return false; }
    int getNumFreeIsolEnt(int d) const override { return freeIsol.at(d); }
    int getNumVtx() const override { return numEnt.at(0); }
    int getNumEdg() const override { return numEnt.at(1); }
    int getNumDom() const override { return numEnt.at(sdim); }
    int getNumFiniteVoids() const override { return 0; }
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override { out = vtxIsolDom; }
    void getEdgVtx(Array<int, 2>& out) const override { out = edgVtx; }
    void getUpDownExt(Array<int, 2>& out) const override { out = upDown; }
    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>&) const override
    {
        return nullptr;
    }
    void adj(const std::vector<std::vector<int>>& dimPairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& out,
             bool) const override
    {
        out.clear();
        for (std::size_t i = 0; i < dimPairs[0].size(); ++i) {
            const auto found = graphs.find({dimPairs[0][i], dimPairs[1][i]});
            if (found == graphs.end())
                throw vnbase::Exception("fakegeom", __LINE__, "Internal_geometry_error");
            out.push_back(std::make_shared<AdjacencyGraph<int>>());
            out.back()->entries = found->second;
        }
    }
    int getEdgCrvSense(int) const override { return 1; }
    int getBndMfdSense(int) const override { return 1; }
    std::shared_ptr<vngeom::Box> makeBox(GeomMesh::BoxType type) const override
    {
        const int k = type == GeomMesh::FirstBox ? 0 : 1;
        ++boxesMade[k].n;
        return std::make_shared<vngeom::Box>(madeBoxes[k]);
    }
    void getSubMinMaxCoord(int, Array<double, 2>&, Array<double, 2>&, GeomMesh::BoxType) const override {}
    void getEdgParam(Array<double, 2>&) const override {}
    void computeEdgePolygon(int) const override {}
    void transform(const vngeom::Transform&, vnbase::Prop&, vnbase::Prop&) override {}
    void checkValidityImpl(double) const override {}
    void checkType(int type) const override
    {
        if (type < -1 || type > sdim)
            throw vnbase::Exception("fakegeom", __LINE__, "Internal_geometry_error");
    }
};

// Objects outside the real and part classes answer the kind queries from settings.
template <typename Base>
class FakeKind : public Fake<Base> {
public:
    using Fake<Base>::Fake;
    bool virtualGeom = false;
    bool assembly = false;

    bool isVirtualGeom() const override { return virtualGeom; }
    bool isVirtual(int, int) const override { return virtualGeom; }
    bool isAssembly() const override { return assembly; }
    int getNumParts() const override { return 1; }
};

template <typename Base>
class Fake3 : public Base {
public:
    using Base::Base;
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgeFaces;

    int getNumFac() const override { return this->numEnt.at(2); }
    void getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override
    {
        out = edgeFaces.at(edge);
    }
    std::shared_ptr<Geom> convertToTolvex() const override { return nullptr; }
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const override { out.assign(this->numEnt.at(0), {}); }
    void getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const override
    {
        out.assign(this->numEnt.at(1), {false, 0});
    }
    void getVtxParFac(int, int, vnvec::DVec2&) const override {}
    void edgeMaxFaceAngle(const std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                          std::vector<double>&, bool) const override
    {
    }
    void preSwapOrient() override {}
    void postSwapOrient(bool) override {}
    void swapEdgOrient(int) override {}
    void swapFacOrient(int) override {}
};

// Real geometry; records the last edge partition it was asked for.
template <typename Base>
class FakeReal : public Base {
public:
    using Base::Base;
    int partitionedEdge = -1;
    std::vector<double> partitionParams;

    void partitionEdgeFromParam(int edge, const std::vector<double>& params, bool, std::vector<int>&,
                                std::vector<int>&) override
    {
        partitionedEdge = edge;
        partitionParams = params;
    }
    void partitionEdgeFromCoord(int, const std::vector<double>&, bool, std::vector<int>&, std::vector<int>&) override
    {
    }
    std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>&,
                                                  std::vector<std::vector<int>>&,
                                                  std::vector<std::vector<int>>&) const override
    {
        return nullptr;
    }
};

// The 2D slots left to parts, assemblies and virtual geometry: no sub-representation, nothing
// to regenerate.
template <typename Base>
class Fake2 : public Base {
public:
    using Base::Base;
    void getSubReps(const std::vector<int>&, std::shared_ptr<Geom2>&, std::vector<int>&,
                    std::vector<int>&) const override
    {
    }
    void regenerateMfds() override {}
};

// Real 2D geometry without records.
template <typename Base>
class FakeRecords2 : public Fake2<Base> {
public:
    using Fake2<Base>::Fake2;
    std::shared_ptr<Geom2Vtx> getVtx(int) const override { return nullptr; }
    std::shared_ptr<Geom2Edg> getEdg(int) const override { return nullptr; }
};

// 2D geometry outside the real classes: the edge queries fail.
template <typename Base>
class FakeEdges2 : public Fake2<Base> {
public:
    using Fake2<Base>::Fake2;
    [[noreturn]] static void refuse() { throw vnbase::Exception("fakegeom", __LINE__, "Internal_geometry_error"); }
    void getVertexCoord(int, vnvec::DVec2&) const override { refuse(); }
    void getAltEdgParam(Array<double, 2>&) const override { refuse(); }
    std::shared_ptr<GeomCurve2> getEdgMfd(int) const override { refuse(); }
    void getEdgeCurve(int, std::shared_ptr<GeomCurve2>&, double&, double&) const override { refuse(); }
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int) const override { refuse(); }
    std::shared_ptr<EdgeWrapper> getEdgeWrapper(int, const std::shared_ptr<EdgePolygon>&) const override
    {
        refuse();
    }
    int getEdgNumMeshResPoints(int) const override { refuse(); }
    std::shared_ptr<CircularEdgeData> getCircularData(int, vngeom::Direction&, double) const override { refuse(); }
    void edgeEval(int, double, int, vnvec::DVec2*, vnvec::DVec2*, vnvec::DVec2*, vnvec::DVec2*) const override
    {
        refuse();
    }
    void edgeProject(int, int, const vnvec::DVec2*, double*, double*) const override { refuse(); }
    void edgeChainProject(int, int, const vnvec::DVec2*, double, double*, double*) const override { refuse(); }
    void swapEdgOrient(int) override { refuse(); }
};

// Any dimension, not a 2D or 3D class.
using FakeGeom = FakeKind<Geom>;

class Fake2Part : public FakeReal<Fake<FakeRecords2<Geom2Part>>> {
public:
    Fake2Part() { setDim(); }
    Fake2Part(int type, double gtol) : FakeReal(type, gtol) { setDim(); }

    void createFromPlanarFaces(const Geom3Part&, vnbase::Prop&) override {}
    void applyTolerance() override {}
    void splitInto(const std::shared_ptr<Geom>&, const std::shared_ptr<Geom>&, const std::shared_ptr<Geom>&) override
    {
    }
    int getNumSecondaryEnt() const override { return 0; }
    void geom2PartReserved5() const override {}
    void prepareEntityRecords() const override {}
    void geom2PartReserved7() const override {}

private:
    void setDim()
    {
        sdim = 2;
        numEnt = freeIsol = {0, 0, 0};
    }
};

// Real 2D geometry that is not a part (as an assembly is).
class Fake2Assembly : public FakeReal<FakeKind<FakeRecords2<Geom2Real>>> {
public:
    Fake2Assembly()
    {
        sdim = 2;
        numEnt = freeIsol = {0, 0, 0};
        assembly = true;
    }
};

// The virtual operations of the fake virtual objects: a held real geometry and topology,
// every call but the accessors logged by name (with its flag), virtualizeAux handed to onAux.
class FakeVirtualFilling : public GeomVirtual {
public:
    std::shared_ptr<GeomReal> real;
    std::shared_ptr<vngeom::VirtualTopo> topo = std::make_shared<vngeom::VirtualTopo>();
    std::vector<std::string> calls;
    std::function<void(vnbase::Prop&, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>&)> onAux;

    void initVirtual(const std::shared_ptr<GeomReal>& r) override
    {
        real = r;
        topo = std::make_shared<vngeom::VirtualTopo>();
        topo->initFromReal(r->geomReal());
        geomVirtual().setType(r->geomReal().getType());
    }
    Geom& geomVirtual() override { return dynamic_cast<Geom&>(*this); }
    const Geom& geomVirtual() const override { return dynamic_cast<const Geom&>(*this); }
    const GeomReal& geomRealConstRef() const override { return *real; }
    GeomReal& geomRealRef() override { return *real; }
    std::shared_ptr<const GeomReal> geomRealConstPtr() const override { return real; }
    std::shared_ptr<GeomReal> geomRealPtr() override { return real; }
    std::shared_ptr<vngeom::VirtualTopo>& virtualTopo() override { return topo; }
    const vngeom::VirtualTopo& virtualTopoConstRef() const override { return *topo; }
    void copyGeomReal() override { calls.push_back("copyGeomReal"); }
    void virtualizeAux(vnbase::Prop& op, vnbase::Prop& out, std::shared_ptr<vngeom::DomAdj>& adjacency) override
    {
        calls.push_back("virtualizeAux");
        if (onAux)
            onAux(op, out, adjacency);
    }
    void setupArcLengthParameters() override { calls.push_back("setupArcLengthParameters"); }
    // The saved state is the type alone, kept here.
    std::shared_ptr<GeomVirtual> saveVirtualState() const override
    {
        savedType = geomVirtual().getType();
        return std::shared_ptr<GeomVirtual>(std::shared_ptr<GeomVirtual>(), const_cast<FakeVirtualFilling*>(this));
    }
    void restoreVirtualState(const GeomVirtual&) override
    {
        calls.push_back("restoreVirtualState");
        geomVirtual().setType(savedType);
    }
    mutable int savedType = 0;
    void setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& t) override { topo = t; }
    void setGeomReal(const std::shared_ptr<GeomReal>& r) override { real = r; }
    void compositeDom(std::vector<int>&, bool, vngeom::DomAdj&, bool) override { calls.push_back("compositeDom"); }
    void clearEdgePolygons() override { calls.push_back("clearEdgePolygons"); }
    void useFullMeshGeometry(bool full) override { calls.push_back(full ? "useFullMeshGeometry(1)" : "useFullMeshGeometry(0)"); }
};

class FakeVirtual2 : public FakeKind<FakeEdges2<Geom2>>, public FakeVirtualFilling {
public:
    FakeVirtual2()
    {
        sdim = 2;
        numEnt = freeIsol = {0, 0, 0};
        virtualGeom = true;
    }
};

// Real 3D geometry without records.
template <typename Base>
class FakeReal3 : public Base {
public:
    using Base::Base;
    const Geom3Vtx* getVtx(int) const override { return nullptr; }
    const Geom3Edg* getEdg(int) const override { return nullptr; }
    const Geom3Fac* getFac(int) const override { return nullptr; }
    double edgeMaxFaceAngleSingle(int, int, int, int, bool, vngeom::Direction,
                                  const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>&) const override
    {
        return 0;
    }
};

class Fake3Part : public FakeReal3<FakeReal<Fake3<Fake<Geom3Part>>>> {
public:
    using FakeReal3::FakeReal3;
    std::shared_ptr<GeomSurf> getFacMfd(int) const override { return nullptr; }
    std::shared_ptr<Geom> buildExtractedPart(const std::vector<vnvec::TqBoolVector>&, bool,
                                             const std::vector<int>&) const override
    {
        return nullptr;
    }
    void prepareEntityRecords() const override {}
};

class FakeVirtual3 : public Fake3<FakeKind<Geom3>>, public FakeVirtualFilling {
public:
    using Fake3<FakeKind<Geom3>>::getVtxCoord;

    FakeVirtual3() { virtualGeom = true; }
    [[noreturn]] static void refuse() { throw vnbase::Exception("fakegeom", __LINE__, "Internal_geometry_error"); }
    void faceEval(int, double, double, int, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*) const override { refuse(); }
    void faceDeriv(const Array<int, 1>&, const Array<double, 2>&, int, Array<double, 3>&) const override { refuse(); }
    void evalCoordFac(const vngeom::Param2d&, vnvec::DVec3&) const override { refuse(); }
    void faceNormal(int, const vngeom::Param2d&, vnvec::DVec3&, bool) const override { refuse(); }
    void faceNormal(int, const std::vector<vngeom::Param2d>&, std::vector<vnvec::DVec3>&) const override { refuse(); }
    void getFacNormalInVtx(int, int, vnvec::DVec3&) const override { refuse(); }
    void evalNormal(const Array<int, 1>&, const Array<double, 2>&, Array<double, 2>&) const override { refuse(); }
    void faceFF2(const Array<int, 1>&, const Array<double, 2>&, Array<double, 3>&, Array<double, 2>&) const override { refuse(); }
    double pointProjectFac(int, const vngeom::Param2d&, const vnvec::DVec3&, vngeom::Param2d&) const override { refuse(); }
    void edgProjectFac(int, const std::vector<vnvec::DVec3>&, std::vector<vngeom::Param2d>&) const override { refuse(); }
    void edgProjectFac(int, const std::vector<vnvec::DVec3>&, bool, bool, const vnvec::DVec2&, const vnvec::DVec2&, std::vector<vnvec::DVec2>&) const override { refuse(); }
    void graphProjectFac(int, const std::vector<vnvec::DVec3>&, const std::vector<vnvec::SmallSet<int, 8>>&, std::vector<vngeom::Param2d>&, std::vector<vnvec::DVec3>&) const override { refuse(); }
    void getVtxCoord(Array<double, 1>&, int) const override { refuse(); }
    int getEdgNumMeshResPoints(int) const override { refuse(); }
    std::shared_ptr<GeomSurf> getFacMfd(int) const override { refuse(); }
    bool isSingularFac(int) const override { refuse(); }
    bool isSingularFac(const vngeom::Param2d&) const override { refuse(); }
    vngeom::SingularVertexType singularParamFac(const vngeom::Param2d&) const override { refuse(); }
    std::shared_ptr<vngeom::Box> getFacBox(int) const override { refuse(); }
    void getFacParBox(Array<double, 2>&, int) const override { refuse(); }
    std::shared_ptr<FaceShapeData> getFaceShapeData(int, vngeom::Direction&, FaceShape) const override { refuse(); }
    std::shared_ptr<CircularEdgeData> getCircularData(int, double) const override { refuse(); }
    Array<double, 2> faceParallelWorkPlane(int, const std::string&, bool) const override { refuse(); }
    std::vector<int> getEdgeSpannedDimension() const override { refuse(); }
    Array<double, 2> planarEdgeWorkPlane(int, bool) const override { refuse(); }
    bool getWorkPlaneFromCircularEdge(int, Array<double, 2>&, bool) const override { refuse(); }
    Array<double, 2> edgeFaceWorkPlane(int, int, double, bool) const override { refuse(); }
    void getRealToVirtualMap(const std::vector<std::vector<int>>&, std::vector<std::vector<int>>&) const override { refuse(); }
    void getSurfacesForFace(int, std::vector<std::shared_ptr<GeomSurf>>&) const override { refuse(); }
};
