/*
 * Runs Boolean operations on virtual geometry with the kernel's answer scripted, so that the
 * topology, pair lists and history of the result can be compared exactly. A test that reaches the
 * kernel first registers a callback, because the callback supplies the result and its association
 * history, and then calls csgVirtual, Geom::csg or solidify. Entities are numbered from 0 in each
 * dimension, except that domains start at 1 with 0 for the exterior. Options and outputs live in
 * the fixture and are shared by the runs of one test.
 */
#include "../virtual_topology/virtualentgeomtesting.h"
#include "blocktables.h"
#include "../base/fakegeom.h"
#include "../base/standinkernel.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/prop.h"
#include "storedrecord.h"
#include "tqutil/runinfo.h"
#include "thrown.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using PairRows = std::vector<std::vector<int>>;
using CsgInts = std::vector<int>;

// A fake virtual object over real, its topology changed by edit as a virtual operation would,
// then presented without mesh-control entities.
template <typename Fake>
std::shared_ptr<Fake> virtualInputOver(const std::shared_ptr<GeomReal>& real,
                                       const std::function<void(vngeom::VirtualTopo&, const vngeom::DomAdj&)>& edit)
{
    auto v = std::make_shared<Fake>();
    v->initVirtual(real);
    // Set before the edit runs, because the adjacency is dereferenced for the callback; changes
    // are made against the real geometry's adjacency.
    v->domAdj = real->geomReal().getDomAdj();
    v->numEnt.assign(static_cast<std::size_t>(v->sdim) + 1, 0);
    if (edit) {
        edit(*v->topo, *v->domAdj);
        v->topo->resetMeshGeometry();
    }
    return v;
}

// The block with its top and front faces (1 and 2) joined into one.
std::shared_ptr<FakeVirtual3> blockWithCompositeFace()
{
    return virtualInputOver<FakeVirtual3>(
        Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})),
        [](vngeom::VirtualTopo& topo, const vngeom::DomAdj& adj) {
            CsgInts vtxFlags(8, 0), edgeFlags(12, 0), edgeMap;
            vngeom::VirtualTopo::Groups groups;
            // The first argument has one flag per real face: the ones at 1 and 2 join those two,
            // so six real faces become five virtual ones.
            topo.compositeEnt2D({0, 1, 1, 0, 0, 0}, false, {}, adj, adj, vtxFlags, edgeFlags, edgeMap, groups, false);
        });
}

// Two squares side by side joined into one domain, the edge 1 between them ignored, and the
// edges on either side of its ends joined: edges 0 and 4 (bottom), 6 and 2 (top).
std::shared_ptr<FakeVirtual2> squaresWithCompositeEdge()
{
    // One row per dimension. Ignored entities stand last in their row, behind those that
    // numPhysics counts: the last two of six vertices and the last of five edges are ignored,
    // which leaves the 4, 4 and 1 set below.
    const std::vector<std::vector<std::string>> full{
        {"Real 0 ", "Real 2 ", "Real 3 ", "Real 5 ", "Igno Real 1 ", "Igno Real 4 "},
        {"Comp 2 Real 0 1 Real 4 1 ", "Real 5 ", "Comp 2 Real 6 1 Real 2 1 ", "Real 3 ", "Igno Real 1 "},
        {"Comp 2 Real 0 1 Real 1 1 "}};
    return virtualInputOver<FakeVirtual2>(virtualenttesting::twoSquares(),
                                          [&full](vngeom::VirtualTopo& topo, const vngeom::DomAdj&) {
                                              for (int d = 0; d <= 2; ++d) {
                                                  const auto& texts = full[static_cast<std::size_t>(d)];
                                                  topo.fullEnts[d].resize(texts.size());
                                                  for (std::size_t i = 0; i < texts.size(); ++i)
                                                      topo.setEntityFromText(d, static_cast<int>(i), texts[i]);
                                              }
                                              topo.numPhysics = {4, 4, 1};
                                          });
}

