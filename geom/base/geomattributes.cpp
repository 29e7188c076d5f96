#include "tqgeom/geom.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomattrib.h"
#include "tqutil/attribute.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <algorithm>

namespace {

const std::string historyClassId = "AssocHistoryAttrib";
const std::string assocClassId = "AssocAttrib";

// The shared object of type T that an attribute carries; empty without the attribute.
template <typename T>
std::shared_ptr<T> carried(const std::shared_ptr<vnbase::Attribute>& attribute)
{
    if (!attribute)
        return nullptr;
    return vnboost::any_cast<std::shared_ptr<T>>(attribute->toAny());
}

bool assocAttributesOff(vnbase::Prop& opts)
{
    return opts.got("assocattrib") && opts.getString("assocattrib") == "off";
}

}  // namespace

std::shared_ptr<vnbase::Attribute> Geom::getAttrib(const std::string& classId) const
{
    for (const auto& attribute : attributes)
        if (attribute->getClassID() == classId)
            return attribute;
    return nullptr;
}

void Geom::addAttrib(std::shared_ptr<vnbase::Attribute>& attr) { attributes.push_back(attr); }

void Geom::rmAttrib(const std::string& classId)
{
    std::erase_if(attributes, [&classId](const auto& attribute) { return attribute->getClassID() == classId; });
}

std::shared_ptr<AssocHistory> Geom::getAssocHistory() const
{
    return carried<AssocHistory>(getAttrib(historyClassId));
}

void Geom::setAssocHistory(const std::shared_ptr<AssocHistory>& h)
{
    const std::shared_ptr<vnbase::Attribute> existing = getAttrib(historyClassId);
    if (existing && h)
        existing->fromAny(vnboost::any(h));
    else if (existing)
        rmAttrib(historyClassId);
    else if (h) {
        std::shared_ptr<vnbase::Attribute> attribute = std::make_shared<vngeom::AssocHistoryAttrib>(h);
        addAttrib(attribute);
    }
}

void Geom::setIdentityAssocHistory(bool negateBnd)
{
    std::vector<int> counts;
    getNEnt(counts);
    setAssocHistory(std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity(counts, negateBnd)));
}

std::shared_ptr<vngeom::GeomAssoc> Geom::getGeomAssoc() const
{
    return carried<vngeom::GeomAssoc>(getAttrib(assocClassId));
}

void Geom::serializeAttributes(OSerialStream& s, vnbase::Prop& opts) const
{
    writeAttributeRecord(s, assocAttributesOff(opts) ? 0 : attributes.size(), true);
}

void Geom::writeAttributeRecord(OSerialStream& s, std::size_t n, bool separated) const
{
    s.writeComment("Attributes");
    s << static_cast<int>(n);
    s.writeComment("nof attributes");
    for (std::size_t k = 0; k < n; ++k) {
        s << *attributes[k];
        if (separated)
            s.writeComment("");
    }
}

void Geom::deserializeAttributes(ISerialStream& s)
{
    int n;
    s >> n;
    if (n < 0)
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
    // Each attribute starts with the length of its class id; room only for a count the stream vouches for.
    if (s.checkAvailable(static_cast<std::uint64_t>(n), sizeof(int)))
        attributes.reserve(attributes.size() + static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::shared_ptr<vnbase::Serializable> object;
        s >> object;
        auto attribute = std::dynamic_pointer_cast<vnbase::Attribute>(object);
        if (!attribute)
            throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
        if (attribute->getClassID() == assocClassId && !carried<vngeom::GeomAssoc>(attribute))
            continue;
        attributes.push_back(std::move(attribute));
    }
}
