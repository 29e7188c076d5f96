#include "tqgeom/geom3.h"

#include "../base/standinkernel.h"
#include "geom3realtesting.h"
#include "geom3virtualtesting.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;
using SweepObjects = std::vector<std::shared_ptr<Geom>>;

const char* const sweepExtrude = "ITolvexGeomUtil::extrude";

std::shared_ptr<Geom3> sweepInput(PartTables t) { return Tolvex3Part::fromTables(std::move(t)); }

PartTables sweepBlock(const DVec3& lo = {0, 0, 0}, const DVec3& hi = {1, 1, 1})
{
    return tqtolvexgeom::blockTables(lo, hi);
}

// b's entities numbered after a's, its domains after a's.
PartTables sweepJoined(PartTables a, const PartTables& b)
{
    const int vertices = static_cast<int>(a.vertices.size()), edges = static_cast<int>(a.edges.size());
    a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
    for (auto e : b.edges) {
        e.start += vertices;
        e.end += vertices;
        a.edges.push_back(std::move(e));
    }
    for (auto f : b.faces) {
        for (auto& entry : f.edges)
            entry.first += edges;
        for (int* side : {&f.up, &f.down})
            if (*side > 0)
                *side += a.numDomains;
        a.faces.push_back(std::move(f));
    }
    a.numDomains += b.numDomains;
    return a;
}

const PartTables& sweepTables(const Geom& g) { return dynamic_cast<const Tolvex3Part&>(g).getTables(); }

std::vector<double> sweepCoords(const Geom& g, int axis)
{
    std::vector<double> out;
    for (const auto& v : sweepTables(g).vertices)
        out.push_back(v.coord[axis]);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<int> sweepCounts(const Geom& g)
{
    std::vector<int> n;
    g.getNEnt(n);
    return n;
}

Pairs sortedEntries(const vngeom::GeomAssoc& map, int d)
{
    Pairs out = entries(map, d);
    std::sort(out.begin(), out.end());
    return out;
}

std::string sweepToken(const void* p) { return tqstub::detail::pointerToken(p); }

// The recorded calls of the operation.
std::vector<std::string> recordedCalls(const std::string& op)
{
    std::vector<std::string> out;
    for (const std::string& line : tqstub::calls())
        if (line.rfind(op + "(", 0) == 0)
            out.push_back(line);
    return out;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SweepFacesTest : public StandInKernelTest {
protected:
    static vnbase::Prop selection(const std::vector<int>& faces, const std::string& handling)
    {
        vnbase::Prop opts;
        opts.setString("inputhandling", handling);
        opts.setVectorInt("faces", faces);
        return opts;
    }

    // Distance 2.
    static vnbase::Prop extrusion(const std::vector<int>& faces, const std::string& handling = "separate")
    {
        vnbase::Prop opts = selection(faces, handling);
        auto distance = std::make_shared<Array<double, 2>>(1, 1);
        (*distance)(0, 0) = 2;
        opts.set("distance", distance);
        return opts;
    }

    // A quarter turn about the z axis.
    static vnbase::Prop revolution(const std::vector<int>& faces, const std::string& handling = "separate")
    {
        vnbase::Prop opts = selection(faces, handling);
        auto axis = std::make_shared<Array<double, 2>>(3, 2);
        (*axis)(2, 1) = 1;
        opts.set("revaxis", axis);
        opts.setVectorDouble("angles", {0, 90});
        return opts;
    }

    // Unions are answered by a copy of the swept solid whose history maps the solid onto it
    // unchanged and the input's face 0 onto its face 5; the options they see are kept.
    void answerUnionsWithTheSolid()
    {
        tqtolvexgeom::scriptCsg([this](SweepObjects& objects, int, bool, vnbase::Prop& o, vnbase::Prop&) {
            unionOptions = o;
            const auto result = Tolvex3Part::fromTables(sweepTables(*objects[1]));
            const std::vector<int> in = sweepCounts(*objects[0]), solid = sweepCounts(*objects[1]);
            auto fromInput = std::make_shared<vngeom::GeomAssoc>(3);
            for (int d = 0; d < 3; ++d) {
                std::vector<int> image(in[d], -1);
                if (d == 2)
                    image[0] = 5;
                fromInput->setAssocMap(d, image, solid[d]);
            }
            fromInput->setAssocMap(3, {0, 1}, solid[3] + 1);
            result->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
                fromInput, vngeom::GeomAssoc::createIdentity(solid, false)}));
            return std::shared_ptr<Geom>(result);
        });
    }

    void failUnionsWith(std::function<void()> raise)
    {
        tqtolvexgeom::scriptCsg([raise](SweepObjects&, int, bool, vnbase::Prop&, vnbase::Prop&) -> std::shared_ptr<Geom> {
            raise();
            return nullptr;
        });
    }

    vnbase::Prop unionOptions;
};

