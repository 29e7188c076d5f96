/*
 * Exercises the behaviour that Geom and GeomMesh give to derived classes, using FakeGeom as the
 * derived object. Its public fields supply the entity counts, boxes and polygons that the base
 * asks for, and its counters record how often boxes and polygons were built, so a test fills the
 * fields, calls base methods and compares results and counters. The box cache is the main shared
 * state: getCoordBox builds a box on first request, getBox only looks, and init and resetBoxes
 * drop what was built. Copying attributes goes through the serial factory that the GeomTest
 * fixture is parameterised with.
 */
#include "fakegeom.h"

#include "onlyfactory.h"
#include "thrown.h"
#include "tqgeom/csgparam.h"
#include "tqgeom/transform.h"
#include "tqutil/attribute.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/utilserialfactory.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// An attribute holding one int, re-created by its factory from an any holding the int; the
// class id is settable so that ids the factories do not make can be tried.
class TestAttrib : public vnbase::Attribute {
public:
    explicit TestAttrib(int value = 0, std::string id = "TestAttrib") : value(value), id_(std::move(id)) {}
    std::string getClassID() const override { return id_; }
    int getVersion() const override { return 0; }
    // No fields are reported, so init has nothing to take over; the value travels through toAny
    // and the factory instead.
    int getNofFields() const override { return 0; }
    std::shared_ptr<vnbase::Serializable> getField(int) const override { return nullptr; }
    void init(int, int, std::vector<std::shared_ptr<vnbase::Serializable>>&) override {}
    // Under a foreign id the any is empty, so the int is not passed on with an id that
    // TestAttribFactory does not handle itself.
    vnboost::any toAny() const override { return id_ == "TestAttrib" ? vnboost::any(value) : vnboost::any(); }
    void fromAny(const vnboost::any& v) override { value = vnboost::any_cast<int>(v); }

    int value;

private:
    std::string id_;
};

class TestAttribFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any& argument) override
    {
        // Other ids go on to the utility factory. That is how "VectorInt" yields a real object of
        // a class that is no attribute, while an unknown id fails there.
        if (classId != "TestAttrib")
            return vnutil::UtilSerialFactory::createStatic(classId, argument);
        // An empty any holds no int to cast, so it is tested first and gives the value 0.
        return std::make_shared<TestAttrib>(argument.empty() ? 0 : vnboost::any_cast<int>(argument));
    }
};

using GeomTest = OnlyFactoryTest<TestAttribFactory>;

vngeom::Box cube(double lo, double hi) { return vngeom::Box(vnvec::DVec3(lo, lo, lo), vnvec::DVec3(hi, hi, hi)); }

TEST(Geom, ConstructionAndTolerances)
{
    const FakeGeom fresh;
    EXPECT_EQ(fresh.getType(), -1);
    EXPECT_EQ(fresh.getGTol(), 1e-10);
    EXPECT_EQ(fresh.getResTol(), 1e-4);
    EXPECT_TRUE(fresh.voidsLabeled);
    EXPECT_EQ(fresh.getBox(GeomMesh::FirstBox), nullptr);
    EXPECT_EQ(fresh.getBox(GeomMesh::SecondBox), nullptr);
    EXPECT_TRUE(fresh.attributes.empty());

    EXPECT_EQ(FakeGeom(2, 0.0).getGTol(), vngeom::CsgParam::defaultGTol);
    EXPECT_EQ(FakeGeom(2, 0.0).getType(), 2);
    EXPECT_EQ(FakeGeom(2, 1e-6).getGTol(), 1e-6);
    // Ordered and equality comparisons with NaN are false, so it is not mistaken for the 0 that
    // asks for the default, and it is stored as given.
    EXPECT_TRUE(std::isnan(FakeGeom(2, std::numeric_limits<double>::quiet_NaN()).getGTol()));

    FakeGeom g;
    g.madeBoxes[0] = cube(0, 2);
    // Builds the box before init runs, so the null box further down shows that init drops the
    // cache.
    g.getCoordBox(GeomMesh::FirstBox);
    g.init(1, 0.0, 0.5);
    EXPECT_EQ(g.getType(), 1);
    // Unlike the constructor, init stores a tolerance of 0 as it is and does not replace it by the
    // default.
    EXPECT_EQ(g.getGTol(), 0.0);
    EXPECT_EQ(g.getResTol(), 0.5);
    EXPECT_EQ(g.getBox(GeomMesh::FirstBox), nullptr);

    // Copy and assignment of the mesh base carry the resolution tolerance.
    FakeGeom other;
    // The cast selects the assignment of GeomMesh instead of that of FakeGeom, so the tolerance
    // has to be carried by the mesh base itself.
    static_cast<GeomMesh&>(other) = g;
    EXPECT_EQ(other.getResTol(), 0.5);
    EXPECT_EQ(FakeGeom(g).getResTol(), 0.5);
}

