#include "tqutil/inplaceblockserialization.h"

#include "serialtestutil.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace {

using TextPairs = vnbase::InPlaceSerializable::TextPairs;

// Parameters: the number of doubles, then the pair helpers' ints; buffers: the doubles, then the pairs.
class Buffers : public vnbase::InPlaceSerializable {
public:
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "Buffers"; }

    void getBlockSerializationParameters(std::vector<int>& parameters) const override
    {
        parameters.push_back(static_cast<int>(values.size()));
        InPlaceSerializable::getBlockSerializationParameters(pairs, parameters);
    }
    void getBlockSerialization(InPlaceSerDataHolder& holder) const override
    {
        holder.addDataBlock(static_cast<int>(values.size() * sizeof(double)), const_cast<double*>(values.data()));
        InPlaceSerializable::getBlockSerialization(const_cast<TextPairs&>(pairs), holder);
    }
    void initDataFromParameters(const std::vector<int>& parameters) override
    {
        int cursor = 0;
        values.resize(static_cast<std::size_t>(parameters.at(cursor++)));
        InPlaceSerializable::initDataFromParameters(pairs, parameters, cursor);
        EXPECT_EQ(cursor, static_cast<int>(parameters.size()));
    }

    std::vector<double> values;
    TextPairs pairs;
};

// No parameters, one buffer of a fixed size.
class Triple : public vnbase::InPlaceSerializable {
public:
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "Triple"; }
    void getBlockSerializationParameters(std::vector<int>&) const override {}
    void getBlockSerialization(InPlaceSerDataHolder& holder) const override
    {
        holder.addDataBlock(sizeof(ints), const_cast<int*>(ints.data()));
    }
    void initDataFromParameters(const std::vector<int>& parameters) override { EXPECT_TRUE(parameters.empty()); }

    std::array<int, 3> ints{};
};

std::shared_ptr<Buffers> sample()
{
    auto object = std::make_shared<Buffers>();
    object->values = {1.5, -2.0};
    object->pairs = {{"a", "xyz"}, {"", "v"}, {"name", ""}};
    return object;
}

