#include "tqgeom/selectionserializable.h"

#include "serialtesting.h"
#include "thrown.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

void expectSame(const SelectionSerializable& a, const SelectionSerializable& b)
{
    EXPECT_EQ(a.getLabel(), b.getLabel());
    EXPECT_EQ(a.getTag(), b.getTag());
    EXPECT_EQ(a.getDim(), b.getDim());
    EXPECT_EQ(a.getEntities(), b.getEntities());
}

std::function<void(OSerialStream&)> recordOf(const SelectionSerializable& s)
{
    return [&s](OSerialStream& out) {
        vnbase::Prop opts;
        s.serializeRaw(out, opts);
    };
}

TEST(SelectionSerializable, RecordInBothEncodings)
{
    const SelectionSerializable inlet("Inlet", "geom1", 2, {3, 1});
    EXPECT_EQ(textOf(recordOf(inlet)), "0 # Version\n5 Inlet # Label\n5 geom1 # Geometry/mesh tag\n2 # Dimension\n"
                                       "2 # Number of entities\n# Entities\n3 \n1 \n");
    EXPECT_EQ(bytesOf(recordOf(inlet)), bytesOf([](OSerialStream& s) {
                  s << 0u << std::string("Inlet") << std::string("geom1") << 2 << 2 << 3 << 1;
              }));
    EXPECT_EQ(textOf(recordOf(SelectionSerializable("", "", 0, {}))),
              "0 # Version\n0  # Label\n0  # Geometry/mesh tag\n0 # Dimension\n0 # Number of entities\n# Entities\n");
}

TEST(SelectionSerializable, RoundTripsInBothEncodings)
{
    for (const SelectionSerializable& written :
         {SelectionSerializable("Walls", "mesh2", 1, {4, 4, -2, 0}), SelectionSerializable("None", "g", 3, {})}) {
        std::istringstream text(textOf(recordOf(written)));
        ISerialTextStream fromText(text);
        const std::vector<char> bytes = bytesOf(recordOf(written));
        ISerialBinaryMemoryStream fromBytes(bytes);
        for (ISerialStream* in : {static_cast<ISerialStream*>(&fromText), static_cast<ISerialStream*>(&fromBytes)}) {
            SelectionSerializable back("old", "old", 9, {1, 2, 3, 4, 5});
            back.deserializeRaw(*in);
            expectSame(back, written);
        }
    }
}

TEST(SelectionSerializable, DamagedRecordsAreRefused)
{
    const struct {
        std::vector<char> bytes;
        const char* key;
        bool unchanged;
    } cases[] = {
        {bytesOf([](OSerialStream& s) { s << 1u << std::string("x") << std::string("y") << 1 << 0; }),
         "Incompatible_native_file_version", true},
        {bytesOf([](OSerialStream& s) { s << 0u << std::string("x") << std::string("y") << 1 << -1; }),
         "Internal_geometry_error", false},
    };
    for (const auto& c : cases) {
        ISerialBinaryMemoryStream in(c.bytes);
        SelectionSerializable s("old", "tag", 2, {7});
        const auto e = thrownBy([&] { s.deserializeRaw(in); });
        EXPECT_EQ(e.getFile(0), "selectionserializable");
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(s.getEntities(), std::vector<int>{7});
        if (c.unchanged)
            expectSame(s, SelectionSerializable("old", "tag", 2, {7}));
    }
    const std::vector<char> beyondTheData =
        bytesOf([](OSerialStream& s) { s << 0u << std::string() << std::string() << 1 << 1000000000 << 5; });
    ISerialBinaryMemoryStream in(beyondTheData);
    SelectionSerializable s;
    EXPECT_EQ(thrownBy([&] { s.deserializeRaw(in); }).getMessage(0), "End_of_file_reached");

    // A text stream cannot tell what follows: the entities grow only with the values read.
    std::istringstream text("0 # Version\n0  # Label\n0  # Tag\n1 # Dimension\n10000000 # Number\n5 \n");
    ISerialTextStream fromText(text);
    EXPECT_EQ(thrownBy([&] { s.deserializeRaw(fromText); }).getMessage(0), "Error_reading_file");
    EXPECT_LT(s.getEntities().capacity(), 1000u);
}

TEST(SelectionSerializable, EntityListChanges)
{
    const struct {
        std::vector<int> before, removed, after;
    } cases[] = {
        {{3, 1, 3, 7}, {3}, {1, 7}},
        {{1, 7}, {9}, {1, 7}},
        {{1, 7}, {}, {1, 7}},
        {{-1, 2, 0, 2}, {-1, 0, 2, 8}, {-1}},
        {{}, {1}, {}},
    };
    for (const auto& c : cases) {
        SelectionSerializable s("l", "t", 1, c.before);
        s.removeEntities(c.removed);
        EXPECT_EQ(s.getEntities(), c.after);
    }

    SelectionSerializable s("l", "t", 1, {5, 2, 5});
    s.setEntities(s.getEntities());
    EXPECT_EQ(s.getEntities(), (std::vector<int>{5, 2, 5}));
    s.setEntities({8});
    EXPECT_EQ(s.getEntities(), std::vector<int>{8});
}

TEST(SelectionSerializable, ClassIdsAndConstruction)
{
    const SelectionSerializable fresh;
    expectSame(fresh, SelectionSerializable("", "", 0, {}));
    EXPECT_EQ(fresh.getClassID(), "Selection");
    EXPECT_EQ(SelectionSerializable::getStaticClassID(), "Selection");
    EXPECT_TRUE(SelectionSerializable::isStaticClassID("Selection"));
    EXPECT_FALSE(SelectionSerializable::isStaticClassID("SelectionSerializable"));
    const SelectionSerializable original("a", "b", 2, {1});
    expectSame(SelectionSerializable(original), original);
}

}  // namespace