TEST(Geom, TypeBookkeeping)
{
    FakeGeom g;
    g.setType(2);
    // The refusal must leave the earlier type 2 in place. The free vertices set next then try to
    // change it through updateType, which acts only on an unset type.
    const vnbase::Exception rejected = thrownBy([&] { g.setType(4); });
    EXPECT_EQ(rejected.getFile(0), "fakegeom");
    EXPECT_EQ(g.getType(), 2);
    g.freeIsol = {5, 0, 0, 0};
    g.updateType();
    EXPECT_EQ(g.getType(), 2) << "a set type does not change";

    // freeIsol holds one count per dimension, 0 to 3. The type becomes the dimension that alone
    // has entities: {0, 0, 2, 0} gives 2, whereas {1, 0, 0, 1} mixes two dimensions and stays at
    // -1.
    const struct {
        const char* label;
        std::vector<int> freeIsol;
        int expected;
    } cases[] = {
        {"no entities", {0, 0, 0, 0}, -1},
        {"a solid with a free isolated vertex", {1, 0, 0, 1}, -1},
        {"only free isolated faces", {0, 0, 2, 0}, 2},
        {"only solids", {0, 0, 0, 1}, 3},
    };
    for (const auto& c : cases) {
        FakeGeom unset;
        unset.freeIsol = c.freeIsol;
        unset.updateType();
        EXPECT_EQ(unset.getType(), c.expected) << c.label;
    }

    // Only entities below the space dimension make an object non-empty. A point object has no
    // lower dimension, so its one point does not count, and neither does the lone domain in 2D;
    // the isolated vertex does.
    const struct {
        const char* label;
        int sdim;
        std::vector<int> numEnt;
        bool empty;
    } objects[] = {
        {"a point object holding a point", 0, {1}, true},
        {"2D with one isolated vertex", 2, {1, 0, 0}, false},
        {"2D with a domain count only", 2, {0, 0, 1}, true},
    };
    for (const auto& o : objects) {
        FakeGeom object;
        object.sdim = o.sdim;
        object.numEnt = o.numEnt;
        EXPECT_EQ(object.empty(), o.empty) << o.label;
    }
}

TEST(Geom, SinglePartEntityTables)
{
    FakeGeom g;
    g.numEnt = {3, 2, 1, 4};
    std::vector<int> parts, indices;
    // At the domain dimension the lists also cover the exterior as entry 0, so 4 domains give 5
    // entries. Lower dimensions have exactly one entry per entity.
    g.getEntityPartID(3, parts);
    g.getEntityIndicesInPart(3, indices);
    EXPECT_EQ(parts, std::vector<int>(5, 0));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
    // The vectors still hold five entries from before, so these calls must also shorten them, to 2
    // and 3.
    g.getEntityPartID(1, parts);
    g.getEntityIndicesInPart(0, indices);
    EXPECT_EQ(parts, std::vector<int>(2, 0));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
}

