#include "tqutil/attribute.h"

#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <new>

namespace vnbase {

Attribute::~Attribute() = default;

void Attribute::serializeRaw(OSerialStream& out, Prop&) const
{
    out << 0u << getVersion();
    out.writeComment("version");
    out << getNofFields();
    out.writeComment("nof attribute fields");
    for (int i = 0; i < getNofFields(); ++i) out << *getField(i);
}

void Attribute::deserializeRaw(ISerialStream& in)
{
    int format;
    int version;
    int n;
    in >> format >> version >> n;
    if (n < 0) throw std::bad_alloc();
    std::vector<std::shared_ptr<Serializable>> fields;
    for (int i = 0; i < n; ++i) fields.push_back(Serializable::deserializePolymorphic(in));
    init(format, version, fields);
}

std::shared_ptr<Attribute> Attribute::create(std::string classId, vnboost::any& argument)
{
    std::shared_ptr<Serializable> object = Serializable::create(classId, argument);
    std::shared_ptr<Attribute> attribute = std::dynamic_pointer_cast<Attribute>(object);
    if (!attribute) throw Exception(__FILE__, __LINE__, "Unknown_attribute", classId);
    return attribute;
}

std::shared_ptr<Attribute> Attribute::deserializePolymorphic(ISerialStream& in)
{
    std::string id;
    in >> id;
    vnboost::any none;
    std::shared_ptr<Attribute> attribute = create(id, none);
    attribute->deserializeRaw(in);
    return attribute;
}

}  // namespace vnbase
