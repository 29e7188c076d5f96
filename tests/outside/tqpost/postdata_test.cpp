/*
 * Checks how PostData owns, copies, stores and reports its contents. The mesh and value arrays sit
 * behind shared pointers, so copies and share() refer to the same arrays, while the particle
 * members are plain values that each copy has for itself. Records are written and read through
 * memory streams, and a failed read must leave the set as it was. The last tests work through the
 * call recorder, whose canned results replace the computed answers and whose armed failures make a
 * named method throw.
 */
#include "tqpost/initializepost.h"
#include "tqpost/postdata.h"

#include "storedrecord.h"
#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// The recorder is shared by the whole program, so it is cleared before and after each test;
// several tests count its lines exactly.
class PostDataTest : public ::testing::Test {
protected:
    void SetUp() override { tqstub::clear(); }
    void TearDown() override { tqstub::clear(); }
};

// A set with every member filled.
std::shared_ptr<PostData> filledSet()
{
    // The 2 and 5 come back in the description "PostData 2 5". The rows of P and D differ in
    // length, and D has an empty one, so that a record has to keep the length of each row.
    auto set = std::make_shared<PostData>(2, 5);
    *set->P = {{0, 1, 2}, {3, 4}};
    *set->T = {{0, 1}, {1, 2}, {2, 0}};
    *set->D = {{7.5}, {}, {1, 2, 3, 4}};
    *set->grouping = {3, 1};
    *set->E = {{9}};
    *set->N = {{8}};
    *set->elind = {4, 5};
    set->parttime = {0, 0.5};
    set->partvel = {{1, 2}, {3}};
    set->partgroup = {6};
    set->parthstart = 0.125;
    set->parthmax = 2.5;
    set->parttend = 10;
    set->partmaxsteps = 42;
    set->partstill = {0, 1, 1};
    return set;
}

// The particle members of the record, read the same in both sets.
void expectSameParticles(const PostData& actual, const PostData& expected)
{
    // partgroup is not compared here; the copy test checks it by itself.
    EXPECT_EQ(actual.parttime, expected.parttime);
    EXPECT_EQ(actual.partvel, expected.partvel);
    EXPECT_EQ(actual.partstill, expected.partstill);
    EXPECT_EQ(actual.parthstart, expected.parthstart);
    EXPECT_EQ(actual.parthmax, expected.parthmax);
    EXPECT_EQ(actual.parttend, expected.parttend);
    EXPECT_EQ(actual.partmaxsteps, expected.partmaxsteps);
}

// The bridge reads data sets through proxies as Serializable objects, members in this order.
TEST_F(PostDataTest, BaseFirstThenTheMembersInOrder)
{
    const auto set = filledSet();
    // Comparing as void pointers keeps the compiler from adjusting for the base, so equality means
    // that the base lies at offset 0.
    EXPECT_EQ(static_cast<const void*>(static_cast<vnbase::Serializable*>(set.get())), static_cast<const void*>(set.get()));
    // These are the addresses of the members themselves, not of the arrays they point to. They
    // must rise strictly, so swapping two members in the class fails at the index where the order
    // breaks.
    const std::vector<const void*> members{&set->P, &set->T, &set->D, &set->grouping, &set->E, &set->N, &set->elind,
                                           &set->parttime, &set->partvel, &set->partgroup, &set->parthstart,
                                           &set->parthmax, &set->parttend, &set->partmaxsteps, &set->partstill};
    for (std::size_t i = 1; i < members.size(); ++i) EXPECT_LT(members[i - 1], members[i]) << i;
    // The getters hand out the array behind the shared pointer, so writing through one reaches
    // each set that shares it.
    EXPECT_EQ(&set->getP(), set->P.get());
    EXPECT_EQ(&set->getT(), set->T.get());
    EXPECT_EQ(&set->getD(), set->D.get());
    EXPECT_EQ(&set->getGrouping(), set->grouping.get());
    EXPECT_EQ(&set->getElind(), set->elind.get());
    EXPECT_EQ(set->getClassID(), "PostData");
}

TEST_F(PostDataTest, ConstructionKeepsBothNumbersAndMakesEmptyMembers)
{
    const PostData set(-3, 7);
    // Construction records one line, and a negative number is kept as given.
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"PostData::PostData(-3, 7)"});
    for (const auto* rows : {set.P.get(), set.D.get(), set.E.get(), set.N.get()}) {
        // Stops the test before the null pointer would be dereferenced in the next check.
        ASSERT_NE(rows, nullptr);
        EXPECT_TRUE(rows->empty());
    }
    ASSERT_TRUE(set.T && set.grouping && set.elind);
    EXPECT_TRUE(set.T->empty() && set.grouping->empty() && set.elind->empty());
    EXPECT_EQ(set.getDescription(), "PostData -3 7");
    EXPECT_EQ(set.getSizeInMemory(), 0);
    EXPECT_EQ(set.getNElemsT(), 0);
}

