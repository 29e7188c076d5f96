/*
 * Writes small scene texts to disk, runs vngeom::vrmlParseFile on them and compares the two flat
 * lists it fills, coordinates and face indices. The fixture's parse turns a text into both lists,
 * or into nothing when the parser refuses it, so a test either compares lists or expects a
 * refusal. Further tests cover how transformations and separators act on face sets, deep nesting,
 * long lists and two parses at once.
 */
#include "tqgeom/vrmlreader.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int>;

// Point i takes coords[3 * i] to coords[3 * i + 2]. The indices keep the -1 that closes a face, so
// one triangle takes four entries.
struct VrmlParsed {
    Doubles coords;
    Ints indices;
};

class VrmlParseTest : public TempDirTest {
protected:
    // The lists of the parse of content, none when it fails.
    std::optional<VrmlParsed> parse(const std::string& content, const std::string& name = "in.wrl")
    {
        write(name, content);
        std::FILE* file = std::fopen(this->file(name).c_str(), "rb");
        EXPECT_NE(file, nullptr);
        // Both lists start with a stray -1, so a parser that appended to old content instead of
        // replacing it would fail the comparisons. The empty file, for example, must yield two
        // empty lists.
        VrmlParsed out{{-1}, {-1}};
        const bool ok = vngeom::vrmlParseFile(file, out.coords, out.indices);
        std::fclose(file);
        // A refused text must not leave half-read lists behind, even when the error comes after a
        // complete point, as in a Separator that is never closed.
        if (!ok) {
            EXPECT_TRUE(out.coords.empty() && out.indices.empty());
            return std::nullopt;
        }
        return out;
    }
};

const std::string vrmlTriangle =
    "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n";
const Doubles vrmlTriangleCoords{0, 0, 0, 1, 0, 0, 0, 1, 0};

struct VrmlAccepted {
    const char* name;
    std::string content;
    Doubles coords;
    Ints indices;
};

TEST_F(VrmlParseTest, AcceptedScenesKeepPointsAndIndices)
{
    // Coordinates pass through float, so 0.1 arrives as the widened 0.1f, which differs from the
    // double 0.1. The comparison below is exact and needs the same rounding.
    const double f01 = static_cast<double>(0.1f);
    // Some values worked out: 010 is octal and gives 8, 0xaF gives 175, and a bare e5 reads as 0.
    // 16777217 is 2^24 + 1, which float cannot hold, so it becomes 16777216. An index too large
    // for int becomes INT_MIN. With two Coordinate3 nodes the second one's points follow the first
    // two, so its indices shift by 2: 0 and 2 become 2 and 4, while 3 names no point of that node
    // and becomes INT_MIN.
    const std::vector<VrmlAccepted> cases{
        {"bare triangle", vrmlTriangle, vrmlTriangleCoords, {0, 1, 2, -1}},
        {"separator after header", "#VRML V1.0 ascii\nSeparator {\n" + vrmlTriangle + "}\n", vrmlTriangleCoords,
         {0, 1, 2, -1}},
        {"one point without brackets", "Coordinate3 { point 1 2 3 }", {1, 2, 3}, {}},
        {"trailing comma", "Coordinate3 { point [ 1 2 3, 4 5 6, ] }", {1, 2, 3, 4, 5, 6}, {}},
        {"octal, hex and exponent", "Coordinate3 { point [ 010 0x10 1e1, 0xaF -12 e5 ] }", {8, 16, 10, 175, -12, 0},
         {}},
        {"integer rounded to float", "Coordinate3 { point [ 16777217 0 0 ] }", {16777216, 0, 0}, {}},
        {"decimal rounded to float", "Coordinate3 { point 0.1 -0.1 .5 }", {f01, -f01, 0.5}, {}},
        {"unknown node skipped", "Frobnicate { a { b } c }\nCoordinate3 { point 1 2 3 }", {1, 2, 3}, {}},
        {"fields block in Coordinate3", "Coordinate3 { fields [ MFVec3f point ] point 1 2 3 }", {1, 2, 3}, {}},
        {"bracketed masks and a word", "Cylinder { parts ( SIDES | TOP ) }\nFontStyle { style ( BOLD | ITALIC ) }\n"
                                      "Cylinder { parts ALL }\nCoordinate3 { point 1 2 3 }",
         {1, 2, 3}, {}},
        {"stray brace ends the scene", "Coordinate3 { point 1 2 3 } } Coordinate3 { point 4 5 6 }", {1, 2, 3}, {}},
        {"second coordIndex appends", "IndexedFaceSet { coordIndex [ 0, 1 ] coordIndex 2 }", {}, {0, 1, 2}},
        {"DEF and USE", "DEF a Coordinate3 { point 1 2 3 }\nSeparator { USE a }", {1, 2, 3}, {}},
        {"empty file", "", {}, {}},
        {"comments, strings and other bytes", "# c { \n Info { string \"a \\\" } {\" } ; Coordinate3 { point 1 2 3 }",
         {1, 2, 3}, {}},
        {"image with trailing integers", "Texture2 { image 1 2 1 0xFF 0x00 } Coordinate3 { point 1 2 3 }", {1, 2, 3},
         {}},
        {"out-of-range integers", "Coordinate3 { point 10000000000 0 0 }\nIndexedFaceSet { coordIndex 4294967296 }",
         {static_cast<double>(1e10f), 0, 0}, {INT_MIN}},
        {"each face set on the current Coordinate3",
         "Coordinate3 { point [ 0 0 0, 1 0 0 ] } IndexedFaceSet { coordIndex [ 1, 0, -1 ] }"
         "Coordinate3 { point [ 2 0 0, 3 0 0, 4 0 0 ] } IndexedFaceSet { coordIndex [ 0, 2, 3, -1 ] }",
         {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}, {1, 0, -1, 2, 4, INT_MIN, -1}},
        {"face set before any Coordinate3", "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } Coordinate3 { point [ 0 0 0 ] }",
         {0, 0, 0}, {0, 1, 2, -1}},
    };
    for (const VrmlAccepted& c : cases) {
        const auto parsed = parse(c.content);
        // The assertion is fatal because the next lines dereference the optional.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->coords, c.coords) << c.name;
        EXPECT_EQ(parsed->indices, c.indices) << c.name;
    }
}

