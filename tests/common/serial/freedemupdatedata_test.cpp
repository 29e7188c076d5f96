#include "serialtestutil.h"
#include "thrown.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/freedraweditgenericrep.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using vnutil::FreeDrawEditGenericRep;
using EdgeData = FreeDrawEditGenericRep::EdgeData;
using vnvec::DVec2;

std::vector<char> rawBytes(const vnbase::Serializable& record)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    record.serializeRaw(out, options);
    return bytes;
}

template <typename T>
T readRaw(const std::vector<char>& bytes)
{
    T record{};
    ISerialBinaryMemoryStream in(bytes);
    record.deserializeRaw(in);
    return record;
}

FreeDEMUpdateData readFree(const std::vector<char>& bytes)
{
    FreeDEMUpdateData record(99);
    ISerialBinaryMemoryStream in(bytes);
    record.deserializeRaw(in);
    return record;
}

void expectSameEdge(const EdgeData& a, const EdgeData& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.startVertex, b.startVertex);
    EXPECT_EQ(a.endVertex, b.endVertex);
    EXPECT_EQ(a.startParam, b.startParam);
    EXPECT_EQ(a.endParam, b.endParam);
    EXPECT_EQ(a.degree, b.degree);
    EXPECT_EQ(a.knots, b.knots);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.controlPoints, b.controlPoints);
    EXPECT_EQ(a.center, b.center);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.orientation, b.orientation);
}

void expectSameRep(const FreeDrawEditGenericRep& a, const FreeDrawEditGenericRep& b)
{
    EXPECT_EQ(a.numVertices, b.numVertices);
    EXPECT_EQ(a.numEdges, b.numEdges);
    EXPECT_EQ(a.vertices, b.vertices);
    ASSERT_EQ(a.edges.size(), b.edges.size());
    for (std::size_t i = 0; i < a.edges.size(); ++i) expectSameEdge(a.edges[i], b.edges[i]);
}

// Three vertices joined by a straight segment and a rational spline.
FreeDrawEditGenericRep segmentAndSpline()
{
    FreeDrawEditGenericRep rep;
    rep.numVertices = 3;
    rep.vertices = {DVec2(0, 0), DVec2(1, 0), DVec2(2, 1.5)};
    rep.numEdges = 2;
    EdgeData segment;
    segment.startVertex = 0;
    segment.endVertex = 1;
    segment.endParam = 1;
    EdgeData spline;
    spline.type = 2;
    spline.startVertex = 1;
    spline.endVertex = 2;
    spline.startParam = 0.25;
    spline.endParam = 0.75;
    spline.degree = 2;
    spline.knots = {0, 0, 0, 1, 1, 1};
    spline.weights = {1, 0.5, 1};
    spline.controlPoints = {DVec2(1, 0), DVec2(1.5, 1), DVec2(2, 1.5)};
    rep.edges = {segment, spline};
    return rep;
}

Layout& header(Layout& layout, int revision) { return layout.i(0).i(revision).i(1); }

TEST(FreeDrawEditGenericRepLayout, EdgeRecordOrder)
{
    FreeDrawEditGenericRep rep;
    rep.numVertices = 5;
    rep.vertices = {DVec2(1, 2)};
    rep.numEdges = 1;
    EdgeData arc;
    arc.type = 1;
    arc.degree = 3;
    arc.startVertex = 4;
    arc.endVertex = 6;
    arc.knots = {0.5};
    arc.weights = {2, 3};
    arc.controlPoints = {DVec2(7, 8)};
    arc.startParam = -1;
    arc.endParam = 9;
    arc.center = DVec2(10, 11);
    arc.radius = 12;
    arc.orientation = true;
    rep.edges = {arc};
    EXPECT_EQ(rawBytes(rep), Layout()
                                 .i(5).u(1).d(1).d(2)
                                 .i(1)
                                 .i(1).i(3).i(4).i(6)
                                 .u(1).d(0.5)
                                 .u(2).d(2).d(3)
                                 .u(1).d(7).d(8)
                                 .d(-1).d(9).d(10).d(11).d(12).b(true)
                                 .bytes());
}

TEST(FreeDrawEditGenericRepLayout, DefaultIsTwoZeroCounts)
{
    const FreeDrawEditGenericRep rep;
    EXPECT_EQ(rawBytes(rep), Layout().i(0).u(0).i(0).bytes());
    const EdgeData edge;
    expectSameEdge(edge, EdgeData{0, 0, 0, 0.0, 0.0, 0, {}, {}, {}, DVec2(0, 0), 0.0, false});
}