// A 2D fake virtual object whose duplicate copies it with its topology.
class DuplicableVirtual2 : public FakeVirtual2 {
public:
    std::shared_ptr<Geom> duplicate() const override
    {
        auto copy = std::make_shared<DuplicableVirtual2>(*this);
        // Copying the object copies the pointer to its topology; a new VirtualTopo keeps later
        // changes to the duplicate out of the original.
        copy->topo = std::make_shared<vngeom::VirtualTopo>(*topo);
        return copy;
    }
};

// The unit square at x0 with its bottom and right edges joined through vertex 1.
std::shared_ptr<FakeVirtual2> squareWithCompositeCorner(double x0)
{
    return virtualInputOver<FakeVirtual2>(
        Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, 0, x0 + 1, 1)),
        [](vngeom::VirtualTopo& topo, const vngeom::DomAdj& adj) {
            CsgInts vtxSel(4, 0), out, vtxMap;
            vngeom::VirtualTopo::Groups chains;
            // The ones flag edges 0 and 1, so four real edges become three virtual ones, with the
            // composite at index 0 where the tests below read it.
            topo.compositeEdg(adj, adj, {1, 1, 0, 0}, vtxSel, out, vtxMap, chains, false);
        });
}

// Entity k of dimension d of one object onto entity k + shift of the other, the exterior onto
// itself.
std::shared_ptr<vngeom::GeomAssoc> shiftedAssoc(const std::vector<int>& nIn, const std::vector<int>& nOut,
                                                const std::vector<int>& shift)
{
    auto assoc = std::make_shared<vngeom::GeomAssoc>(static_cast<int>(nIn.size()) - 1);
    for (std::size_t d = 0; d < nIn.size(); ++d) {
        // Only the top dimension has an extra entry for the exterior, at index 0. For counts {4,
        // 4, 1} shifted by {4, 4, 1}, edges map to {4, 5, 6, 7} and domains to {0, 2}.
        const int o = d + 1 == nIn.size() ? 1 : 0;
        std::vector<int> image(static_cast<std::size_t>(nIn[d] + o));
        for (int k = 0; k < nIn[d] + o; ++k)
            image[static_cast<std::size_t>(k)] = k < o ? k : k + shift[d];
        assoc->setAssocMap(static_cast<int>(d), image, nOut[d] + o);
    }
    return assoc;
}

// Duplicates the real geometry of v for use as the kernel's answer. answerWith stores a history on
// that answer, which would land on the input's own real geometry if both were one object.
std::shared_ptr<GeomReal> realCopyOf(const GeomVirtual& v)
{
    return geomreal_cast(v.geomRealConstRef().geomReal().duplicate());
}

// googletest builds a new fixture for each test, so options and outputs start empty there, but a
// loop inside one test has to reset them itself.
class GeomVirtualCsg : public StandInKernelTest {
protected:
    // The kernel answers with result, an identity history from every object, and writes the
    // pair lists into out; the options it saw are kept.
    void answerWith(const std::shared_ptr<GeomReal>& result, const std::vector<std::pair<std::string, PairRows>>& lists)
    {
        // An aliasing pointer: it shares ownership of result but points at its Geom, the type the
        // script has to return.
        answer = std::shared_ptr<Geom>(result, &result->geomReal());
        // The callback runs when a Boolean calls the kernel, after this method has returned, so
        // lists is copied into it.
        tqtolvexgeom::scriptCsg([this, lists](std::vector<std::shared_ptr<Geom>>& objects, int, bool, vnbase::Prop& o,
                                              vnbase::Prop& x) {
            seen = o;
            std::vector<int> counts;
            answer->getNEnt(counts);
            std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
            // Each input gets an identity over the result's counts, which fits only inputs whose
            // real geometry has as many entities as the result. The callers pass a copy of the
            // single input's real geometry, which meets this.
            for (std::size_t k = 0; k < objects.size(); ++k)
                maps.push_back(vngeom::GeomAssoc::createIdentity(counts, false));
            answer->setAssocHistory(std::make_shared<AssocHistory>(maps));
            for (const auto& [key, rows] : lists)
                x.setVector2Int(key, rows);
            return answer;
        });
    }

    void options(int imprint, int createpairs)
    {
        opts.setInt("imprint", imprint);
        opts.setInt("createpairs", createpairs);
        opts.setInt("solidify", 0);
    }

