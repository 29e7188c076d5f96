/*
 * Tests `Geom2Virtual`, an object that lays a changeable topology over a real two-dimensional
 * geometry. The tests cover the checked casts to it, which copies share the real geometry and
 * which own one, and how it is written, read back and summed. Refusals matter as much as results:
 * after a failed call the object must still hold what it held before. The record tests write a
 * source object to bytes and then alter those bytes to provoke each refusal.
 */
#include "geom2virtualtesting.h"

#include "../base/serialtesting.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/initializegeom.h"
#include "onlyfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"
#include "thrown.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqgeom/virtualentity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The set-up is static and runs once, before the first test of the suite, so every test finds the
// geometry kernel initialised.
class Geom2VirtualObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// Expects the cast to throw with the given detail text. The message list is checked first because
// reading entry 0 of an empty list would not be valid; that assertion leaves only this helper, and
// the calling test goes on.
void expectRefusal(const std::function<void()>& cast, const char* detail)
{
    const vnbase::Exception e = thrownBy(cast);
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), detail);
    EXPECT_EQ(e.getFile(0), "geom2virtual");
}

// The full entity texts of every dimension.
std::vector<std::string> topologyTexts(const vngeom::VirtualTopo& topo)
{
    // Texts are collected by dimension and then by index, with the space dimension itself
    // included. Two topologies can then be compared as vectors, in which a moved entity shows up
    // as well as a changed one.
    std::vector<std::string> out;
    for (int d = 0; d <= topo.sdim; ++d)
        for (int i = 0; i < static_cast<int>(topo.fullEnts[d].size()); ++i)
            out.push_back(topo.getEntityText(d, i));
    return out;
}

TEST_F(Geom2VirtualObject, ConstructionAndKind)
{
    // Type 7 is kept as given, and `checkType` accepts any number here, unlike the real parts,
    // which refuse types that don't fit their entities.
    Geom2Virtual typed(7);
    EXPECT_EQ(typed.getType(), 7);
    EXPECT_EQ(typed.getGTol(), 1e-10);
    EXPECT_EQ(typed.getClassID(), "Geom2Virtual");
    EXPECT_EQ(typed.getNumFiniteVoids(), 0);
    EXPECT_EQ(typed.getSDim(), 2);
    EXPECT_TRUE(typed.isVirtualGeom());
    EXPECT_FALSE(typed.voidsAreLabeled());
    for (int type : {-5, -1, 0, 2, 99})
        EXPECT_NO_THROW(typed.checkType(type));
    // Without a real geometry the pointer accessor returns null rather than throwing.
    EXPECT_EQ(Geom2Virtual().geomRealPtr(), nullptr);
}

