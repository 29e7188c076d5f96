#include "fakegeom.h"

#include "thrown.h"
#include "tqgeom/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct GeomcastsObjects {
    std::shared_ptr<Geom> part2 = std::make_shared<Fake2Part>();
    std::shared_ptr<Geom> assembly2 = std::make_shared<Fake2Assembly>();
    std::shared_ptr<Geom> virtual2 = std::make_shared<FakeVirtual2>();
    std::shared_ptr<Geom> part3 = std::make_shared<Fake3Part>();
    std::shared_ptr<Geom> virtual3 = std::make_shared<FakeVirtual3>();
    std::shared_ptr<Geom> curve = [] {
        auto g = std::make_shared<FakeGeom>();
        g->sdim = 1;
        return g;
    }();
    std::shared_ptr<Geom> none;
};

// Every cast of the 2D and 3D classes on every kind of object: accepted objects come back as
// the same object, refused ones raise "Internal_geometry_error" with the cast's detail.
TEST(ShellCasts, AcceptTheirClassAndRefuseOthers)
{
    GeomcastsObjects o;
    using Cast = std::function<const void*(const std::shared_ptr<Geom>&)>;
    const struct {
        const char* cast;
        Cast call;
        const char* source;
        const char* detail;
        std::vector<std::shared_ptr<Geom>> accepted, refused;
    } casts[] = {
        {"geom2_cast(shared)", [](const auto& g) -> const void* { return geom2_cast(g).get(); }, "geom2",
         "Geom2 object expected", {o.part2, o.assembly2, o.virtual2}, {o.part3, o.virtual3, o.curve, o.none}},
        {"geom2_const_ptr_cast", [](const auto& g) -> const void* { return geom2_const_ptr_cast(g).get(); }, "geom2",
         "Geom2 object expected", {o.part2, o.assembly2, o.virtual2}, {o.part3, o.curve, o.none}},
        {"geom2_cast(const Geom&)", [](const auto& g) -> const void* { return &geom2_cast(std::as_const(*g)); },
         "geom2", "Geom2 object expected", {o.part2, o.assembly2, o.virtual2}, {o.part3, o.virtual3, o.curve}},
        {"geom2real_const_ptr_cast",
         [](const auto& g) -> const void* { return geom2real_const_ptr_cast(g).get(); }, "geom2real",
         "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.curve, o.none}},
        {"geom2real_cast(Geom&)", [](const auto& g) -> const void* { return &geom2real_cast(*g); }, "geom2real",
         "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.curve}},
        {"geom2real_cast(shared Geom2)",
         [](const auto& g) -> const void* { return geom2real_cast(std::dynamic_pointer_cast<Geom2>(g)).get(); },
         "geom2real", "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.none}},
        {"geom2real_cast(shared GeomReal)",
         [](const auto& g) -> const void* { return geom2real_cast(std::dynamic_pointer_cast<GeomReal>(g)).get(); },
         "geom2real", "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.none}},
        {"geom2real_cast(shared)", [](const auto& g) -> const void* { return geom2real_cast(g).get(); }, "geom2real",
         "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.curve, o.none}},
        {"geom2real_cast(const Geom&)",
         [](const auto& g) -> const void* { return &geom2real_cast(std::as_const(*g)); }, "geom2real",
         "Geom2Real object expected", {o.part2, o.assembly2}, {o.virtual2, o.part3, o.curve}},
        {"geom2part_cast(shared)", [](const auto& g) -> const void* { return geom2part_cast(g).get(); }, "geom2part",
         "Geom2Part object expected", {o.part2}, {o.assembly2, o.virtual2, o.part3, o.none}},
        {"geom2part_cast(Geom&)", [](const auto& g) -> const void* { return &geom2part_cast(*g); }, "geom2part",
         "Geom2Part object expected", {o.part2}, {o.assembly2, o.virtual2, o.part3, o.curve}},
        {"geom3_cast(shared)", [](const auto& g) -> const void* { return geom3_cast(g).get(); }, "geom3",
         "Geom3 object expected", {o.part3, o.virtual3}, {o.part2, o.curve, o.none}},
        {"geom3_const_ptr_cast", [](const auto& g) -> const void* { return geom3_const_ptr_cast(g).get(); }, "geom3",
         "Geom3 object expected", {o.part3, o.virtual3}, {o.part2, o.curve, o.none}},
        {"geom3_cast(const GeomMesh&)", [](const auto& g) -> const void* { return &geom3_cast(*g); }, "geom3",
         "Geom3 object expected", {o.part3, o.virtual3}, {o.part2, o.curve}},
        {"geom3real_cast(shared)", [](const auto& g) -> const void* { return geom3real_cast(g).get(); }, "geom3real",
         "Geom3Real object expected", {o.part3}, {o.virtual3, o.part2, o.none}},
        {"geom3real_const_ptr_cast",
         [](const auto& g) -> const void* { return geom3real_const_ptr_cast(g).get(); }, "geom3real",
         "Geom3Real object expected", {o.part3}, {o.virtual3, o.part2, o.curve, o.none}},
        {"geom3real_cast(const Geom&)", [](const auto& g) -> const void* { return &geom3real_cast(*g); }, "geom3real",
         "Geom3Real object expected", {o.part3}, {o.virtual3, o.part2}},
        {"geom3part_cast(shared)", [](const auto& g) -> const void* { return geom3part_cast(g).get(); }, "geom3part",
         "Geom3Part object expected", {o.part3}, {o.virtual3, o.part2, o.none}},
        {"geom3part_cast(Geom&)", [](const auto& g) -> const void* { return &geom3part_cast(*g); }, "geom3part",
         "Geom3Part object expected", {o.part3}, {o.virtual3, o.part2}},
    };
    for (const auto& c : casts) {
        for (const auto& g : c.accepted)
            EXPECT_NE(c.call(g), nullptr) << c.cast << " of " << g->getSDim() << "D";
        for (const auto& g : c.refused) {
            const vnbase::Exception e = thrownBy([&] { c.call(g); });
            ASSERT_EQ(e.getDepth(), 1) << c.cast;
            EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.cast;
            EXPECT_EQ(e.getDetail(0), c.detail) << c.cast;
            EXPECT_EQ(e.getFile(0), c.source) << c.cast;
        }
    }

    // The mixin's form gives the object that carries it.
    const std::shared_ptr<GeomReal> mixin = std::dynamic_pointer_cast<GeomReal>(o.part2);
    EXPECT_EQ(static_cast<Geom*>(geom2real_cast(mixin).get()), o.part2.get());
    EXPECT_NE(static_cast<const void*>(mixin.get()), static_cast<const void*>(o.part2.get()));

    // The shared forms share ownership with their argument.
    const long before = o.part3.use_count();
    const auto real = geom3real_cast(o.part3);
    EXPECT_EQ(static_cast<Geom*>(real.get()), o.part3.get());
    EXPECT_EQ(o.part3.use_count(), before + 1);

    // A 3D object that calls itself a mesh is refused before any cast.
    auto mesh = std::make_shared<FakeVirtual3>();
    mesh->classId = "mesh";
    EXPECT_EQ(thrownBy([&] { geom3_cast(static_cast<const GeomMesh&>(*mesh)); }).getDetail(0), "Geom3 object expected");
}

TEST(ShellClasses, MembersTheyImplement)
{
    Fake3Part part(2, 0.0);
    EXPECT_EQ(part.getType(), 2);
    EXPECT_EQ(Fake3Part(1).getGTol(), 1e-10);
    EXPECT_EQ(&part.geomReal(), &part);
    EXPECT_EQ(&part.geomPart(), &part);
    EXPECT_FALSE(part.isAssembly());
    EXPECT_EQ(part.getNumParts(), 1);
    EXPECT_FALSE(part.isVirtualGeom());

    std::vector<int> newVertices, newEdges;
    static_cast<GeomReal&>(part).partitionEdgeFromParamReal(4, {0.25, 0.5}, false, newVertices, newEdges);
    EXPECT_EQ(part.partitionedEdge, 4);
    EXPECT_EQ(part.partitionParams, (std::vector<double>{0.25, 0.5}));

    part.numEnt = {2, 2, 3, 1};
    part.edgeFaces.resize(2);
    part.edgeFaces[0].push_back({0, 1});
    part.edgeFaces[1].push_back({2, -1});
    part.edgeFaces[1].push_back({1, 1});
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac(5);
    part.getEdgFac(edgFac);
    ASSERT_EQ(edgFac.size(), 2u);
    EXPECT_EQ(edgFac[0], part.edgeFaces[0]);
    EXPECT_EQ(edgFac[1], part.edgeFaces[1]);

    EXPECT_EQ(part.transformFromParent, nullptr);
    vngeom::Transform t(3);
    part.setTransformFromParentGeom(t);
    const auto first = part.transformFromParent;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), &t);
    part.setTransformFromParentGeom(t);
    EXPECT_NE(part.transformFromParent, first);
}

}  // namespace
