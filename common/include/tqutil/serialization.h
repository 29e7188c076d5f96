#pragma once

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vnbase {
class Serializable;
}

// An object serialized once into the binary encoding (class id, then raw data), served by
// byte range in any order.
class TQUTIL_API Serialization {
public:
    explicit Serialization(const std::shared_ptr<vnbase::Serializable>& object);

    // The number of serialized bytes.
    std::size_t getSize() const;
    // The bytes of [offset, offset + length) that lie inside the data; empty when none do.
    void getBlock(int offset, int length, std::vector<char>& block) const;

private:
    std::vector<char> bytes_;
};

// A zero-filled buffer of a size known in advance, filled by ranges in any order, from which a
// new object is made by class id.
class TQUTIL_API Deserialization {
public:
    // A negative size throws std::bad_alloc.
    explicit Deserialization(int size);

    // Copies the block to the offset; bytes that fall outside the buffer are dropped.
    void setBlock(int offset, const std::vector<char>& block);
    // A new object on every call, read from the first byte.
    std::shared_ptr<vnbase::Serializable> getSerializable() const;

private:
    std::vector<char> bytes_;
};
