#include "tqutil/inplaceserializable.h"

#include "serialerrors.h"
#include "tqutil/exception.h"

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
    if (announcedLengths_.size() == 2 * pairs.size()) {
        auto length = announcedLengths_.begin();
        for (auto& [name, value] : pairs) {
            holder.addGrowingText(*length++, name);
            holder.addGrowingText(*length++, value);
        }
        announcedLengths_.clear();
        return;
    }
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
    // The texts are sized by the bytes that arrive, not by the lengths announced.
    pairs.assign(nextPairCount(parameters, cursor), {});
    announcedLengths_.clear();
    for (std::size_t k = 0; k < 2 * pairs.size(); ++k)
        announcedLengths_.push_back(static_cast<std::size_t>(nextSize(parameters, cursor)));
}

}  // namespace vnbase

InPlaceSerDataHolder::InPlaceSerDataHolder(std::shared_ptr<vnbase::InPlaceSerializable> object)
    : object_(std::move(object))
{
}

void InPlaceSerDataHolder::addDataBlock(long long length, void* address)
{
    if (length > 0) blocks_.push_back({static_cast<std::size_t>(length), static_cast<char*>(address), nullptr});
}

void InPlaceSerDataHolder::addGrowingText(std::size_t length, std::string& text)
{
    text.clear();
    if (length > 0) blocks_.push_back({length, nullptr, &text});
}

std::size_t InPlaceSerDataHolder::totalDataSize() const
{
    std::size_t total = 0;
    for (const auto& block : blocks_) total += block.length;
    return total;
}

template <typename Copy>
std::size_t InPlaceSerDataHolder::walk(Cursor& cursor, std::size_t n, Copy copy) const
{
    std::size_t done = 0;
    while (done < n && cursor.block < blocks_.size()) {
        const Block& block = blocks_[cursor.block];
        const std::size_t count = std::min(block.length - cursor.offset, n - done);
        copy(block, cursor.offset, done, count);
        done += count;
        cursor.offset += count;
        if (cursor.offset == block.length) cursor = {cursor.block + 1, 0};
    }
    return done;
}

std::size_t InPlaceSerDataHolder::readBlocks(Cursor& cursor, char* flat, std::size_t n) const
{
    return walk(cursor, n, [flat](const Block& block, std::size_t offset, std::size_t at, std::size_t count) {
        const char* from = block.text ? block.text->data() : block.address;
        std::memcpy(flat + at, from + offset, count);
    });
}

std::size_t InPlaceSerDataHolder::writeBlocks(Cursor& cursor, const char* flat, std::size_t n) const
{
    return walk(cursor, n, [flat](const Block& block, std::size_t offset, std::size_t at, std::size_t count) {
        if (block.text)
            block.text->append(flat + at, count);
        else
            std::memcpy(block.address + offset, flat + at, count);
    });
}
