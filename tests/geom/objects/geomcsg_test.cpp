/*
 * Checks the boolean operations of Geom and their self versions against a kernel that tests can
 * script. A test builds small parts from tables, in many cases installs a script that answers for
 * the kernel, runs the operation, and then looks at the options that reached the script, the
 * recorded calls and the association history of the result. Several scripts return parts that
 * count coercions and deletions, which shows how comp edits a result after the union. The fixture
 * shares the options, the options last seen and the last answer between script and test, so a
 * script must be installed before the operation whose traces are read.
 */
#include "../base/fakegeom.h"
#include "../base/standinkernel.h"

#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/csgopts.h"
#include "tqgeom/geom.h"
#include "tqgeom/icadgeomutil.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using GeomcsgObjects = std::vector<std::shared_ptr<Geom>>;

// Gives the text that stands for this object in the recorded calls, so an expected call string can
// name the very object that was passed.
std::string token(const std::shared_ptr<Geom>& g) { return tqstub::detail::pointerToken(g.get()); }

// A stand-in part that counts the edits asked of it and can leave a broken history.
template <class Part>
class Counting : public Part {
public:
    using Part::Part;
    // Targets in the order of the calls. An empty list means that no coercion was asked for.
    std::vector<int> coerced;
    int deleted = 0;
    // When set, del replaces the history it leaves by one with two parents, which comp has to
    // refuse.
    bool twoParentHistory = false;

    void coerce(int target, vnbase::Prop& opts, vnbase::Prop& out) override
    {
        // Recorded before the base class runs, so a coercion that throws still counts.
        coerced.push_back(target);
        Part::coerce(target, opts, out);
    }
    void del(vnbase::Prop& opts, vnbase::Prop& out) override
    {
        ++deleted;
        Part::del(opts, out);
        // Must follow the base call, which would otherwise be free to write its own history over
        // this one.
        if (twoParentHistory)
            this->setAssocHistory(std::make_shared<AssocHistory>(2, Part::SDIM));
    }
};
using CountingPart = Counting<Tolvex2Part>;

// Picks the class by the space dimension in the tables: 2 gives a Tolvex2Part, any other value a
// Tolvex3Part. The type is then set by hand, since the tests depend on it when a path or a
// coercion is chosen.
std::shared_ptr<Geom> part(PartTables tables, int type)
{
    // The condition reads sdim before the chosen branch moves the tables away; a conditional
    // expression guarantees that order.
    std::shared_ptr<Geom> g = tables.sdim == 2 ? std::shared_ptr<Geom>(Tolvex2Part::fromTables(std::move(tables)))
                                               : std::shared_ptr<Geom>(Tolvex3Part::fromTables(std::move(tables)));
    g->setType(type);
    return g;
}

// A solid rectangle of height 1 between x0 and x1. The tests use spans such as 0 to 1 and 3 to 4,
// which do not touch, so a union keeps all entities and the second input's vertices and edges are
// simply numbered after the first's: 0 to 3 become 4 to 7.
std::shared_ptr<Geom> geomcsgRectangle(double x0, double x1) { return part(tqtolvexgeom::rectangleTables(x0, 0, x1, 1), 2); }

// A 2D part of one free vertex.
std::shared_ptr<Geom> point(double x)
{
    PartTables t;
    t.vertices.push_back({{x, 0, 0}});
    return part(t, 0);
}

// Shared ground of the tests. GoogleTest builds a new fixture for each test, so options, results
// and the last answer start out empty every time.
class GeomCsgTest : public StandInKernelTest {
protected:
    // The stand-in's own union of the objects.
    std::shared_ptr<Geom> nativeUnion(GeomcsgObjects objects)
    {
        // Calls the kernel directly, without the option checks of Geom::csg. The list must not be
        // empty, because the first object supplies the space dimension. When used as the argument
        // of answerWith it runs before the new script is installed, so the kernel itself does the
        // work.
        vnbase::Prop o, x;
        vnutil::RunInfo r;
        return ITolvexGeomUtil::theTolvexGeomUtil->csg(objects, objects.front()->getSDim(), false, o, x, r);
    }