TEST(FreeDrawEditGenericRepRoundTrip, SegmentAndSplineInBothEncodings)
{
    const FreeDrawEditGenericRep rep = segmentAndSpline();
    BinaryEncoding binary;
    TextEncoding text;
    for (Encoding* encoding : std::vector<Encoding*>{&binary, &text}) {
        SCOPED_TRACE(encoding->name());
        encoding->out() << rep;
        FreeDrawEditGenericRep back;
        back.edges.resize(5);
        encoding->in() >> back;
        expectSameRep(back, rep);
    }
}

TEST(FreeDrawEditGenericRepRoundTrip, CountsAreNotCompared)
{
    // Four vertex coordinates under a vertex count of 2: both read as written.
    const auto rep = readRaw<FreeDrawEditGenericRep>(Layout().i(2).u(4).d(0).d(0).d(1).d(1).d(2).d(2).d(3).d(3).i(0).bytes());
    EXPECT_EQ(rep.numVertices, 2);
    EXPECT_EQ(rep.vertices.size(), 4u);
}

TEST(FreeDrawEditGenericRepErrors, NegativeEdgeCountFailsWithLengthError)
{
    const std::vector<char> bytes = Layout().i(0).u(0).i(-1).bytes();
    EXPECT_THROW(readRaw<FreeDrawEditGenericRep>(bytes), std::length_error);
}

