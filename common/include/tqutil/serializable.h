#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/serialfactory.h"
#include "tqutil/vnboost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OSerialStream;
class ISerialStream;

namespace vnbase {

class Prop;

// Base of every persistent object: written as its class id, the comment "class" and its
// raw data; read back into an object of the same class or, by class id, into a new object
// made by the first registered factory that knows the id.
class TQUTIL_API Serializable {
public:
    // The type of an object record in the native model file; plain objects are written as 1.
    using RecordType = int;

    virtual ~Serializable();
    // The object's own data, without the class id. Options are writer options of the
    // classes that have any.
    virtual void serializeRaw(OSerialStream& out, Prop& options) const = 0;
    // Reads exactly what serializeRaw wrote.
    virtual void deserializeRaw(ISerialStream& in) = 0;
    virtual std::string getClassID() const = 0;
    // "Not_yet_implemented" unless a class overrides it.
    virtual std::uint64_t calculateCheckSum() const;
    virtual bool hasClassID(const std::string& id) const;

    void serialize(OSerialStream& out, Prop& options) const;
    // "Incompatible_version", with this object unchanged, when the class id read is not its own.
    void deserialize(ISerialStream& in);
    static std::shared_ptr<Serializable> deserializePolymorphic(ISerialStream& in);

    // The first registered factory's object; "Unknown_class" with the id as detail when none
    // makes one.
    static std::shared_ptr<Serializable> create(std::string classId, vnboost::any& argument);
    static std::shared_ptr<Serializable> createEmpty(std::string classId);
    // A new empty object of this object's class.
    std::shared_ptr<Serializable> createEmpty() const;

    // Registration happens at start-up on one thread; reading the registry afterwards needs
    // no lock.
    static void addFactory(std::shared_ptr<SerialFactory>& factory);
    // Leaves factory as the only registered one.
    static void resetFactory(std::shared_ptr<SerialFactory>& factory);

    // Writes the object alone, tagged "obj1", to a native model file; the extension chooses
    // the encoding.
    static void saveTextFile(const std::shared_ptr<Serializable>& object, const std::wstring& fileName);

    static std::vector<std::shared_ptr<SerialFactory>> factories;
    // Version of the native model file format.
    static const unsigned int VNB_MAJOR_VERSION = 0;
    static const unsigned int VNB_MINOR_VERSION = 1;
};

}  // namespace vnbase
