#include "tqgeom/geom2.h"

#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomutil.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <memory>
#include <string>

namespace {

constexpr const char* geom2Source = "geom2";
constexpr const char* geom2Expected = "Geom2 object expected";

[[noreturn]] void refuseType(int line, const std::string& name, int value)
{
    throw vnbase::Exception(geom2Source, line, "Internal_geometry_error", name, value);
}

}  // namespace

Geom2::Geom2(const Geom2& other) : Geom(other) {}

Geom2::~Geom2() = default;

int Geom2::getNumEnt(int dim) const
{
    switch (dim) {
    case 0:
        return getNumVtx();
    case 1:
        return getNumEdg();
    case 2:
        return getNumDom();
    default:
        return 0;
    }
}

void Geom2::getLinearEntityData(int dim, int idx, LinearEntityData& data) const
{
    if (dim != 1)
        throw vnbase::Exception(geom2Source, __LINE__, "Internal_geometry_error");
    getLinearEntityDataForEdge(idx, data);
}

int Geom2::getNumParts() const
{
    throw vnbase::Exception(geom2Source, __LINE__, "Unsupported_operation_on_this_type_of_object");
}

bool Geom2::isSolid() const
{
    throw vnbase::Exception(geom2Source, __LINE__, "Unsupported_operation_on_this_type_of_object");
}

std::vector<int> Geom2::isEdgeCircular() const
{
    const int n = getNumEdg();
    std::vector<int> circular(static_cast<std::size_t>(std::max(n, 0)), 0);
    vngeom::Direction dir = vngeom::DirAlong;
    for (int e = 0; e < n; ++e)
        circular[e] = getCircularData(e, dir, vngeom::getCircularEdgeRelTol()) ? 1 : 0;
    return circular;
}

void Geom2::getCircularEdgeData(int edg, vnbase::Prop& out) const
{
    vngeom::Direction dir = vngeom::DirAlong;
    const auto circle = getCircularData(edg, dir, vngeom::getCircularEdgeRelTol());
    if (!circle)
        throw vnbase::Exception(geom2Source, __LINE__, "Internal_geometry_error");
    out.set("center", std::vector<double>{circle->center.x(), circle->center.y()});
    out.set("radius", circle->radius);
}

void Geom2::checkType(int type) const
{
    if (type == -1)
        return;
    if (type < 0 || type > 2)
        refuseType(__LINE__, "Invalid geometry object type", type);
    if (type == 0 && getNumEdg() > 0)
        throw vnbase::Exception(geom2Source, __LINE__, "Internal_geometry_error", "Point objects must not contain edges");
    Array<int, 2> upDown;
    getUpDownExt(upDown);
    std::vector<std::pair<bool, int>> isolation;
    getVtxIsolDomExt(isolation);
    for (int e = 0; type > 0 && e < static_cast<int>(upDown.dim(1)); ++e) {
        const int up = upDown(0, e), down = upDown(1, e);
        if (type == 1 && (up > 0 || down > 0))
            refuseType(__LINE__, "Curve objects must not contain domains: Edge", e);
        if (type == 2 && up < 1 && down < 1)
            refuseType(__LINE__, "Solid objects must not contain isolated edges: Edge", e);
    }
    for (int v = 0; v < static_cast<int>(isolation.size()); ++v) {
        const auto [isolated, dom] = isolation[v];
        if (!isolated)
            continue;
        if (type == 0 && dom > 0)
            refuseType(__LINE__, "Point objects must not contain domains: Vertex", v);
        if (type == 1)
            refuseType(__LINE__, "Curve objects must not contain isolated vertices: Vertex", v);
        if (type == 2 && dom < 1)
            refuseType(__LINE__, "Solid objects must not contain isolated vertices: Vertex", v);
    }
}

void Geom2::canonize(vnbase::Prop& opts)
{
    resetAdjCache();
    Geom::canonize(opts);
}

void Geom2::partitionEdges(const std::vector<int>&, vnbase::Prop&)
{
    throw vnbase::Exception(geom2Source, __LINE__, "Unsupported_operation_on_this_type_of_object");
}

std::shared_ptr<Geom2> geom2_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::dimCast<Geom2>(geom, 2, geom2Source, __LINE__, geom2Expected);
}

std::shared_ptr<const Geom2> geom2_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::dimCast<const Geom2>(geom, 2, geom2Source, __LINE__, geom2Expected);
}

const Geom2& geom2_cast(const Geom& geom)
{
    const Geom2* geom2 = geom.getSDim() == 2 ? dynamic_cast<const Geom2*>(&geom) : nullptr;
    if (!geom2)
        checkedcasts::refuse(geom2Source, __LINE__, geom2Expected);
    return *geom2;
}

void Geom2::getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out) const
{
    std::shared_ptr<vnutil::SimpleProgress> progress;
    TnVnCopyData copyData;
    getCopyMapping2d(*this, opts, out, progress, copyData, false);
}

void Geom2::getCopyMapping(vnbase::Prop& opts, vnbase::Prop& out, std::shared_ptr<vnutil::SimpleProgress>& progress,
                           TnVnCopyData& copyData, bool flag) const
{
    getCopyMapping2d(*this, opts, out, progress, copyData, flag);
}

void Geom2::getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                           std::shared_ptr<vnutil::SimpleProgress>& progress) const
{
    TnVnCopyData copyData;
    getCopyMapping2d(other, opts, out, progress, copyData, false);
}

void Geom2::getCopyMapping(const GeomMesh& other, vnbase::Prop& opts, vnbase::Prop& out,
                           std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                           bool flag) const
{
    getCopyMapping2d(other, opts, out, progress, copyData, flag);
}