TEST_F(SweepFacesTest, TheTopFaceOfABlockBecomesAPrismAboveIt)
{
    const auto block = sweepInput(sweepBlock());
    vnbase::Prop opts = extrusion({1});
    const auto prism = Geom3::extrudeFaces(block, opts);

    EXPECT_EQ(sweepCounts(*prism), (std::vector<int>{8, 12, 6, 1}));
    EXPECT_EQ(sweepCoords(*prism, 2), (std::vector<double>{1, 3}));
    EXPECT_TRUE(prism->isSolid());
    const auto calls = recordedCalls(sweepExtrude);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(endsWith(calls[0], ", " + sweepToken(&opts) + ", 1)")) << calls[0];
    EXPECT_TRUE(recordedCalls("ITolvexGeomUtil::csg").empty());

    const auto& map = onlyParent(*prism);
    EXPECT_EQ(sortedEntries(map, 2), (Pairs{{1, 0}})) << "only the selected face goes anywhere";
    EXPECT_EQ(sortedEntries(map, 0), (Pairs{{4, 0}, {5, 1}, {6, 2}, {7, 3}}));
    std::vector<int> inputs;
    map.getNumInputEnt(inputs);
    EXPECT_EQ(inputs, (std::vector<int>{8, 12, 6, 1}));

    EXPECT_EQ(sweepCounts(*block), (std::vector<int>{8, 12, 6, 1}));
    EXPECT_EQ(sweepTables(*block).faces[1].edges, sweepBlock().faces[1].edges);
}

TEST_F(SweepFacesTest, AFaceAgainstItsSurfaceIsSweptAlongTheSurfaceNormal)
{
    // The top face oriented downwards: its surface normal still +z, the domain on its up side.
    PartTables t = sweepBlock();
    PartTables::Face& top = t.faces[1];
    std::swap(top.up, top.down);
    top.sense = -1;
    for (auto& entry : top.edges)
        entry.second = -entry.second;
    const auto block = sweepInput(t);
    vnbase::Prop opts = extrusion({1});
    const auto prism = Geom3::extrudeFaces(block, opts);
    EXPECT_EQ(sweepCoords(*prism, 2), (std::vector<double>{1, 3}));
    EXPECT_EQ(block->getBndMfdSense(1), -1);
}

TEST_F(SweepFacesTest, OnlyFacesInOnePlaneReachTheKernel)
{
    // The top of the unit block and the bottom of a block standing on z = 1 beside it.
    const PartTables pair = sweepJoined(sweepBlock(), sweepBlock({2, 0, 1}, {3, 1, 2}));
    const struct {
        PartTables tables;
        std::vector<int> faces;
        bool passes;
    } cases[] = {
        {pair, {1, 6}, true},
        {sweepBlock(), {1, 2}, false},
        {sweepBlock(), {0, 1}, false},
    };
    for (const auto& c : cases) {
        tqstub::clear();
        vnbase::Prop opts = extrusion(c.faces);
        const auto input = sweepInput(c.tables);
        if (c.passes) {
            const auto swept = Geom3::extrudeFaces(input, opts);
            EXPECT_EQ(sweepCounts(*swept)[3], 2) << c.faces[1];
        } else {
            EXPECT_EQ(thrownBy([&] { Geom3::extrudeFaces(input, opts); }).getMessage(0),
                      "Input_faces_must_lie_in_a_plane")
                << c.faces[1];
        }
        EXPECT_EQ(recordedCalls(sweepExtrude).size(), c.passes ? 1u : 0u) << c.faces[1];
    }
}

