#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InPlaceSerDataHolder;

namespace vnbase {

// A persistent object whose buffers travel as they lie in memory: its parameter ints size the
// buffers, which are then registered in a fixed order, for reading on the sending side and for
// writing on the receiving side.
class TQUTIL_API InPlaceSerializable : public Serializable {
public:
    using TextPairs = std::vector<std::pair<std::string, std::string>>;

    ~InPlaceSerializable() override;
    // Appends the parameter ints to the empty vector.
    virtual void getBlockSerializationParameters(std::vector<int>& parameters) const = 0;
    // Registers the buffers with addDataBlock.
    virtual void getBlockSerialization(InPlaceSerDataHolder& holder) const = 0;
    // Sizes the buffers as the sender's parameters say.
    virtual void initDataFromParameters(const std::vector<int>& parameters) = 0;

protected:
    // Helpers for a parameter list of (name, value) pairs taken as opaque byte strings; both
    // sides call them at the same point of their overrides.
    // Appends the pair count, then the byte lengths of each name and value; a count or length
    // beyond an int fails with "Error_writing_file".
    void getBlockSerializationParameters(const TextPairs& pairs, std::vector<int>& parameters) const;
    // Registers each name, then its value.
    void getBlockSerialization(TextPairs& pairs, InPlaceSerDataHolder& holder) const;
    // Registers the bytes of the text; an empty text registers nothing.
    void getBlockSerialization(std::string& text, InPlaceSerDataHolder& holder) const;
    // Reads the pair count and the lengths from the cursor on and sizes the list with empty
    // texts, which the next registration of the list makes grow to those lengths as their bytes
    // arrive; the cursor ends behind them. Parameters that run out (a pair count beyond the
    // lengths that follow included) or are negative throw "Invalid_block_parameters".
    void initDataFromParameters(TextPairs& pairs, const std::vector<int>& parameters, int& cursor);

private:
    // The text lengths announced to initDataFromParameters and not yet registered.
    mutable std::vector<std::size_t> announcedLengths_;
};

}  // namespace vnbase

// The ordered data blocks of one in-place transfer, every one of positive length.
class TQUTIL_API InPlaceSerDataHolder {
public:
    explicit InPlaceSerDataHolder(std::shared_ptr<vnbase::InPlaceSerializable> object);

    // Appends the block; a length of 0 or less is ignored.
    void addDataBlock(long long length, void* address);
    // Appends a block of length bytes that the bytes written append to the text.
    void addGrowingText(std::size_t length, std::string& text);

protected:
    // A position in the registered blocks.
    struct Cursor {
        std::size_t block = 0;
        std::size_t offset = 0;
    };

    const std::shared_ptr<vnbase::InPlaceSerializable>& inPlaceObject() const { return object_; }
    void clearDataBlocks() { blocks_.clear(); }
    // The sum of the registered lengths.
    std::size_t totalDataSize() const;
    // Copies up to n bytes from the blocks at the cursor into flat, or from flat into the blocks,
    // and moves the cursor on; returns the number of bytes copied.
    std::size_t readBlocks(Cursor& cursor, char* flat, std::size_t n) const;
    std::size_t writeBlocks(Cursor& cursor, const char* flat, std::size_t n) const;

private:
    template <typename Copy>
    std::size_t walk(Cursor& cursor, std::size_t n, Copy copy) const;

    // Bytes at an address, or appended to a text.
    struct Block {
        std::size_t length;
        char* address;
        std::string* text;
    };

    std::shared_ptr<vnbase::InPlaceSerializable> object_;
    std::vector<Block> blocks_;
};
