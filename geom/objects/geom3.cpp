#include "geom3.h"

#include "checkedcasts.h"

#include <algorithm>

namespace {
constexpr const char* geom3Expected = "Geom3 object expected";
}

Geom3::~Geom3() = default;

void Geom3::canonize(vnbase::Prop& opts)
{
    resetAdjCache();
    Geom::canonize(opts);
}

void Geom3::partitionEdges(const std::vector<int>&, vnbase::Prop&)
{
    throw vnbase::Exception("geom3", __LINE__, "Unsupported_operation_on_this_type_of_object");
}

void Geom3::getEdgFac(std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>& edgFac) const
{
    const int n = getNumEdg();
    edgFac.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int e = 0; e < n; ++e)
        getEdgAdjFac(e, edgFac[e]);
}

const Geom3& geom3_cast(const GeomMesh& object)
{
    if (object.hasClassID("mesh"))
        checkedcasts::refuse("geom3", __LINE__, geom3Expected);
    const Geom& geom = dynamic_cast<const Geom&>(object);
    const Geom3* geom3 = geom.getSDim() == 3 ? dynamic_cast<const Geom3*>(&geom) : nullptr;
    if (!geom3)
        checkedcasts::refuse("geom3", __LINE__, geom3Expected);
    return *geom3;
}

std::shared_ptr<Geom3> geom3_cast(const std::shared_ptr<Geom>& geom)
{
    auto geom3 = geom && geom->getSDim() == 3 ? std::dynamic_pointer_cast<Geom3>(geom) : nullptr;
    if (!geom3)
        checkedcasts::refuse("geom3", __LINE__, geom3Expected);
    return geom3;
}