    std::shared_ptr<Geom> answer;
    // seen holds the options as the kernel received them, which can differ from opts: a test that
    // sets createpairs to 1 finds 7 there.
    vnbase::Prop opts, out, seen;
    vnutil::RunInfo run;
};

// A pair list has four rows: offsets into the first side, the first side's entities, then the same
// two rows for the second side. Pair i covers the entries from offset i up to offset i + 1. Here
// one pair sets faces 1 and 2 against faces 3 and 4. Faces 1 and 2 are one virtual face, so the
// first side shrinks to offsets {0, 1} while the second keeps {0, 2}.
TEST_F(GeomVirtualCsg, ImprintedAssemblyRewritesOnlyTheRequestedFacePairs)
{
    const auto input = blockWithCompositeFace();
    ASSERT_EQ(input->topo->getVirtualEntIx(2, 1), input->topo->getVirtualEntIx(2, 2));
    const PairRows pairs1{{0, 1}, {5}, {0, 1}, {0}}, pairs2{{0, 1}, {4}, {0, 1}, {3}};
    answerWith(realCopyOf(*input), {{"pairs0", {{0, 2}, {1, 2}, {0, 2}, {3, 4}}}, {"pairs1", pairs1}, {"pairs2", pairs2}});
    options(1, 1);
    FakeVirtual3 v;
    std::vector<std::shared_ptr<Geom>> inputs{input};
    v.csgVirtual(inputs, true, opts, out, run);

    EXPECT_EQ(seen.getInt("createpairs"), 7) << "the kernel forms every pair kind";
    const int composite = v.topo->getVirtualEntIx(2, 1);
    EXPECT_EQ(out.getVector2Int("pairs0"),
              (PairRows{{0, 1}, {composite}, {0, 2}, {v.topo->getVirtualEntIx(2, 3), v.topo->getVirtualEntIx(2, 4)}}));
    EXPECT_EQ(out.getVector2Int("pairs1"), pairs1);
    EXPECT_EQ(out.getVector2Int("pairs2"), pairs2);
}

TEST_F(GeomVirtualCsg, PairListsInVirtualEdges)
{
    const auto input = squaresWithCompositeEdge();
    const vngeom::VirtualTopo& topo = *input->topo;
    ASSERT_EQ(topo.getVirtualEntIx(1, 1), -1) << "the edge between the squares is ignored";
    const int joined = topo.getVirtualEntIx(1, 0);
    ASSERT_EQ(topo.getVirtualEntIx(1, 4), joined);
    // Expected values are written by real edge and translated here, so the table does not depend
    // on the virtual numbering. The input's topology serves for the result too, as the scripted
    // history is the identity.
    const auto v2 = [&topo](int r) { return topo.getVirtualEntIx(1, r); };
    // This is no four-row list, so it comes through only if pairs2 is left unread in 2D, even with
    // createpairs 7.
    const PairRows untouched{{9}};
    // The first pair has edges 4, 2 and 0 against 5, the second has edge 1 against 3. Edges 4 and
    // 0 are both the joined edge, so the first side becomes two virtual edges, each listed once
    // and in ascending order. Edge 1 is ignored, which empties the second pair's first side and
    // takes edge 3 out with it.
    const PairRows joinedPairs{{0, 3, 4}, {4, 2, 0, 1}, {0, 1, 2}, {5, 3}};
    const struct {
        const char* label;
        bool assembly;
        int imprint, createpairs;
        PairRows pairs0, pairs1;
    } cases[] = {
        // Both sides of the first pair translated on their own; the second pair's only first
        // entity is ignored, so it goes.
        {"two kinds", true, 0, 7, {{0, 2}, {std::min(joined, v2(2)), std::max(joined, v2(2))}, {0, 1}, {v2(5)}},
         {{0, 1}, {v2(6)}, {0, 1}, {v2(3)}}},
        {"no assembly", false, 0, 7, joinedPairs, {{0, 1}, {6}, {0, 1}, {3}}},
        // With imprint the positions go together: (1, 3) has an ignored side and counts for
        // neither.
        {"imprint", true, 1, 1, {{0, 1}, {v2(6)}, {0, 1}, {v2(0)}}, {{0, 1}, {6}, {0, 1}, {3}}},
    };
    for (const auto& c : cases) {
        // Two positions, (1, 3) and (6, 0). The first goes as a whole because edge 1 is ignored,
        // which leaves edge 6 against edge 0.
        const PairRows imprinted{{0, 2}, {1, 6}, {0, 2}, {3, 0}};
        answerWith(realCopyOf(*input), {{"pairs0", c.imprint ? imprinted : joinedPairs},
                                        {"pairs1", {{0, 1}, {6}, {0, 1}, {3}}},
                                        {"pairs2", untouched}});
        // Without fresh sets the run without assembly would still find createpairs 7 from the case
        // before it, and out could hold older lists.
        out = vnbase::Prop();
        opts = vnbase::Prop();
        if (c.assembly)
            options(c.imprint, c.createpairs);
        else
            opts.setInt("solidify", 0);
        FakeVirtual2 v;
        std::vector<std::shared_ptr<Geom>> inputs{input};
        v.csgVirtual(inputs, c.assembly, opts, out, run);
        EXPECT_EQ(out.getVector2Int("pairs0"), c.pairs0) << c.label;
        EXPECT_EQ(out.getVector2Int("pairs1"), c.pairs1) << c.label;
        EXPECT_EQ(out.getVector2Int("pairs2"), untouched) << c.label;
    }
}

