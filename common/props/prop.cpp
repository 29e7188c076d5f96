#include "tqutil/prop.h"

#include "propimpl.h"
#include "tqutil/exception.h"
#include "tqutil/ustring.h"

#include "tqarray/array.h"

namespace vnbase {

using detail::PropImpl;
using detail::ValInfo;

namespace {

// The source file these failures name.
constexpr const char* propSource = "prop";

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
        throw Exception(propSource, __LINE__, "Properties_and_values_must_come_in_pairs");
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
    for (const detail::NamedEntry* entry : other.impl_->inNameOrder())
        impl_->at(entry->name) = entry->info;
}

void Prop::setany(const std::string& name, const vnboost::any& value) { setany(name, vnboost::any(value)); }

void Prop::setany(const std::string& name, vnboost::any&& value)
{
    ValInfo& entry = impl_->at(name);
    entry.value.swap(value);
    entry.state = detail::Valid;
}

void Prop::initany(const std::string& name, const vnboost::any& value) { initany(name, vnboost::any(value)); }

void Prop::initany(const std::string& name, vnboost::any&& value)
{
    ValInfo& entry = impl_->at(getCanName(name));
    entry.value.swap(value);
    entry.state = detail::Unchecked;
}

vnboost::any* Prop::validateHeld(const std::string& name, const std::type_info& type)
{
    ValInfo* entry = impl_->find(name);
    if (entry == nullptr || entry->value.type() != type)
        return nullptr;
    entry->state = detail::Valid;
    return &entry->value;
}

const vnboost::any& Prop::getAny(const std::string& name) const
{
    const ValInfo* entry = impl_->find(name);
    if (entry == nullptr || entry->state != detail::Valid)
        throw Exception(propSource, __LINE__, "Property_not_given", "Property", name);
    return entry->value;
}

const vnboost::any& Prop::getAnyUnchecked(const std::string& name) const
{
    const ValInfo* entry = impl_->find(name);
    if (entry == nullptr)
        throw Exception(propSource, __LINE__, "Property_not_given", "Property", name);
    return entry->value;
}

void Prop::failWrongType(const std::string& name, const std::string& typeName)
{
    throw Exception(propSource, __LINE__, "Internal_error_property_processing",
                    "get<>: Property \"" + name + "\" does not have type " + typeName);
}

bool Prop::got(const std::string& name) const
{
    const ValInfo* entry = impl_->find(name);
    return entry != nullptr && entry->state == detail::Valid;
}

bool Prop::is(const std::string& name, const vnboost::typeindex::stl_type_index& type) const
{
    const ValInfo* entry = impl_->find(name);
    if (entry == nullptr || entry->state != detail::Valid)
        return false;
    const vnboost::any& value = entry->value;
    return !value.empty() && vnboost::typeindex::stl_type_index(value.type()) == type;
}

void Prop::remove(const std::string& name) { impl_->erase(name); }

void Prop::clear(const std::string& name) { remove(name); }

void Prop::clearAll() { impl_->clear(); }

std::vector<std::string> Prop::getPropNames() const
{
    std::vector<std::string> names;
    names.reserve(impl_->size());
    for (const detail::NamedEntry* entry : impl_->inNameOrder())
        names.push_back(entry->name);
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
