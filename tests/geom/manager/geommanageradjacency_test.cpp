/*
 * Tests the adjacency snapshots that a GeomManager keeps per object and the parent maps it returns
 * per pair of dimensions. The fixture records two roots and one child made from both, and the
 * tests then set, read and refuse snapshots on these IDs. The first non-null snapshot of an object
 * wins, whichever overload of setAdjInfo delivers it. A fake virtual geometry logs its calls,
 * which shows that it is switched to its full mesh geometry for the snapshot and switched back
 * even when taking it throws.
 */
#include "../base/fakegeom.h"
#include "managertesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A 2D virtual object with one vertex and one edge more in its full mesh geometry; the snapshot
// can be made to fail.
class MeshControlVirtual2 : public FakeVirtual2 {
public:
    // The arrays have three columns, one for each edge of the full mesh geometry. Switching to
    // false sets the plain counts {3, 2, 1}, and the log is cleared last so that this call does
    // not appear in what the tests compare.
    MeshControlVirtual2()
    {
        edgVtx = Array<int, 2>(2, 3);
        upDown = Array<int, 2>(2, 3);
        useFullMeshGeometry(false);
        calls.clear();
    }
    void useFullMeshGeometry(bool full) override
    {
        // The base is called first, for its log entry; the counts set afterwards are the ones that
        // hold.
        FakeVirtual2::useFullMeshGeometry(full);
        numEnt = full ? std::vector<int>{4, 3, 1} : std::vector<int>{3, 2, 1};
    }
    void getEdgVtx(Array<int, 2>& out) const override
    {
        // This read happens while the full mesh geometry is on, so the exception leaves the
        // manager in the middle of the switch and tests that it still switches back.
        if (failSnapshot)
            throw vnbase::Exception("test", __LINE__, "Out_of_memory");
        FakeVirtual2::getEdgVtx(out);
    }
    bool failSnapshot = false;
};

using managertesting::countsOf;
using managertesting::failure;
using managertesting::Ids;
using managertesting::square;

// Maps are compared through their printed form, which also makes a failed comparison readable.
std::string textOf(const Sparse& map)
{
    std::ostringstream out;
    out << map;
    return out.str();
}

class GeomManagerAdjacency : public StandInKernelTest {
protected:
    // Roots {1} and {2}; {3} made from both, with a map of its own per parent.
    void addGraph()
    {
        manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
        manager.addAssoc({square(nullptr)}, {{2}}, {}, 0);
        first = vngeom::GeomAssoc::createIdentity(counts, false);
        second = std::make_shared<vngeom::GeomAssoc>(*first);
        // The second map has to differ from the identity, or a mix-up of the two parents would go
        // unnoticed. Its edge map pairs 0 with 3 at value 1 and 2 with 1 at value -1, a reversed
        // edge.
        second->setAssocMapFromTriplet(1, 1, {0, 2}, {3, 1}, {1, -1}, 4, 4);
        second->setAssocMapFromTriplet(1, 0, {1}, {2}, {1}, 4, 4);
        // The numbers are positions in the parent list {{1}, {2}}: {1} goes with the first map,
        // {2} with the second.
        std::vector<AssocHistory::Entry> entries{{0, first}, {1, second}};
        manager.addAssoc({square(std::make_shared<AssocHistory>(entries))}, {{3}}, {{1}, {2}}, 0);
    }

    const std::vector<int> counts = countsOf(*square(nullptr));
    std::shared_ptr<vngeom::GeomAssoc> first;
    std::shared_ptr<vngeom::GeomAssoc> second;
    GeomManager manager;
};

TEST_F(GeomManagerAdjacency, TheFirstSnapshotStays)
{
    addGraph();
    const std::shared_ptr<Geom> geom = square(nullptr);
    manager.setAdjInfo({1}, *geom);
    const std::shared_ptr<AssocAdjInfo> snapshot = manager.getAdjInfo({1});
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->nEnt, counts);
    const auto other = std::make_shared<AssocAdjInfo>(2, Array<int, 2>(2, 1));
    // Both overloads are tried against an existing snapshot; the pointer comparison below shows
    // that neither replaced it.
    manager.setAdjInfo({1}, *Tolvex2Part::fromTables(tqtolvexgeom::diskTables({0, 0}, 1)));
    manager.setAdjInfo({1}, other);
    EXPECT_EQ(manager.getAdjInfo({1}), snapshot);

    manager.setAdjInfo({2}, other);
    manager.setAdjInfo({2}, *geom);
    EXPECT_EQ(manager.getAdjInfo({2}), other) << "the pointer form, then the geometry form";

    manager.setAdjInfo({3}, std::shared_ptr<AssocAdjInfo>());
    EXPECT_EQ(manager.getAdjInfo({3}), nullptr);
    manager.setAdjInfo({3}, other);
    EXPECT_EQ(manager.getAdjInfo({3}), other) << "a null snapshot counts as none";
    // The entity counts come from the recorded object, and a snapshot built apart from its
    // geometry does not change them.
    EXPECT_EQ(manager.getNEntities({3}), counts);
}

