#include "inplaceserializable.h"

#include "exception.h"

#include <algorithm>
#include <cstring>

namespace vnbase {

namespace {

// The parameter at the cursor, which moves on; running out or a negative value is refused.
int nextSize(const std::vector<int>& parameters, int& cursor)
{
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= parameters.size() || parameters[cursor] < 0)
        throw Exception(__FILE__, __LINE__, "Invalid_block_parameters", "Position", cursor);
    return parameters[cursor++];
}

}  // namespace

InPlaceSerializable::~InPlaceSerializable() = default;

void InPlaceSerializable::getBlockSerializationParameters(const TextPairs& pairs, std::vector<int>& parameters) const
{
    parameters.push_back(static_cast<int>(pairs.size()));
    for (const auto& [name, value] : pairs) {
        parameters.push_back(static_cast<int>(name.size()));
        parameters.push_back(static_cast<int>(value.size()));
    }
}

void InPlaceSerializable::getBlockSerialization(TextPairs& pairs, InPlaceSerDataHolder& holder) const
{
    for (auto& [name, value] : pairs) {
        getBlockSerialization(name, holder);
        getBlockSerialization(value, holder);
    }
}

void InPlaceSerializable::getBlockSerialization(std::string& text, InPlaceSerDataHolder& holder) const
{
    holder.addDataBlock(static_cast<int>(text.size()), text.data());
}

void InPlaceSerializable::initDataFromParameters(TextPairs& pairs, const std::vector<int>& parameters, int& cursor)
{
    pairs.resize(nextSize(parameters, cursor));
    for (auto& [name, value] : pairs) {
        name.resize(nextSize(parameters, cursor));
        value.resize(nextSize(parameters, cursor));
    }
}

}  // namespace vnbase

InPlaceSerDataHolder::InPlaceSerDataHolder(std::shared_ptr<vnbase::InPlaceSerializable> object)
    : object_(std::move(object))
{
}

void InPlaceSerDataHolder::addDataBlock(int length, void* address)
{
    if (length > 0) blocks_.emplace_back(length, address);
}

std::size_t InPlaceSerDataHolder::totalDataSize() const
{
    std::size_t total = 0;
    for (const auto& block : blocks_) total += static_cast<std::size_t>(block.first);
    return total;
}

template <typename Copy>
std::size_t InPlaceSerDataHolder::walk(Cursor& cursor, std::size_t n, Copy copy) const
{
    std::size_t done = 0;
    while (done < n && cursor.block < blocks_.size()) {
        const auto& [length, address] = blocks_[cursor.block];
        const std::size_t count = std::min(static_cast<std::size_t>(length - cursor.offset), n - done);
        copy(static_cast<char*>(address) + cursor.offset, done, count);
        done += count;
        cursor.offset += static_cast<int>(count);
        if (cursor.offset == length) cursor = {cursor.block + 1, 0};
    }
    return done;
}

std::size_t InPlaceSerDataHolder::readBlocks(Cursor& cursor, char* flat, std::size_t n) const
{
    return walk(cursor, n, [flat](const char* block, std::size_t at, std::size_t count) {
        std::memcpy(flat + at, block, count);
    });
}

std::size_t InPlaceSerDataHolder::writeBlocks(Cursor& cursor, const char* flat, std::size_t n) const
{
    return walk(cursor, n, [flat](char* block, std::size_t at, std::size_t count) {
        std::memcpy(block, flat + at, count);
    });
}
