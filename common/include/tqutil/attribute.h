#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vnboost.h"

#include <memory>
#include <string>
#include <vector>

namespace vnbase {

// Base of the attributes attached to geometry objects: a version and a short list of
// persistent fields. The base writes and reads the record (format word 0, version, field
// count, then each field polymorphically); a subclass names its fields and is rebuilt from
// the fields read.
class TQUTIL_API Attribute : public Serializable {
public:
    ~Attribute() override = 0;

    // The given options are not passed on: each field is written without writer options.
    void serializeRaw(OSerialStream& out, Prop& options) const override;
    // Reads the whole record, whatever its format word and version, then calls init.
    void deserializeRaw(ISerialStream& in) override;

    virtual int getVersion() const = 0;
    virtual int getNofFields() const = 0;
    // Field i, never empty.
    virtual std::shared_ptr<Serializable> getField(int i) const = 0;
    // Rebuilds the attribute from the record's format word, version and fields in order.
    virtual void init(int format, int version, std::vector<std::shared_ptr<Serializable>>& fields) = 0;
    virtual vnboost::any toAny() const = 0;
    // Takes a value of the kind toAny returns; another type throws vnboost::bad_any_cast.
    virtual void fromAny(const vnboost::any& value) = 0;

    // An attribute of the class through the serial factories; "Unknown_attribute" with the
    // id as detail when the object made is not an attribute.
    static std::shared_ptr<Attribute> create(std::string classId, vnboost::any& argument);
    static std::shared_ptr<Attribute> deserializePolymorphic(ISerialStream& in);
};

}  // namespace vnbase