TEST(FreeDrawEditGenericRepErrors, EdgeCountAboveTheEdgesHeldIsRefused)
{
    FreeDrawEditGenericRep rep = segmentAndSpline();
    rep.numEdges = 3;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    EXPECT_EQ(thrownBy([&] { rep.serializeRaw(out, options); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_TRUE(bytes.empty());
}

TEST(FreeDEMUpdateDataLayout, EmptyRecordIsHeaderAndThreeZeroCounts)
{
    const FreeDEMUpdateData record(6);
    EXPECT_EQ(record.kind, 1);
    const std::vector<char> bytes = rawBytes(record);
    Layout expected;
    EXPECT_EQ(bytes, header(expected, 6).u(0).u(0).u(0).bytes());
    const FreeDEMUpdateData back = readFree(bytes);
    EXPECT_EQ(back.revision, 6);
    EXPECT_TRUE(back.featureObjectIds.empty());
    EXPECT_TRUE(back.featureProperties.empty());
    EXPECT_TRUE(back.genericReps.empty());
}

TEST(FreeDEMUpdateDataLayout, MapsInAscendingFeatureId)
{
    FreeDEMUpdateData record(2);
    record.generateFreeUpdateData({{9, {1}}, {3, {4, 5}}}, {{8, {0x00, 0xff, 0x7f}}});
    record.setGenericRepVecSize(5, 1);
    record.setGenericRepVecSize(4, 0);
    Layout expected;
    header(expected, 2)
        .u(2).i(3).u(2).i(4).i(5).i(9).u(1).i(1)
        .u(1).i(8).u(3).c(0).c(static_cast<char>(0xff)).c(0x7f)
        .u(2).i(4).u(0).i(5).u(1).s("FreeDrawEditGenericRep").i(0).u(0).i(0);
    EXPECT_EQ(rawBytes(record), expected.bytes());
}

TEST(FreeDEMUpdateDataRoundTrip, FeaturesKeepTheirMapsInBothEncodings)
{
    FreeDEMUpdateData record(3);
    // Feature 1 only has properties, 2 only objects, 7 objects and representations.
    record.generateFreeUpdateData({{2, {10, 11}}, {7, {12}}}, {{1, {1, 2, 3, 200}}});
    record.setGenericRepVecSize(7, 2);
    record.getNewRep(7, 1) = segmentAndSpline();
    record.setGenericRepVecSize(8, 0);
    BinaryEncoding binary;
    TextEncoding text;
    for (Encoding* encoding : std::vector<Encoding*>{&binary, &text}) {
        SCOPED_TRACE(encoding->name());
        vnbase::Prop options;
        record.serializeRaw(encoding->out(), options);
        FreeDEMUpdateData back(-1);
        back.generateFreeUpdateData({{5, {5}}}, {{5, {5}}});
        back.setGenericRepVecSize(5, 1);
        back.deserializeRaw(encoding->in());
        EXPECT_EQ(back.revision, 3);
        EXPECT_EQ(back.featureObjectIds, record.featureObjectIds);
        EXPECT_EQ(back.featureProperties, record.featureProperties);
        ASSERT_EQ(back.genericReps.size(), 2u);
        ASSERT_EQ(back.genericReps.at(7).size(), 2u);
        expectSameRep(back.genericReps.at(7)[0], FreeDrawEditGenericRep());
        expectSameRep(back.genericReps.at(7)[1], segmentAndSpline());
        EXPECT_TRUE(back.genericReps.at(8).empty());
    }
}

TEST(FreeDEMUpdateDataReading, RepeatedFeatureIdKeepsTheLastValue)
{
    Layout bytes;
    header(bytes, 0).i(2).i(4).u(1).i(1).i(4).u(2).i(2).i(3).i(0).i(0);
    EXPECT_EQ(readFree(bytes.bytes()).featureObjectIds, (std::map<int, std::vector<int>>{{4, {2, 3}}}));
}

TEST(FreeDEMUpdateDataReading, NegativeEntryCountGivesAnEmptyMap)
{
    Layout bytes;
    header(bytes, 0).i(-3).i(1).i(6).u(1).c(42).i(0);
    const FreeDEMUpdateData back = readFree(bytes.bytes());
    EXPECT_TRUE(back.featureObjectIds.empty());
    EXPECT_EQ(back.featureProperties, (std::map<int, std::vector<unsigned char>>{{6, {42}}}));
}

TEST(FreeDEMUpdateDataReading, Failures)
{
    Layout badVersion;
    badVersion.i(1).i(0).i(1);
    Layout negativeBytes;
    header(negativeBytes, 0).i(0).i(1).i(6).i(-1);
    Layout negativeReps;
    header(negativeReps, 0).i(0).i(0).i(1).i(6).i(-2);
    Layout foreignRep;
    header(foreignRep, 0).i(0).i(0).i(1).i(6).i(1).s("VectorInt").i(0).u(0).i(0);
    Layout truncated;
    header(truncated, 0).i(1).i(6);

    EXPECT_EQ(thrownBy([&] { readFree(badVersion.bytes()); }).getMessage(0), "Incompatible_native_file_version");
    EXPECT_THROW(readFree(negativeBytes.bytes()), std::length_error);
    EXPECT_THROW(readFree(negativeReps.bytes()), std::length_error);
    EXPECT_EQ(thrownBy([&] { readFree(foreignRep.bytes()); }).getMessage(0), "Incompatible_version");
    EXPECT_EQ(thrownBy([&] { readFree(truncated.bytes()); }).getMessage(0), END_OF_FILE_REACHED);
}

TEST(FreeDEMUpdateDataFilling, SetGenericRepVecSizeReplacesTheList)
{
    FreeDEMUpdateData record(1);
    record.setGenericRepVecSize(7, 3);
    for (int i = 0; i < 3; ++i) record.getNewRep(7, i) = segmentAndSpline();
    record.setGenericRepVecSize(7, 2);
    ASSERT_EQ(record.genericReps.at(7).size(), 2u);
    for (const FreeDrawEditGenericRep& rep : record.genericReps.at(7)) expectSameRep(rep, FreeDrawEditGenericRep());
    EXPECT_EQ(&record.getNewRep(7, 1), &record.genericReps.at(7)[1]);
}

TEST(FreeDEMUpdateDataFilling, NegativeSizeFailsAndKeepsTheList)
{
    FreeDEMUpdateData record(1);
    record.setGenericRepVecSize(7, 1);
    record.getNewRep(7, 0) = segmentAndSpline();
    EXPECT_THROW(record.setGenericRepVecSize(7, -1), std::bad_alloc);
    ASSERT_EQ(record.genericReps.at(7).size(), 1u);
    expectSameRep(record.genericReps.at(7)[0], segmentAndSpline());
    EXPECT_THROW(record.setGenericRepVecSize(3, -1), std::bad_alloc);
    EXPECT_TRUE(record.genericReps.at(3).empty());
}

TEST(FreeDEMUpdateDataFilling, GenerateReplacesTwoMapsAndLeavesTheRepresentations)
{
    FreeDEMUpdateData record(1);
    record.setGenericRepVecSize(4, 1);
    record.generateFreeUpdateData({{1, {1}}}, {{1, {1}}});
    record.generateFreeUpdateData({{2, {2}}}, {{3, {3}}});
    EXPECT_EQ(record.featureObjectIds, (std::map<int, std::vector<int>>{{2, {2}}}));
    EXPECT_EQ(record.featureProperties, (std::map<int, std::vector<unsigned char>>{{3, {3}}}));
    ASSERT_EQ(record.genericReps.size(), 1u);
    EXPECT_EQ(record.genericReps.at(4).size(), 1u);
    EXPECT_EQ(record.revision, 1);
    EXPECT_EQ(record.kind, 1);
}

}  // namespace
