#pragma once

#include "tqutil/exception.h"
#include "tqutil/inplaceserializable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tqfuzz {

// An in-place object: parameters the number of doubles, then the pair helpers' ints; buffers
// the doubles, then the pairs.
class InPlaceSample : public vnbase::InPlaceSerializable {
public:
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "InPlaceSample"; }

    void getBlockSerializationParameters(std::vector<int>& parameters) const override
    {
        parameters.push_back(static_cast<int>(values.size()));
        InPlaceSerializable::getBlockSerializationParameters(pairs, parameters);
    }
    void getBlockSerialization(InPlaceSerDataHolder& holder) const override
    {
        holder.addDataBlock(static_cast<int>(values.size() * sizeof(double)), const_cast<double*>(values.data()));
        InPlaceSerializable::getBlockSerialization(const_cast<TextPairs&>(pairs), holder);
    }
    void initDataFromParameters(const std::vector<int>& parameters) override
    {
        // The sample's own count is bounded here; the pairs are the library's to check.
        if (parameters.empty() || parameters[0] < 0 || parameters[0] > maxValues)
            throw vnbase::Exception(__FILE__, __LINE__, "Invalid_block_parameters");
        values.resize(static_cast<std::size_t>(parameters[0]));
        int cursor = 1;
        InPlaceSerializable::initDataFromParameters(pairs, parameters, cursor);
        parameterCount_ = parameters.size();
        sized_ = true;
    }

    // The object was sized from its parameters and the stream received holds the count, the
    // parameters and every byte of the buffers.
    bool completeAfter(std::size_t received) const
    {
        std::size_t bytes = sizeof(int) * (1 + parameterCount_) + values.size() * sizeof(double);
        for (const auto& [name, value] : pairs) bytes += name.size() + value.size();
        return sized_ && received >= bytes;
    }

    std::vector<double> values;
    TextPairs pairs;

private:
    static constexpr int maxValues = 1 << 16;
    std::size_t parameterCount_ = 0;
    bool sized_ = false;
};

}  // namespace tqfuzz