TEST_F(GeomVirtualCsg, MalformedPairListsAreRefused)
{
    const auto input = squaresWithCompositeEdge();
    // The lists break the rules of the form: four rows, offsets that begin at 0, do not descend
    // and stay within their entity row, and equally many pairs on both sides. In the last list
    // each side is well formed, with two entities against one; it fails because imprint matches
    // the sides position by position.
    const struct {
        const char* label;
        PairRows list;
        int imprint;
    } cases[] = {
        {"three rows", {{0, 1}, {0}, {0, 1}}, 0},
        {"no offsets", {{}, {}, {}, {}}, 0},
        {"offsets not from 0", {{1, 2}, {0, 2}, {0, 1}, {3}}, 0},
        {"descending offsets", {{0, 2, 1}, {0, 2}, {0, 1, 2}, {3, 5}}, 0},
        {"past the first side", {{0, 3}, {0, 2}, {0, 1}, {3}}, 0},
        {"past the second side", {{0, 1}, {0}, {0, 2}, {3}}, 0},
        {"second offsets of another count", {{0, 1}, {0}, {0, 1, 1}, {3}}, 0},
        {"imprint past the second side", {{0, 2}, {0, 2}, {0, 1}, {3}}, 1},
    };
    for (const auto& c : cases) {
        answerWith(realCopyOf(*input), {{"pairs0", c.list}});
        out = vnbase::Prop();
        opts = vnbase::Prop();
        options(c.imprint, 1);
        FakeVirtual2 v;
        std::vector<std::shared_ptr<Geom>> inputs{input};
        const vnbase::Exception e = thrownBy([&] { v.csgVirtual(inputs, true, opts, out, run); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.label;
        EXPECT_EQ(e.getFile(0), "geomvirtual") << c.label;
        // The kernel's list is still in out as it was written, so the refusal comes before any
        // rewriting.
        EXPECT_EQ(out.getVector2Int("pairs0"), c.list) << c.label;
    }
}

TEST_F(GeomVirtualCsg, SingleInputKeepsItsTopologyWithAnIdentityHistory)
{
    const auto input = blockWithCompositeFace();
    const std::shared_ptr<GeomReal> result = realCopyOf(*input);
    answerWith(result, {});
    opts.setInt("solidify", 0);
    FakeVirtual3 v;
    std::vector<std::shared_ptr<Geom>> inputs{input};
    v.csgVirtual(inputs, false, opts, out, run);

    EXPECT_EQ(v.real, result);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"useFullMeshGeometry(1)", "useFullMeshGeometry(0)"}));
    for (int d = 0; d <= 3; ++d) {
        ASSERT_EQ(v.topo->fullEnts[d].size(), input->topo->fullEnts[d].size()) << d;
        for (int i = 0; i < static_cast<int>(v.topo->fullEnts[d].size()); ++i)
            EXPECT_EQ(v.topo->getEntityText(d, i), input->topo->getEntityText(d, i)) << d << " " << i;
    }
    const vngeom::GeomAssoc& map = onlyParent(v);
    EXPECT_EQ(entries(map, 2), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})) << "virtual faces onto themselves";
    EXPECT_EQ(entries(map, 3), (Pairs{{0, 0}, {1, 1}}));
}