TEST_F(Geom2VirtualObject, CastsAcceptOnlyTwoDimensionalVirtualObjects)
{
    std::shared_ptr<Geom> real = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    std::shared_ptr<Geom> point = std::make_shared<Geom0>();
    // Three ways to be wrong: a real two-dimensional part, a geometry of another dimension, and a
    // null pointer. The null one skips the reference casts, since there is no object to refer to.
    for (const auto& g : {real, point, std::shared_ptr<Geom>()}) {
        expectRefusal([&g] { geom2virtual_cast(g); }, "Geom2Virtual object expected");
        expectRefusal([&g] { geom2virtual_const_ptr_cast(g); }, "Geom2Virtual object expected");
        if (!g)
            continue;
        expectRefusal([&g] { geom2virtual_cast(*g); }, "Geom2Virtual object expected");
        expectRefusal([&g] { geom2virtual_cast(static_cast<const Geom&>(*g)); }, "Geom2Virtual object expected");
    }

    std::shared_ptr<Geom> v = geom2VirtualOver(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // The cast must share ownership with the pointer it was given. One more owner on `v` proves
    // that; a separate owner of the same object would leave the count unchanged and delete the
    // object twice.
    const long owners = v.use_count();
    const std::shared_ptr<Geom2Virtual> shared = geom2virtual_cast(v);
    EXPECT_EQ(shared.get(), v.get());
    EXPECT_EQ(v.use_count(), owners + 1);
    EXPECT_EQ(geom2virtual_const_ptr_cast(v).get(), v.get());
    EXPECT_EQ(&geom2virtual_cast(*v), v.get());
    EXPECT_EQ(&geom2virtual_cast(static_cast<const GeomVirtual&>(*shared)), v.get());

    // A three-dimensional virtual object already is a `GeomVirtual`, so it gets as far as the
    // dimension check and is refused with a different text.
    const auto solid = std::make_shared<Geom3Virtual>();
    expectRefusal([&solid] { geom2virtual_cast(static_cast<const GeomVirtual&>(*solid)); }, "2D geometry expected");
}

TEST_F(Geom2VirtualObject, RealGeometryTopologyAndCopies)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // Set before `initVirtual`, which takes the type over from the real geometry.
    part->setType(2);
    Geom2Virtual v;
    v.initVirtual(part);
    EXPECT_EQ(v.getType(), 2);
    EXPECT_EQ(&v.geomRealConstRef().geomReal(), part.get());
    EXPECT_EQ(v.geomRealPtr().get(), v.geomRealConstPtr().get());
    EXPECT_EQ(&v.geomRealPtr()->geomReal(), part.get());
    EXPECT_EQ(v.getNumEdg(), 4);
    EXPECT_EQ(&v.geomVirtual(), &v);

    // A 3D real geometry is refused; the real geometry stays.
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    // Both ways of setting the real geometry are tried. The address check after each one shows
    // that the refused block has not replaced the part.
    for (const auto& set : std::vector<std::function<void()>>{[&] { v.setGeomReal(block); },
                                                               [&] { v.initVirtual(block); }}) {
        const vnbase::Exception e = thrownBy(set);
        ASSERT_FALSE(e.getMessages().empty());
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(&v.geomRealConstRef().geomReal(), part.get());
    }

    // `duplicateVirt` keeps pointing at the same real geometry, while `duplicate` makes its own.
    // The virtual topology is separate in both.
    const auto shares = geom2virtual_cast(v.duplicateVirt());
    const auto owns = geom2virtual_cast(v.duplicate());
    EXPECT_EQ(&shares->geomRealConstRef().geomReal(), part.get());
    EXPECT_NE(&owns->geomRealConstRef().geomReal(), part.get());
    EXPECT_EQ(owns->getType(), 2);
    for (const auto& copy : {shares, owns}) {
        EXPECT_NE(copy->virtualTopo(), v.virtualTopo());
        // Overwrites edge 0 in the copy only. If the copy shared its entity lists with the
        // original, the original's text would no longer read as a real edge.
        copy->virtualTopo()->fullEnts[1][0] = std::make_shared<vngeom::IgnoEnt>();
        EXPECT_EQ(v.virtualTopoConstRef().getEntityText(1, 0), "Real 0 ");
    }
    // Ends the sharing afterwards: the shallow copy now has a real geometry of its own.
    shares->copyGeomReal();
    EXPECT_NE(&shares->geomRealConstRef().geomReal(), part.get());

    // init makes a topology only where there is none or an empty one.
    const auto kept = v.virtualTopo();
    const auto marker = std::make_shared<vngeom::IgnoEnt>();
    // The marker tells a kept topology from a rebuilt one, because a rebuilt one would hold a
    // fresh entity in this place.
    kept->fullEnts[1][0] = marker;
    v.init();
    EXPECT_EQ(v.virtualTopo(), kept);
    EXPECT_EQ(v.virtualTopoConstRef().fullEnts[1][0], marker);
    // With the pointer cleared, `init` has to build a topology from the real geometry, which again
    // has four edges. The old one stays alive through `kept` and is put back below.
    v.virtualTopo().reset();
    v.init();
    ASSERT_NE(v.virtualTopo(), nullptr);
    EXPECT_EQ(v.virtualTopoConstRef().getNumEnt(1), 4);
    v.setVirtualTopo(kept);
    EXPECT_EQ(v.virtualTopo(), kept);
}

// Returns the bare binary record, without the class id that the serial factory needs. It begins
// with the version and then the type, each an int, and the tests below overwrite these two by
// position.
std::vector<char> recordOf(const Geom2Virtual& v)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    v.serializeRaw(out, options);
    return bytes;
}

// Records read back need the kernel's objects and the stand-in's parts.
class Geom2VirtualRecord : public OnlyFactoryTest<vngeom::GeomSerialFactory, tqtolvexgeom::TolvexSerialFactory> {
protected:
    // Runs before each test rather than once per suite, and initialises the kernel before the base
    // class does its own set-up.
    void SetUp() override
    {
        vngeom::initializeGeom();
        OnlyFactoryTest::SetUp();
    }
};