    // The kernel answers with a counting copy of the result (its tables and history), new for
    // every call, and keeps the options it saw.
    void answerWith(const std::shared_ptr<Geom>& result)
    {
        // The script holds a shared pointer to the result, so the result outlives the caller's
        // copy. It also holds the fixture's address and writes seen and answer through it.
        tqtolvexgeom::scriptCsg([this, result](GeomcsgObjects&, int, bool, vnbase::Prop& o, vnbase::Prop&) {
            seen = o;
            // The cast to a reference throws for anything but a Tolvex2Part, so the test with 3D
            // blocks installs a script of its own.
            answer = std::make_shared<CountingPart>(dynamic_cast<const Tolvex2Part&>(*result).getTables());
            answer->setType(result->getType());
            // A copy of the history, so edits made to one answer do not reach the stored result,
            // and the next call starts again from the union's own history.
            answer->setAssocHistory(std::make_shared<AssocHistory>(*result->getAssocHistory()));
            return std::shared_ptr<Geom>(answer);
        });
    }

    vnbase::Prop opts, out, seen;
    vnutil::RunInfo run;
    std::shared_ptr<CountingPart> answer;
};

TEST_F(GeomCsgTest, PropCheckCompletesTheBooleanOptions)
{
    // With no options given, the check writes the defaults into the caller's record. Keys without
    // a default stay absent, which is why those are tested with got and not by value.
    Geom::csgPropCheck(opts, 3);
    for (const char* key : {"face", "edge", "point", "subdomain"})
        EXPECT_EQ(opts.getString(key), "none") << key;
    EXPECT_EQ(opts.getVectorString("out"), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(opts.getDouble("gtol"), 1e-10);
    EXPECT_EQ(opts.getInt("solidify"), 0);
    EXPECT_EQ(opts.getString("coercion"), "off");
    for (const char* key : {"repairtol", "ns", "sf", "csgopts"})
        EXPECT_FALSE(opts.got(key)) << key;

    // In space dimension 0 the subdomain key is the one selection key that is filled in; face,
    // edge and point stay absent.
    vnbase::Prop zero;
    Geom::csgPropCheck(zero, 0);
    EXPECT_EQ(zero.getString("subdomain"), "none");
    for (const char* key : {"face", "edge", "point"})
        EXPECT_FALSE(zero.got(key)) << key;

    // Values that the caller has set must survive the check, both for keys with a default and for
    // repairtol, which has none.
    vnbase::Prop given;
    given.initVectorString("out", {"gt"});
    given.initString("edge", "all");
    given.initDouble("repairtol", 1e-3);
    Geom::csgPropCheck(given, 2);
    EXPECT_EQ(given.getVectorString("out"), std::vector<std::string>{"gt"});
    EXPECT_EQ(given.getString("edge"), "all");
    EXPECT_DOUBLE_EQ(given.getDouble("repairtol"), 1e-3);
}

TEST_F(GeomCsgTest, PropCheckRefusesKeysOutsideTheBoolean)
{
    // The error names the offending key as its first parameter, so a caller can tell which
    // property was refused.
    opts.initDouble("importtol", 1e-5);
    const vnbase::Exception e = thrownBy([&] { Geom::csgPropCheck(opts, 2); });
    EXPECT_EQ(e.getMessage(0), "Unknown_or_unsupported_property");
    EXPECT_EQ(e.getParamSecond(0, 0), "importtol");

    // Here the key is known and the value is not, which gives a different error from an unknown
    // key.
    vnbase::Prop bad;
    bad.initVectorString("out", {"mesh"});
    EXPECT_EQ(thrownBy([&] { Geom::csgPropCheck(bad, 2); }).getMessage(0), "Invalid_property_value");
}

TEST_F(GeomCsgTest, CsgRefusesAnInputOfAnotherSpaceDimension)
{
    // The second object is a 3D block while the call asks for dimension 2. The empty call record
    // below proves that the refusal comes before any kernel is reached.
    GeomcsgObjects objects{geomcsgRectangle(0, 1), part(tqtolvexgeom::blockTables({5, 5, 5}, {6, 6, 6}), 3)};
    EXPECT_EQ(thrownBy([&] { Geom::csg(objects, 2, false, opts, out, run); }).getMessage(0),
              "TOLVEX_assertion_failure");
    EXPECT_TRUE(tqstub::calls().empty());
}

TEST_F(GeomCsgTest, PathChoice)
{
    answerWith(nativeUnion({geomcsgRectangle(0, 1), geomcsgRectangle(3, 4)}));
    const auto a = point(0), b = point(5), r = geomcsgRectangle(0, 1), s = geomcsgRectangle(3, 4);
    // A vertex with type -1, set after construction because point gives type 0.
    const auto freeVertex = point(7);
    freeVertex->setType(-1);
    // Expected kernel for each input. Two points go to the CAD kernel without "sf" and to the
    // native one with it. With "sf" the two solid rectangles stay on the CAD path, while a solid
    // paired with a point or with a part of type -1 goes native. The empty list goes native
    // although "geomrep" asks for CAD.
    const struct {
        GeomcsgObjects objects;
        bool sf;
        bool cad;
    } cases[] = {
        {{a, b}, false, true},         {{a, b}, true, false},   {{r, a}, true, false},
        {{r, freeVertex}, true, false}, {{r, s}, true, true},    {{}, false, false},
    };
    // Taken by value: the table is const, and the copy gives Geom::csg a list of objects it can
    // bind to and change.
    for (auto c : cases) {
        // Without this the calls of earlier cases would still be in the record and the count of
        // one would fail.
        tqstub::clear();
        vnbase::Prop o;
        o.setString("geomrep", "cadps");
        if (c.sf)
            o.setString("sf", "x");
        // The script answers with a history of two parents, so for no objects the kernel itself
        // has to answer. This case stands last, as later ones would find no script.
        if (c.objects.empty())
            tqtolvexgeom::clearScripts();
        Geom::csg(c.objects, 2, false, o, out, run);
        ASSERT_EQ(tqstub::calls().size(), 1u);
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix and ignores the arguments of the call.
        EXPECT_EQ(tqstub::calls()[0].rfind(c.cad ? "ICadGeomUtil::csg(" : "ITolvexGeomUtil::csg(", 0), 0u)
            << tqstub::calls()[0];
    }
    // "geomrep" given but not checked takes the native path.
    answerWith(nativeUnion({geomcsgRectangle(0, 1), geomcsgRectangle(3, 4)}));
    tqstub::clear();
    vnbase::Prop unchecked;
    unchecked.initString("geomrep", "nurbs");
    GeomcsgObjects objects{r, s};
    Geom::csg(objects, 2, true, unchecked, out, run);
    // The full string is compared, so it also fixes the order of the objects, the dimension and
    // the flag that was passed as true.
    EXPECT_EQ(tqstub::calls(),
              std::vector<std::string>{"ITolvexGeomUtil::csg([2: " + token(r) + " " + token(s) + "], 2, true)"});
}

// Inputs whose histories have a predecessor (an identity) and a common source S of eight
// vertices, eight edges and two domains: the first rectangle from S's first halves, the
// second from the second halves.
std::shared_ptr<Geom> withSourceHistory(const std::shared_ptr<Geom>& g, bool second)
{
    // Entity counts of the input by dimension, from which the identity to its predecessor is
    // sized.
    std::vector<int> counts;
    g->getNEnt(counts);
    auto fromSource = std::make_shared<vngeom::GeomAssoc>(2);
    for (int d = 0; d < 2; ++d) {
        // One entry per source entity, holding the entity of the input it became or -1 for none.
        // For the second rectangle the entries are -1, -1, -1, -1, 0, 1, 2, 3, so source vertex 4
        // is vertex 0 of the input.
        std::vector<int> image(8, -1);
        for (int k = 0; k < 4; ++k)
            image[k + (second ? 4 : 0)] = k;
        fromSource->setAssocMap(d, image, 4);
    }
    // The domain map has an entry 0 ahead of the two domains, and 0 maps to 0 in both inputs. In
    // the second one source domain 2 becomes domain 1 and source domain 1 has no image.
    fromSource->setAssocMap(2, second ? std::vector<int>{0, -1, 1} : std::vector<int>{0, 1, -1}, 2);
    // The order of the parents matters: the predecessor is parent 0 and the common source parent
    // 1.
    g->setAssocHistory(std::make_shared<AssocHistory>(
        std::vector<std::shared_ptr<vngeom::GeomAssoc>>{vngeom::GeomAssoc::createIdentity(counts, false), fromSource}));
    return g;
}

TEST_F(GeomCsgTest, GroupChecksThePairKeysAndComposesTheHistories)
{
    GeomcsgObjects objects{withSourceHistory(geomcsgRectangle(0, 1), false), withSourceHistory(geomcsgRectangle(3, 4), true)};
    answerWith(nativeUnion(objects));
    // Without "composeassoc" the result keeps one parent for each of the two inputs. The call
    // still completes the pair options before the kernel sees them, and it neither coerces nor
    // deletes.
    const auto plain = Geom::group(objects, 2, opts, out, run);
    EXPECT_EQ(seen.getString("paircand"), "all");
    EXPECT_EQ(seen.getInt("createpairs"), 7);
    EXPECT_EQ(seen.getInt("splitpairs"), 0);
    EXPECT_EQ(seen.getInt("imprint"), 1);
    EXPECT_EQ(plain->getAssocHistory()->getNParents(), 2);
    EXPECT_TRUE(answer->coerced.empty());
    EXPECT_EQ(answer->deleted, 0);

    vnbase::Prop composed;
    composed.setInt("composeassoc", 1);
    const auto grouped = Geom::group(objects, 2, composed, out, run);
    const auto h = grouped->getAssocHistory();
    // The parents are now the predecessors of the two inputs, followed by the source they share,
    // which appears once.
    ASSERT_EQ(h->getNParents(), 3);
    EXPECT_EQ(entries(*h->getParentMap(0), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(entries(*h->getParentMap(1), 1), (Pairs{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    // The source map joins the maps of both inputs. Source vertex 4 is vertex 0 of the second
    // rectangle, and that is vertex 4 of the union, hence the pair 4, 4.
    EXPECT_EQ(entries(*h->getParentMap(2), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}));
    // Source domain 2 is domain 1 of the second rectangle and domain 2 of the union, so the
    // numbers agree again.
    EXPECT_EQ(entries(*h->getParentMap(2), 2), (Pairs{{0, 0}, {1, 1}, {2, 2}}));

    // An input without a common source.
    objects[1]->setIdentityAssocHistory(false);
    EXPECT_EQ(thrownBy([&] { Geom::group(objects, 2, composed, out, run); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(GeomCsgTest, CompComposesTheFirstInputsHistoryForTwoInputsOnly)
{
    // The first input alone has a predecessor and a source. Composing replaces it by these two
    // parents, and the second input follows as parent 2.
    GeomcsgObjects two{withSourceHistory(geomcsgRectangle(0, 1), false), geomcsgRectangle(3, 4)};
    answerWith(nativeUnion(two));
    opts.setInt("composeassoc", 1);
    const auto h = Geom::comp(two, 2, opts, out, run)->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 3);
    // Through the first input's source, and the second input without domain associations.
    EXPECT_EQ(entries(*h->getParentMap(1), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(entries(*h->getParentMap(2), 1), (Pairs{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    // The matrix has no entries but must keep its size: three rows for the union's domains 0 to 2
    // and two columns for the second input's 0 and 1.
    EXPECT_EQ(h->getParentMap(2)->maps[2][2].getNnz(), 0u);
    EXPECT_EQ(h->getParentMap(2)->maps[2][2].getM(), 3u);
    EXPECT_EQ(h->getParentMap(2)->maps[2][2].getN(), 2u);

    GeomcsgObjects three{geomcsgRectangle(0, 1), geomcsgRectangle(3, 4), geomcsgRectangle(6, 7)};
    // The installed script would answer with the union of two rectangles, so it has to go before
    // three are joined.
    tqtolvexgeom::clearScripts();
    vnbase::Prop o;
    o.setInt("composeassoc", 1);
    // Three parents here are just the three inputs.
    EXPECT_EQ(Geom::comp(three, 2, o, out, run)->getAssocHistory()->getNParents(), 3);
}

TEST_F(GeomCsgTest, CompCoercesAndDeletesAsAsked)
{
    GeomcsgObjects objects{geomcsgRectangle(0, 1), geomcsgRectangle(3, 4)};
    answerWith(nativeUnion(objects));
    // What the options ask of the result. A selection list causes one deletion pass even when it
    // is empty, and so does "auto" for the domains. A coercion other than "off" causes one call
    // with the matching dimension, and both kinds of request can be combined.
    const struct {
        std::function<void(vnbase::Prop&)> keys;
        std::vector<int> coerced;
        int deleted;
    } cases[] = {
        {[](auto&) {}, {}, 0},
        {[](auto& o) { o.setString("coercion", "off"); }, {}, 0},
        {[](auto& o) { o.setVectorInt("point", {}); }, {}, 1},
        {[](auto& o) { o.setString("subdomain", "auto"); }, {}, 1},
        {[](auto& o) { o.setString("coercion", "curve"); }, {1}, 0},
        {[](auto& o) {
             o.setString("coercion", "curve");
             o.setVectorInt("edge", {0});
         },
         {1}, 1},
    };
    // Each call gets a new counting part from the script, so the counters start at zero without a
    // reset.
    for (const auto& c : cases) {
        vnbase::Prop o;
        c.keys(o);
        const auto result = Geom::comp(objects, 2, o, out, run);
        EXPECT_EQ(answer->coerced, c.coerced);
        EXPECT_EQ(answer->deleted, c.deleted);
        const auto h = result->getAssocHistory();
        // Coercion and deletion have histories of their own. The result must still have the two
        // inputs as parents, so comp has to put the edits together with the union's history.
        ASSERT_EQ(h->getNParents(), 2);
        // The vertex numbers hold in the last case too: deleting edge 0 removes no vertex, because
        // the neighbouring edges still end there.
        EXPECT_EQ(entries(*h->getParentMap(1), 0), (Pairs{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    }
    // After the curve coercion and the deletion of edge 0, edge 1 of the first input is edge 0.
    EXPECT_EQ(entries(*answer->getAssocHistory()->getParentMap(0), 1), (Pairs{{1, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(answer->getType(), 1);

    tqtolvexgeom::scriptCsg([&](GeomcsgObjects&, int, bool, vnbase::Prop&, vnbase::Prop&) {
        auto broken = std::make_shared<CountingPart>(answer->getTables());
        broken->setAssocHistory(std::make_shared<AssocHistory>(*answer->getAssocHistory()));
        // The union's history is in order; the deletion is what leaves two parents where one
        // predecessor is expected, and comp must stop instead of composing it.
        broken->twoParentHistory = true;
        return std::shared_ptr<Geom>(broken);
    });
    vnbase::Prop o;
    // An empty list is enough to start the deletion pass that breaks the history.
    o.setVectorInt("edge", {});
    EXPECT_EQ(thrownBy([&] { Geom::comp(objects, 2, o, out, run); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(GeomCsgTest, CompDeletesOnceOnA3DResult)
{
    GeomcsgObjects blocks{part(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}), 3),
                   part(tqtolvexgeom::blockTables({3, 0, 0}, {4, 1, 1}), 3)};
    const auto united = nativeUnion(blocks);
    std::shared_ptr<Counting<Tolvex3Part>> result;
    // Does for a 3D part what answerWith does for a 2D one. The outer variable keeps the last part
    // returned, so its counters can be read after the call.
    tqtolvexgeom::scriptCsg([&](GeomcsgObjects&, int, bool, vnbase::Prop&, vnbase::Prop&) {
        result = std::make_shared<Counting<Tolvex3Part>>(dynamic_cast<const Tolvex3Part&>(*united).getTables());
        result->setAssocHistory(std::make_shared<AssocHistory>(*united->getAssocHistory()));
        return std::shared_ptr<Geom>(result);
    });
    opts.setVectorInt("edge", {});
    EXPECT_EQ(Geom::comp(blocks, 3, opts, out, run)->getAssocHistory()->getNParents(), 2);
    EXPECT_EQ(result->deleted, 1);
    EXPECT_TRUE(result->coerced.empty());
    // Two separate cubes of six faces each. The deletion pass with an empty edge list leaves all
    // of them.
    EXPECT_EQ(result->getNumFac(), 12);
}

TEST_F(GeomCsgTest, ConvertUnionSetsTheCoercion)
{
    GeomcsgObjects objects{geomcsgRectangle(0, 1), geomcsgRectangle(3, 4)};
    answerWith(nativeUnion(objects));
    // A target equal to the space dimension means "solid", so 2 gives "solid" in 2D but "surface"
    // in 3D. A target of 3 in 2D matches no entity and gives "off".
    const struct {
        int target;
        int sdim;
        std::string coercion;
    } cases[] = {{2, 2, "solid"}, {1, 2, "curve"}, {0, 2, "point"}, {3, 2, "off"}, {2, 3, "surface"}};
    for (const auto& c : cases) {
        vnbase::Prop o;
        if (c.sdim == 3) {
            // Set before the union refuses the 2D inputs.
            EXPECT_EQ(thrownBy([&] { Geom::convertUnion(c.target, objects, c.sdim, o, out, run); }).getMessage(0),
                      "TOLVEX_assertion_failure");
            // The union throws before a script could store the options, so the coercion is read
            // from the caller's own record.
            EXPECT_EQ(o.getString("coercion"), c.coercion);
            continue;
        }
        Geom::convertUnion(c.target, objects, c.sdim, o, out, run);
        EXPECT_EQ(seen.getString("coercion"), c.coercion);
        // Solidifying is asked for just when the target is the space dimension, which among the
        // cases that get this far is 2 in 2D.
        EXPECT_EQ(seen.getInt("solidify"), c.target == c.sdim ? 1 : 0);
        // The solid case coerces as well: its target 2 is recorded. With "off" nothing is.
        EXPECT_EQ(answer->coerced, c.coercion == "off" ? std::vector<int>{} : std::vector<int>{c.target});
    }
}

TEST_F(GeomCsgTest, SelfCsgRefusesAndSetsTheFirstFlagOnTheCallersRecord)
{
    // An assembly, a virtual geometry and a part marked as CAD are all refused, and the empty call
    // record shows that the kernel was not asked.
    Fake2Assembly assembly;
    FakeVirtual2 virtualGeom;
    PartTables cadTables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    cadTables.cad = true;
    const auto cad = part(cadTables, 3);
    // Plain pointers serve here because two of the objects live on the stack; cad keeps the third
    // alive during the loop.
    for (Geom* g : std::vector<Geom*>{&assembly, &virtualGeom, cad.get()}) {
        vnbase::Prop o;
        EXPECT_EQ(thrownBy([&] { g->selfCsg(o); }).getMessage(0), "TOLVEX_assertion_failure");
    }
    EXPECT_TRUE(tqstub::calls().empty());

    // Declared as a pointer to the base class on purpose. An any value is read back by the exact
    // type it was stored with, and the readers ask for the base pointer.
    const std::shared_ptr<vngeom::CsgOpts> record = std::make_shared<vngeom::BooleanOpts>();
    opts.setany("csgopts", vnboost::any(record));
    std::shared_ptr<vngeom::CsgOpts> reached;
    tqtolvexgeom::scriptSelfCsg(
        [&](Geom&, vnbase::Prop& o) { reached = o.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts"); });
    const auto g = geomcsgRectangle(0, 1);
    g->selfCsg(opts);
    // The flag is set on the object the caller handed in and the same pointer reaches the kernel,
    // so the caller sees the change after the call.
    EXPECT_TRUE(record->flag1);
    EXPECT_EQ(reached, record);
    EXPECT_EQ(opts.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts"), record);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::selfCsg(" + token(g) + ")"});
}

TEST_F(GeomCsgTest, CanonizeReplacesTheRecordAndKeepsTheType)
{
    const auto g = geomcsgRectangle(0, 1);
    const std::shared_ptr<vngeom::CsgOpts> given = std::make_shared<vngeom::BooleanOpts>();
    opts.setany("csgopts", vnboost::any(given));
    // Unlike selfCsg, canonize puts a record of its own into the options. The given one keeps its
    // flag unset, and the new one turns the bounding box off.
    g->canonize(opts);
    const auto used = opts.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts");
    EXPECT_NE(used, given);
    EXPECT_FALSE(used->createBoundingBox());
    EXPECT_TRUE(used->flag1);
    EXPECT_FALSE(given->flag1);
    EXPECT_EQ(g->getType(), 2);
    EXPECT_EQ(g->getAssocHistory()->getNParents(), 1);

    // The cached adjacency goes before the kernel is called.
    tqtolvexgeom::scriptSelfCsg([](Geom&, vnbase::Prop&) {});
    const auto adjBefore = g->getDomAdj();
    vnbase::Prop again;
    g->canonize(again);
    EXPECT_NE(g->getDomAdj(), adjBefore);

    // The kernel changes the type from 2 to -1 behind the caller's back, which canonize must
    // detect after the call.
    tqtolvexgeom::scriptSelfCsg([](Geom& geom, vnbase::Prop&) { geom.setType(-1); });
    vnbase::Prop o;
    EXPECT_EQ(thrownBy([&] { g->canonize(o); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST_F(GeomCsgTest, SolidifyAndSelfUnionSendTheirRecords)
{
    vnbase::Prop reached;
    // The options are copied because solidify takes none from the caller, so the script is the one
    // place where they can be seen.
    tqtolvexgeom::scriptSelfCsg([&](Geom&, vnbase::Prop& o) { reached = vnbase::Prop(o); });
    const auto g = geomcsgRectangle(0, 1);
    g->solidify();
    EXPECT_EQ(reached.getInt("solidify"), 1);
    EXPECT_FALSE(reached.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts")->createBoundingBox());

    // The counterpart of solidify: no solidifying, but a bounding box and the first flag set.
    g->selfUnion(opts);
    EXPECT_EQ(reached.getInt("solidify"), 0);
    const auto record = reached.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts");
    EXPECT_TRUE(record->createBoundingBox());
    EXPECT_TRUE(record->flag1);
    EXPECT_EQ(tqstub::calls().size(), 2u);
}

}  // namespace