TEST_F(VrmlParseTest, FaceSetsTakeTheCoordinatesAndTransformationWhereTheyStand)
{
    const std::string triangle = "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }";
    const std::string other = "Coordinate3 { point [ 5 5 5, 6 5 5, 5 6 5 ] }";
    const std::string faces = " IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }";
    // Points enter the list when a face set uses them: in the second case the inner triangle comes
    // before the Coordinate3 written ahead of it. In the accumulated case (1, 0, 0) is first
    // scaled to (2, 0, 0) and then moved to (3, 0, 0). The matrix has its translation 5 6 7 in the
    // last row. A replayed part takes the transformation in force at the USE, and its indices move
    // on by the three points already stored.
    const std::vector<VrmlAccepted> cases{
        {"separators restore the transformation",
         "Separator { Transform { translation 10 0 0 } " + triangle + " } Separator { " + triangle + " }",
         {10, 0, 0, 11, 0, 0, 10, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, -1, 3, 4, 5, -1}},
        {"separators restore the Coordinate3",
         other + " Separator { " + triangle + " }" + faces, {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5, 6, 5, 5, 5, 6, 5},
         {0, 1, 2, -1, 3, 4, 5, -1}},
        {"a transform separator keeps the Coordinate3",
         "TransformSeparator { Scale { scaleFactor 2 3 4 } " + other + " }" + faces,
         {5, 5, 5, 6, 5, 5, 5, 6, 5}, {0, 1, 2, -1}},
        {"transformations accumulate, the last applied first",
         "Translation { translation 1 0 0 } Scale { scaleFactor 2 3 4 } " + triangle,
         {1, 0, 0, 3, 0, 0, 1, 3, 0}, {0, 1, 2, -1}},
        {"a matrix of row vectors", "MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 0  5 6 7 1 } " + triangle,
         {5, 6, 7, 6, 6, 7, 5, 7, 7}, {0, 1, 2, -1}},
        {"USE replays a defined part",
         "DEF part Separator { " + triangle + " } Translation { translation 0 0 5 } USE part",
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 5, 1, 0, 5, 0, 1, 5}, {0, 1, 2, -1, 3, 4, 5, -1}},
        {"USE of a Coordinate3", "DEF c " + other + " " + triangle + " USE c" + faces,
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5, 6, 5, 5, 5, 6, 5}, {0, 1, 2, -1, 3, 4, 5, -1}},
    };
    for (const VrmlAccepted& c : cases) {
        const auto parsed = parse(c.content);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->indices, c.indices) << c.name;
        // The sizes must agree before the loop indexes both lists. The values are compared with a
        // tolerance here because transformed points come out of arithmetic.
        ASSERT_EQ(parsed->coords.size(), c.coords.size()) << c.name;
        for (std::size_t k = 0; k < c.coords.size(); ++k)
            EXPECT_NEAR(parsed->coords[k], c.coords[k], 1e-12) << c.name << " value " << k;
    }
    // A rotation about a centre: (2, 0, 0) half a turn about (1, 0, 0) about z.
    const auto turned = parse("Transform { rotation 0 0 1 3.14159265358979 center 1 0 0 } Coordinate3 { point 2 0 0 }"
                              " IndexedFaceSet { coordIndex [ 0, 0, 0, -1 ] }");
    // Relative to the centre the point is (1, 0, 0); half a turn makes it (-1, 0, 0), and adding
    // the centre back gives the origin. The angle only approximates pi, hence the wider tolerance.
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->coords.size(), 3u);
    EXPECT_NEAR(turned->coords[0], 0, 1e-6);
    EXPECT_NEAR(turned->coords[1], 0, 1e-6);

    // Each definition using the one before twice: 2^40 copies are refused.
    std::string bomb = "DEF d0 Separator { " + triangle + " }";
    // The text grows by one short definition per step while its expansion doubles: d1 stands for 2
    // triangles, d10 for 1024. The parser has to give up early, as the full lists would not fit in
    // memory.
    for (int k = 1; k <= 40; ++k)
        bomb += " DEF d" + std::to_string(k) + " Group { USE d" + std::to_string(k - 1) + " USE d" +
                std::to_string(k - 1) + " }";
    EXPECT_FALSE(parse(bomb));
}

