#pragma once

#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vnbase {
class Serializable;
}

// Hands an object out as a sequence of blocks: the payload length as an 8-byte double, then
// the binary encoding of the object (class id, then raw data).
class TQUTIL_API BlockSerialization {
public:
    explicit BlockSerialization(std::shared_ptr<vnbase::Serializable> object);
    virtual ~BlockSerialization();
    BlockSerialization(const BlockSerialization&) = delete;
    BlockSerialization& operator=(const BlockSerialization&) = delete;

    // Serializes the object afresh and restarts the sequence.
    virtual void init();
    // The next block, at most maxLength bytes (a negative maximum counts as 0). The first block
    // always carries the whole 8-byte header, even when the maximum is smaller. Empty once the
    // payload is exhausted.
    virtual void getBlock(int maxLength, std::vector<char>& block);

private:
    std::shared_ptr<vnbase::Serializable> object_;
    std::vector<char> bytes_;
    bool headerSent_ = false;
    std::size_t position_ = 0;
};

// Collects the blocks of a BlockSerialization and reads them into an existing object of the
// sender's class.
class TQUTIL_API BlockDeserialization {
public:
    explicit BlockDeserialization(std::shared_ptr<vnbase::Serializable> target);
    virtual ~BlockDeserialization();
    BlockDeserialization(const BlockDeserialization&) = delete;
    BlockDeserialization& operator=(const BlockDeserialization&) = delete;

    // Appends the block. The header may be split over the first blocks; once complete, the
    // announced length is reserved up to a bound, beyond which the buffer grows with the data
    // (std::bad_alloc for a length that is negative, not a number or beyond any buffer).
    virtual void putBlock(const std::vector<unsigned char>& block);
    // Reads everything collected so far into the target; repeatable. Before the header and
    // the announced payload are complete it fails with "End_of_file_reached" and
    // "File_block_size" the bytes missing.
    virtual void done();

private:
    static constexpr std::size_t HEADER_SIZE = sizeof(double);

    std::shared_ptr<vnbase::Serializable> target_;
    std::vector<char> payload_;
    bool headerReceived_ = false;
    std::vector<char> header_;
    std::size_t announced_ = 0;
};
