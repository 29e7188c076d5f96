#include "tqgeom/chkarray.h"

#include <memory>
#include <typeinfo>

namespace vnbase {

template <typename T, std::size_t N>
bool ChkArray<T, N>::parse(vnboost::any& value) const
{
    return value.type() == typeid(std::shared_ptr<Array<T, N>>);
}

template <typename T, std::size_t N>
bool ChkArray<T, N>::getDefault(vnboost::any&) const
{
    return false;
}

template <typename T, std::size_t N>
void ChkArray<T, N>::typeDescr(std::string& text) const
{
    text = "A " + std::to_string(N) + "-dimensional array.";
}

template class ChkArray<double, 2>;
template class ChkArray<int, 2>;

}  // namespace vnbase