// The kernel's union of two unit squares, the first at the origin, the second at x = 2, scripted:
// the first square's entities first, each input's map shifted onto its place.
std::shared_ptr<Geom> scriptTwoSquaresUnion()
{
    tqtolvexgeom::PartTables both = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    tqtolvexgeom::PartTables right = tqtolvexgeom::rectangleTables(2, 0, 3, 1);
    // The right square's vertices follow the four of the first, so its edge ends move up by 4, and
    // its domain becomes 2.
    for (auto& e : right.edges) {
        e.start += 4;
        e.end += 4;
        e.down = 2;
    }
    both.vertices.insert(both.vertices.end(), right.vertices.begin(), right.vertices.end());
    both.edges.insert(both.edges.end(), right.edges.begin(), right.edges.end());
    both.numDomains = 2;
    const std::shared_ptr<Geom> result = Tolvex2Part::fromTables(both);
    // Holding result by value keeps it alive until the Boolean runs. The script ignores its
    // arguments and returns this same union, so it suits two inputs of 4 vertices, 4 edges and 1
    // domain each, in either order.
    tqtolvexgeom::scriptCsg([result](std::vector<std::shared_ptr<Geom>>&, int, bool, vnbase::Prop&, vnbase::Prop&) {
        result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
            shiftedAssoc({4, 4, 1}, {8, 8, 2}, {0, 0, 0}), shiftedAssoc({4, 4, 1}, {8, 8, 2}, {4, 4, 1})}));
        return result;
    });
    return result;
}

TEST_F(GeomVirtualCsg, TwoInputsComposeTheirTopologies)
{
    const auto first = squareWithCompositeCorner(0);
    const std::shared_ptr<Geom> second = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(2, 0, 3, 1));
    const std::shared_ptr<Geom> result = scriptTwoSquaresUnion();
    opts.setInt("solidify", 0);
    FakeVirtual2 v;
    std::vector<std::shared_ptr<Geom>> inputs{first, second};
    v.csgVirtual(inputs, false, opts, out, run);

    EXPECT_EQ(v.real.get(), dynamic_cast<GeomReal*>(result.get()));
    EXPECT_EQ(v.topo->getNumPhysicsEnt(1), 7) << "the composite edge carried over";
    EXPECT_EQ(v.topo->getEntityText(1, 0), "Comp 2 Real 0 1 Real 1 1 ");
    const std::shared_ptr<AssocHistory> history = v.getAssocHistory();
    ASSERT_EQ(history->getNParents(), 2);
    EXPECT_EQ(entries(*history->getParentMap(0), 1), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
    // The second square's edges are 4 to 7 in the real union. The composite counts two real edges
    // as one, so they land one lower, at 3 to 6.
    EXPECT_EQ(entries(*history->getParentMap(1), 1), (Pairs{{0, 3}, {1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(entries(*history->getParentMap(1), 2), (Pairs{{0, 0}, {1, 2}}));
}

// One virtual input anywhere in the list sends the whole list to the virtual geometry of the
// space dimension, also when "geomrep" asks for the CAD kernel.
TEST_F(GeomVirtualCsg, CsgWithAVirtualInputReturnsVirtualGeometry)
{
    const std::shared_ptr<Geom> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(2, 0, 3, 1));
    auto presented = std::make_shared<Geom2Virtual>();
    presented->initVirtual(geomreal_cast(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))));
    const struct {
        const char* label;
        std::vector<std::shared_ptr<Geom>> inputs;
        bool cad;
    } cases[] = {{"virtual first", {presented, square}, false}, {"virtual second, cadps", {square, presented}, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        const std::shared_ptr<Geom> united = scriptTwoSquaresUnion();
        vnbase::Prop o;
        o.setInt("solidify", 0);
        if (c.cad)
            o.setString("geomrep", "cadps");
        // The cast yields null for a real geometry, so the assertion after it tells which kind of
        // object csg returned.
        const auto result = std::dynamic_pointer_cast<Geom2Virtual>(Geom::csg(c.inputs, 2, false, o, out, run));
        ASSERT_TRUE(result);
        EXPECT_EQ(&result->geomRealConstRef().geomReal(), united.get());
        EXPECT_EQ(result->getNumDom(), 2);
    }
}

// The kernel's union of two unit blocks, the first at the origin, the second at x = 2, scripted
// as scriptTwoSquaresUnion.
std::shared_ptr<Geom> scriptTwoBlocksUnion()
{
    tqtolvexgeom::PartTables both = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    blocktesting::appendBlock(both, {2, 0, 0}, {3, 1, 1}, 0, 2);
    both.numDomains = 2;
    const std::shared_ptr<Geom> result = Tolvex3Part::fromTables(both);
    // A block has 8 vertices, 12 edges, 6 faces and 1 domain, so face 0 of the second block is
    // face 6 of the union and its domain 1 is domain 2.
    tqtolvexgeom::scriptCsg([result](std::vector<std::shared_ptr<Geom>>&, int, bool, vnbase::Prop&, vnbase::Prop&) {
        result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
            shiftedAssoc({8, 12, 6, 1}, {16, 24, 12, 2}, {0, 0, 0, 0}),
            shiftedAssoc({8, 12, 6, 1}, {16, 24, 12, 2}, {8, 12, 6, 1})}));
        return result;
    });
    return result;
}