TEST(Geom, BoxCacheAndScales)
{
    FakeGeom g;
    // A box shrunk to the origin has true scale 0. getGScale answers 1 in its place, which keeps
    // the absolute tolerance at 1e-3 * 1 and not 0.
    g.madeBoxes[0] = vngeom::Box(vnvec::DVec3(0, 0, 0), vnvec::DVec3(0, 0, 0));
    g.madeBoxes[1] = cube(-1, 4);
    g.init(-1, 1e-3, 1e-4);
    EXPECT_EQ(g.getTrueGScale(GeomMesh::FirstBox), 0.0);
    EXPECT_EQ(g.getGScale(GeomMesh::FirstBox), 1.0);
    EXPECT_EQ(g.getAbsTol(), 1e-3);
    // The cube from -1 to 4 has edge length 5 but scale 4, its largest absolute coordinate.
    EXPECT_EQ(g.getGScale(GeomMesh::SecondBox), 4.0);
    // Compares the addresses of the cache slots, not the boxes in them: FirstBox has its own slot,
    // and the other values tried here all lead to the second.
    for (int t : {1, 2, -1, 7})
        EXPECT_EQ(&g.getBox(static_cast<GeomMesh::BoxType>(t)), &g.getBox(GeomMesh::SecondBox)) << t;
    EXPECT_NE(&g.getBox(GeomMesh::FirstBox), &g.getBox(GeomMesh::SecondBox));
    // The scale and tolerance queries above asked for the boxes repeatedly, yet each was built
    // once.
    EXPECT_EQ(g.boxesMade[0].n, 1);
    EXPECT_EQ(g.boxesMade[1].n, 1);
}

TEST(Geom, EachBoxBuiltOnceUnderConcurrentQueries)
{
    FakeGeom g;
    g.madeBoxes = {cube(0, 1), cube(0, 3)};
    constexpr int queries = 400;
    std::vector<std::shared_ptr<vngeom::Box>> seen(queries);
#pragma omp parallel for num_threads(8) schedule(dynamic, 1)
    // Odd iterations ask for the second box and even ones for the first, so both kinds are
    // requested at the same time. Every iteration writes its own element of seen, which needs no
    // lock.
    for (int i = 0; i < queries; ++i)
        seen[i] = g.getCoordBox(i % 2 ? GeomMesh::SecondBox : GeomMesh::FirstBox);
    EXPECT_EQ(g.boxesMade[0].n, 1);
    EXPECT_EQ(g.boxesMade[1].n, 1);
    // seen[0] and seen[1] are the references for the two kinds; i = 7, for example, is compared
    // with seen[1]. The assertions stay outside the loop because ASSERT_EQ returns from the
    // function, which a parallel region does not permit.
    for (int i = 0; i < queries; ++i)
        ASSERT_EQ(seen[i], seen[i % 2]) << i;

    // This reference keeps the old box alive across the reset. The rebuilt box therefore cannot
    // land at the same address, and the inequality below is meaningful.
    const std::shared_ptr<vngeom::Box> before = seen[1];
    g.resetBoxes();
    EXPECT_EQ(g.getBox(GeomMesh::SecondBox), nullptr);
    EXPECT_EQ(before->getScale(), 3.0) << "a box handed out stays valid";
    EXPECT_NE(g.getCoordBox(GeomMesh::SecondBox), before);
    EXPECT_EQ(g.boxesMade[1].n, 2);
}

TEST_F(GeomTest, DuplicateGeomCopiesTheBaseState)
{
    FakeGeom source(2, 1e-6);
    source.init(2, 1e-6, 0.25);
    source.madeBoxes[0] = cube(0, 2);
    // Only the first box is built in the source. The target below gets the opposite state, a built
    // second box, so both copying and clearing of a slot can be seen.
    source.getCoordBox(GeomMesh::FirstBox);
    source.attributes = {std::make_shared<TestAttrib>(7), std::make_shared<TestAttrib>(8)};
    source.voidsLabeled = false;

    FakeGeom target;
    target.madeBoxes[1] = cube(0, 9);
    target.getCoordBox(GeomMesh::SecondBox);
    const auto own = std::make_shared<TestAttrib>(1);
    target.attributes = {own};
    // The object called is the source and the argument is written to. Base state is replaced,
    // while attributes are appended behind those the target already has.
    source.duplicateGeom(target);

    EXPECT_EQ(target.getType(), 2);
    EXPECT_EQ(target.getGTol(), 1e-6);
    EXPECT_EQ(target.getResTol(), 0.25);
    EXPECT_FALSE(target.voidsLabeled);
    const auto box = target.getBox(GeomMesh::FirstBox);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box, source.getBox(GeomMesh::FirstBox));
    EXPECT_EQ(target.getCoordBox(GeomMesh::FirstBox)->getScale(), 2.0);
    EXPECT_EQ(target.boxesMade[0].n, 0) << "the copied flag says built";
    EXPECT_EQ(target.getBox(GeomMesh::SecondBox), nullptr);
    // The target had built this box once before the copy. The copy cleared the slot along with its
    // built flag, so this request builds again and the counter reaches 2.
    target.getCoordBox(GeomMesh::SecondBox);
    EXPECT_EQ(target.boxesMade[1].n, 2) << "the source had no second box";

    ASSERT_EQ(target.attributes.size(), 3u);
    EXPECT_EQ(target.attributes[0], own);
    // Index 0 is the target's own attribute, so the copies start at 1 and 6 + k gives the source
    // values 7 and 8.
    for (int k = 1; k < 3; ++k) {
        EXPECT_NE(target.attributes[k], source.attributes[k - 1]);
        const auto copy = std::dynamic_pointer_cast<TestAttrib>(target.attributes[k]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->value, 6 + k);
    }

    // Geom's copy constructor shares boxes and attributes instead.
    const FakeGeom copy(source);
    EXPECT_EQ(copy.getBox(GeomMesh::FirstBox), source.getBox(GeomMesh::FirstBox));
    EXPECT_EQ(copy.attributes, source.attributes);
}

