#include "inplaceserializable.h"

#include "exception.h"
#include "serialerrors.h"

#include <algorithm>
#include <cstring>

namespace vnbase {

namespace {

[[noreturn]] void throwInvalidParameters(int cursor)
{
    throw Exception(__FILE__, __LINE__, "Invalid_block_parameters", "Position", cursor);
}

// The parameter at the cursor, which moves on; running out or a negative value is refused.
int nextSize(const std::vector<int>& parameters, int& cursor)
{
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= parameters.size() || parameters[cursor] < 0)
        throwInvalidParameters(cursor);
    return parameters[cursor++];
}

// The pair count at the cursor; its two lengths per pair must follow.
std::size_t nextPairCount(const std::vector<int>& parameters, int& cursor)
{
    const int at = cursor;
    const auto count = static_cast<std::size_t>(nextSize(parameters, cursor));
    if (count > (parameters.size() - static_cast<std::size_t>(cursor)) / 2) throwInvalidParameters(at);
    return count;
}

}  // namespace

InPlaceSerializable::~InPlaceSerializable() = default;

void InPlaceSerializable::getBlockSerializationParameters(const TextPairs& pairs, std::vector<int>& parameters) const
{
    parameters.push_back(serial_detail::checkedLength(pairs.size()));
    for (const auto& [name, value] : pairs) {
        parameters.push_back(serial_detail::checkedLength(name.size()));
        parameters.push_back(serial_detail::checkedLength(value.size()));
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
    holder.addDataBlock(static_cast<long long>(text.size()), text.data());
}

void InPlaceSerializable::initDataFromParameters(TextPairs& pairs, const std::vector<int>& parameters, int& cursor)
{
    pairs.resize(nextPairCount(parameters, cursor));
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

void InPlaceSerDataHolder::addDataBlock(long long length, void* address)
{
    if (length > 0) blocks_.emplace_back(static_cast<std::size_t>(length), address);
}

std::size_t InPlaceSerDataHolder::totalDataSize() const
{
    std::size_t total = 0;
    for (const auto& block : blocks_) total += block.first;
    return total;
}

template <typename Copy>
std::size_t InPlaceSerDataHolder::walk(Cursor& cursor, std::size_t n, Copy copy) const
{
    std::size_t done = 0;
    while (done < n && cursor.block < blocks_.size()) {
        const auto& [length, address] = blocks_[cursor.block];
        const std::size_t count = std::min(length - cursor.offset, n - done);
        copy(static_cast<char*>(address) + cursor.offset, done, count);
        done += count;
        cursor.offset += count;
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
