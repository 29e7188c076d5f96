#include "prop.h"

#include "exception.h"
#include "propimpl.h"
#include "ustring.h"

#include "tqarray/array.h"

namespace vnbase {

using detail::PropImpl;
using detail::ValInfo;

namespace {

// The source file these failures name.
constexpr const char* source = "prop";

// The text of the low 16 bits of each element, up to the first that is zero.
UString toUString(const std::vector<int>& codes)
{
    std::vector<unsigned short> units;
    units.reserve(codes.size() + 1);
    for (const int code : codes)
        units.push_back(static_cast<unsigned short>(code & 0xFFFF));
    units.push_back(0);
    return UString(units.data());
}

}  // namespace

Prop::Prop() : impl_(std::make_shared<PropImpl>()) {}

Prop::Prop(const std::vector<std::string>& namesAndValues) : Prop()
{
    if (namesAndValues.size() % 2 != 0)
        throw Exception(source, __LINE__, "Properties_and_values_must_come_in_pairs");
    for (std::size_t i = 0; i < namesAndValues.size(); i += 2)
        initany(namesAndValues[i], vnboost::any(namesAndValues[i + 1]));
}

Prop::Prop(const Prop& other) : impl_(std::make_shared<PropImpl>(*other.impl_)) {}

Prop& Prop::operator=(const Prop& other) = default;

Prop::~Prop() = default;

void Prop::copy(const Prop& other)
{
    if (impl_ == other.impl_)
        return;
    for (const auto& [name, entry] : other.impl_->entries)
        impl_->entries[name] = entry;
}

void Prop::setany(const std::string& name, const vnboost::any& value)
{
    vnboost::any stored(value);
    ValInfo& entry = impl_->entries[name];
    entry.value.swap(stored);
    entry.state = detail::Valid;
}

void Prop::initany(const std::string& name, const vnboost::any& value)
{
    vnboost::any stored(value);
    ValInfo& entry = impl_->entries[getCanName(name)];
    entry.value.swap(stored);
    entry.state = detail::Unchecked;
}

const vnboost::any& Prop::getAny(const std::string& name) const
{
    const auto found = impl_->entries.find(name);
    if (found == impl_->entries.end() || found->second.state != detail::Valid)
        throw Exception(source, __LINE__, "Property_not_given", "Property", name);
    return found->second.value;
}

const vnboost::any& Prop::getAnyUnchecked(const std::string& name) const
{
    const auto found = impl_->entries.find(name);
    if (found == impl_->entries.end())
        throw Exception(source, __LINE__, "Property_not_given", "Property", name);
    return found->second.value;
}

void Prop::failWrongType(const std::string& name, const std::string& typeName)
{
    throw Exception(source, __LINE__, "Internal_error_property_processing",
                    "get<>: Property \"" + name + "\" does not have type " + typeName);
}

bool Prop::got(const std::string& name) const
{
    const auto found = impl_->entries.find(name);
    return found != impl_->entries.end() && found->second.state == detail::Valid;
}

bool Prop::is(const std::string& name, const vnboost::typeindex::stl_type_index& type) const
{
    const auto found = impl_->entries.find(name);
    if (found == impl_->entries.end() || found->second.state != detail::Valid)
        return false;
    const vnboost::any& value = found->second.value;
    return !value.empty() && vnboost::typeindex::stl_type_index(value.type()) == type;
}

void Prop::remove(const std::string& name) { impl_->entries.erase(name); }

void Prop::clear(const std::string& name) { remove(name); }

void Prop::clearAll() { impl_->entries.clear(); }

std::vector<std::string> Prop::getPropNames() const
{
    std::vector<std::string> names;
    names.reserve(impl_->entries.size());
    for (const auto& entry : impl_->entries)
        names.push_back(entry.first);
    return names;
}

UString Prop::getUString(const std::string& name) const { return toUString(heldAs<std::vector<int>>(name)); }

std::vector<UString> Prop::getVectorUString(const std::string& name) const
{
    std::vector<UString> texts;
    for (const auto& codes : getVector2IntReference(name))
        texts.push_back(toUString(codes));
    return texts;
}

void Prop::setArrayDouble(const std::string& name, const Array<double, 1>& value) { set(name, value); }

}  // namespace vnbase