TEST_F(GeomManagerAdjacency, VirtualGeometryIsSnappedWithItsFullMeshGeometry)
{
    addGraph();
    for (bool fail : {false, true}) {
        MeshControlVirtual2 geom;
        geom.failSnapshot = fail;
        // The good round uses {1} and the failing round {2}, so that {2} has no snapshot before
        // its attempt and must have none after it.
        const std::vector<int> id{fail ? 2 : 1};
        if (fail) {
            EXPECT_THROW(manager.setAdjInfo(id, geom), vnbase::Exception);
            EXPECT_EQ(manager.getAdjInfo(id), nullptr);
        } else {
            manager.setAdjInfo(id, geom);
            ASSERT_NE(manager.getAdjInfo(id), nullptr);
            EXPECT_EQ(manager.getAdjInfo(id)->nEnt, (std::vector<int>{4, 3, 1}));
        }
        // One switch on and one switch off are expected in both rounds, in that order.
        EXPECT_EQ(geom.calls, (std::vector<std::string>{"useFullMeshGeometry(1)", "useFullMeshGeometry(0)"}))
            << fail;
        EXPECT_EQ(geom.numEnt, (std::vector<int>{3, 2, 1})) << fail;
        geom.calls.clear();
        // {1} has had its snapshot since the first round. In the second round the geometry would
        // also throw if it were read, so this call must return before touching it.
        manager.setAdjInfo({1}, geom);
        EXPECT_TRUE(geom.calls.empty()) << "an object with a snapshot keeps it untouched";
    }
}

TEST_F(GeomManagerAdjacency, AbsentObjectsAreRefused)
{
    addGraph();
    // {3} was present and is taken out, while {8} was never added; both must be refused alike.
    manager.removeAssoc({3});
    const std::shared_ptr<Geom> geom = square(nullptr);
    for (const std::vector<int>& id : Ids{{3}, {8}}) {
        EXPECT_EQ(failure([&] { manager.getNEntities(id); }), "TOLVEX_assertion_failure") << id[0];
        EXPECT_EQ(failure([&] { manager.getAdjInfo(id); }), "TOLVEX_assertion_failure") << id[0];
        EXPECT_EQ(failure([&] { manager.setAdjInfo(id, *geom); }), "TOLVEX_assertion_failure") << id[0];
        // A null snapshot changes nothing on a present object, yet the ID must still be present.
        EXPECT_EQ(failure([&] { manager.setAdjInfo(id, std::shared_ptr<AssocAdjInfo>()); }),
                  "TOLVEX_assertion_failure")
            << id[0];
    }
}

TEST_F(GeomManagerAdjacency, ParentMapsPerDimension)
{
    addGraph();
    const Sparse marker = second->getAssocMap(1, 0, false);
    // Parents and maps are filled beforehand to show what a call overwrites. The parents are
    // replaced in each case, so an absent ID leaves them empty. The maps keep the marker for an
    // absent ID or a negative dimension, and a root empties them. Row 0 and column 1 select
    // maps[1][0]: the stored array is indexed by column first.
    const struct {
        const char* label;
        std::vector<int> id;
        int row;
        int col;
        Ids parents;
        std::vector<std::string> maps;
    } cases[] = {
        {"an absent ID", {8}, 1, 1, {}, {textOf(marker)}},
        {"a root", {1}, 0, 0, {}, {}},
        {"a negative dimension", {3}, -1, -1, {{1}, {2}}, {textOf(marker)}},
        {"a negative column", {3}, 1, -1, {{1}, {2}}, {textOf(marker)}},
        {"the edge maps", {3}, 1, 1, {{1}, {2}}, {textOf(first->maps[1][1]), textOf(second->maps[1][1])}},
        {"vertices to edges", {3}, 0, 1, {{1}, {2}}, {textOf(first->maps[1][0]), textOf(second->maps[1][0])}},
    };
    for (const auto& c : cases) {
        Ids parents{{7}};
        std::vector<Sparse> maps{marker};
        // Equal dimensions go through the overload with one dimension, so both overloads meet a
        // negative value: -1 alone, and column -1 beside row 1.
        if (c.row == c.col)
            manager.getParentMaps(c.id, c.row, parents, maps);
        else
            manager.getParentMaps(c.id, c.row, c.col, parents, maps);
        EXPECT_EQ(parents, c.parents) << c.label;
        std::vector<std::string> texts;
        for (const auto& map : maps)
            texts.push_back(textOf(map));
        EXPECT_EQ(texts, c.maps) << c.label;
    }
    // The root gets a parent by hand while its history stays null, a state that addAssoc does not
    // produce here.
    manager.getAssocObject({1}).parents = {{2}};
    Ids parents;
    std::vector<Sparse> maps;
    EXPECT_EQ(failure([&] { manager.getParentMaps({1}, 0, parents, maps); }), "TOLVEX_assertion_failure")
        << "parents without a history, as a damaged record leaves them";
    // The expected order of the maps in the table above proves something just because the two maps
    // differ in both blocks.
    EXPECT_NE(textOf(second->maps[1][0]), textOf(first->maps[1][0]));
    EXPECT_NE(textOf(second->maps[1][1]), textOf(first->maps[1][1]));
}

}  // namespace