TEST_F(GeomTest, DuplicateGeomFailureLeavesTheTarget)
{
    // The first id cannot be created at all. The second creates an object, but one that is not an
    // attribute, hence the different key.
    const struct {
        const char* id;
        const char* key;
    } cases[] = {
        {"NoSuchAttrib", "Unknown_class"},
        {"VectorInt", "Unknown_attribute"},
    };
    for (const auto& c : cases) {
        FakeGeom source(1, 0.0);
        // The attribute that fails stands second, after one that can be copied. An empty target
        // list afterwards shows that no copy is attached before all have succeeded.
        source.attributes = {std::make_shared<TestAttrib>(3), std::make_shared<TestAttrib>(0, c.id)};
        FakeGeom target;
        EXPECT_EQ(thrownBy([&] { source.duplicateGeom(target); }).getMessage(0), c.key) << c.id;
        // The source has type 1, so -1 shows that the base fields were not copied ahead of the
        // failure either.
        EXPECT_EQ(target.getType(), -1) << c.id;
        EXPECT_TRUE(target.attributes.empty()) << c.id;
    }
}

TEST(Geom, UnsupportedSlots)
{
    FakeGeom g;
    vnbase::Prop opts, out;
    std::vector<int> ints;
    std::vector<std::vector<int>> lists;
    std::vector<std::shared_ptr<Geom>> geoms;
    vnutil::RunInfo run;
    // One row per operation that the base refuses. getNumFreeIsolEnt is called with the Geom
    // qualifier to reach the base version and not the one fed by freeIsol. coerce and del answer
    // with the assembly key, the others with the general one.
    const struct {
        const char* slot;
        std::function<void()> call;
        const char* key;
    } slots[] = {
        // Through getManifolds.
        {"calculateCheckSum", [&] { g.calculateCheckSum(); }, "Unsupported_operation_on_this_type_of_object"},
        {"generateRenderDraw", [&] { g.generateRenderDraw(nullptr, 0); }, "Unsupported_operation_on_this_type_of_object"},
        {"duplicateVirt", [&] { g.duplicateVirt(); }, "Unsupported_operation_on_this_type_of_object"},
        {"isEdgeCircular", [&] { g.isEdgeCircular(); }, "Unsupported_operation_on_this_type_of_object"},
        {"getNumFreeIsolEnt", [&] { g.Geom::getNumFreeIsolEnt(0); }, "Unsupported_operation_on_this_type_of_object"},
        {"orientBnd", [&] { g.orientBnd(opts); }, "Unsupported_operation_on_this_type_of_object"},
        {"swapBndOrient", [&] { g.swapBndOrient(); }, "Unsupported_operation_on_this_type_of_object"},
        {"getManifolds", [&] { g.getManifolds(); }, "Unsupported_operation_on_this_type_of_object"},
        {"coerce", [&] { g.coerce(1, opts, out); }, "Unsupported_operation_on_assembly_object"},
        {"del", [&] { g.del(opts, out); }, "Unsupported_operation_on_assembly_object"},
        {"extractEntities", [&] { g.extractEntities(1, ints, lists); }, "Unsupported_operation_on_this_type_of_object"},
        {"split", [&] { g.split(opts, out, geoms); }, "Unsupported_operation_on_this_type_of_object"},
        {"automaticVirtualProcessing", [&] { g.automaticVirtualProcessing(opts, out, run); },
         "Unsupported_operation_on_this_type_of_object"},
        {"calcCADLinkAssoc", [&] { g.calcCADLinkAssoc(geoms, false); }, "Unsupported_operation_on_this_type_of_object"},
    };
    for (const auto& s : slots) {
        const vnbase::Exception e = thrownBy(s.call);
        // A depth of 1 means that the error arrives as it was thrown, with no level added on the
        // way up, also for the operations that fail inside getManifolds.
        ASSERT_EQ(e.getDepth(), 1) << s.slot;
        EXPECT_EQ(e.getMessage(0), s.key) << s.slot;
        EXPECT_EQ(e.getFile(0), "geom") << s.slot;
        EXPECT_TRUE(e.getDetail(0).empty()) << s.slot;
        EXPECT_TRUE(e.getParams()[0].empty()) << s.slot;
    }

    // The entry put in beforehand must be gone, so the call clears the map and does not merely
    // leave it alone.
    std::map<int, std::vector<int>> map{{1, {2}}};
    g.getGeomToMeshGeom(1, map);
    EXPECT_TRUE(map.empty());
    std::shared_ptr<const Geom> holder;
    // The object serves as its own mesh geometry. No new object is made, so the holder has nothing
    // to own and stays null.
    EXPECT_EQ(&g.getMeshGeometry(lists, holder), &g);
    EXPECT_EQ(holder, nullptr);
}