std::vector<char> withText(Layout layout, const std::string& text)
{
    std::vector<char> bytes = layout.bytes();
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The whole stream of a sender, fetched with the given maximum.
std::vector<char> streamOf(InPlaceBlockSerialization& sender, int maxLength)
{
    std::vector<char> stream, block;
    for (int i = 0; i < 1000; ++i) {
        sender.getBlock(maxLength, block);
        if (block.empty()) break;
        EXPECT_LE(block.size(), static_cast<std::size_t>(maxLength));
        stream.insert(stream.end(), block.begin(), block.end());
    }
    return stream;
}

// The stream cut into blocks of the given lengths, in turn.
void putCut(InPlaceBlockDeserialization& receiver, const std::vector<char>& stream, const std::vector<std::size_t>& lengths)
{
    std::size_t at = 0;
    for (std::size_t i = 0; at < stream.size(); ++i) {
        const std::size_t n = std::min(lengths[i % lengths.size()], stream.size() - at);
        receiver.putBlock({stream.begin() + static_cast<std::ptrdiff_t>(at),
                           stream.begin() + static_cast<std::ptrdiff_t>(at + n)});
        at += n;
    }
}

const std::vector<char> sampleStream = withText(
    Layout().i(8).i(2).i(3).i(1).i(3).i(0).i(1).i(4).i(0).d(1.5).d(-2.0), "axyzvname");

TEST(InPlaceTransfer, StreamIsCountParametersThenBuffersWithoutEmptyOnes)
{
    InPlaceBlockSerialization sender(sample());
    std::vector<char> block{'x'};
    sender.getBlock(100, block);
    EXPECT_TRUE(block.empty()) << "before init";

    sender.init();
    for (int maxLength : {1, 3, 4, 7, 100}) {
        SCOPED_TRACE(maxLength);
        EXPECT_EQ(streamOf(sender, maxLength), sampleStream);
        sender.init();
    }
    for (int nothing : {0, -1}) {
        sender.getBlock(nothing, block);
        EXPECT_TRUE(block.empty());
    }
    sender.getBlock(4, block);
    EXPECT_EQ(block, Layout().i(8).bytes()) << "position kept by non-positive maxima";
}

TEST(InPlaceTransfer, ReceiverGetsTheSameObjectFromAnyCut)
{
    const std::vector<std::vector<std::size_t>> cuts{
        {sampleStream.size()}, {1}, {3}, {4}, {2, 5}, {4, 32, 1}, {36 + 3}, {0, 6}};
    for (const auto& lengths : cuts) {
        SCOPED_TRACE(testing::PrintToString(lengths));
        auto target = std::make_shared<Buffers>();
        target->values = {9.0, 9.0, 9.0, 9.0};
        target->pairs = {{"old", "old"}, {"o", "o"}, {"x", "y"}, {"surplus", "pair"}};
        InPlaceBlockDeserialization receiver(target);
        putCut(receiver, sampleStream, lengths);
        receiver.done();
        EXPECT_EQ(target->values, sample()->values);
        EXPECT_EQ(target->pairs, sample()->pairs);
    }
}

TEST(InPlaceTransfer, DataBytesAreInTheObjectWhenPutBlockReturns)
{
    auto target = std::make_shared<Buffers>();
    InPlaceBlockDeserialization receiver(target);
    const std::size_t firstDouble = 9 * sizeof(int) + sizeof(double);
    receiver.putBlock({sampleStream.begin(), sampleStream.begin() + firstDouble});
    ASSERT_EQ(target->values.size(), 2u);
    EXPECT_EQ(target->values[0], 1.5);
    receiver.putBlock({sampleStream.begin() + firstDouble, sampleStream.end()});
    EXPECT_EQ(target->pairs[2].first, "name");
}

TEST(InPlaceTransfer, ObjectWithoutParameters)
{
    auto source = std::make_shared<Triple>();
    source->ints = {7, -8, 9};
    InPlaceBlockSerialization sender(source);
    sender.init();
    const std::vector<char> stream = streamOf(sender, 5);
    EXPECT_EQ(stream, Layout().i(0).i(7).i(-8).i(9).bytes());

    auto target = std::make_shared<Triple>();
    InPlaceBlockDeserialization receiver(target);
    receiver.putBlock({stream.begin(), stream.begin() + 4});
    receiver.putBlock({stream.begin() + 4, stream.begin() + 6});
    receiver.putBlock({stream.begin() + 6, stream.end()});
    EXPECT_EQ(target->ints, source->ints);
}

TEST(InPlaceTransfer, NegativeCountIsRefusedForGood)
{
    InPlaceBlockDeserialization receiver(std::make_shared<Triple>());
    const std::vector<char> count = Layout().i(-1).bytes();
    receiver.putBlock({count.begin(), count.begin() + 2});
    for (int i = 0; i < 2; ++i) {
        const vnbase::Exception e = thrownBy([&] { receiver.putBlock({count.begin() + 2, count.end()}); });
        EXPECT_EQ(e.getMessage(0), "Invalid_block_parameters");
        EXPECT_EQ(e.getParamSecond(0, 0), "-1");
    }
}

TEST(InPlaceTransfer, BytesBeyondTheBuffersAreRefusedWithoutWritingAny)
{
    const std::vector<char> stream = Layout().i(0).i(1).i(2).i(3).bytes();
    struct Case {
        const char* name;
        std::vector<std::size_t> before;  // cut of the stream's first bytes
        std::size_t excess;               // bytes sent after them in one block
    } const cases[] = {
        {"with the parameters", {}, 1},
        {"after the count", {4}, 4},
        {"in the data", {4, 4}, 2},
        {"after the last byte", {16}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<Triple>();
        target->ints = {-5, -5, -5};
        InPlaceBlockDeserialization receiver(target);
        std::size_t at = 0;
        for (std::size_t n : c.before) {
            receiver.putBlock({stream.begin() + at, stream.begin() + at + n});
            at += n;
        }
        const std::array<int, 3> before = target->ints;
        std::vector<unsigned char> last(stream.begin() + at, stream.end());
        last.insert(last.end(), c.excess, 0x55);
        const vnbase::Exception e = thrownBy([&] { receiver.putBlock(last); });
        EXPECT_EQ(e.getMessage(0), "Too_much_block_data");
        EXPECT_EQ(target->ints, before);
    }
}

TEST(InPlaceTransfer, PairParametersThatRunOutOrAreNegativeAreRefused)
{
    const std::vector<std::vector<char>> streams{
        Layout().i(2).i(0).i(1).bytes(),              // one pair announced, its lengths missing
        Layout().i(4).i(0).i(1).i(2).i(-3).bytes(),   // a negative length
        Layout().i(2).i(0).i(-1).bytes(),             // a negative pair count
    };
    for (const auto& stream : streams) {
        InPlaceBlockDeserialization receiver(std::make_shared<Buffers>());
        EXPECT_EQ(thrownBy([&] { putCut(receiver, stream, {stream.size()}); }).getMessage(0), "Invalid_block_parameters");
    }
}

TEST(InPlaceTransfer, DoneRefusesATransferThatStopsEarly)
{
    const struct {
        const char* name;
        std::size_t sent;
        unsigned long missing;
    } cases[] = {
        {"nothing", 0, 4},
        {"part of the count", 3, 1},
        {"part of the parameters", 10, 26},
        {"part of the data", sampleStream.size() - 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InPlaceBlockDeserialization receiver(std::make_shared<Buffers>());
        if (c.sent > 0) receiver.putBlock({sampleStream.begin(), sampleStream.begin() + static_cast<std::ptrdiff_t>(c.sent)});
        const vnbase::Exception e = thrownBy([&] { receiver.done(); });
        EXPECT_EQ(e.getMessage(0), END_OF_FILE_REACHED);
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.missing));
    }
    InPlaceBlockDeserialization complete(std::make_shared<Buffers>());
    complete.putBlock({sampleStream.begin(), sampleStream.end()});
    complete.done();
}

TEST(InPlaceTransfer, PairCountBeyondTheParametersIsRefusedBeforeSizing)
{
    const std::vector<char> stream = Layout().i(3).i(0).i(INT_MAX).i(1).bytes();
    InPlaceBlockDeserialization receiver(std::make_shared<Buffers>());
    EXPECT_EQ(thrownBy([&] { putCut(receiver, stream, {stream.size()}); }).getMessage(0), "Invalid_block_parameters");
}

// Text lengths are only announced: the texts grow with the bytes that arrive.
TEST(InPlaceTransfer, AnnouncedTextLengthsAreNotAllocated)
{
    auto target = std::make_shared<Buffers>();
    InPlaceBlockDeserialization receiver(target);
    const std::vector<char> stream = withText(Layout().i(4).i(0).i(1).i(INT_MAX).i(INT_MAX), "abc");
    putCut(receiver, stream, {stream.size()});
    ASSERT_EQ(target->pairs.size(), 1u);
    EXPECT_EQ(target->pairs[0].first, "abc");
    EXPECT_LT(target->pairs[0].first.capacity(), std::size_t{1} << 20);
    EXPECT_TRUE(target->pairs[0].second.empty());
    const vnbase::Exception e = thrownBy([&] { receiver.done(); });
    EXPECT_EQ(e.getMessage(0), END_OF_FILE_REACHED);
    EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(2ul * INT_MAX - 3));
}

// A block longer than an int travels whole; its pages are never touched beyond the first bytes.
TEST(InPlaceTransfer, BlocksLongerThanAnIntAreKept)
{
    class Big : public vnbase::InPlaceSerializable {
    public:
        void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
        void deserializeRaw(ISerialStream&) override {}
        std::string getClassID() const override { return "Big"; }
        void getBlockSerializationParameters(std::vector<int>&) const override {}
        void getBlockSerialization(InPlaceSerDataHolder& holder) const override
        {
            holder.addDataBlock(3LL << 30, const_cast<char*>(bytes));
        }
        void initDataFromParameters(const std::vector<int>&) override {}
        const char* bytes = nullptr;
    };
    const std::size_t length = std::size_t{3} << 30;
    void* pages = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    auto object = std::make_shared<Big>();
    object->bytes = static_cast<const char*>(pages);
    InPlaceBlockSerialization sender(object);
    sender.init();
    std::vector<char> block;
    sender.getBlock(16, block);
    EXPECT_EQ(block.size(), 16u);
    munmap(pages, length);
}

}  // namespace
