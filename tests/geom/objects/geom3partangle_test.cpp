/*
 * Compares edgeMaxFaceAngle, which takes whole lists of (edge, face, face) triples, with angles
 * computed one at a time. A probe part overrides the single computation to record threads and to
 * fail at a chosen triple, while the reference values bypass that override. The tests follow a
 * batch through its stages: input checks, the serial path below 16 triples or the parallel one
 * from 16 on, the memo that keeps finished angles, and the handling of failures. Call counts show
 * which angles were computed and which were remembered.
 */
#include "tqgeom/geom3part.h"

#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/parallel.h"
#include "tqutil/vnvec.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using EdgeFaceLists = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;

// The block [0, 1] x [0, 2] x [0, 3] whose single angles can fail at one triple (edge, f1, f2)
// and record the threads they run on.
class AngleProbe : public Tolvex3Part {
public:
    // One kind for each way a parallel batch treats a failure: a System exception keeps its own
    // message, while the other two are turned into messages of geom3part.
    enum class Failure { System, OutOfMemory, Runtime };

    AngleProbe() : Tolvex3Part(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 2, 3))) {}

    // Has to be called before the angles are requested, because the computing threads read these
    // two members without taking the mutex.
    void failAt(int edge, int face1, int face2, Failure kind)
    {
        failing_ = {edge, face1, face2};
        kind_ = kind;
    }
    std::size_t threadsSeen() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_.size();
    }
    // Records the thread first, then fails or passes the call on. A failing call never reaches the
    // base class and is therefore missing from angleSingleCalls. The second edge is not compared
    // with the chosen triple.
    double edgeMaxFaceAngleSingle(int e1, int f1, int e2, int f2, bool flag, vngeom::Direction dir,
                                  const EdgeFaceLists& edgFac) const override
    {
        {
            // The inner block releases the mutex before the angle is computed; held any longer, it
            // would make the threads run one after another.
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.insert(std::this_thread::get_id());
        }
        // Without failAt the list is empty and cannot equal three numbers, so the probe computes
        // normally.
        if (failing_ == std::vector<int>{e1, f1, f2})
            fail();
        return Tolvex3Part::edgeMaxFaceAngleSingle(e1, f1, e2, f2, flag, dir, edgFac);
    }

private:
    [[noreturn]] void fail() const
    {
        switch (kind_) {
        case Failure::System:
            throw vnbase::Exception("probe", 1, "Probe_failure", "Edge", failing_[0]);
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        default:
            throw std::runtime_error("probe text");
        }
    }

    // Edge, first face and second face of the failing triple; empty means that no triple fails.
    std::vector<int> failing_;
    Failure kind_ = Failure::System;
    // Mutable, like the set below, because the overridden computation is const and still has to
    // record its thread.
    mutable std::mutex mutex_;
    mutable std::set<std::thread::id> threads_;
};

// Three columns of equal length, in the form edgeMaxFaceAngle takes them. Adding entries through
// add keeps the lengths equal.
struct Triples {
    std::vector<int> edges, faces1, faces2;
    void add(int e, int f1, int f2)
    {
        edges.push_back(e);
        faces1.push_back(f1);
        faces2.push_back(f2);
    }
    std::size_t size() const { return edges.size(); }
};

// Every edge of the block with each ordered pair of its two faces: 24 triples.
Triples blockEdgeTriples(const Geom3& block)
{
    Triples t;
    for (int e = 0; e < block.getNumEdg(); ++e) {
        vnvec::SmallSet<std::pair<int, int>, 4> faces;
        block.getEdgAdjFac(e, faces);
        // Triples 2e and 2e + 1 belong to edge e, with its faces in one order and then in the
        // other.
        t.add(e, faces[0].first, faces[1].first);
        t.add(e, faces[1].first, faces[0].first);
    }
    return t;
}

// The first n triples in unchanged order, so the results can be compared with the front of the
// full list. n must not exceed the size of all.
Triples firstTriples(const Triples& all, std::size_t n)
{
    Triples t;
    for (std::size_t i = 0; i < n; ++i)
        t.add(all.edges[i], all.faces1[i], all.faces2[i]);
    return t;
}

// The angles as the part's own single computation gives them, one by one.
std::vector<double> singleAngles(const AngleProbe& part, const Triples& t, bool flag)
{
    EdgeFaceLists edgFac;
    part.getEdgFac(edgFac);
    std::vector<double> out;
    // The qualified name bypasses the override of AngleProbe, so no thread is recorded and no
    // failure is raised here. The tests read the call count afterwards and use it as their
    // baseline.
    for (std::size_t i = 0; i < t.size(); ++i)
        out.push_back(part.Tolvex3Part::edgeMaxFaceAngleSingle(t.edges[i], t.faces1[i], t.edges[i], t.faces2[i], flag,
                                                                vngeom::DirAlong, edgFac));
    return out;
}

