#include "tqtolvexgeom/onmanifold.h"

#include "records.h"

#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

namespace tqtolvexgeom {

template <typename Base, typename Inner>
std::uint64_t OnManifold<Base, Inner>::getCheckSum() const
{
    return records::checkSum(this->getClassID(), values_, inner_->getCheckSum());
}

template <typename Base, typename Inner>
void OnManifold<Base, Inner>::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    records::write(out, values_);
    records::writeManifold(out, *inner_);
}

template <typename Base, typename Inner>
void OnManifold<Base, Inner>::deserializeRaw(ISerialStream& in)
{
    std::vector<double> values = records::read(in);
    assign(values, records::readManifold<Inner>(in));
}

template <typename Base, typename Inner>
void OnManifold<Base, Inner>::assign(const std::vector<double>& values, std::shared_ptr<Inner> inner)
{
    if (!inner) refuse("no inner manifold");
    if (!records::finite(values)) refuse("finite values expected");
    setUp(values, *inner);
    values_ = values;
    inner_ = std::move(inner);
    this->resetCaches();
}

template <typename Base, typename Inner>
void OnManifold<Base, Inner>::refuse(const std::string& reason) const
{
    throw vnbase::Exception("onmanifold", __LINE__, "Internal_geometry_error", this->getClassID() + ": " + reason);
}

template class OnManifold<RefusingCurve2, TolvexCurve2>;
template class OnManifold<RefusingCurve3, TolvexCurve3>;
template class OnManifold<RefusingSurf, TolvexSurf>;
template class OnManifold<RefusingSurf, TolvexCurve3>;

}  // namespace tqtolvexgeom
