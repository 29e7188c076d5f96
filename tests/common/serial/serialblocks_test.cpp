/*
 * Checks that writing through writeInBlocks gives a stream the same content as writing to it
 * directly. One writer function is run both ways on binary and text streams and the results are
 * compared. Further tests cover a derived stream that counts its calls and a writer that throws
 * halfway.
 */
#include "tqutil/serialblocks.h"

#include "serialtestutil.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Values, comments, strings and an array over many blocks, with a nested run in blocks.
void serialblocksWriteMany(OSerialStream& out)
{
    for (int i = 0; i < 300; ++i) {
        out << i << 0.5 * i << (i % 2 == 0);
        out.writeComment("row");
        out << std::string("ab\xC3");
    }
    // In the direct runs this is the only use of blocks; in the blocked runs it is nested in
    // another one. The array alone has 2400 bytes, and the 7 after it shows that order is kept.
    writeInBlocks(out, [](OSerialStream& inner) { inner << std::vector<double>(300, 1.5) << 7; });
}

TEST(SerialBlocks, StreamsGetWhatTheyWouldGetDirectly)
{
    // Both targets start with a byte, so a blocked run that overwrote existing content would
    // differ.
    std::vector<char> direct = {'x'};
    OSerialBinaryMemoryStream directOut(direct);
    serialblocksWriteMany(directOut);
    std::vector<char> blocked = {'x'};
    OSerialBinaryMemoryStream blockedOut(blocked);
    writeInBlocks(blockedOut, serialblocksWriteMany);
    EXPECT_EQ(blocked, direct);

    std::ostringstream directText, blockedText;
    OSerialTextStream directTextOut(directText);
    serialblocksWriteMany(directTextOut);
    OSerialTextStream blockedTextOut(blockedText);
    writeInBlocks(blockedTextOut, serialblocksWriteMany);
    EXPECT_EQ(blockedText.str(), directText.str());
}

// A memory stream of a derived class keeps its own operations.
TEST(SerialBlocks, DerivedMemoryStreamSeesEveryValue)
{
    std::vector<char> target;
    CountingOutput out(target);
    writeInBlocks(out, [](OSerialStream& s) { s.writeInt(1); s.writeInt(2); });
    // Handing over finished bytes would give the right target but leave this count at 0.
    EXPECT_EQ(out.ints, 2);
    EXPECT_EQ(target, Layout().i(1).i(2).bytes());
}

TEST(SerialBlocks, FailedWriterLeavesWhatItWroteBefore)
{
    std::vector<char> target;
    OSerialBinaryMemoryStream out(target);
    EXPECT_THROW(writeInBlocks(out,
                               [](OSerialStream& s) {
                                   s << 1 << 2.5;
                                   throw std::runtime_error("refused");
                               }),
                 std::runtime_error);
    // The exception reaches the caller, yet the values written before it must not be lost with the
    // block.
    EXPECT_EQ(target, Layout().i(1).d(2.5).bytes());
}

}  // namespace
