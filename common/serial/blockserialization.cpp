#include "tqutil/blockserialization.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// The most capacity an announced length reserves before any payload byte has arrived.
constexpr std::size_t RESERVE_LIMIT = std::size_t{16} << 20;

std::vector<char> encodedLength(std::size_t length)
{
    std::vector<char> header;
    OSerialBinaryMemoryStream out(header);
    out << static_cast<double>(static_cast<std::uint64_t>(length));
    return header;
}

std::size_t decodedLength(const std::vector<char>& header)
{
    ISerialBinaryMemoryStream in(header);
    double length;
    in >> length;
    // Also refuses NaN, whose conversion would be undefined.
    const double limit = static_cast<double>(std::vector<char>().max_size());
    if (!(length >= 0.0 && length < limit)) throw std::bad_alloc();
    return static_cast<std::size_t>(length);
}

}  // namespace

BlockSerialization::BlockSerialization(std::shared_ptr<vnbase::Serializable> object) : object_(std::move(object)) {}

BlockSerialization::~BlockSerialization() = default;

void BlockSerialization::init()
{
    bytes_.clear();
    OSerialBinaryMemoryStream out(bytes_);
    vnbase::Prop noOptions;
    object_->serialize(out, noOptions);
    headerSent_ = false;
    position_ = 0;
}

void BlockSerialization::getBlock(int maxLength, std::vector<char>& block)
{
    block.clear();
    long long room = std::max(maxLength, 0);
    if (!headerSent_) {
        block = encodedLength(bytes_.size());
        headerSent_ = true;
        room = std::max(room - static_cast<long long>(block.size()), 0LL);
    }
    const std::size_t count = std::min(static_cast<std::size_t>(room), bytes_.size() - position_);
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    block.insert(block.end(), first, first + static_cast<std::ptrdiff_t>(count));
    position_ += count;
}

BlockDeserialization::BlockDeserialization(std::shared_ptr<vnbase::Serializable> target) : target_(std::move(target)) {}

BlockDeserialization::~BlockDeserialization() = default;

void BlockDeserialization::putBlock(const std::vector<unsigned char>& block)
{
    auto next = block.begin();
    if (!headerReceived_) {
        const std::size_t take = std::min(HEADER_SIZE - header_.size(), block.size());
        header_.insert(header_.end(), next, next + static_cast<std::ptrdiff_t>(take));
        next += static_cast<std::ptrdiff_t>(take);
        if (header_.size() < HEADER_SIZE) return;
        announced_ = decodedLength(header_);
        payload_.reserve(std::min(announced_, RESERVE_LIMIT));
        headerReceived_ = true;
    }
    payload_.insert(payload_.end(), next, block.end());
}

void BlockDeserialization::done()
{
    const std::size_t missing =
        headerReceived_ ? announced_ - std::min(announced_, payload_.size()) : HEADER_SIZE - header_.size();
    if (missing > 0)
        throw vnbase::Exception(__FILE__, __LINE__, END_OF_FILE_REACHED, "File_block_size",
                                static_cast<unsigned long>(missing));
    ISerialBinaryMemoryStream in(payload_);
    target_->deserialize(in);
}