TEST_F(PostDataTest, CopySharesTheArraysAndCopiesTheParticles)
{
    const auto source = filledSet();
    // Drops the line recorded while building the source, so that the one counted below is the
    // copy's own.
    tqstub::clear();
    PostData copy(*source);
    EXPECT_EQ(tqstub::calls().size(), 1u);
    // Comparing shared pointers compares addresses: the copy must hold the same arrays, not equal
    // ones.
    EXPECT_EQ(copy.P, source->P);
    EXPECT_EQ(copy.T, source->T);
    EXPECT_EQ(copy.D, source->D);
    EXPECT_EQ(copy.grouping, source->grouping);
    EXPECT_EQ(copy.E, source->E);
    EXPECT_EQ(copy.N, source->N);
    EXPECT_EQ(copy.elind, source->elind);
    EXPECT_EQ(copy.partgroup, source->partgroup);
    expectSameParticles(copy, *source);
    EXPECT_EQ(copy.getDescription(), "PostData 2 5");
    // Changes to the particle members of the copy must stay in the copy, whereas the write through
    // getP() further down must show in the source.
    copy.partstill[0] = 9;
    copy.partvel[1].push_back(4);
    copy.parthmax = 0;
    EXPECT_EQ(source->partstill[0], 0);
    EXPECT_EQ(source->partvel[1].size(), 1u);
    EXPECT_EQ(source->parthmax, 2.5);
    copy.getP()[0][0] = -1;
    EXPECT_EQ((*source->P)[0][0], -1);
}

TEST_F(PostDataTest, FailingCopyIsRecorded)
{
    const auto source = filledSet();
    // Armed only after the source exists, because the ordinary constructor is recorded under the
    // same name.
    tqstub::failOn("PostData::PostData", "bad_alloc");
    EXPECT_THROW(PostData copy(*source), std::bad_alloc);
    // A count of 1 shows that the abandoned copy kept no share of P.
    EXPECT_EQ(source->P.use_count(), 1);
}

TEST_F(PostDataTest, RecordRoundTripAndTruncatedRecord)
{
    const auto source = filledSet();
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    source->serializeRaw(out, options);
    // Starts from other numbers, so the description "PostData 2 5" can only come from the record.
    PostData copy(0, 0);
    ISerialBinaryMemoryStream in(bytes);
    copy.deserializeRaw(in);
    EXPECT_EQ(*copy.P, *source->P);
    EXPECT_EQ(*copy.T, *source->T);
    EXPECT_EQ(*copy.D, *source->D);
    EXPECT_EQ(*copy.grouping, *source->grouping);
    expectSameParticles(copy, *source);
    EXPECT_EQ(copy.getDescription(), "PostData 2 5");

    // Three bytes short, the record cannot be read whole. The target must come out unchanged, with
    // P still {{5}} and partstill still empty, so nothing may be taken over before the read has
    // succeeded.
    bytes.resize(bytes.size() - 3);
    PostData kept(1, 1);
    *kept.P = {{5}};
    ISerialBinaryMemoryStream truncated(bytes);
    EXPECT_ANY_THROW(kept.deserializeRaw(truncated));
    EXPECT_EQ(*kept.P, (PostData::Rows{{5}}));
    EXPECT_TRUE(kept.partstill.empty());
}

TEST_F(PostDataTest, RecordReadsIntoNewContainers)
{
    const auto source = filledSet();
    PostData target(0, 0);
    // Shares the target's arrays before the read. Reading must give the target new arrays; filling
    // the old ones in place would show up here.
    PostData sharing(target);
    const std::vector<char> bytes = payloadOf(*source);
    ISerialBinaryMemoryStream in(bytes);
    target.deserialize(in);
    EXPECT_EQ(*target.D, *source->D);
    EXPECT_TRUE(sharing.D->empty());
}

