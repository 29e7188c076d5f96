/*
 * Checks how a virtual geometry is written to and read from its binary record, and how it behaves
 * when its real geometry is cast, exchanged, converted or measured. Records come either from the
 * geometry's own writer or, for older versions and broken content, from a writer by hand, and both
 * go through the same reader. A record holds the version, the type, a flag from version 1 on, the
 * tolerances, the real geometry and the topology, with attributes last in version 2. The refusal
 * tests share one rule: a failed read or exchange leaves the target as it was.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/fakegeom.h"
#include "../base/serialtesting.h"
#include "../base/testassembly.h"
#include "geom3virtualtesting.h"
#include "onlyfactory.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/initializegeom.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::cutFrontBlockTables;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::virtualOver;

// The raw record, "compat" set when given.
std::vector<char> g3vrRecord(const Geom3Virtual& v, const std::optional<std::string>& compat)
{
    // The stream writes into this vector, which holds the record without the class id that the
    // serial operator puts in front.
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    if (compat)
        options.set("compat", *compat);
    v.serializeRaw(out, options);
    return bytes;
}

// A record written by hand: the version's fields, the object standing for the real geometry (by
// default the real geometry) and the topology, no attributes.
std::vector<char> g3vrOldRecord(const Geom3Virtual& v, int version, bool voidsLabeled,
                                const vnbase::Serializable* real = nullptr)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    // Version and type lead the record as two ints. The tests rely on this when they read the
    // version alone or overwrite the type in the bytes.
    out << version << v.getType();
    // Version 0 has no place for the flag, so voidsLabeled has no effect there.
    if (version >= 1)
        out << voidsLabeled;
    out << v.getGTol() << v.getResTol();
    out.writeComment("");
    (real ? *real : v.geomRealConstRef().geomReal()).serialize(out, options);
    out.writeComment("");
    v.virtualTopoConstRef().serialize(out, options);
    return bytes;
}

// Reads just the leading int, so it needs neither factories nor a complete record.
int g3vrVersionOf(const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    int version = -1;
    in >> version;
    return version;
}

// Reads into an existing object, which lets the tests see what a second or a refused read does to
// earlier content.
void g3vrRead(Geom3Virtual& target, const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    target.deserializeRaw(in);
}

// Records read back need the kernel's objects and the stand-in's parts.
class Geom3VirtualRecord : public OnlyFactoryTest<vngeom::GeomSerialFactory, tqtolvexgeom::TolvexSerialFactory> {
protected:
    void SetUp() override
    {
        vngeom::initializeGeom();
        OnlyFactoryTest::SetUp();
    }
};

TEST_F(Geom3VirtualRecord, NewestVersionKeepsTopologyFlagAndAttributes)
{
    // voidsLabeled can only be set by reading it.
    const auto source = compositeBlock();
    // The highest type a record may carry, equal to the space dimension; a value other than the
    // default would not be matched by chance if the type were lost.
    source->setType(3);
    Geom3Virtual labeled;
    // Goes through a hand-written version 1 record, the oldest that carries the flag.
    g3vrRead(labeled, g3vrOldRecord(*source, 1, true));
    ASSERT_TRUE(labeled.voidsAreLabeled());
    // Creates an association history. It travels with the attributes, so finding one after the
    // read shows that they were stored.
    labeled.setIdentityAssocHistory(false);

    // An absent, an empty and two recent compat values all have to yield version 2 with the same
    // content.
    for (const std::optional<std::string>& compat :
         std::vector<std::optional<std::string>>{std::nullopt, "5.1", "5.5", ""}) {
        SCOPED_TRACE(compat.value_or("absent"));
        const std::vector<char> bytes = g3vrRecord(labeled, compat);
        EXPECT_EQ(g3vrVersionOf(bytes), 2);
        Geom3Virtual back;
        g3vrRead(back, bytes);
        EXPECT_EQ(back.getType(), 3);
        EXPECT_EQ(back.getGTol(), source->getGTol());
        EXPECT_EQ(back.getResTol(), source->getResTol());
        EXPECT_TRUE(back.voidsAreLabeled());
        EXPECT_NE(back.getAssocHistory(), nullptr);
        // The stored topology, not the identity one of the seven real faces.
        EXPECT_EQ(back.getNumFac(), 6);
        EXPECT_TRUE(back.isVirtual(2, 2));
        EXPECT_EQ(back.getNumEdg(), 12);
        // The checksum covers the real geometry and the topology together, so it catches
        // differences that the counts above miss.
        EXPECT_EQ(back.calculateCheckSum(), labeled.calculateCheckSum());
    }

    // Through the serial factory under the class id.
    std::vector<char> framed;
    OSerialBinaryMemoryStream framedOut(framed);
    // The operator on the base class writes the class id in front of the record; the reader needs
    // it to let the factory create the right object from a plain Serializable pointer.
    framedOut << static_cast<const vnbase::Serializable&>(*source);
    ISerialBinaryMemoryStream framedIn(framed);
    std::shared_ptr<vnbase::Serializable> object;
    framedIn >> object;
    const auto read = std::dynamic_pointer_cast<Geom3Virtual>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isVirtual(2, 2));
}

TEST_F(Geom3VirtualRecord, OlderVersionsAndRefusals)
{
    const auto source = compositeBlock();
    // These targets are too old for a virtual topology, so the failure comes from writing and no
    // record results.
    for (const char* compat : {"4.3b", "4.0"}) {
        SCOPED_TRACE(compat);
        expectFailure(thrownBy([&] { g3vrRecord(*source, std::string(compat)); }), "Internal_geometry_error", "",
                      "virtualtopo");
    }

    // Version 1 reads the flag, version 0 clears it; neither reads attributes.
    Geom3Virtual back;
    g3vrRead(back, g3vrOldRecord(*source, 1, true));
    EXPECT_TRUE(back.voidsAreLabeled());
    EXPECT_TRUE(back.isVirtual(2, 2));
    // Read into the object whose flag the version 1 record has just set: without an explicit reset
    // the true would survive, as this record holds no flag.
    g3vrRead(back, g3vrOldRecord(*source, 0, true));
    EXPECT_FALSE(back.voidsAreLabeled());
    EXPECT_EQ(back.getNumFac(), 6);
    EXPECT_EQ(back.getAssocHistory(), nullptr);

    // One above the newest version and one below the oldest.
    for (const int version : {3, -1}) {
        SCOPED_TRACE(version);
        Geom3Virtual refused;
        expectFailure(thrownBy([&] { g3vrRead(refused, g3vrOldRecord(*source, version, false)); }),
                      "Incompatible_native_file_version");
        // The version is refused before anything is installed, so the fresh object still has no
        // real geometry.
        EXPECT_EQ(refused.geomRealConstPtr(), nullptr);
    }

    // A type that the save would refuse, before the real geometry is read.
    for (const int type : {4, -2}) {
        // The nearest values outside the accepted range of -1 to 3.
        SCOPED_TRACE(type);
        std::vector<char> bytes = g3vrRecord(*source, std::nullopt);
        // Skips the version, the first int, and overwrites the type behind it; the rest of the
        // record stays valid, so only the type can cause the refusal.
        std::memcpy(bytes.data() + sizeof(int), &type, sizeof type);
        Geom3Virtual refused;
        expectFailure(thrownBy([&] { g3vrRead(refused, bytes); }), "Error_parsing_file",
                      "Type outside -1 to the space dimension", "geomvirtual");
        EXPECT_EQ(refused.geomRealConstPtr(), nullptr);
    }

    // A refused record leaves an object read before as it was.
    const std::vector<char> good = g3vrRecord(*source, std::nullopt);
    Geom3Virtual kept;
    g3vrRead(kept, good);
    // Holding the pointer keeps the old real geometry alive, so no new object can take its address
    // and the comparison below proves that it is the same one.
    const auto real = kept.geomRealConstPtr();
    const std::uint64_t checksum = kept.calculateCheckSum();
    // Each record comes with a name for the messages. All of them go into the same object, so
    // damage done by one would also show in the cases after it.
    for (const auto& [what, record] : refusedVirtualRecords(good, 4)) {
        EXPECT_THROW(g3vrRead(kept, record), vnbase::Exception) << what;
        EXPECT_EQ(kept.getType(), source->getType()) << what;
        EXPECT_EQ(kept.getGTol(), source->getGTol()) << what;
        EXPECT_EQ(kept.geomRealConstPtr(), real) << what;
        EXPECT_EQ(kept.calculateCheckSum(), checksum) << what;
    }
}

TEST_F(Geom3VirtualRecord, RefusesTopologiesThatDoNotFitAndNestedVirtualGeometry)
{
    struct Case {
        std::string name;
        int dim;
        std::string entity;  // replaces the first entry of the dimension
    };
    // The cut block has 11 real vertices and 7 real faces, numbered from 0, so vertex 11 and face
    // 7 are the first ones outside. The face sits second in a composite, which shows that every
    // member is checked and not just the first.
    for (const Case& c : std::vector<Case>{{"vertex", 0, "Real 11 "},
                                           {"face in a composite", 2, "Comp 2 Real 2 1 Real 7 1 "},
                                           {"negative edge", 1, "Real -2 "}}) {
        SCOPED_TRACE(c.name);
        const auto source = compositeBlock();
        // Edits the topology in place without a check. The bad entry is written as it stands, and
        // the reader is what refuses it.
        source->virtualTopo()->setEntityFromText(c.dim, 0, c.entity);
        Geom3Virtual back;
        expectFailure(thrownBy([&] { g3vrRead(back, g3vrRecord(*source, std::nullopt)); }), "Error_parsing_file",
                      "Real entity outside the real geometry", "geomvirtual");
        // The topology is not installed either, although it could be parsed before its numbers
        // were compared with the real geometry.
        EXPECT_EQ(back.virtualTopo(), nullptr);
    }
    const auto source = compositeBlock();
    // One past the last real face, 6, although a real edge 7 exists: index 1 of collapsed counts
    // faces, not edges.
    source->virtualTopo()->collapsed[1].insert(7);
    Geom3Virtual back;
    expectFailure(thrownBy([&] { g3vrRead(back, g3vrRecord(*source, std::nullopt)); }), "Error_parsing_file",
                  "Collapsed entity outside the real geometry", "geomvirtual");
    // Removes the first fault, so that the next refusal can only come from the physics count.
    source->virtualTopo()->collapsed[1].clear();
    // Seven physics faces against the six entries of the virtual face list.
    source->virtualTopo()->numPhysics[2] = 7;
    expectFailure(thrownBy([&] { g3vrRead(back, g3vrRecord(*source, std::nullopt)); }), "Error_parsing_file",
                  "Physics count outside the entity list", "geomvirtual");

    // A virtual record standing for the real geometry is refused where it would read its own.
    const auto inner = compositeBlock();
    // The inner virtual geometry takes the place of the real one. The missing attributes of
    // version 2 do not matter, since the refusal comes earlier.
    const std::vector<char> once = g3vrOldRecord(*inner, 2, false, inner.get());
    expectFailure(thrownBy([&] { g3vrRead(back, once); }), "Error_parsing_file",
                  "Virtual geometry inside a real geometry", "geomvirtual");
    // The reader is usable again afterwards.
    g3vrRead(back, g3vrRecord(*inner, std::nullopt));
    // The refusal of nested geometry must not leave the reader believing that it is still inside a
    // real geometry.
    EXPECT_TRUE(back.isVirtual(2, 2));
}

// The cast shares ownership with the pointer it is given. Other classes and an empty pointer make
// it throw, so callers need no null check on the result.
TEST(Geom3VirtualLifecycle, CastOfSharedPointers)
{
    const auto v = compositeBlock();
    const std::shared_ptr<Geom> asGeom = v;
    const std::shared_ptr<Geom3Virtual> back = geom3virtual_cast(asGeom);
    EXPECT_EQ(back, v);
    const std::vector<std::pair<std::string, std::shared_ptr<Geom>>> refused{
        {"real", Tolvex3Part::fromTables(cutFrontBlockTables())},
        {"2D virtual", std::make_shared<FakeVirtual2>()},
        {"empty", nullptr}};
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.first);
        const std::shared_ptr<Geom>& geom = entry.second;
        expectFailure(thrownBy([&] { geom3virtual_cast(geom); }), "Internal_geometry_error",
                      "Geom3Virtual object expected");
    }
}

TEST(Geom3VirtualLifecycle, InitVirtualRefusesA2DPartWithNothingChanged)
{
    // Initializing would replace both the real geometry and the topology, so the class of the part
    // has to be checked before either is touched.
    const auto v = compositeBlock();
    const auto real = v->geomRealConstPtr();
    const auto topology = v->virtualTopo();
    expectFailure(thrownBy([&] { v->initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))); }),
                  "Internal_geometry_error", "Geom3Real object expected", "geom3real");
    EXPECT_EQ(v->geomRealConstPtr(), real);
    EXPECT_EQ(v->virtualTopo(), topology);
    EXPECT_EQ(v->getNumFac(), 6);
}

TEST(Geom3VirtualLifecycle, FiniteVoidsOfTheRealPartAreNotCounted)
{
    // The real part reports one finite void; the virtual geometry over it reports none and does
    // not pass the question on.
    const auto v = virtualOver(testassembly::voidAndTwoDomains(3));
    EXPECT_EQ(v->geomRealConstRef().geomReal().getNumFiniteVoids(), 1);
    EXPECT_EQ(v->getNumFiniteVoids(), 0);
}

TEST(Geom3VirtualLifecycle, CadGeometryOnceAndConversionBack)
{
    // The CAD geometry takes the place of the real one while the virtual topology stays. That
    // topology refers to real entities by number, so the counts must agree.
    const auto v = compositeBlock();
    const auto plain = v->geomRealConstPtr();
    PartTables tables = cutFrontBlockTables();
    tables.cad = true;
    const auto cad = Tolvex3Part::fromTables(tables);
    // An uncut block has 6 faces where the topology refers to 7. The CAD flag is set, so only the
    // counts can be the reason for the refusal.
    PartTables fewer = tqtolvexgeom::blockTables({0, 0, 0}, {2, 1, 1});
    fewer.cad = true;
    // No CAD representation, other counts, none at all: refused with nothing changed.
    for (const std::shared_ptr<Geom3Real>& refused :
         std::vector<std::shared_ptr<Geom3Real>>{Tolvex3Part::fromTables(cutFrontBlockTables()),
                                                 Tolvex3Part::fromTables(fewer), nullptr}) {
        expectFailure(thrownBy([&] { v->setCadGeometry(refused); }), "Internal_geometry_error");
        EXPECT_EQ(v->geomRealConstPtr(), plain);
    }
    v->setCadGeometry(cad);
    EXPECT_TRUE(v->hasCadRep());
    EXPECT_TRUE(v->isVirtual(2, 2));
    // The same tables were accepted a moment ago; what refuses them now is the CAD representation
    // already in place.
    expectFailure(thrownBy([&] { v->setCadGeometry(Tolvex3Part::fromTables(tables)); }), "Internal_geometry_error");
    // Compared through the common base, as a base and a derived pointer need not hold the same
    // address.
    EXPECT_EQ(v->geomRealConstPtr().get(), static_cast<const GeomReal*>(cad.get()));

    // Conversion returns a new virtual geometry with its own copy of the topology and leaves the
    // source with its CAD representation.
    const auto native = geom3virtual_cast(v->convertToTolvex());
    EXPECT_NE(native, v);
    EXPECT_FALSE(native->hasCadRep());
    EXPECT_TRUE(v->hasCadRep());
    EXPECT_NE(native->virtualTopo(), v->virtualTopo());
    EXPECT_TRUE(native->isVirtual(2, 2));
    ASSERT_NE(native->getAssocHistory(), nullptr);
}

TEST(Geom3VirtualLifecycle, SizeAndChecksum)
{
    const auto v = compositeBlock();
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    // Zero means that the size has not been computed yet; asking the virtual geometry fills in the
    // real part's stored value as well.
    EXPECT_EQ(real.sizeInMemory.load(), 0u);
    const std::uint64_t size = v->getSizeInMemory();
    const std::uint64_t realSize = real.sizeInMemory.load();
    EXPECT_NE(realSize, 0u);
    EXPECT_EQ(size, realSize + 4 * v->Geom::getSizeInMemory());
    // A second call must not add the stored size again.
    EXPECT_EQ(v->getSizeInMemory(), size);

    // The real checksum is the seed of a first pass over the topology, whose result seeds a second
    // one. Both passes and their order are part of the value.
    EXPECT_EQ(v->calculateCheckSum(), v->checksumTopology(v->checksumTopology(real.calculateCheckSum())));
    const auto identity = virtualOver(cutFrontBlockTables());
    // Same real tables but one-to-one topology: the difference comes from the topology alone.
    EXPECT_NE(identity->calculateCheckSum(), v->calculateCheckSum());
}

}  // namespace
