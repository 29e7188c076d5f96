/*
 * Turns an object into bytes that can be fetched in blocks, and such blocks back into an object.
 * The receiver is created with the full size, takes the blocks at their offsets and is asked for
 * the object once all are in.
 */
#include "tqutil/serialization.h"

#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <new>

namespace {

// value limited to [0, size].
long long clampTo(long long value, std::size_t size)
{
    return std::clamp(value, 0LL, static_cast<long long>(size));
}

}  // namespace

Serialization::Serialization(const std::shared_ptr<vnbase::Serializable>& object)
{
    OSerialBinaryMemoryStream out(bytes_);
    vnbase::Prop noOptions;
    object->serialize(out, noOptions);
}

std::size_t Serialization::getSize() const { return bytes_.size(); }

void Serialization::getBlock(int offset, int length, std::vector<char>& block) const
{
    const long long start = clampTo(offset, bytes_.size());
    // Added as long long, so a large offset plus length cannot overflow an int. Of 100 bytes,
    // offset 90 and length 20 give the last 10; a range wholly outside gives an empty block.
    const long long end = clampTo(static_cast<long long>(offset) + length, bytes_.size());
    if (end <= start) {
        block.clear();
        return;
    }
    block.assign(bytes_.begin() + start, bytes_.begin() + end);
}

Deserialization::Deserialization(int size)
{
    if (size < 0) throw std::bad_alloc();
    bytes_.resize(static_cast<std::size_t>(size));
}

void Deserialization::setBlock(int offset, const std::vector<char>& block)
{
    const std::size_t start = static_cast<std::size_t>(clampTo(offset, bytes_.size()));
    // What would reach past the end is cut off: a block of 10 at offset 95 of 100 stores 5 bytes.
    const std::size_t count = std::min(block.size(), bytes_.size() - start);
    std::copy_n(block.begin(), count, bytes_.begin() + static_cast<std::ptrdiff_t>(start));
}

std::shared_ptr<vnbase::Serializable> Deserialization::getSerializable() const
{
    ISerialBinaryMemoryStream in(bytes_);
    return vnbase::Serializable::deserializePolymorphic(in);
}