// A 3D virtual input reaches the 3D virtual geometry's Boolean: its result presents the union,
// the input as it was.
TEST_F(GeomVirtualCsg, Csg3DWithAVirtualInputReturnsVirtualGeometry)
{
    const std::shared_ptr<Geom> block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({2, 0, 0}, {3, 1, 1}));
    auto presented = std::make_shared<Geom3Virtual>();
    presented->initVirtual(geomreal_cast(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}))));
    std::vector<std::shared_ptr<Geom>> solids{presented, block};
    const std::vector<char> presentedRecord = payloadOf(*presented);
    const std::shared_ptr<Geom> united = scriptTwoBlocksUnion();
    opts.setInt("solidify", 0);
    const auto result = std::dynamic_pointer_cast<Geom3Virtual>(Geom::csg(solids, 3, false, opts, out, run));
    ASSERT_TRUE(result);
    EXPECT_EQ(&result->geomRealConstRef().geomReal(), united.get());
    EXPECT_EQ(result->getNumDom(), 2);
    EXPECT_EQ(result->getNumFac(), 12);
    EXPECT_EQ(payloadOf(*presented), presentedRecord);
}

// The Boolean drops the adjacency and the edge polygons of the object it changes.
TEST_F(GeomVirtualCsg, Csg3DRecomputesAdjacencyAndEdgePolygons)
{
    Geom3Virtual v;
    v.initVirtual(geomreal_cast(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({5, 0, 0}, {6, 1, 1}))));
    // Adjacency and polygon are both requested before the Boolean, so anything v kept from its old
    // block would show afterwards, such as 12 edges instead of 24.
    ASSERT_EQ(v.getDomAdj()->getNumEnt(1), 12);
    // Holding the old polygon keeps its address in use, so a new one cannot be created at the same
    // place and look like the old one.
    const std::shared_ptr<EdgePolygon> before = v.getEdgePolygon(0, false);
    const std::shared_ptr<Geom> block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({2, 0, 0}, {3, 1, 1}));
    auto presented = std::make_shared<Geom3Virtual>();
    presented->initVirtual(geomreal_cast(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}))));
    std::vector<std::shared_ptr<Geom>> inputs{presented, block};
    scriptTwoBlocksUnion();
    opts.setInt("solidify", 0);
    v.csgVirtual(inputs, false, opts, out, run);
    EXPECT_EQ(v.getDomAdj()->getNumEnt(1), 24);
    EXPECT_EQ(v.getDomAdj()->getNumEnt(3), 2);
    const std::shared_ptr<EdgePolygon> after = v.getEdgePolygon(0, false);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
}