TEST(Geom3PartAngle, TriplesCheckedBeforeAnyAngle)
{
    AngleProbe block;
    // Holds an old value to tell the two refusals apart: unequal lengths leave the vector alone,
    // whereas a bad index is found after it has been resized.
    std::vector<double> angles{9};
    const vnbase::Exception lengths =
        thrownBy([&] { block.edgeMaxFaceAngle({0, 1, 2}, {0, 0, 0}, {2, 2}, angles, true); });
    EXPECT_EQ(lengths.getMessage(0), "Input_vectors_must_have_the_same_length");
    EXPECT_EQ(lengths.getFile(0), "geom3part");
    EXPECT_EQ(angles, std::vector<double>{9}) << "untouched";

    // The block has 12 edges and 6 faces, so 12 and 6 are the first numbers past the end. Messages
    // count from 1: 12 is reported as 13, and -1 as 0. The bad entry is in second place each time,
    // behind a valid triple.
    const struct {
        std::vector<int> edges, faces1, faces2;
        const char* key;
        const char* param;
        const char* value;
    } bad[] = {
        {{0, 12}, {0, 0}, {2, 2}, "Edge_index_not_valid", "Edge", "13"},
        {{0, 1}, {0, -1}, {2, 2}, "Face_index_not_valid", "Face", "0"},
        {{0, 1}, {0, 0}, {2, 6}, "Face_index_not_valid", "Face", "7"},
        {{0, -1}, {0, 0}, {2, 2}, "Edge_index_not_valid", "Edge", "0"},
    };
    for (const auto& b : bad) {
        const vnbase::Exception e = thrownBy([&] { block.edgeMaxFaceAngle(b.edges, b.faces1, b.faces2, angles, true); });
        ASSERT_EQ(e.getDepth(), 1) << b.key;
        EXPECT_EQ(e.getMessage(0), b.key);
        EXPECT_EQ(e.getFile(0), "geom3part");
        ASSERT_EQ(e.nParams(0), 1) << b.key;
        EXPECT_EQ(e.getParamFirst(0, 0), b.param);
        EXPECT_EQ(e.getParamSecond(0, 0), b.value);
        EXPECT_EQ(angles.size(), 2u) << "resized";
    }
    EXPECT_EQ(block.angleSingleCalls(), 0) << "not even the valid first triple";

    // Empty lists are valid input and leave an empty result.
    block.edgeMaxFaceAngle({}, {}, {}, angles, true);
    EXPECT_TRUE(angles.empty());
    EXPECT_EQ(block.angleSingleCalls(), 0);
}

TEST(Geom3PartAngle, SerialAndParallelAnglesFromTheMemo)
{
    AngleProbe block;
    const Triples all = blockEdgeTriples(block);
    const std::vector<double> expected = singleAngles(block, all, true);
    const int direct = block.angleSingleCalls();
    // The sizes lie on both sides of the limit of 16. Each batch repeats the triples of the one
    // before, so the new ones number 1, 14, 1 and 8, which adds up to the 24 computations checked
    // below.
    for (const std::size_t n : {std::size_t{1}, std::size_t{15}, std::size_t{16}, all.size()}) {
        const Triples t = firstTriples(all, n);
        // Longer than any of the batches, so the call has to shrink it and overwrite the old
        // values.
        std::vector<double> angles(40, -1.0);
        block.edgeMaxFaceAngle(t.edges, t.faces1, t.faces2, angles, true);
        EXPECT_EQ(angles, std::vector<double>(expected.begin(), expected.begin() + static_cast<long>(n))) << n;
    }
    EXPECT_EQ(block.angleSingleCalls(), direct + static_cast<int>(all.size())) << "each triple computed once";

    // The same triples with the flag false are other memo entries.
    std::vector<double> angles;
    // The first call computes the angle and the second finds it in the memo, so the count grows by
    // one.
    block.edgeMaxFaceAngle({0}, {all.faces1[0]}, {all.faces2[0]}, angles, false);
    block.edgeMaxFaceAngle({0}, {all.faces1[0]}, {all.faces2[0]}, angles, false);
    EXPECT_EQ(block.angleSingleCalls(), direct + static_cast<int>(all.size()) + 1);

    // Where more than one thread is available, 16 triples already use several.
    AngleProbe fresh;
    const Triples sixteen = firstTriples(all, 16);
    fresh.edgeMaxFaceAngle(sixteen.edges, sixteen.faces1, sixteen.faces2, angles, true);
    // The two sides are compared as truth values, so the check also holds on a machine with one
    // thread, where neither is true.
    EXPECT_EQ(fresh.threadsSeen() > 1, vnbase::Parallel().isParallelizable(10000));
    AngleProbe serial;
    const Triples fifteen = firstTriples(all, 15);
    serial.edgeMaxFaceAngle(fifteen.edges, fifteen.faces1, fifteen.faces2, angles, true);
    EXPECT_EQ(serial.threadsSeen(), 1u);
}

