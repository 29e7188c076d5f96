#pragma once

#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/attribute.h"

#include <memory>
#include <string>
#include <vector>

namespace vngeom {

// The attributes that carry associativity on a geometry object. Each stores its object as
// one vnutil::VectorInt field holding the object's integer record at the attribute's
// version; an attribute that holds nothing writes an empty one. Constructors copy the given
// object; toAny and fromAny share it. Failures of init are vnbase::Exception with the
// source name "geomattrib".

// One association map, record version GeomAssoc::VERSION.
class TQGEOM_API AssocAttrib : public vnbase::Attribute {
public:
    AssocAttrib();
    explicit AssocAttrib(const std::shared_ptr<GeomAssoc>& map);
    ~AssocAttrib() override;

    std::string getClassID() const override;
    int getVersion() const override;
    int getNofFields() const override;
    std::shared_ptr<vnbase::Serializable> getField(int i) const override;
    // A format other than 0 is "Incompatible_native_file_version"; an empty field keeps the
    // held map; a failure leaves the attribute unchanged.
    void init(int format, int version, std::vector<std::shared_ptr<vnbase::Serializable>>& fields) override;
    // A vnboost::any holding std::shared_ptr<GeomAssoc>.
    vnboost::any toAny() const override;
    void fromAny(const vnboost::any& value) override;

private:
    std::shared_ptr<GeomAssoc> map_;
};

// The same content and record under its own class id.
class TQGEOM_API ExtAssocAttrib : public AssocAttrib {
public:
    ExtAssocAttrib();
    explicit ExtAssocAttrib(const std::shared_ptr<GeomAssoc>& map);
    ~ExtAssocAttrib() override;

    std::string getClassID() const override;
};

// The association history of the object, record version AssocHistory::VERSION.
class TQGEOM_API AssocHistoryAttrib : public vnbase::Attribute {
public:
    AssocHistoryAttrib();
    explicit AssocHistoryAttrib(const std::shared_ptr<AssocHistory>& history);
    ~AssocHistoryAttrib() override;

    std::string getClassID() const override;
    int getVersion() const override;
    int getNofFields() const override;
    std::shared_ptr<vnbase::Serializable> getField(int i) const override;
    void init(int format, int version, std::vector<std::shared_ptr<vnbase::Serializable>>& fields) override;
    // A vnboost::any holding std::shared_ptr<AssocHistory>.
    vnboost::any toAny() const override;
    void fromAny(const vnboost::any& value) override;

private:
    std::shared_ptr<AssocHistory> history_;
};

}  // namespace vngeom