// A virtual input of another dimension is refused before anything.
TEST_F(GeomVirtualCsg, CsgRefusesAVirtualCurve)
{
    auto curve = std::make_shared<FakeGeom>();
    curve->sdim = 1;
    curve->virtualGeom = true;
    std::vector<std::shared_ptr<Geom>> curves{curve};
    const vnbase::Exception e = thrownBy([&] { Geom::csg(curves, 1, false, opts, out, run); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    // The exception names geom, while the refusals inside csgVirtual name geomvirtual: the
    // dimension is checked before control passes there.
    EXPECT_EQ(e.getFile(0), "geom");
}

TEST_F(GeomVirtualCsg, SolidifyKeepsTheTopologyOnTheSolidifiedRealGeometry)
{
    DuplicableVirtual2 v;
    // Only the real square is taken from the temporary input. Its composite corner stays behind,
    // so the edges are joined again below on the topology of v.
    v.initVirtual(realCopyOf(*squareWithCompositeCorner(0)));
    CsgInts vtxSel(4, 0), edgeOut, vtxMap;
    vngeom::VirtualTopo::Groups chains;
    const auto adj = v.real->geomReal().getDomAdj();
    v.topo->compositeEdg(*adj, *adj, {1, 1, 0, 0}, vtxSel, edgeOut, vtxMap, chains, false);
    v.topo->resetMeshGeometry();
    // Held elsewhere too, as by a copy of the object or an extracted geometry.
    const std::shared_ptr<GeomReal> shared = v.real;
    const std::shared_ptr<AssocHistory> sharedHistory = shared->geomReal().getAssocHistory();
    bool solidified = false;
    const Geom* solidifiedReal = nullptr;
    // The callback receives the real geometry that is to change in place. Its address shows which
    // object solidify worked on, and the new history marks that object as changed.
    tqtolvexgeom::scriptSelfCsg([&](Geom& real, vnbase::Prop& o) {
        solidified = o.getInt("solidify") == 1;
        solidifiedReal = &real;
        std::vector<int> counts;
        real.getNEnt(counts);
        real.setAssocHistory(std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity(counts, false)));
    });
    v.solidify();

    EXPECT_TRUE(solidified);
    EXPECT_EQ(solidifiedReal, &v.real->geomReal()) << "the solidified real geometry is installed";
    // Solidifying in place would alter the geometry for every other holder, so v must end up with
    // an object other than the one in shared.
    EXPECT_NE(v.real, shared);
    EXPECT_EQ(shared->geomReal().getAssocHistory(), sharedHistory) << "the shared real geometry is left alone";
    EXPECT_EQ(v.topo->getEntityText(1, 0), "Comp 2 Real 0 1 Real 1 1 ");
    EXPECT_EQ(v.calls.back(), "useFullMeshGeometry(0)");
    const vngeom::GeomAssoc& map = onlyParent(v);
    EXPECT_EQ(entries(map, 1), (Pairs{{0, 0}, {1, 1}, {2, 2}})) << "virtual edges onto themselves";
}

TEST_F(GeomVirtualCsg, AssemblyPartOfANonAssemblyIsRefusedFirst)
{
    const auto input = blockWithCompositeFace();
    std::shared_ptr<Geom> notAssembly = input;
    FakeVirtual3 v;
    v.initVirtual(realCopyOf(*input));
    // Both pointers are kept to show that the refusal replaced neither the real geometry nor the
    // topology.
    const std::shared_ptr<GeomReal> real = v.real;
    const std::shared_ptr<vngeom::VirtualTopo> topo = v.topo;
    std::vector<std::shared_ptr<Geom>> tools;
    const vnbase::Exception e = thrownBy([&] { v.compAssemblyPartVirtual(notAssembly, 0, tools, opts, out, run); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "Assembly object expected.");
    EXPECT_EQ(v.real, real);
    EXPECT_EQ(v.topo, topo);
    // An empty log means the refusal came before any switch to full mesh geometry, which the
    // completed operations above do record.
    EXPECT_TRUE(v.calls.empty());
}

}  // namespace
