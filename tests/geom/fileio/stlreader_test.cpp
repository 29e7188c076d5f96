/*
 * Writes STL contents to files, reads them with StlReader and compares solid names, corners and
 * error details with what the formats imply. A file is tried as ASCII, as binary and as
 * byte-reversed binary, and a failure reports where each attempt stopped. The failure tests
 * therefore read a content once through the whole chain and then open the same in.stl again with
 * readAscii or readBinary to see one attempt alone. The last two tests compare with tools outside
 * the program, which are run through the shell and must be installed. Reading does not merge
 * points; the tests rely on three new points per triangle.
 */
#include "tqgeom/stlreader.h"

#include "geommeshimporttesting.h"
#include "stltesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

using stltesting::DVec3;
using stltesting::stlBinary;
using stltesting::stlCorners;
using stltesting::stlFacet;
using Strings = std::vector<std::string>;

// The two facets share the edge from (1, 0, 0) to (0, 1, 0) and together cover the unit square.
const std::string stlreaderOne = stlFacet({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
const std::string stlreaderTwo = stlFacet({1, 0, 0}, {1, 1, 0}, {0, 1, 0});

class StlReaderTest : public stltesting::StlTest {
protected:
    // Reads content that must be refused and hands back the exception. The content stays in
    // in.stl, which the tests open again afterwards.
    vnbase::Exception failure(const std::string& content)
    {
        return thrownBy([&] { read(content); });
    }
};

TEST_F(StlReaderTest, SolidNamesOfAsciiHeaders)
{
    // Names are trimmed of blanks, tabs and the CR of a line end, while blanks inside them stay. A
    // name of one character counts as none, so "x" gives "unnamed" but "a1" is kept. Nameless
    // solids are numbered from 1 when there are two of them; a single one stays plain "unnamed",
    // even if the file calls it "unnamed1".
    const struct {
        std::string file;
        Strings names;
    } cases[] = {
        {"solid\n" + stlreaderOne + "endsolid\n", {"unnamed"}},
        {"solid\n" + stlreaderOne + "endsolid\nsolid\n" + stlreaderTwo + "endsolid\n", {"unnamed1", "unnamed2"}},
        {"solid  part A   \n" + stlreaderOne + "endsolid part A\n", {"part A"}},
        {"solid x\n" + stlreaderOne, {"unnamed"}},
        {"  solid my cube part\n" + stlreaderOne, {"my cube part"}},
        {"\t\tsolid \t tabbed\n" + stlreaderOne, {"tabbed"}},
        {"solid part\t\n" + stlreaderOne, {"part"}},
        {"solid  part B \t \t\r\n" + stlreaderOne, {"part B"}},
        {"solid x\t\n" + stlreaderOne, {"unnamed"}},
        {"solid unnamed1\n" + stlreaderOne, {"unnamed"}},
        // A header after the last facet without facets ends the file.
        {"solid a1\n" + stlreaderOne + "endsolid\nsolid b2\nendsolid b2\n", {"a1", "b2"}},
    };
    for (const auto& c : cases) {
        const auto reader = read(c.file);
        EXPECT_EQ(reader->solidNames, c.names) << c.file;
        // Stops here on a mismatch, since the loop below relies on three points per triangle:
        // triangle k owns the points 3k, 3k + 1 and 3k + 2, in file order.
        ASSERT_EQ(reader->pts.size(), 3 * reader->tris.size());
        for (std::size_t k = 0; k < reader->tris.size(); ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(reader->tris[k].corner[i], static_cast<int>(3 * k) + i);
    }
    // The second solid starts after blank lines, holds two facets and has no endsolid line; both
    // of its facets must still be counted to solid 1.
    const auto two = read("solid a1\n" + stlreaderOne + "endsolid\nsolid b2\n\n\n" + stlreaderTwo + stlreaderOne);
    ASSERT_EQ(two->tris.size(), 3u);
    EXPECT_EQ(two->tris[0].solid, 0);
    EXPECT_EQ(two->tris[1].solid, 1);
    EXPECT_EQ(two->tris[2].solid, 1);
    // Corner 4 is the second corner of the second triangle, whose points are 3, 4 and 5.
    EXPECT_EQ(stlCorners(*two)[4], DVec3(1, 1, 0));
}

TEST_F(StlReaderTest, VertexLinesAndTheGrammar)
{
    const auto vertexFile = [](const std::string& third) {
        return "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex " + third +
               "\nendloop\nendfacet\nendsolid\n";
    };
    // A comma is taken as a decimal separator, so "1,5" reads as 1.5. On the next line a fourth
    // number after the coordinates is ignored.
    EXPECT_EQ(stlCorners(*read(vertexFile("1,5 2,0 3")))[2], DVec3(1.5, 2.0, 3));
    EXPECT_EQ(stlCorners(*read(vertexFile("4 5 6 7")))[2], DVec3(4, 5, 6));
    // Each file with the line where it deviates, one past the last at the end of the input; the
    // detail names the file and where each attempt stopped.
    const struct {
        std::string file;
        int line;
    } bad[] = {
        {vertexFile("1 2"), 6},
        {vertexFile("1 x 2"), 6},
        {"solid\nfacet normal\n   \nouter loop\n", 5},
        {stlreaderOne, 1},
        {"solid\nendsolid\n", 2},
        {"solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n", 7},
        {"\n\r\n\rsolid a\r\n\r\n  facet\r\rvertex 0 0 0\n", 8},
        {"", 1},
    };
    const std::string name = file("in.stl").string();
    for (const auto& b : bad) {
        const vnbase::Exception e = failure(b.file);
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file") << b.file;
        EXPECT_EQ(e.getFile(0), "stlreader");
        // Only the front of the detail is compared, up to the number after "byte offset", because
        // the binary attempts stop at different offsets for each content.
        const std::string ascii = name + ", line " + std::to_string(b.line) + " as ASCII, byte offset ";
        EXPECT_EQ(e.getDetail(0).substr(0, ascii.size()), ascii) << b.file;
        // Called directly, readAscii reports its own line and no other attempt, so the detail ends
        // after the line number and lacks the words "as ASCII".
        vngeom::StlReader reader;
        const vnbase::Exception alone = thrownBy([&] { reader.readAscii(widePath(L"in.stl")); });
        EXPECT_EQ(alone.getDetail(0), name + ", line " + std::to_string(b.line)) << b.file;
    }
    // With no bytes at all, each of the three attempts stops at its very start.
    EXPECT_EQ(failure("").getDetail(0),
              name + ", line 1 as ASCII, byte offset 0 as binary, byte offset 0 as byte-reversed binary");
    // Empty lines anywhere are skipped; CR LF ends lines.
    const auto spaced = read("\n\nsolid s1\r\n\r\nfacet normal 0 0 1\n\nouter loop\n\nvertex 0 0 0\n\nvertex 1 0 "
                             "0\nvertex 0 1 0\n\nendloop\n\nendfacet\n\nendsolid\n\n");
    // The blank lines between the parts of a facet must neither end the facet nor start another
    // one.
    EXPECT_EQ(spaced->tris.size(), 1u);
    EXPECT_EQ(spaced->solidNames, Strings{"s1"});
}

TEST_F(StlReaderTest, BinaryFilesAndTheirCountsAreChecked)
{
    // Nine floats per triangle, three corners of x, y and z, so these are two triangles. The
    // values are exact in binary, so the float 0.25 equals the double it is compared with.
    const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0.25f, 1, 0};
    const auto header = read(stlBinary("solid made by hand", 2, corners));
    // The header text starts with "solid", which also opens an ASCII file; the content must still
    // be read as binary, and the header does not supply a name.
    EXPECT_EQ(header->solidNames, Strings{"unnamed"});
    EXPECT_EQ(stlCorners(*header)[5], DVec3(0.25, 1, 0));
    // A count of 0 is valid for the reader and gives no triangles.
    EXPECT_TRUE(read(stlBinary("", 0, {}))->tris.empty());

    // A file of several blocks of records, the last one partial, reads every corner; one byte
    // short it is refused.
    std::vector<float> many;
    // Multiples of 1/8 below 125 are exact as floats, so the corners can be compared for equality
    // after the way through the file.
    for (int i = 0; i < 9 * 2500; ++i)
        many.push_back(static_cast<float>(i % 1000) / 8);
    const std::string blocks = stlBinary("", 2500, many);
    const std::vector<DVec3> read2500 = stlCorners(*read(blocks));
    ASSERT_EQ(read2500.size(), 7500u);
    for (std::size_t k = 0; k < read2500.size(); ++k)
        ASSERT_EQ(read2500[k], DVec3(many[3 * k], many[3 * k + 1], many[3 * k + 2])) << k;

    std::string threeClaimed = stlBinary("", 3, corners);
    // 100 bytes leave 16 after the 84 of header and count, less than one record of 50. The offset
    // reported is the start of that record, 84, not the end of the file.
    threeClaimed.resize(100);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each file with the byte offset of what is missing or wrong when read as little-endian: the
    // record that is cut short, the count, the coordinate, the end of a short header.
    const struct {
        std::string file;
        // A record is 12 bytes of normal, 36 of corners and 2 more. The NaN is the y of the second
        // corner: 84 + 12 for the normal + 12 for the first corner + 4 for x = 112. The infinity
        // is the y of the third corner, 12 bytes further at 124. A negative or impossibly large
        // count is reported at the count itself, byte 80. Without its last byte the big file lacks
        // a full record 2499, which starts at 84 + 50 * 2499 = 125034.
        std::int64_t offset;
    } bad[] = {
        {threeClaimed, 84},
        {stlBinary("", 2000000000, corners), 80},
        {stlBinary("", -1, corners), 80},
        {stlBinary("", 1, {0, 0, 0, 1, nan, 0, 0, 1, 0}), 84 + 12 + 12 + 4},
        {stlBinary("", 1, {0, 0, 0, 1, 0, 0, 0, -inf, 0}), 84 + 12 + 24 + 4},
        {std::string(50, 'x'), 50},
        {blocks.substr(0, blocks.size() - 1), 84 + 50 * 2499},
    };
    const std::string name = file("in.stl").string();
    for (const auto& b : bad) {
        const vnbase::Exception e = failure(b.file);
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file") << b.file.size();
        // The text after the number makes sure that the whole number matches: without it, an
        // offset of 84 would also be found in 840.
        const std::string binary = ", byte offset " + std::to_string(b.offset) + " as binary, byte offset ";
        EXPECT_NE(e.getDetail(0).find(binary), std::string::npos) << e.getDetail(0);
        vngeom::StlReader reader;
        // A direct call with true reads little-endian and gives the offset of that attempt alone.
        const vnbase::Exception alone = thrownBy([&] { reader.readBinary(widePath(L"in.stl"), true); });
        EXPECT_EQ(alone.getDetail(0), name + ", byte offset " + std::to_string(b.offset)) << b.file.size();
    }

    // An empty path is refused as an internal error, before and apart from the error for a file
    // that cannot be opened.
    EXPECT_EQ(thrownBy([] { vngeom::StlReader reader(L""); }).getMessage(0), "Internal_geometry_error");
    const std::wstring missing = widePath(L"missing.stl");
    const vnbase::Exception e = thrownBy([&] { vngeom::StlReader reader(missing); });
    EXPECT_EQ(e.getMessage(0), "Cannot_open_STL_file");
    EXPECT_EQ(e.getDetails().front(), std::string(missing.begin(), missing.end()));
}

// Writes a cube with an independent STL library as little-endian binary, a byte-reversed copy
// of it and, through a second tool, an ASCII copy.
constexpr const char* stlreaderPeerScript = R"(import sys
import numpy as np
from stl import mesh, Mode
out = sys.argv[1]
corners = np.array([[x, y, z] for z in (0, 1) for y in (0, 1) for x in (0, 1)], dtype=float) * 2 + [0.5, -1.25, 3]
faces = [[0, 2, 3], [0, 3, 1], [4, 5, 7], [4, 7, 6], [0, 1, 5], [0, 5, 4],
         [2, 6, 7], [2, 7, 3], [0, 4, 6], [0, 6, 2], [1, 3, 7], [1, 7, 5]]
cube = mesh.Mesh(np.zeros(len(faces), dtype=mesh.Mesh.dtype))
for i, f in enumerate(faces):
    cube.vectors[i] = corners[f]
cube.save(out + "/cube.stl", mode=Mode.BINARY)
raw = open(out + "/cube.stl", "rb").read()
little = np.frombuffer(raw[84:], dtype=np.dtype([("v", "<f4", (12,)), ("a", "<u2")]))
big = np.zeros(len(little), dtype=np.dtype([("v", ">f4", (12,)), ("a", ">u2")]))
big["v"] = little["v"]
big["a"] = little["a"]
open(out + "/cube_be.stl", "wb").write(raw[:80] + np.array([len(faces)], dtype=">i4").tobytes() + big.tobytes())
)";

// Two facets between lines of blanks and tabs, under an indented header.
std::string stlreaderWhiteLines(const std::string& indent)
{
    // Lines made only of blanks and tabs stand after the header, between the facets and after the
    // end, where a reader that skips just empty lines would stumble.
    return indent + "solid bracket\n \t \n" + stlFacet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + "\t\n   \n" +
           stlFacet({1, 0, 0}, {1, 1, 0}, {0, 1, 0}) + " \nendsolid bracket\n\t\n";
}

TEST_F(StlReaderTest, LinesOfWhiteSpaceAndIndentedHeadersReadAsAnIndependentReaderSeesThem)
{
    for (const std::string indent : {"", "  ", "\t\t"}) {
        write("white.stl", stlreaderWhiteLines(indent));
        // The independent reader's mesh: its name, vertices and faces.
        const std::string command = "assimp info '" + file("white.stl").string() +
                                    "' 2>/dev/null | grep -E '^ +0 \\(' > '" + file("view.txt").string() + "'";
        // The status of a pipeline is that of its last command, here grep, so this also stops the
        // test if assimp is absent or prints no line for the mesh.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file("view.txt"));
        std::string view;
        std::getline(in, view);
        // The tool counts 4 vertices because it joins equal ones; StlReader keeps all 6 corners of
        // the 2 facets, as compared below.
        EXPECT_EQ(view, "    0 (bracket): [4 / 0 / 2 | triangle]") << indent;
        const vngeom::StlReader reader(widePath(L"white.stl"));
        EXPECT_EQ(reader.solidNames, Strings{"bracket"}) << indent;
        EXPECT_EQ(stlCorners(reader),
                  (std::vector<DVec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}))
            << indent;
    }
}

