#pragma once

#include "tqdrawedit/draweditmanager.h"
#include "tqutil/freedemupdatedata.h"
#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/serialstream.h"

#include <memory>
#include <vector>

// Property bytes of a feature as the server sends them: values in the binary encoding.
class PropertyBytes {
public:
    template <typename... Values>
    explicit PropertyBytes(Values... values)
    {
        OSerialBinaryMemoryStream out(bytes_);
        (out << ... << values);
    }
    std::vector<unsigned char> bytes() const { return {bytes_.begin(), bytes_.end()}; }

private:
    std::vector<char> bytes_;
};

// A free-drawing record with features added one by one.
class FreeRecord {
public:
    explicit FreeRecord(int revision) : record_(std::make_shared<FreeDEMUpdateData>(revision)) {}
    FreeRecord& feature(int featureId, std::vector<int> objectIds, const PropertyBytes& bytes)
    {
        return feature(featureId, std::move(objectIds), bytes.bytes());
    }
    FreeRecord& feature(int featureId, std::vector<int> objectIds, std::vector<unsigned char> bytes)
    {
        record_->featureObjectIds[featureId] = std::move(objectIds);
        record_->featureProperties[featureId] = std::move(bytes);
        return *this;
    }
    FreeRecord& general(int featureId, std::vector<int> objectIds, std::vector<vnutil::FreeDrawEditGenericRep> reps)
    {
        record_->featureObjectIds[featureId] = std::move(objectIds);
        record_->genericReps[featureId] = std::move(reps);
        return *this;
    }
    FreeRecord& bare(int featureId, std::vector<int> objectIds)
    {
        record_->featureObjectIds[featureId] = std::move(objectIds);
        return *this;
    }
    const FreeDEMUpdateData& operator*() const { return *record_; }

private:
    std::shared_ptr<FreeDEMUpdateData> record_;
};

// The feature behind a render object of the manager.
template <typename Feature>
Feature& featureOf(const DrawEditManager& manager, int objectId)
{
    return dynamic_cast<Feature&>(dynamic_cast<FreeDERenderObject&>(manager.getObject(objectId)).feature);
}

// The outgoing property bytes of a feature.
inline std::vector<unsigned char> outgoingBytes(FreeDrawEditFeature& feature)
{
    std::vector<unsigned char> bytes(feature.getPropertiesStreamSize());
    OSerialBinaryByteStream out(bytes.data(), bytes.size());
    feature.getProperties(out);
    return bytes;
}

inline bool hasMarking(const DEEntity& entity, DEEntityMarking bits) { return hasAllBits(entity.marking, bits); }