TEST_F(SweepFacesTest, ASingleCurvedFaceIsLeftToTheKernel)
{
    vnbase::Prop opts = extrusion({0});
    const auto octant = sweepInput(geom3realtesting::sphereOctantTables());
    EXPECT_EQ(thrownBy([&] { Geom3::extrudeFaces(octant, opts); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(recordedCalls(sweepExtrude).size(), 1u);
}

TEST_F(SweepFacesTest, BadOptionsAndFacesFailBeforeTheKernel)
{
    const auto block = sweepInput(sweepBlock());
    const auto without = [](const char* key) {
        vnbase::Prop opts = extrusion({1});
        opts.remove(key);
        return opts;
    };
    const auto with = [](const char* key, const vnboost::any& value) {
        vnbase::Prop opts = extrusion({1});
        opts.setany(key, value);
        return opts;
    };
    const struct {
        std::shared_ptr<Geom3> input;
        vnbase::Prop opts;
        std::string key;
        std::string param;
    } cases[] = {
        {block, without("inputhandling"), "Property_not_given", "inputhandling"},
        {block, without("faces"), "Property_not_given", "faces"},
        {block, with("inputhandling", vnboost::any(1)), "Internal_error_property_processing", ""},
        {block, with("faces", vnboost::any(std::string("1"))), "Internal_error_property_processing", ""},
        {block, extrusion({1, -1}), "Face_index_not_valid", "-1"},
        {block, extrusion({6}), "Face_index_not_valid", "6"},
        {nullptr, extrusion({1}), "Internal_geometry_error", ""},
    };
    for (const auto& c : cases) {
        tqstub::clear();
        vnbase::Prop opts = c.opts;
        const vnbase::Exception e = thrownBy([&] { Geom3::extrudeFaces(c.input, opts); });
        EXPECT_EQ(e.getMessage(0), c.key);
        if (!c.param.empty()) {
            ASSERT_EQ(e.nParams(0), 1) << c.key;
            EXPECT_EQ(e.getParamSecond(0, 0), c.param);
        }
        EXPECT_TRUE(tqstub::calls().empty()) << c.key << " " << c.param;
    }
}

TEST_F(SweepFacesTest, TheKernelsFailuresPassUnchanged)
{
    const auto block = sweepInput(sweepBlock({1, 0, 0}, {2, 1, 1}));
    vnbase::Prop opts = extrusion({1}), out, revolve = revolution({2});
    tqstub::failOn(sweepExtrude, "vnbase");
    const vnbase::Exception e = thrownBy([&] { Geom3::extrudeFaces(block, opts); });
    EXPECT_EQ(e.getMessage(0), "Stub_failure");
    EXPECT_EQ(e.getDepth(), 1);
    tqstub::failOn("ITolvexGeomUtil::revolve", "std");
    EXPECT_THROW(Geom3::revolveFaces(block, revolve, out), std::runtime_error);
}

TEST_F(SweepFacesTest, OnlyTheExactUniteUnites)
{
    answerUnionsWithTheSolid();
    const auto block = sweepInput(sweepBlock());
    vnbase::Prop opts = extrusion({1}, "Unite");
    const auto prism = Geom3::extrudeFaces(block, opts);
    EXPECT_EQ(sweepCounts(*prism), (std::vector<int>{8, 12, 6, 1}));
    EXPECT_TRUE(recordedCalls("ITolvexGeomUtil::csg").empty());
}

TEST_F(SweepFacesTest, TheUnionsHistoryLeadsFromTheInputThroughTheSolid)
{
    answerUnionsWithTheSolid();
    const auto block = sweepInput(sweepBlock());
    vnbase::Prop opts = extrusion({1}, "unite");
    const auto united = Geom3::extrudeFaces(block, opts);
    ASSERT_NE(dynamic_cast<const Geom3*>(united.get()), nullptr);
    EXPECT_EQ(sweepCoords(*united, 2), (std::vector<double>{1, 3}));
    const auto csg = recordedCalls("ITolvexGeomUtil::csg");
    ASSERT_EQ(csg.size(), 1u);
    EXPECT_EQ(csg[0].rfind("ITolvexGeomUtil::csg([2: " + sweepToken(block.get()) + " ", 0), 0u) << csg[0];
    EXPECT_TRUE(endsWith(csg[0], "], 3, false)")) << csg[0];
    EXPECT_FALSE(unionOptions.got("geomrep"));

    const auto& map = onlyParent(*united);
    EXPECT_EQ(sortedEntries(map, 2), (Pairs{{0, 5}, {1, 0}})) << "the union's own map added to the solid's";
    EXPECT_EQ(sortedEntries(map, 0), (Pairs{{4, 0}, {5, 1}, {6, 2}, {7, 3}}));
}

TEST_F(SweepFacesTest, AnInputWithACadRepresentationUnitesOnTheCadKernel)
{
    answerUnionsWithTheSolid();
    PartTables t = sweepBlock();
    t.cad = true;
    const auto block = sweepInput(t);
    ASSERT_TRUE(block->hasCadRep());
    vnbase::Prop opts = extrusion({1}, "unite");
    const auto united = Geom3::extrudeFaces(block, opts);
    EXPECT_EQ(sweepCounts(*united), (std::vector<int>{8, 12, 6, 1}));
    ASSERT_TRUE(unionOptions.got("geomrep"));
    EXPECT_EQ(unionOptions.getString("geomrep"), "cadps");
    EXPECT_EQ(recordedCalls("ICadGeomUtil::csg").size(), 1u);
}

TEST_F(SweepFacesTest, AFailingUnionReportsItselfAlone)
{
    const auto block = sweepInput(sweepBlock({1, 0, 0}, {2, 1, 1}));
    failUnionsWith([] { throw vnbase::Exception("kernel", 1, "Some_kernel_failure"); });
    const struct {
        std::function<std::shared_ptr<Geom>()> sweep;
        std::string key;
    } cases[] = {
        {[&] {
             vnbase::Prop opts = extrusion({1}, "unite");
             return Geom3::extrudeFaces(block, opts);
         },
         "The_union_between_input_and_extruded_geometry_failed"},
        {[&] {
             vnbase::Prop opts = revolution({2}, "unite"), out;
             return Geom3::revolveFaces(block, opts, out);
         },
         "The_union_between_input_and_revolved_geometry_failed"},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy(c.sweep);
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(e.getDepth(), 1) << c.key;
    }
    failUnionsWith([] { throw std::runtime_error("not the system's"); });
    EXPECT_THROW(cases[0].sweep(), std::runtime_error);
}

TEST_F(SweepFacesTest, ASquareInTheXzPlaneRevolvesAQuarterTurnAboutZ)
{
    answerUnionsWithTheSolid();
    // Face 2 of the block: the square [1, 2] x [0, 1] in the plane y = 0.
    const auto block = sweepInput(sweepBlock({1, 0, 0}, {2, 1, 1}));
    for (const char* handling : {"separate", "unite"}) {
        tqstub::clear();
        vnbase::Prop opts = revolution({2}, handling), out;
        const auto ring = Geom3::revolveFaces(block, opts, out);
        EXPECT_EQ(sweepCounts(*ring), (std::vector<int>{8, 12, 6, 1})) << handling;
        const PartTables::Face& end = sweepTables(*ring).faces[1];
        for (double s : {0.1, 0.5, 0.9}) {
            DVec3 x;
            end.surface->evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   end.umin + (end.umax - end.umin) * s, end.vmin + (end.vmax - end.vmin) * s);
            EXPECT_NEAR(x[0], 0, 1e-12) << "end face in the yz-plane";
        }
        const auto calls = recordedCalls("ITolvexGeomUtil::revolve");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(endsWith(calls[0], ", " + sweepToken(&opts) + ", " + sweepToken(&out) + ", 1)")) << calls[0];
        EXPECT_EQ(recordedCalls("ITolvexGeomUtil::csg").size(), std::string(handling) == "unite" ? 1u : 0u);
    }
}

// The real map's entries with their inputs renumbered to the virtual entities holding them.
Pairs sweepVirtualEntries(const vngeom::GeomAssoc& realMap, const Geom3Virtual& v, int d)
{
    Pairs out;
    for (const auto& [r, o] : entries(realMap, d))
        out.emplace_back(v.virtualTopoConstRef().getVirtualEntIx(d, r), o);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SweepFacesTest, AVirtualGeometrySweepsItsFacesAsTheRealGeometryDoes)
{
    int renumbered = 0;
    for (const auto& v : geom3virtualtesting::renumberedBlocks({1, 0, 0}, {2, 1, 1})) {
        const std::shared_ptr<Geom3> real = geom3real_cast(v->geomRealPtr());
        for (int f = 0; f < v->getNumFac(); ++f) {
            if (v->isVirtual(2, f))
                continue;
            const int r = v->getRealFacIx(f);
            renumbered += r != f;
            SCOPED_TRACE(testing::Message() << "virtual face " << f << ", real face " << r);
            // Only the plane y = 0 holds the axis of revolution.
            for (bool extrude : {true, false}) {
                if (!extrude && r != 2)
                    continue;
                const auto sweep = [extrude](const std::shared_ptr<Geom3>& g, int face) {
                    vnbase::Prop out, opts = extrude ? extrusion({face}) : revolution({face});
                    return extrude ? Geom3::extrudeFaces(g, opts) : Geom3::revolveFaces(g, opts, out);
                };
                const std::uint64_t before = v->calculateCheckSum();
                const auto fromVirtual = sweep(v, f);
                const auto fromReal = sweep(real, r);
                EXPECT_EQ(sweepCounts(*fromVirtual), sweepCounts(*fromReal));
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_EQ(sweepCoords(*fromVirtual, axis), sweepCoords(*fromReal, axis)) << axis;
                const auto& map = onlyParent(*fromVirtual);
                std::vector<int> inputs, counts;
                map.getNumInputEnt(inputs);
                v->getNEnt(counts);
                EXPECT_EQ(inputs, counts) << "the history leads from the virtual entities";
                for (int d = 0; d < 3; ++d)
                    EXPECT_EQ(sortedEntries(map, d), sweepVirtualEntries(onlyParent(*fromReal), *v, d)) << d;
                EXPECT_EQ(v->calculateCheckSum(), before);
            }
        }
    }
    EXPECT_GT(renumbered, 0);
}

TEST_F(SweepFacesTest, VirtualFacesEdgesAndVerticesAreRefusedAndTheInputStays)
{
    // The cut block shown as a block: composite front face 2, composite edges 0 (on faces 0 and
    // 2) and 4 (on faces 1 and 2); vertex 7 (on faces 1, 4 and 5) merged with a path vertex.
    const auto v = geom3virtualtesting::compositeBlock();
    std::vector<std::string> vertices = geom3virtualtesting::plainEntities(8);
    vertices[7] = "MerV 2 Real 7 1 Real 10 1 ";
    for (const char* ignored : {"Igno Real 8 ", "Igno Real 9 "})
        vertices.push_back(ignored);
    geom3virtualtesting::setEntities(*v->virtualTopo(), 0, vertices, 8);
    const std::string virtualFace = "Unsupported_operation_on_virtual_face";
    const std::string virtualEdge = "Unsupported_operation_on_face_with_virtual_edge";
    const std::string virtualPoint = "Unsupported_operation_on_face_with_virtual_point";
    const struct {
        std::vector<int> faces;
        std::string key;
    } cases[] = {
        {{2}, virtualFace},  {{0}, virtualEdge},         {{1}, virtualEdge},          {{5}, virtualPoint},
        {{4}, virtualPoint}, {{3, 5, 0}, virtualPoint},  {{3, 0, 5}, virtualEdge},    {{5, 2}, virtualFace},
        {{3, 6}, "Face_index_not_valid"}, {{-1}, "Face_index_not_valid"},
    };
    const std::uint64_t before = v->calculateCheckSum();
    const Geom& real = v->geomRealConstRef().geomReal();
    const std::uint64_t realBefore = real.calculateCheckSum();
    for (const auto& c : cases) {
        tqstub::clear();
        vnbase::Prop opts = extrusion(c.faces), out, revolve = revolution(c.faces);
        EXPECT_EQ(thrownBy([&] { Geom3::extrudeFaces(v, opts); }).getMessage(0), c.key) << c.faces.back();
        EXPECT_EQ(thrownBy([&] { Geom3::revolveFaces(v, revolve, out); }).getMessage(0), c.key) << c.faces.back();
        EXPECT_TRUE(tqstub::calls().empty()) << c.key;
        EXPECT_EQ(v->calculateCheckSum(), before) << c.key;
        EXPECT_EQ(real.calculateCheckSum(), realBefore) << c.key;
    }
    vnbase::Prop opts = extrusion({3});
    const auto prism = Geom3::extrudeFaces(v, opts);
    EXPECT_EQ(sweepCoords(*prism, 0), (std::vector<double>{2, 4}));
    EXPECT_EQ(v->calculateCheckSum(), before);
}

TEST_F(SweepFacesTest, AVirtualInputUnitesThroughTheSolidsHistory)
{
    // Virtual face 3 is real face 4; unions answer with the solid, the input's face 0 onto face 5.
    answerUnionsWithTheSolid();
    const auto v = geom3virtualtesting::renumberedBlocks({0, 0, 0}, {1, 1, 1})[0];
    ASSERT_EQ(v->getRealFacIx(3), 4);
    vnbase::Prop opts = extrusion({3}, "unite");
    const auto united = Geom3::extrudeFaces(v, opts);
    EXPECT_EQ(recordedCalls("ITolvexGeomUtil::csg").size(), 1u);
    const auto& map = onlyParent(*united);
    std::vector<int> inputs, counts;
    map.getNumInputEnt(inputs);
    v->getNEnt(counts);
    EXPECT_EQ(inputs, counts);
    EXPECT_EQ(sortedEntries(map, 2), (Pairs{{0, 5}, {3, 0}}));
}

}  // namespace
