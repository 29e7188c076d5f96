#include "geom3real.h"

#include "checkedcasts.h"
#include "exception.h"
#include "tqarray/array.h"
#include "transform.h"

namespace {
constexpr const char* geom3realExpected = "Geom3Real object expected";

[[noreturn]] void geom3realRefuseUnsupported(int line)
{
    throw vnbase::Exception("geom3real", line, "Unsupported_operation_on_this_type_of_object");
}

}  // namespace

Geom3Real::Geom3Real() = default;

Geom3Real::Geom3Real(int type) : Geom3(type, 1e-10) {}

Geom3Real::Geom3Real(int type, double gtol) : Geom3(type, gtol) {}

Geom3Real::~Geom3Real() = default;

void Geom3Real::partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParam(edge, params, flag, newVertices, newEdges);
}

void Geom3Real::faceEval(int, double, double, int, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*, vnvec::DVec3*) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::faceDeriv(const Array<int, 1>&, const Array<double, 2>&, int, Array<double, 3>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::evalCoordFac(const vngeom::Param2d&, vnvec::DVec3&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::faceNormal(int, const vngeom::Param2d&, vnvec::DVec3&, bool) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::faceNormal(int, const std::vector<vngeom::Param2d>&, std::vector<vnvec::DVec3>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::getFacNormalInVtx(int, int, vnvec::DVec3&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::evalNormal(const Array<int, 1>&, const Array<double, 2>&, Array<double, 2>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::faceFF2(const Array<int, 1>&, const Array<double, 2>&, Array<double, 3>&, Array<double, 2>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

double Geom3Real::pointProjectFac(int, const vngeom::Param2d&, const vnvec::DVec3&, vngeom::Param2d&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::edgProjectFac(int, const std::vector<vnvec::DVec3>&, std::vector<vngeom::Param2d>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::edgProjectFac(int, const std::vector<vnvec::DVec3>&, bool, bool, const vnvec::DVec2&, const vnvec::DVec2&, std::vector<vnvec::DVec2>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::graphProjectFac(int, const std::vector<vnvec::DVec3>&, const std::vector<vnvec::SmallSet<int, 8>>&, std::vector<vngeom::Param2d>&, std::vector<vnvec::DVec3>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::getVtxCoord(Array<double, 1>&, int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

int Geom3Real::getEdgNumMeshResPoints(int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

std::shared_ptr<GeomSurf> Geom3Real::getFacMfd(int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

bool Geom3Real::isSingularFac(int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

bool Geom3Real::isSingularFac(const vngeom::Param2d&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

vngeom::SingularVertexType Geom3Real::singularParamFac(const vngeom::Param2d&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

std::shared_ptr<vngeom::Box> Geom3Real::getFacBox(int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::getFacParBox(Array<double, 2>&, int) const
{
    geom3realRefuseUnsupported(__LINE__);
}

std::shared_ptr<FaceShapeData> Geom3Real::getFaceShapeData(int, vngeom::Direction&, FaceShape) const
{
    geom3realRefuseUnsupported(__LINE__);
}

std::shared_ptr<CircularEdgeData> Geom3Real::getCircularData(int, double) const
{
    geom3realRefuseUnsupported(__LINE__);
}

Array<double, 2> Geom3Real::faceParallelWorkPlane(int, const std::string&, bool) const
{
    geom3realRefuseUnsupported(__LINE__);
}

std::vector<int> Geom3Real::getEdgeSpannedDimension() const
{
    geom3realRefuseUnsupported(__LINE__);
}

Array<double, 2> Geom3Real::planarEdgeWorkPlane(int, bool) const
{
    geom3realRefuseUnsupported(__LINE__);
}

bool Geom3Real::getWorkPlaneFromCircularEdge(int, Array<double, 2>&, bool) const
{
    geom3realRefuseUnsupported(__LINE__);
}

Array<double, 2> Geom3Real::edgeFaceWorkPlane(int, int, double, bool) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::getRealToVirtualMap(const std::vector<std::vector<int>>&, std::vector<std::vector<int>>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::getSurfacesForFace(int, std::vector<std::shared_ptr<GeomSurf>>&) const
{
    geom3realRefuseUnsupported(__LINE__);
}

void Geom3Real::setTransformFromParentGeom(const vngeom::Transform& t) const
{
    transformFromParent = std::make_shared<const vngeom::Transform>(t);
}

const Geom3Real& geom3real_cast(const Geom& geom)
{
    return checkedcasts::realCast<const Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::realCast<Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}
