#include "tqmesh/nastranentry.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <charconv>
#include <system_error>

namespace {

constexpr const char* nastranEntrySource = "nastranentry";

// The whole text, an optional "+" and the number's digits (no "inf" or "nan").
template <typename T>
bool readsWholeNastranNumber(const std::string& text, T& value)
{
    if (text.find_first_of("0123456789") == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return begin != end && error == std::errc() && stop == end;
}

// "2.1+5" as "2.1E+5": a sign after a digit or point that is not an exponent letter's.
std::string withExponentLetter(const std::string& text)
{
    for (std::size_t k = 1; k < text.size(); ++k) {
        const char previous = text[k - 1];
        if ((text[k] == '+' || text[k] == '-') && ((previous >= '0' && previous <= '9') || previous == '.'))
            return text.substr(0, k) + 'E' + text.substr(k);
    }
    return text;
}

}  // namespace

namespace vnmesh {

NastranEntry::Value nastranValue(const std::string& field)
{
    int whole = 0;
    if (readsWholeNastranNumber(field, whole)) return whole;
    double real = 0;
    if (readsWholeNastranNumber(field, real) || readsWholeNastranNumber(withExponentLetter(field), real)) return real;
    return field;
}

NastranEntry::NastranEntry() { tqstub::record("vnmesh::NastranEntry::NastranEntry", this); }

NastranEntry::NastranEntry(std::string tag, int id, const std::vector<std::string>& fields)
    : tag_(std::move(tag)), id_(id), fields_(fields)
{
    tqstub::record("vnmesh::NastranEntry::NastranEntry", this, tag_, id_, fields_);
    values_.reserve(fields_.size());
    for (const auto& field : fields_) values_.push_back(nastranValue(field));
}

NastranEntry::~NastranEntry() = default;

void NastranEntry::select(int dim, std::vector<int> entities)
{
    tqstub::record("vnmesh::NastranEntry::select", this, dim, entities);
    dim_ = dim;
    entities_ = std::move(entities);
}

const std::string& NastranEntry::getTag() const
{
    tqstub::record("vnmesh::NastranEntry::getTag", this);
    return tag_;
}

int NastranEntry::getId() const
{
    tqstub::record("vnmesh::NastranEntry::getId", this);
    return id_;
}

int NastranEntry::getDim() const
{
    tqstub::record("vnmesh::NastranEntry::getDim", this);
    return dim_;
}

int NastranEntry::getNumEntities() const
{
    tqstub::record("vnmesh::NastranEntry::getNumEntities", this);
    return static_cast<int>(entities_.size());
}

const std::vector<int>& NastranEntry::getEntities() const
{
    tqstub::record("vnmesh::NastranEntry::getEntities", this);
    return entities_;
}

int NastranEntry::getNumProperties() const
{
    tqstub::record("vnmesh::NastranEntry::getNumProperties", this);
    return static_cast<int>(values_.size());
}

const NastranEntry::Value& NastranEntry::valueAt(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= values_.size())
        throw vnbase::Exception(nastranEntrySource, __LINE__, "Internal_mesh_error", "Property index out of range");
    return values_[static_cast<std::size_t>(i)];
}

std::string NastranEntry::getPropertyTag(int i) const
{
    tqstub::record("vnmesh::NastranEntry::getPropertyTag", this, i);
    valueAt(i);
    return "F" + std::to_string(i + 3);
}

const std::string& NastranEntry::getStrProperty(int i) const
{
    tqstub::record("vnmesh::NastranEntry::getStrProperty", this, i);
    valueAt(i);
    return fields_[static_cast<std::size_t>(i)];
}

int NastranEntry::getIntProperty(int i) const
{
    tqstub::record("vnmesh::NastranEntry::getIntProperty", this, i);
    const int* value = std::get_if<int>(&valueAt(i));
    if (!value) throw vnbase::Exception(nastranEntrySource, __LINE__, "Internal_mesh_error", "Not an int property");
    return *value;
}

double NastranEntry::getDblProperty(int i) const
{
    tqstub::record("vnmesh::NastranEntry::getDblProperty", this, i);
    const Value& value = valueAt(i);
    if (const int* whole = std::get_if<int>(&value)) return *whole;
    if (const double* real = std::get_if<double>(&value)) return *real;
    throw vnbase::Exception(nastranEntrySource, __LINE__, "Internal_mesh_error", "Not a number property");
}

std::vector<double> NastranEntry::getDblArrProperty(int i) const
{
    tqstub::record("vnmesh::NastranEntry::getDblArrProperty", this, i);
    const Value& value = valueAt(i);
    if (const int* whole = std::get_if<int>(&value)) return {static_cast<double>(*whole)};
    if (const double* real = std::get_if<double>(&value)) return {*real};
    return {};
}

void NastranEntry::updateEntities(int v)
{
    tqstub::record("vnmesh::NastranEntry::updateEntities", this, v);
    for (int& entity : entities_) entity += v;
}

const std::string& NastranEntry::getModelTag() const
{
    tqstub::record("vnmesh::NastranEntry::getModelTag", this);
    return modelTag_;
}

void NastranEntry::setModelTag(std::string tag)
{
    tqstub::record("vnmesh::NastranEntry::setModelTag", this, tag);
    modelTag_ = std::move(tag);
}

}  // namespace vnmesh