TEST(Geom, CastsToGeom)
{
    const auto part = std::make_shared<Fake2Part>();
    const std::shared_ptr<vnbase::Serializable> serializable = part;
    const auto asGeom = geom_cast(serializable);
    EXPECT_EQ(asGeom.get(), static_cast<Geom*>(part.get()));
    // The three owners are part, serializable and asGeom: the cast shares ownership and makes no
    // separate count.
    EXPECT_EQ(part.use_count(), 3);
    const auto virtual3 = std::make_shared<FakeVirtual3>();
    EXPECT_EQ(geom_cast(std::shared_ptr<GeomVirtual>(virtual3)).get(), static_cast<Geom*>(virtual3.get()));

    // A virtual geometry that is not also a Geom. The pointer is not null, so its refusal comes
    // from the class alone.
    struct LoneVirtual : FakeVirtualFilling {};
    const std::function<void()> failures[] = {
        [] { geom_cast(std::shared_ptr<vnbase::Serializable>()); },
        [] { geom_cast(std::shared_ptr<vnbase::Serializable>(std::make_shared<vnutil::VectorInt>())); },
        [] { geom_cast(std::shared_ptr<GeomVirtual>()); },
        [] { geom_cast(std::shared_ptr<GeomVirtual>(std::make_shared<LoneVirtual>())); },
    };
    for (const auto& f : failures) {
        const vnbase::Exception e = thrownBy(f);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), "Geom object expected");
        EXPECT_EQ(e.getFile(0), "geom");
    }
}

// The polygons shared by the object; the pointers are stand-ins that only carry an owner.
TEST(GeomMesh, EdgePolygonsAreSharedWithTheObject)
{
    FakeGeom g;
    g.numEnt = {4, 3, 1, 0};
    // Each element shares ownership of its own int while its stored pointer is null. All three
    // would compare equal by address, so identity has to be read from the owner.
    for (int i = 0; i < 3; ++i)
        g.polygons.emplace_back(std::make_shared<int>(i), nullptr);
    // Five slots for three edges: the call must resize the list to the edge count.
    std::vector<std::shared_ptr<EdgePolygon>> out(5);
    g.getEdgePolygons(out);
    EXPECT_EQ(g.polygonRuns.n, 1);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Neither owner ordering before the other means that both share one control block, which
        // is the test for the same polygon here.
        EXPECT_FALSE(out[i].owner_before(g.polygons[i]) || g.polygons[i].owner_before(out[i])) << i;
        // The two owners are the object's list and out; the temporary that made the int is gone by
        // then.
        EXPECT_EQ(out[i].use_count(), 2) << i;
    }
}

}  // namespace