TEST_F(Geom2VirtualRecord, RoundTripAndVersion)
{
    // The flags mark the edges to join, one flag per current edge. The second list is shorter by
    // one because the first join has made one edge out of two; after the second join four are
    // left.
    const auto source = geom2VirtualOver(splitBottomRectangle());
    joinEdges(*source, {1, 1, 0, 0, 0, 0}, false);
    joinEdges(*source, {0, 0, 1, 1, 0}, true);
    source->setType(2);
    ASSERT_EQ(source->getNumEdg(), 4);

    for (bool text : {false, true}) {
        Geom2Virtual back;
        if (text) {
            std::ostringstream written;
            // Seventeen significant digits are enough to bring any double back unchanged, which
            // the exact tolerance comparisons below rely on.
            written.precision(17);
            OSerialTextStream out(written);
            vnbase::Prop options;
            source->serializeRaw(out, options);
            std::istringstream in(written.str());
            ISerialTextStream reader(in);
            back.deserializeRaw(reader);
        } else {
            const std::vector<char> bytes = recordOf(*source);
            ISerialBinaryMemoryStream in(bytes);
            back.deserializeRaw(in);
        }
        EXPECT_EQ(back.getType(), 2) << text;
        EXPECT_EQ(back.getGTol(), source->getGTol());
        EXPECT_EQ(back.getResTol(), source->getResTol());
        EXPECT_EQ(back.voidsAreLabeled(), source->voidsAreLabeled());
        EXPECT_EQ(topologyTexts(back.virtualTopoConstRef()), topologyTexts(source->virtualTopoConstRef()));
        EXPECT_EQ(back.getNumEdg(), source->getNumEdg());
        std::map<int, std::vector<int>> meshMap, sourceMap;
        back.getGeomToMeshGeom(1, meshMap);
        source->getGeomToMeshGeom(1, sourceMap);
        EXPECT_EQ(meshMap, sourceMap);
        // Two empty maps would be equal too, so this makes sure the comparison above had something
        // to compare.
        EXPECT_FALSE(meshMap.empty());
        for (int e = 0; e < source->virtualTopoConstRef().getNumMeshEnt(1); ++e)
            EXPECT_EQ(back.useArcLengthParameters(e), source->useArcLengthParameters(e)) << e;
        EXPECT_EQ(back.calculateCheckSum(), source->calculateCheckSum());
    }

    // Builds a record that differs only in its version. The number 1 is written first, then the
    // original bytes are appended from the offset already filled, so everything after the version
    // stays in place.
    std::vector<char> bytes = recordOf(*source);
    std::vector<char> versionOne;
    OSerialBinaryMemoryStream out(versionOne);
    out << 1;
    versionOne.insert(versionOne.end(), bytes.begin() + static_cast<long>(versionOne.size()), bytes.end());
    ISerialBinaryMemoryStream in(versionOne);
    Geom2Virtual refused;
    const vnbase::Exception e = thrownBy([&] { refused.deserializeRaw(in); });
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "Incompatible_native_file_version");
    EXPECT_EQ(e.getFile(0), "geom2virtual");
    // A type that the save would refuse.
    for (const int type : {3, -2}) {
        std::vector<char> typed = bytes;
        // Overwrites the second int of the record, the type, and leaves the version valid so that
        // reading gets past it.
        std::memcpy(typed.data() + sizeof(int), &type, sizeof type);
        ISerialBinaryMemoryStream typedIn(typed);
        const vnbase::Exception t = thrownBy([&] { refused.deserializeRaw(typedIn); });
        ASSERT_FALSE(t.getMessages().empty()) << type;
        EXPECT_EQ(t.getMessage(0), "Error_parsing_file") << type;
        // The type is refused under a different file name than the version was, so the two checks
        // can be told apart.
        EXPECT_EQ(t.getFile(0), "geomvirtual") << type;
    }

    // A refused record leaves an object read before as it was.
    Geom2Virtual kept;
    ISerialBinaryMemoryStream keptIn(bytes);
    kept.deserializeRaw(keptIn);
    // Checksum and entity texts are recorded once after the good read and compared after each bad
    // one. Since `kept` is reused throughout, a change left behind by one refused record would
    // show up at that record's label.
    const std::uint64_t checksum = kept.calculateCheckSum();
    const auto topology = topologyTexts(kept.virtualTopoConstRef());
    for (const auto& [what, record] : refusedVirtualRecords(bytes, 3)) {
        ISerialBinaryMemoryStream badIn(record);
        EXPECT_THROW(kept.deserializeRaw(badIn), vnbase::Exception) << what;
        EXPECT_EQ(kept.getType(), 2) << what;
        EXPECT_EQ(kept.getGTol(), source->getGTol()) << what;
        EXPECT_EQ(topologyTexts(kept.virtualTopoConstRef()), topology) << what;
        EXPECT_EQ(kept.calculateCheckSum(), checksum) << what;
    }

    // Through the serial factory under the class id.
    std::vector<char> framed;
    OSerialBinaryMemoryStream framedOut(framed);
    // Written through the base class, so the reader has to find out from the stream which class to
    // create. The dynamic cast at the end confirms that it made a `Geom2Virtual`.
    framedOut << static_cast<const vnbase::Serializable&>(*source);
    ISerialBinaryMemoryStream framedIn(framed);
    std::shared_ptr<vnbase::Serializable> object;
    framedIn >> object;
    ASSERT_NE(std::dynamic_pointer_cast<Geom2Virtual>(object), nullptr);
}

// The expected value is a chain: the real geometry's checksum seeds one pass over the topology,
// and that result seeds a second pass. Joining two edges must then change the total.
TEST_F(Geom2VirtualObject, ChecksumThroughBothTopologies)
{
    const auto v = geom2VirtualOver(splitBottomRectangle());
    const Geom& real = v->geomRealConstRef().geomReal();
    EXPECT_EQ(v->calculateCheckSum(), v->checksumTopology(v->checksumTopology(real.calculateCheckSum())));
    const std::uint64_t before = v->calculateCheckSum();
    joinEdges(*v, {1, 1, 0, 0, 0, 0}, false);
    EXPECT_NE(v->calculateCheckSum(), before);
}

}  // namespace
