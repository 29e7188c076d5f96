/*
 * Checks the two ways of moving a serialized object as bytes: by offset with Serialization and
 * Deserialization, and as a sequence of blocks with BlockSerialization and BlockDeserialization.
 * The sequence starts with the payload length as an 8-byte double, so a receiver can tell when a
 * transfer stopped early. A block sender needs init before its first getBlock, and a receiver
 * takes blocks through putBlock and builds the object in done. The payload from payloadOf serves
 * as the reference that blocks are compared with.
 */
#include "tqutil/blockserialization.h"
#include "tqutil/serialization.h"

#include "modelrecords.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

using ByteTransfer = UtilFactoryTest;

// The range is half open: from is included and to is not, so equal bounds give an empty block.
std::vector<char> slice(const std::vector<char>& bytes, std::size_t from, std::size_t to)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::vector<unsigned char> unsignedBytes(const std::vector<char>& bytes) { return {bytes.begin(), bytes.end()}; }

// The length header as the sender emits it: the raw memory of a double, in the byte order of the
// machine.
std::vector<unsigned char> headerOf(double length)
{
    unsigned char raw[sizeof(double)];
    std::memcpy(raw, &length, sizeof(double));
    return {raw, raw + sizeof(double)};
}

// A range is cut to the payload instead of being refused. Offset -4 with length 10 ends at 6, so
// bytes 0 to 5 are served. INT_MIN with INT_MAX ends at -1 and gives nothing, and INT_MAX twice
// must not wrap around to a valid end.
TEST_F(ByteTransfer, SerializationServesClampedRangesOfThePayload)
{
    const auto object = vectorInt({7, -3, 11});
    const std::vector<char> payload = payloadOf(*object);
    const Serialization serialization(object);
    const int size = serialization.getSize();
    ASSERT_EQ(size, static_cast<int>(payload.size()));

    struct Case {
        const char* name;
        int offset, length;
        int from, to;
    } const cases[] = {
        {"whole", 0, size, 0, size},
        {"inner range", 5, 10, 5, 15},
        {"negative offset starts at 0", -4, 10, 0, 6},
        {"runs past the end", size - 3, 100, size - 3, size},
        {"offset at the end", size, 5, 0, 0},
        {"offset past the end", size + 10, 5, 0, 0},
        {"zero length", 3, 0, 0, 0},
        {"negative length", 6, -2, 0, 0},
        {"end does not overflow", INT_MAX, INT_MAX, 0, 0},
        {"whole from far below", INT_MIN, INT_MAX, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The block starts with a stray byte, so getBlock has to replace the content even when it
        // has nothing to serve.
        std::vector<char> block{'x'};
        serialization.getBlock(c.offset, c.length, block);
        EXPECT_EQ(block, slice(payload, c.from, c.to));
    }
}

// Each block goes to its own offset, so order does not matter, and where blocks overlap they carry
// the same bytes.
TEST_F(ByteTransfer, DeserializationAssemblesRangesInAnyOrder)
{
    const std::vector<char> payload = payloadOf(*vectorInt({1, 2, 3, 4}));
    const int size = static_cast<int>(payload.size());
    Deserialization target(size);
    // Back to front, overlapping, and one block that runs past the end.
    std::vector<char> tail = slice(payload, 20, payload.size());
    tail.push_back('z');
    // The added 'z' falls one byte behind the end and must be dropped; the block after it lies
    // wholly outside and must have no effect.
    target.setBlock(20, tail);
    target.setBlock(size + 3, {'q'});
    target.setBlock(7, slice(payload, 7, 25));
    target.setBlock(0, slice(payload, 0, 9));

    // Each call reads the collected bytes from the start and yields a separate object, so the
    // first call must not use them up.
    const auto first = target.getSerializable();
    const auto second = target.getSerializable();
    EXPECT_NE(first, second);
    EXPECT_EQ(intsOf(first), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(intsOf(second), (std::vector<int>{1, 2, 3, 4}));
}

// The element count is in the part that was sent, so the vector still gets two elements; their 8
// unsent bytes read as zero.
TEST_F(ByteTransfer, DeserializationReadsZerosWhereNothingWasWritten)
{
    const std::vector<char> payload = payloadOf(*vectorInt({5, 6}));
    Deserialization target(static_cast<int>(payload.size()));
    // Everything but the two element ints at the end.
    target.setBlock(0, slice(payload, 0, payload.size() - 2 * sizeof(int)));
    EXPECT_EQ(intsOf(target.getSerializable()), (std::vector<int>{0, 0}));
}

TEST_F(ByteTransfer, DeserializationFailures)
{
    EXPECT_EQ(thrownBy([] { Deserialization(0).getSerializable(); }).getMessage(0), END_OF_FILE_REACHED);
    // A negative size already fails in the constructor, whereas size 0 is accepted and fails only
    // when an object is asked for.
    EXPECT_THROW(Deserialization{-1}, std::bad_alloc);

    Deserialization unknown(static_cast<int>(payloadOf(OtherRecord()).size()));
    unknown.setBlock(0, payloadOf(OtherRecord()));
    EXPECT_EQ(thrownBy([&] { unknown.getSerializable(); }).getMessage(0), "Unknown_class");

    const std::vector<char> payload = payloadOf(*vectorInt({1}));
    // One byte too small for the payload. The full block is cut to that size, and the read then
    // runs out of bytes.
    Deserialization cut(static_cast<int>(payload.size()) - 1);
    cut.setBlock(0, payload);
    EXPECT_EQ(thrownBy([&] { cut.getSerializable(); }).getMessage(0), END_OF_FILE_REACHED);
}

// The blocks of one sequence with the same maximum each time, up to and including the first empty one.
std::vector<std::vector<char>> sequence(BlockSerialization& sender, int maxLength)
{
    std::vector<std::vector<char>> blocks;
    // The limit of 1000 blocks stops the loop if a sender never returns an empty one.
    do {
        blocks.emplace_back();
        sender.getBlock(maxLength, blocks.back());
    } while (!blocks.back().empty() && blocks.size() < 1000);
    return blocks;
}

TEST_F(ByteTransfer, BlocksAreFullUntilTheRestThenEmpty)
{
    const auto object = vectorInt({1, 2, 3, 4, 5, 6, 7});
    const std::vector<char> payload = payloadOf(*object);
    const auto header = headerOf(double(payload.size()));
    std::vector<char> expected(header.begin(), header.end());
    expected.insert(expected.end(), payload.begin(), payload.end());

    // 8 yields the header alone, 9 adds the first payload byte to it, and the sizes around the
    // total test a last block that fits exactly or is not filled.
    for (int k : {8, 9, 13, static_cast<int>(expected.size()), static_cast<int>(expected.size()) + 1, 4096}) {
        SCOPED_TRACE(k);
        BlockSerialization sender(object);
        sender.init();
        const auto blocks = sequence(sender, k);
        std::vector<char> joined;
        // The last block of the sequence is the empty one, so it is left out of the size check.
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            const std::size_t left = expected.size() - joined.size();
            EXPECT_EQ(blocks[i].size(), std::min<std::size_t>(k, left)) << i;
            joined.insert(joined.end(), blocks[i].begin(), blocks[i].end());
        }
        EXPECT_EQ(joined, expected);
        // The end is lasting: asking again gives an empty block and clears what the caller had in
        // it.
        std::vector<char> more{'x'};
        sender.getBlock(k, more);
        EXPECT_TRUE(more.empty());
    }
}

TEST_F(ByteTransfer, SmallAndNonPositiveMaximaKeepThePosition)
{
    const auto object = vectorInt({9, 8});
    const std::vector<char> payload = payloadOf(*object);
    BlockSerialization sender(object);
    sender.init();

    std::vector<char> block;
    sender.getBlock(8, block);
    EXPECT_EQ(unsignedBytes(block), headerOf(double(payload.size())));
    // A maximum of zero or less gives an empty block although data is left, so an empty block
    // means the end only for a positive maximum. The position must not move: the next 3 bytes are
    // the first of the payload.
    for (int nothing : {0, -5}) {
        sender.getBlock(nothing, block);
        EXPECT_TRUE(block.empty()) << nothing;
    }
    sender.getBlock(3, block);
    EXPECT_EQ(block, slice(payload, 0, 3));

    // A repeated init serializes afresh and starts over; a first maximum below 8 still gets the
    // whole header and nothing else.
    sender.init();
    sender.getBlock(2, block);
    EXPECT_EQ(unsignedBytes(block), headerOf(double(payload.size())));
    sender.getBlock(1000, block);
    EXPECT_EQ(block, payload);
}

// A sender's sequence cut at every position of the given lengths, in turn.
std::vector<std::vector<unsigned char>> cutInto(const std::vector<char>& stream, const std::vector<std::size_t>& lengths)
{
    std::vector<std::vector<unsigned char>> blocks;
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        // The lengths are used in a cycle. A 0 gives an empty block, but at least one must be
        // positive or the loop would not end.
        const std::size_t n = std::min(lengths[i % lengths.size()], stream.size() - at);
        blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return blocks;
}

TEST_F(ByteTransfer, BlockDeserializationReadsAnyCutOfTheSequence)
{
    const std::vector<int> ints{4, -4, 400, 0, 1 << 30};
    const auto object = vectorInt(ints);
    BlockSerialization sender(object);
    sender.init();
    std::vector<char> stream;
    for (const auto& block : sequence(sender, 4096)) stream.insert(stream.end(), block.begin(), block.end());

    // With {3} the header is spread over three blocks, and the third already holds a payload byte.
    // {8, 1} separates header and payload cleanly at first, and {5, 0, 11} has empty blocks in
    // between.
    const std::vector<std::vector<std::size_t>> cuts{{stream.size()}, {8, 1}, {8}, {3}, {1}, {5, 0, 11}};
    for (const auto& lengths : cuts) {
        SCOPED_TRACE(testing::PrintToString(lengths));
        auto target = vectorInt({});
        BlockDeserialization receiver(target);
        for (const auto& block : cutInto(stream, lengths)) receiver.putBlock(block);
        receiver.done();
        EXPECT_EQ(*target->getVector(), ints);
        // Calling done again must read the same bytes with the same result, so the vector is
        // replaced and not extended.
        receiver.done();
        EXPECT_EQ(*target->getVector(), ints);
    }
}

TEST_F(ByteTransfer, BlockDeserializationFailures)
{
    const auto empty = [] {
        BlockDeserialization receiver(vectorInt({}));
        receiver.done();
    };
    EXPECT_EQ(thrownBy(empty).getMessage(0), END_OF_FILE_REACHED);

    BlockSerialization sender(vectorInt({3}));
    sender.init();
    std::vector<char> first, second;
    // 14 bytes are the 8 of the header and the first 6 of the payload, so the split falls inside
    // the payload.
    sender.getBlock(14, first);
    sender.getBlock(1000, second);

    auto other = std::make_shared<OtherRecord>();
    BlockDeserialization wrongClass(other);
    wrongClass.putBlock(unsignedBytes(first));
    wrongClass.putBlock(unsignedBytes(second));
    EXPECT_EQ(thrownBy([&] { wrongClass.done(); }).getMessage(0), "Incompatible_version");

    // Too few bytes fail; the bytes stay, so the rest may still come.
    auto target = vectorInt({});
    BlockDeserialization receiver(target);
    receiver.putBlock(unsignedBytes(first));
    EXPECT_EQ(thrownBy([&] { receiver.done(); }).getMessage(0), END_OF_FILE_REACHED);
    receiver.putBlock(unsignedBytes(second));
    receiver.done();
    EXPECT_EQ(*target->getVector(), std::vector<int>{3});

    // None of these can be a size in memory. They are refused in putBlock as soon as the header is
    // complete, before done is called.
    for (double length : {-1.0, std::nan(""), 1e300, std::numeric_limits<double>::infinity()}) {
        BlockDeserialization bad(vectorInt({}));
        EXPECT_THROW(bad.putBlock(headerOf(length)), std::bad_alloc) << length;
    }
}

TEST_F(ByteTransfer, BlockDeserializationRefusesATransferThatStopsEarly)
{
    BlockSerialization sender(vectorInt({3, 4}));
    sender.init();
    std::vector<char> stream;
    for (const auto& block : sequence(sender, 4096)) stream.insert(stream.end(), block.begin(), block.end());
    // What remains without the 8 header bytes.
    const std::size_t payload = stream.size() - 8;

    struct Case {
        const char* name;
        std::vector<unsigned char> sent;
        // How many bytes done must report as lacking. With 3 bytes of the header it is 5, since
        // the payload length is not known before the header is complete.
        unsigned long missing;
    };
    std::vector<unsigned char> longer = headerOf(static_cast<double>(payload + 4));
    longer.insert(longer.end(), stream.begin() + 8, stream.end());
    // A length of 1e12 does not fail in putBlock, so announcing it must not reserve that much
    // memory; the shortage is reported in done.
    std::vector<unsigned char> huge = headerOf(1e12);
    huge.insert(huge.end(), stream.begin() + 8, stream.end());
    const Case cases[] = {
        {"part of the header", unsignedBytes(slice(stream, 0, 3)), 5},
        {"the header alone", unsignedBytes(slice(stream, 0, 8)), static_cast<unsigned long>(payload)},
        {"one byte short", unsignedBytes(slice(stream, 0, stream.size() - 1)), 1},
        // The object is complete, but the sender announced more.
        {"a complete object under a longer length", longer, 4},
        {"a huge announced length", huge, static_cast<unsigned long>(1e12 - static_cast<double>(payload))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 9 must survive: done has to find the shortage before it changes the target, even
        // where the object's own bytes are complete.
        auto target = vectorInt({9});
        BlockDeserialization receiver(target);
        receiver.putBlock(c.sent);
        const vnbase::Exception e = thrownBy([&] { receiver.done(); });
        EXPECT_EQ(e.getMessage(0), END_OF_FILE_REACHED);
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.missing));
        EXPECT_EQ(*target->getVector(), std::vector<int>{9});
    }
}

}  // namespace