TEST(Geom3PartAngle, FailuresOfSingleAngles)
{
    AngleProbe probe;
    const Triples all = blockEdgeTriples(probe);
    const std::vector<double> expected = singleAngles(probe, all, true);
    // Index 7 is the second triple of edge 3. It lies within the first 15, so the serial and the
    // parallel batch both meet it.
    const int failing = 7;

    // Below 16 triples the failure leaves at once, unchanged.
    {
        AngleProbe block;
        block.failAt(all.edges[failing], all.faces1[failing], all.faces2[failing], AngleProbe::Failure::System);
        const Triples t = firstTriples(all, 15);
        std::vector<double> angles;
        const vnbase::Exception e = thrownBy([&] { block.edgeMaxFaceAngle(t.edges, t.faces1, t.faces2, angles, true); });
        EXPECT_EQ(e.getMessage(0), "Probe_failure");
        EXPECT_EQ(e.getFile(0), "probe");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(all.edges[failing]));
        // The serial path stores each angle as it goes, so the seven results before the failure
        // are already in place.
        for (int i = 0; i < failing; ++i)
            EXPECT_EQ(angles[i], expected[i]) << i;
        EXPECT_EQ(block.angleSingleCalls(), failing) << "nothing after the failure";
    }

    // From 16 on every other triple is computed, the failed one is 0.0, the failure converted.
    const struct {
        AngleProbe::Failure kind;
        const char* key;
        const char* source;
        const char* detail;
    } kinds[] = {
        {AngleProbe::Failure::System, "Probe_failure", "probe", ""},
        {AngleProbe::Failure::OutOfMemory, "Out_of_memory_geometry_processing", "geom3part", ""},
        {AngleProbe::Failure::Runtime, "Internal_error_geometry_processing", "geom3part", "probe text"},
    };
    for (const auto& k : kinds) {
        AngleProbe block;
        block.failAt(all.edges[failing], all.faces1[failing], all.faces2[failing], k.kind);
        std::vector<double> angles;
        const vnbase::Exception e =
            thrownBy([&] { block.edgeMaxFaceAngle(all.edges, all.faces1, all.faces2, angles, true); });
        ASSERT_EQ(e.getDepth(), 1) << k.key;
        EXPECT_EQ(e.getMessage(0), k.key);
        EXPECT_EQ(e.getFile(0), k.source);
        EXPECT_EQ(e.getDetail(0), k.detail);
        ASSERT_EQ(angles.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(angles[i], static_cast<int>(i) == failing ? 0.0 : expected[i]) << k.key << " " << i;
        // 23 of the 24 triples reach the base computation; the failing call stops in the probe.
        EXPECT_EQ(block.angleSingleCalls(), static_cast<int>(all.size()) - 1);
    }
}

// Thousands of triples over every edge and face pair, with repeats, against the angles computed
// one by one; the memo grows many times and keeps every earlier value.
TEST(Geom3PartAngle, ManyTriplesAgainstSingleAnglesWhileTheMemoGrows)
{
    AngleProbe block;
    Triples every;
    // 12 edges with 6 times 6 faces give 432 triples. They include pairs of equal faces and faces
    // that do not touch the edge.
    for (int e = 0; e < block.getNumEdg(); ++e)
        for (int f1 = 0; f1 < block.getNumFac(); ++f1)
            for (int f2 = 0; f2 < block.getNumFac(); ++f2)
                every.add(e, f1, f2);
    const std::vector<double> expected = singleAngles(block, every, true);
    const int direct = block.angleSingleCalls();

    const Triples first = firstTriples(every, 10);
    std::vector<double> firstAngles;
    block.edgeMaxFaceAngle(first.edges, first.faces1, first.faces2, firstAngles, true);
    // Taken while the memo holds just ten entries, as the size to measure its growth against.
    const unsigned initialSlots = block.edgeAngleCache->getHashSize();

    // Four copies make 1728 triples, so entry i has to equal reference i modulo 432; entry 432 is
    // triple 0 again.
    Triples repeated;
    for (int copy = 0; copy < 4; ++copy)
        for (std::size_t i = 0; i < every.size(); ++i)
            repeated.add(every.edges[i], every.faces1[i], every.faces2[i]);
    std::vector<double> angles;
    block.edgeMaxFaceAngle(repeated.edges, repeated.faces1, repeated.faces2, angles, true);
    ASSERT_EQ(angles.size(), repeated.size());
    for (std::size_t i = 0; i < repeated.size(); ++i)
        ASSERT_EQ(angles[i], expected[i % every.size()]) << i;
    // Threads may compute a triple missing from the memo at the same time; none is computed again
    // after it was stored.
    const int afterMany = block.angleSingleCalls();
    // A lower bound, since threads that miss the same triple together each compute it. The number
    // of stored entries further down is exact: such a double computation adds no second entry.
    EXPECT_GE(afterMany, direct + static_cast<int>(every.size()));
    EXPECT_GT(block.edgeAngleCache->getHashSize(), initialSlots);
    EXPECT_EQ(block.edgeAngleCache->getNInserted(), every.size());

    // These ten were stored before the memo grew, so equal values show that growing carried them
    // over.
    block.edgeMaxFaceAngle(first.edges, first.faces1, first.faces2, angles, true);
    EXPECT_EQ(angles, firstAngles);
    block.edgeMaxFaceAngle(every.edges, every.faces1, every.faces2, angles, true);
    EXPECT_EQ(angles, expected);
    EXPECT_EQ(block.angleSingleCalls(), afterMany) << "answered from the memo";
}

}  // namespace
