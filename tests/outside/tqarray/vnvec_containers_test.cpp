/*
 * Checks small containers both by their contents and by how they store them: capacity, order and
 * value semantics for SmallSet, word layout for TqBoolVector, page states for TqBoolVectorSparse,
 * and copying for IVec. Many steps build on the state left by earlier ones in the same test, so
 * moving a call changes the sizes and states expected after it. Several sizes sit next to a
 * boundary, such as a full capacity, a 32-bit word or a 2048-flag page.
 */
#include "vnvec/ivec.h"
#include "vnvec/smallset.h"
#include "vnvec/tqboolvector.h"
#include "vnvec/tqboolvectorsparse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using vnvec::SmallSet;

template <typename T, int N>
std::vector<T> elementsOf(const SmallSet<T, N>& s)
{
    return {s.begin(), s.end()};
}

TEST(SmallSetTest, GrowsToTwiceTheCapacityAndKeepsOrderAndRepeats)
{
    SmallSet<int, 4> s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.capacity(), 4);
    for (int v : {3, 1, 3, 2}) s.push_back(v);
    EXPECT_EQ(s.capacity(), 4);
    // The fifth element exceeds the capacity of 4, so the capacity becomes 8.
    s.push_back(7);
    EXPECT_EQ(s.size(), 5);
    EXPECT_EQ(s.capacity(), 8);
    EXPECT_EQ(elementsOf(s), (std::vector<int>{3, 1, 3, 2, 7}));
    EXPECT_EQ(s.back(), 7);
    s[1] = 9;
    EXPECT_EQ(s[1], 9);
}

TEST(SmallSetTest, ReserveGivesExactlyTheCapacityAndClearKeepsIt)
{
    SmallSet<std::pair<int, int>, 4> s;
    // A request below the built-in capacity of 4 changes nothing.
    s.reserve(3);
    EXPECT_EQ(s.capacity(), 4);
    s.push_back({1, -1});
    s.reserve(6);
    EXPECT_EQ(s.capacity(), 6);
    EXPECT_EQ(s[0], std::make_pair(1, -1));
    s.clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.capacity(), 6);
    // Appending past a reserved capacity doubles it.
    for (int i = 0; i < 7; ++i) s.push_back({i, 1});
    // Six appends fill the reserved capacity and the seventh doubles it from 6 to 12.
    EXPECT_EQ(s.capacity(), 12);
}

TEST(SmallSetTest, CopiesAndMovesAreIndependent)
{
    SmallSet<std::string, 2> small, large;
    small.push_back("a");
    for (const char* v : {"x", "y", "z"}) large.push_back(v);

    // One element fits the built-in capacity of 2 and three do not, so both forms of storage go
    // through every copy and move.
    for (SmallSet<std::string, 2>* original : {&small, &large}) {
        SmallSet<std::string, 2> copy = *original;
        EXPECT_EQ(copy, *original);
        copy[0] = "changed";
        copy.push_back("more");
        EXPECT_NE(copy[0], (*original)[0]);
        EXPECT_EQ(copy.size(), original->size() + 1);

        SmallSet<std::string, 2> assigned;
        assigned.push_back("old");
        assigned = *original;
        EXPECT_EQ(assigned, *original);

        SmallSet<std::string, 2> moved = std::move(assigned);
        EXPECT_EQ(moved, *original);
        // A moved-from set is empty and can be filled again, which the next append relies on.
        EXPECT_TRUE(assigned.empty());
        assigned.push_back("reused");
        EXPECT_EQ(assigned.size(), 1);
    }
}

TEST(SmallSetTest, AppendingAnOwnElementWhileGrowing)
{
    SmallSet<std::string, 1> s;
    s.push_back("first");
    // The set is full at one element, so this append grows the storage while its argument still
    // refers to an element in the old storage. The value must survive that growth.
    s.push_back(s[0]);
    EXPECT_EQ(elementsOf(s), (std::vector<std::string>{"first", "first"}));
}

