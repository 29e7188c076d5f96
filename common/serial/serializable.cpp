/*
 * Writes a record as its class name followed by its raw fields, and reads it back by that name.
 * deserialize fills an object the caller already has and insists on a matching name, while
 * deserializePolymorphic has the registered factories make the object the name calls for. The
 * factories form one list for the whole program. Polymorphic reads count their nesting, so that
 * records inside records stay within a fixed depth.
 */
#include "tqutil/serializable.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

namespace vnbase {

namespace {

// Records inside records (parts, attributes and their fields, real geometry, curves) are read
// by recursion: deeper than any record the system writes, a nested record is refused before it
// is read, so that no record exhausts the stack of the thread reading it.
constexpr int MAX_NESTED_RECORDS = 32;
// One count per thread, because each thread has a stack of its own.
thread_local int nestedRecords = 0;

class NestedRecord {
public:
    NestedRecord()
    {
        // Thrown before the count goes up: a constructor that throws gets no destructor call, so
        // the count stays balanced. With 32 records open, the next one is refused.
        if (nestedRecords == MAX_NESTED_RECORDS)
            throw Exception(__FILE__, __LINE__, "Error_reading_file", "Records nested too deeply");
        ++nestedRecords;
    }
    ~NestedRecord() { --nestedRecords; }
    NestedRecord(const NestedRecord&) = delete;
    NestedRecord& operator=(const NestedRecord&) = delete;
};

}  // namespace

std::vector<std::shared_ptr<SerialFactory>> Serializable::factories;

SerialFactory::~SerialFactory() = default;

Serializable::~Serializable() = default;

// A class that needs a checksum must override this.
std::uint64_t Serializable::calculateCheckSum() const { throw Exception(__FILE__, __LINE__, "Not_yet_implemented"); }

bool Serializable::hasClassID(const std::string& id) const { return getClassID() == id; }

void Serializable::serialize(OSerialStream& out, Prop& options) const
{
    out << getClassID();
    out.writeComment("class");
    serializeRaw(out, options);
}

void Serializable::deserialize(ISerialStream& in)
{
    std::string id;
    in >> id;
    // The name has been read by now, so after a mismatch the stream stands behind it.
    if (!hasClassID(id)) throw Exception(__FILE__, __LINE__, "Incompatible_version");
    deserializeRaw(in);
}

std::shared_ptr<Serializable> Serializable::deserializePolymorphic(ISerialStream& in)
{
    std::string id;
    in >> id;
    // Held until the fields are read, so records read by deserializeRaw count as nested; an
    // exception releases it too.
    const NestedRecord nested;
    std::shared_ptr<Serializable> object = createEmpty(id);
    object->deserializeRaw(in);
    return object;
}

std::shared_ptr<Serializable> Serializable::create(std::string classId, vnboost::any& argument)
{
    // The first factory to return an object wins, so the order of registration decides between two
    // that know the same name.
    for (const auto& factory : factories)
        if (std::shared_ptr<Serializable> object = factory->create(classId, argument)) return object;
    // The result is thus never null, and deserializePolymorphic can use it unchecked.
    throw Exception(__FILE__, __LINE__, "Unknown_class", classId);
}

std::shared_ptr<Serializable> Serializable::createEmpty(std::string classId)
{
    vnboost::any none;
    return create(std::move(classId), none);
}

std::shared_ptr<Serializable> Serializable::createEmpty() const { return createEmpty(getClassID()); }

void Serializable::addFactory(std::shared_ptr<SerialFactory>& factory) { factories.push_back(factory); }

// Drops all factories registered before and leaves this one alone.
void Serializable::resetFactory(std::shared_ptr<SerialFactory>& factory) { factories.assign(1, factory); }

}  // namespace vnbase

OSerialStream& operator<<(OSerialStream& out, const vnbase::Serializable& value)
{
    vnbase::Prop noOptions;
    value.serialize(out, noOptions);
    return out;
}

ISerialStream& operator>>(ISerialStream& in, vnbase::Serializable& value)
{
    value.deserialize(in);
    return in;
}

ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<vnbase::Serializable>& value)
{
    // Assigned only after a complete read; if that throws, the pointer keeps its old object.
    value = vnbase::Serializable::deserializePolymorphic(in);
    return in;
}