TEST_F(VrmlParseTest, SyntaxErrorsFailTheParse)
{
    // Several texts differ in one detail from accepted ones. Commas separate points, not the
    // numbers within a point, yet they are required between indices. A fields block passes in
    // Coordinate3 but not in Group, and a mask of several words needs its brackets although a
    // single word does not.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"six numbers without comma", "Coordinate3 { point [ 0 0 0 1 0 0 ] }"},
        {"commas inside a point", "Coordinate3 { point [ 0, 0, 0 ] }"},
        {"coordIndex without commas", "IndexedFaceSet { coordIndex [ 0 1 2 -1 ] }"},
        {"empty coordIndex", "IndexedFaceSet { coordIndex [ ] }"},
        {"unknown field of Material", "Material { glossiness 1 }"},
        {"field of another node", "Material { point 1 2 3 }"},
        {"fields block in Group", "Group { fields [ SFLong x ] }"},
        {"mask without brackets", "Cylinder { parts SIDES | TOP }"},
        {"Cube with parts", "Cube { parts ALL }"},
        {"separator never closed", "Separator { Coordinate3 { point 1 2 3 }"},
        {"second point field", "Coordinate3 { point 1 2 3 point 4 5 6 }"},
        {"string never closed", "Info { string \"abc }"},
        {"DEF without name", "DEF 12 Cube { }"},
        {"DEF of DEF", "DEF DEF a Cube { }"},
        {"too few numbers", "Coordinate3 { point 1 2 }"},
        {"upper-case X is not hexadecimal", "Coordinate3 { point 0X1F 0 0 }"},
    };
    for (const auto& [name, content] : cases) EXPECT_FALSE(parse(content)) << name;
}

// The braces balance at any depth, so a refusal of a deep text comes from the depth and not from
// its syntax.
std::string vrmlNested(int depth)
{
    std::string out;
    for (int k = 0; k < depth; ++k) out += "Group {\n";
    out += "Coordinate3 { point 1 2 3 }\n";
    for (int k = 0; k < depth; ++k) out += "}\n";
    return out;
}

TEST_F(VrmlParseTest, NestingIsBoundedByTheStackLimit)
{
    // The limit is pinned only between these two depths. Beyond it the parse must report failure
    // rather than overflow the call stack.
    const auto shallow = parse(vrmlNested(1000));
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->coords, (Doubles{1, 2, 3}));
    EXPECT_FALSE(parse(vrmlNested(150000)));
}

TEST_F(VrmlParseTest, LargePointListsParseWhole)
{
    const int n = 300000;
    std::string content = "Coordinate3 { point [\n";
    // Line k holds the point (k, 0.5, -100), so a lost or doubled number anywhere shifts the
    // values checked below.
    for (int k = 0; k < n; ++k) content += std::to_string(k) + " 0.5 -1e2,\n";
    content += "] }\n";
    const auto parsed = parse(content);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->coords.size(), 3u * n);
    // The step samples 31 points spread over the list, from 0 to 299190. These integers are below
    // 2^24, so float holds them exactly.
    for (int k = 0; k < n; k += 9973) {
        EXPECT_EQ(parsed->coords[3 * k], static_cast<double>(static_cast<float>(k)));
        EXPECT_EQ(parsed->coords[3 * k + 2], -100.0);
    }
}

TEST_F(VrmlParseTest, ParsesOnTwoThreadsKeepTheirOwnLists)
{
    std::string big = "Coordinate3 { point [\n";
    for (int k = 0; k < 20000; ++k) big += "1 1 1,\n";
    big += "] }\n";
    write("a.wrl", big);
    write("b.wrl", "Coordinate3 { point [ 2 2 2, 3 3 3 ] } IndexedFaceSet { coordIndex [ 0, 1, 0, -1 ] }");
    VrmlParsed a, b;
    // The same lists go into all 20 passes, so the final sizes also show that a pass replaces the
    // result of the one before. A failed assertion leaves only this lambda, not the test.
    const auto run = [&](const char* name, VrmlParsed& out) {
        for (int k = 0; k < 20; ++k) {
            std::FILE* f = std::fopen(file(name).c_str(), "rb");
            ASSERT_TRUE(vngeom::vrmlParseFile(f, out.coords, out.indices));
            std::fclose(f);
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the results to reach a and b.
    // Both files are written before the threads start.
    std::thread first(run, "a.wrl", std::ref(a));
    std::thread second(run, "b.wrl", std::ref(b));
    first.join();
    second.join();
    // The lists are read only after both joins. 20000 points of three ones make 60000 values; a
    // parser with shared state could mix in the 2s and 3s of the other file.
    EXPECT_EQ(a.coords, Doubles(60000, 1.0));
    EXPECT_TRUE(a.indices.empty());
    EXPECT_EQ(b.coords, (Doubles{2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(b.indices, (Ints{0, 1, 0, -1}));
}

}  // namespace