TEST(SmallSetTest, VectorsOfSetsSurviveReallocation)
{
    std::vector<SmallSet<int, 2>> lists(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i + 1; ++j) lists[i].push_back(10 * i + j);
    // Growing the vector relocates sets of two, three and four elements, so both built-in and
    // grown storage must survive the relocation.
    lists.resize(100);
    EXPECT_EQ(elementsOf(lists[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(elementsOf(lists[2]), (std::vector<int>{20, 21, 22, 23}));
}

TEST(TqBoolVectorTest, FlagsLieInWordsAndResizeAddsClearFlags)
{
    vnvec::TqBoolVector v;
    v.resize(40);
    EXPECT_EQ(v.size(), 40);
    EXPECT_EQ(v.words().size(), 2u);
    v.set(0);
    v.set(33);
    v.set(39);
    EXPECT_EQ(v.words()[0], 1u);
    // Flag 33 is bit 1 of the second word (33 - 32) and flag 39 is bit 7.
    EXPECT_EQ(v.words()[1], (1u << 1) | (1u << 7));
    EXPECT_TRUE(v.test(33));
    EXPECT_FALSE(v.test(32));
    EXPECT_EQ(v.count(), 3);
    v.clear(33);
    EXPECT_FALSE(v.test(33));

    // Shrinking drops flags, so growing again brings them back clear.
    v.resize(35);
    // Flag 39 shares the second word with the flags kept at size 35, so dropping whole words is
    // not enough: its bit must be cleared too.
    v.resize(64);
    EXPECT_FALSE(v.test(39));
    EXPECT_TRUE(v.test(0));
    EXPECT_EQ(v.count(), 1);
}

TEST(TqBoolVectorTest, SetAllCoversOnlyTheFlags)
{
    vnvec::TqBoolVector v(37);
    v.setAll();
    EXPECT_EQ(v.count(), 37);
    EXPECT_TRUE(v.test(36));
    // Flags 37 to 39 lie in the word setAll has just filled; a bit set past the end would surface
    // here as a set flag.
    v.resize(40);
    EXPECT_FALSE(v.test(37));
    EXPECT_EQ(v.count(), 37);
    v.clearAll();
    EXPECT_EQ(v.count(), 0);
    EXPECT_EQ(v.size(), 40);
}

TEST(TqBoolVectorSparseTest, PagesAreAllClearAllSetOrExplicit)
{
    using Sparse = vnvec::TqBoolVectorSparse<2048>;
    using State = Sparse::PageState;
    Sparse marks;
    marks.resize(5000, false);
    EXPECT_EQ(marks.size(), 5000);
    ASSERT_EQ(marks.numPages(), 3);
    EXPECT_FALSE(marks.test(4999));

    // Flag 2053 is flag 5 of page 1 (2048 to 4095); only that page becomes explicit.
    marks.set(2048 + 5);
    EXPECT_EQ(marks.pageState(0), State::AllClear);
    EXPECT_EQ(marks.pageState(1), State::Explicit);
    EXPECT_TRUE(marks.test(2053));
    EXPECT_FALSE(marks.test(2052));
    EXPECT_FALSE(marks.test(5));

    // Pages added by a resize take the asked state; existing pages keep theirs.
    marks.resize(9000, true);
    ASSERT_EQ(marks.numPages(), 5);
    EXPECT_EQ(marks.pageState(1), State::Explicit);
    // Page 2 covers 4096 to 6143 and already existed at size 5000, so even its flags from 5000 on
    // stay clear although the resize asks for true.
    EXPECT_EQ(marks.pageState(2), State::AllClear);
    EXPECT_EQ(marks.pageState(3), State::AllSet);
    EXPECT_TRUE(marks.test(8999));
    marks.set(8000);
    EXPECT_EQ(marks.pageState(3), State::AllSet);

    marks.resize(2049, true);
    EXPECT_EQ(marks.numPages(), 2);
    // Flag 2048 is the first of page 1, where only 2053 had been set.
    EXPECT_FALSE(marks.test(2048));
    marks.set(2048);
    EXPECT_TRUE(marks.test(2048));
    // testAndSet answers the flag before it, in every kind of page.
    EXPECT_TRUE(marks.testAndSet(2048));
    EXPECT_FALSE(marks.testAndSet(2047));
    EXPECT_TRUE(marks.test(2047));
    EXPECT_FALSE(marks.testAndSet(7));
    EXPECT_EQ(marks.pageState(0), State::Explicit);
    EXPECT_TRUE(marks.testAndSet(7));

    marks.reset();
    EXPECT_EQ(marks.pageState(1), State::AllClear);
    EXPECT_FALSE(marks.test(2048));

    // A reset clears the pages a resize set, and none that a shrink dropped comes back set.
    marks.resize(9000, true);
    marks.set(5);
    // 7000 flags need four pages, so page 4, holding flag 8999, is dropped while all set.
    marks.resize(7000, true);
    marks.reset();
    for (int page = 0; page < marks.numPages(); ++page) EXPECT_EQ(marks.pageState(page), State::AllClear) << page;
    marks.resize(9000, false);
    EXPECT_EQ(marks.pageState(3), State::AllClear);
    EXPECT_FALSE(marks.testAndSet(8999));
    EXPECT_FALSE(marks.test(5));
}

TEST(IVecTest, ZeroWhenDefaultConstructedAndCopiedAsAValue)
{
    vnvec::IVec<3> a;
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[2], 0);
    a[1] = 5;
    vnvec::IVec<3> b = a;
    b[1] = 6;
    EXPECT_EQ(a[1], 5);
    EXPECT_NE(a, b);
    b[1] = 5;
    EXPECT_EQ(a, b);
}

}  // namespace
