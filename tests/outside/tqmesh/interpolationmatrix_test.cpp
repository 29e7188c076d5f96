#include "tqmesh/interpolationmatrix.h"

#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vnmesh::InterpolationMatrix;

InterpolationMatrix weights()
{
    InterpolationMatrix matrix;
    matrix.doubleRows = {{0.5, 0.25}, {1.0}};
    matrix.intRows = {{0, 3}, {7}};
    return matrix;
}

TEST(InterpolationMatrix, StartsEmptyAndScalesEveryDouble)
{
    InterpolationMatrix matrix;
    EXPECT_TRUE(matrix.doubleRows.empty());
    EXPECT_TRUE(matrix.intRows.empty());
    matrix = weights();
    matrix.scale(4);
    EXPECT_EQ(matrix.doubleRows, (std::vector<std::vector<double>>{{2, 1}, {4}}));
    EXPECT_EQ(matrix.intRows, weights().intRows);
}

TEST(InterpolationMatrix, RecordRoundTripAndTruncatedRecord)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    weights().serialize(out, options);
    InterpolationMatrix copy;
    ISerialBinaryMemoryStream in(bytes);
    copy.deserialize(in);
    EXPECT_EQ(copy.doubleRows, weights().doubleRows);
    EXPECT_EQ(copy.intRows, weights().intRows);

    bytes.resize(bytes.size() - 2);
    InterpolationMatrix kept = weights();
    kept.intRows.clear();
    ISerialBinaryMemoryStream truncated(bytes);
    EXPECT_ANY_THROW(kept.deserialize(truncated));
    EXPECT_EQ(kept.doubleRows, weights().doubleRows);
    EXPECT_TRUE(kept.intRows.empty());
}

TEST(InterpolationMatrix, ChecksumFoldsBothTables)
{
    EXPECT_EQ(weights().calculateCheckSum(), 0x5424741b0ccb54ccULL);
    InterpolationMatrix moved = weights();
    moved.intRows = {{0}, {3, 7}};
    EXPECT_NE(moved.calculateCheckSum(), weights().calculateCheckSum());
    InterpolationMatrix scaled = weights();
    scaled.scale(2);
    EXPECT_NE(scaled.calculateCheckSum(), weights().calculateCheckSum());
    tqstub::failOn("vnmesh::InterpolationMatrix::calculateCheckSum", "vnbase");
    EXPECT_EQ(thrownBy([] { weights().calculateCheckSum(); }).getMessage(0), "Stub_failure");
    tqstub::clear();
}

}  // namespace
