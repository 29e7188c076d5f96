#pragma once

#include "tqutil/blockserialization.h"
#include "tqutil/inplaceserializable.h"
#include "tqutil/tqutil_export.h"

#include <memory>
#include <vector>

// Sends an in-place object as a stream of blocks: the parameter count, the parameter ints and
// then the bytes of every registered buffer, without separators.
class TQUTIL_API InPlaceBlockSerialization : public BlockSerialization, public InPlaceSerDataHolder {
public:
    explicit InPlaceBlockSerialization(std::shared_ptr<vnbase::InPlaceSerializable> object);

    // Builds the block list afresh and restarts the stream.
    void init() override;
    // The next stream bytes, at most maxLength; a maximum of 0 or less gives an empty block and
    // keeps the position.
    void getBlock(int maxLength, std::vector<char>& block) override;

    // Registers a private copy of the ints, kept as long as the serializer.
    void addIntBlock(int value);
    void addIntBlock(std::vector<int>& values);

private:
    std::vector<std::shared_ptr<std::vector<int>>> intBlocks_;
    Cursor cursor_;
};

// Receives the stream of an InPlaceBlockSerialization into an object of the sender's class:
// sizes its buffers from the parameters, then writes the data bytes straight into them.
class TQUTIL_API InPlaceBlockDeserialization : public BlockDeserialization, public InPlaceSerDataHolder {
public:
    explicit InPlaceBlockDeserialization(std::shared_ptr<vnbase::InPlaceSerializable> object);

    // A negative parameter count throws "Invalid_block_parameters"; data bytes beyond the
    // registered buffers throw "Too_much_block_data" and none of the block is written.
    void putBlock(const std::vector<unsigned char>& block) override;
    // The object is complete with its last data byte: before, "End_of_file_reached" with
    // "File_block_size" the bytes still missing of the part awaited (count, parameters or data).
    void done() override;

private:
    enum class Phase { count, parameters, data };

    void takeCount();
    void takeParameters();
    void writeData(const char* data, std::size_t n);

    Phase phase_ = Phase::count;
    std::vector<char> pending_;
    int parameterCount_ = 0;
    Cursor cursor_;
    std::size_t dataLeft_ = 0;
};