TEST_F(PostDataTest, TheFactoryMakesDataSetsAfterStartUp)
{
    // Called twice because repeating the start-up must leave the factory working.
    vnpost::initializePost();
    vnpost::initializePost();
    const auto source = filledSet();
    const std::vector<char> bytes = payloadOf(*source);
    ISerialBinaryMemoryStream in(bytes);
    // The result has the base type, so the cast yields null unless the factory really made a
    // PostData.
    const auto read = std::dynamic_pointer_cast<PostData>(vnbase::Serializable::deserializePolymorphic(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read->T, *source->T);
    EXPECT_EQ(read->partmaxsteps, 42);
}

TEST_F(PostDataTest, ClearAndShare)
{
    auto set = filledSet();
    const auto other = filledSet();
    // Keeps the old array alive, so that its address and content can still be checked after
    // clear().
    const auto formerP = set->P;
    PostData sharing(*set);
    // clear() must give the set new empty arrays instead of emptying the shared ones, or the copy
    // would lose its data as well.
    set->clear();
    EXPECT_TRUE(set->P->empty() && set->T->empty() && set->D->empty() && set->grouping->empty());
    EXPECT_TRUE(set->E->empty() && set->N->empty() && set->elind->empty());
    EXPECT_TRUE(set->parttime.empty() && set->partvel.empty() && set->partgroup.empty() && set->partstill.empty());
    EXPECT_EQ(set->partmaxsteps, 0);
    EXPECT_EQ(sharing.P, formerP);
    EXPECT_FALSE(formerP->empty());

    tqstub::clear();
    set->share(*other);
    EXPECT_EQ(tqstub::calls().size(), 1u);
    EXPECT_TRUE(set->P == other->P && set->T == other->T && set->D == other->D && set->grouping == other->grouping);
    EXPECT_TRUE(set->E == other->E && set->N == other->N && set->elind == other->elind);
    // share() takes the seven arrays but not the particle members: other has three entries here,
    // while the cleared set still has none.
    EXPECT_TRUE(set->partstill.empty());
}

TEST_F(PostDataTest, CannedAnswersAndRecordedArguments)
{
    const auto set = filledSet();
    // Counts 8 bytes for each of the 5 values in P and 5 in D, and 4 for each of the 6 in T and 2
    // in grouping, 112 in all. The other members add nothing.
    EXPECT_EQ(set->getSizeInMemory(), 8 * (5 + 5) + 4 * (6 + 2));
    EXPECT_EQ(set->getNElemsT(), 2);
    tqstub::clear();
    // This is 2^53 + 1, which a double cannot hold, so the canned text has to be read as an
    // integer.
    tqstub::setResult("PostData::getSizeInMemory", "9007199254740993");
    tqstub::setResult("PostData::getNElemsT", "11");
    tqstub::setResult("PostData::getElemVolume", "0.25");
    tqstub::setResult("PostData::getDescription", "a set");
    tqstub::setResult("PostData::maxDataNorm", "3.5");
    tqstub::setResult("PostData::getDMinMax", "1,-2.5");
    tqstub::setResult("PostData::isEqualMesh", "true");
    EXPECT_EQ(set->getSizeInMemory(), 9007199254740993LL);
    EXPECT_EQ(set->getNElemsT(), 11);
    EXPECT_EQ(set->getElemVolume(), 0.25);
    EXPECT_EQ(set->getDescription(), "a set");
    Array<int, 1> indices(2);
    indices(0) = 4;
    indices(1) = -1;
    EXPECT_EQ(set->maxDataNorm(indices), 3.5);
    std::vector<double> values{7};
    set->getDMinMax(3, values, true);
    EXPECT_EQ(values, (std::vector<double>{1, -2.5}));
    // No result is set for this method, so the output vector is emptied instead of keeping the
    // values from the call before.
    set->getPMinMaxNoNaN(indices, values);
    EXPECT_TRUE(values.empty());
    const PostData other(0, 0);
    EXPECT_TRUE(set->isEqualMesh(other, 1e-3));
    const std::vector<std::string> lines = tqstub::calls();
    ASSERT_EQ(lines.size(), 9u);
    // getSizeInMemory takes no arguments, so the parentheses of its line hold just the token of
    // the set.
    const std::string me = lines[0].substr(lines[0].find('(') + 1, lines[0].find(')') - lines[0].find('(') - 1);
    EXPECT_EQ(lines[4], "PostData::maxDataNorm(" + me + ", [2: 4 -1])");
    // The vector is recorded after it was filled, hence two values and not the 7 passed in.
    EXPECT_EQ(lines[5], "PostData::getDMinMax(" + me + ", 3, [2: 1 -2.5], true)");
    EXPECT_EQ(lines[6], "PostData::getPMinMaxNoNaN(" + me + ", [2: 4 -1], [0:])");
    // The number in the token of other is not known here, so the start and the end of the line are
    // checked separately.
    EXPECT_EQ(lines[8].rfind("PostData::isEqualMesh(" + me + ", #", 0), 0u) << lines[8];
    EXPECT_NE(lines[8].find(", 0.001)"), std::string::npos) << lines[8];
}

TEST_F(PostDataTest, AnArmedFailureFiresAfterTheFill)
{
    const auto set = filledSet();
    tqstub::setResult("PostData::getDMinMax", "4");
    tqstub::failOn("PostData::getDMinMax", "vnbase");
    std::vector<double> values;
    const vnbase::Exception e = thrownBy([&] { set->getDMinMax(0, values, false); });
    EXPECT_EQ(e.getMessage(0), "Stub_failure");
    // The output was already filled when the exception left the method, so a caller can see
    // changed values despite the failure.
    EXPECT_EQ(values, std::vector<double>{4});
}

}  // namespace
