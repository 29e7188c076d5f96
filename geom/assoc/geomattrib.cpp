#include "tqgeom/geomattrib.h"

#include "tqutil/exception.h"
#include "tqutil/vectorint.h"

namespace vngeom {

namespace {

// The shared behaviour of the attributes over the held type T (GeomAssoc or AssocHistory).
template <typename T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& held)
{
    return held ? std::make_shared<T>(*held) : nullptr;
}

template <typename T>
std::shared_ptr<vnbase::Serializable> recordOf(const std::shared_ptr<T>& held)
{
    auto ints = std::make_shared<std::vector<int>>();
    if (held)
        held->getSerialization(T::VERSION, *ints);
    return std::make_shared<vnutil::VectorInt>(ints);
}

template <typename T>
void rebuild(std::shared_ptr<T>& held, int format, int version,
             const std::vector<std::shared_ptr<vnbase::Serializable>>& fields)
{
    if (format != 0)
        throw vnbase::Exception("geomattrib", __LINE__, "Incompatible_native_file_version");
    const auto record = fields.empty() ? nullptr : std::dynamic_pointer_cast<vnutil::VectorInt>(fields.front());
    if (!record)
        throw vnbase::Exception("geomattrib", __LINE__, "Internal_geometry_error");
    if (record->getVector() && !record->getVector()->empty())
        held = std::make_shared<T>(version, *record->getVector());
}

}  // namespace

AssocAttrib::AssocAttrib() = default;
AssocAttrib::AssocAttrib(const std::shared_ptr<GeomAssoc>& map) : map_(copyOf(map)) {}
AssocAttrib::~AssocAttrib() = default;

std::string AssocAttrib::getClassID() const { return "AssocAttrib"; }
int AssocAttrib::getVersion() const { return GeomAssoc::VERSION; }
int AssocAttrib::getNofFields() const { return 1; }
std::shared_ptr<vnbase::Serializable> AssocAttrib::getField(int) const { return recordOf(map_); }

void AssocAttrib::init(int format, int version, std::vector<std::shared_ptr<vnbase::Serializable>>& fields)
{
    rebuild(map_, format, version, fields);
}

vnboost::any AssocAttrib::toAny() const { return map_; }
void AssocAttrib::fromAny(const vnboost::any& value) { map_ = vnboost::any_cast<std::shared_ptr<GeomAssoc>>(value); }

ExtAssocAttrib::ExtAssocAttrib() = default;
ExtAssocAttrib::ExtAssocAttrib(const std::shared_ptr<GeomAssoc>& map) : AssocAttrib(map) {}
ExtAssocAttrib::~ExtAssocAttrib() = default;
std::string ExtAssocAttrib::getClassID() const { return "ExtAssocAttrib"; }

AssocHistoryAttrib::AssocHistoryAttrib() = default;
AssocHistoryAttrib::AssocHistoryAttrib(const std::shared_ptr<AssocHistory>& history) : history_(copyOf(history)) {}
AssocHistoryAttrib::~AssocHistoryAttrib() = default;

std::string AssocHistoryAttrib::getClassID() const { return "AssocHistoryAttrib"; }
int AssocHistoryAttrib::getVersion() const { return AssocHistory::VERSION; }
int AssocHistoryAttrib::getNofFields() const { return 1; }
std::shared_ptr<vnbase::Serializable> AssocHistoryAttrib::getField(int) const { return recordOf(history_); }

void AssocHistoryAttrib::init(int format, int version, std::vector<std::shared_ptr<vnbase::Serializable>>& fields)
{
    rebuild(history_, format, version, fields);
}

vnboost::any AssocHistoryAttrib::toAny() const { return history_; }

void AssocHistoryAttrib::fromAny(const vnboost::any& value)
{
    history_ = vnboost::any_cast<std::shared_ptr<AssocHistory>>(value);
}

}  // namespace vngeom