TEST_F(StlReaderTest, FilesOfIndependentToolsReadAsWritten)
{
    write("write.py", stlreaderPeerScript);
    const std::string dir = file("").string();
    const std::string python = "/usr/bin/python3 -W ignore '" + file("write.py").string() + "' '" + dir + "'";
    // This has to run first: the script writes cube.stl, which the next command turns into
    // cube_ascii.stl.
    ASSERT_EQ(std::system(python.c_str()), 0) << python;
    const std::string admesh = "admesh -c -a '" + file("cube_ascii.stl").string() + "' '" +
                               file("cube.stl").string() + "' > /dev/null";
    ASSERT_EQ(std::system(admesh.c_str()), 0) << admesh;
    std::vector<DVec3> expected;
    // The script numbers its corners in the same order, x fastest and z slowest, and scales by 2
    // before it shifts. The same triangle table therefore yields the same 36 corners in the same
    // order. All coordinates are multiples of 1/4, so they stay exact as floats and the comparison
    // needs no tolerance.
    const std::vector<DVec3> corners = geommeshimporttesting::geomimportCubePoints(2);
    for (const auto& t : geommeshimporttesting::geomimportCubeTriangles())
        for (const int c : t)
            expected.push_back(corners[static_cast<std::size_t>(c)] + DVec3(0.5, -1.25, 3));
    for (const std::wstring name : {L"cube.stl", L"cube_be.stl", L"cube_ascii.stl"}) {
        const vngeom::StlReader reader(widePath(name));
        EXPECT_EQ(stlCorners(reader), expected);
        EXPECT_EQ(reader.pts.size(), 36u);
        EXPECT_EQ(reader.solidNames.size(), 1u);
    }
}

}  // namespace
