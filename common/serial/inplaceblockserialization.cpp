#include "tqutil/inplaceblockserialization.h"

#include "serialerrors.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t INT_SIZE = sizeof(int);

int intAt(const std::vector<char>& bytes, std::size_t index)
{
    int value;
    std::memcpy(&value, bytes.data() + index * INT_SIZE, INT_SIZE);
    return value;
}

}  // namespace

InPlaceBlockSerialization::InPlaceBlockSerialization(std::shared_ptr<vnbase::InPlaceSerializable> object)
    : BlockSerialization(object), InPlaceSerDataHolder(object)
{
}

void InPlaceBlockSerialization::init()
{
    std::vector<int> parameters;
    inPlaceObject()->getBlockSerializationParameters(parameters);
    clearDataBlocks();
    intBlocks_.clear();
    addIntBlock(serial_detail::checkedLength(parameters.size()));
    addIntBlock(parameters);
    inPlaceObject()->getBlockSerialization(*this);
    cursor_ = {};
}

void InPlaceBlockSerialization::getBlock(int maxLength, std::vector<char>& block)
{
    if (maxLength <= 0) {
        block.clear();
        return;
    }
    // The maximum comes from Java: no block is larger than all the data.
    block.resize(std::min(static_cast<std::size_t>(maxLength), totalDataSize()));
    block.resize(readBlocks(cursor_, block.data(), block.size()));
}

void InPlaceBlockSerialization::addIntBlock(int value)
{
    std::vector<int> single{value};
    addIntBlock(single);
}

void InPlaceBlockSerialization::addIntBlock(std::vector<int>& values)
{
    auto copy = std::make_shared<std::vector<int>>(values);
    intBlocks_.push_back(copy);
    addDataBlock(static_cast<long long>(copy->size() * INT_SIZE), copy->empty() ? nullptr : copy->data());
}

InPlaceBlockDeserialization::InPlaceBlockDeserialization(std::shared_ptr<vnbase::InPlaceSerializable> object)
    : BlockDeserialization(object), InPlaceSerDataHolder(object)
{
}

void InPlaceBlockDeserialization::putBlock(const std::vector<unsigned char>& block)
{
    const char* bytes = reinterpret_cast<const char*>(block.data());
    if (phase_ == Phase::data) {
        writeData(bytes, block.size());
        return;
    }
    pending_.insert(pending_.end(), bytes, bytes + block.size());
    if (phase_ == Phase::count) takeCount();
    if (phase_ == Phase::parameters) takeParameters();
}

void InPlaceBlockDeserialization::done()
{
    std::size_t missing = dataLeft_;
    if (phase_ == Phase::count) missing = INT_SIZE - pending_.size();
    if (phase_ == Phase::parameters) missing = static_cast<std::size_t>(parameterCount_) * INT_SIZE - pending_.size();
    if (missing > 0)
        throw vnbase::Exception(__FILE__, __LINE__, END_OF_FILE_REACHED, "File_block_size",
                                static_cast<unsigned long>(missing));
}

void InPlaceBlockDeserialization::takeCount()
{
    if (pending_.size() < INT_SIZE) return;
    const int count = intAt(pending_, 0);
    if (count < 0) throw vnbase::Exception(__FILE__, __LINE__, "Invalid_block_parameters", "Count", count);
    parameterCount_ = count;
    pending_.erase(pending_.begin(), pending_.begin() + INT_SIZE);
    phase_ = Phase::parameters;
}

void InPlaceBlockDeserialization::takeParameters()
{
    const std::size_t size = static_cast<std::size_t>(parameterCount_) * INT_SIZE;
    if (pending_.size() < size) return;
    std::vector<int> parameters(static_cast<std::size_t>(parameterCount_));
    if (size > 0) std::memcpy(parameters.data(), pending_.data(), size);
    inPlaceObject()->initDataFromParameters(parameters);
    inPlaceObject()->getBlockSerialization(*this);
    phase_ = Phase::data;
    cursor_ = {};
    dataLeft_ = totalDataSize();
    const std::vector<char> held = std::move(pending_);
    pending_.clear();
    writeData(held.data() + size, held.size() - size);
}

void InPlaceBlockDeserialization::writeData(const char* data, std::size_t n)
{
    if (n > dataLeft_)
        throw vnbase::Exception(__FILE__, __LINE__, "Too_much_block_data",
                                vnbase::Exception::ULongParams{{"Expected", dataLeft_}, {"Received", n}});
    dataLeft_ -= writeBlocks(cursor_, data, n);
}
