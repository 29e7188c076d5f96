/*
 * Runs mesh files through readers and writers in a temporary directory. A reader parses or opens
 * its file in the constructor and hands out meshes after conversion, which the converted helper
 * triggers; a writer takes its file name from a property set and produces the file in write. The
 * writer tests share one small mesh with an incomplete triangle and compare the resulting text or
 * package entries, and for some formats read the file back. Damaged input has to end in a specific
 * error message, and armed failures show how much of a file is left behind.
 */
#include "tqmesh/mesh.h"
#include "tqmesh/meshimporter.h"
#include "tqmesh/nastranreader.h"
#include "tqmesh/nastranwriter.h"
#include "tqmesh/plyreader.h"
#include "tqmesh/plywriter.h"
#include "tqmesh/sectionwisereader.h"
#include "tqmesh/sectionwisewriter.h"
#include "tqmesh/stlmeshreader.h"
#include "tqmesh/threemfreader.h"
#include "tqmesh/threemfwriter.h"
#include "tqmesh/vrmlmeshreader.h"

#include "recordingtempdir.h"
#include "stubcalls.h"
#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The first argument of the first recorded call of op, the object's token.
std::string tokenOf(const std::string& op)
{
    const std::string arguments = argumentsOf(op);
    // With a single argument there is no comma, find gives npos and substr returns the whole text.
    return arguments.substr(0, arguments.find(','));
}

// The meshes of the importer's conversion.
const std::vector<std::shared_ptr<Mesh>>& converted(MeshImporter& importer)
{
    // Returned by reference, so the importer has to outlive the result.
    vnbase::Prop a;
    vnbase::Prop b;
    vnutil::RunInfo run;
    importer.convertToMeshes(a, b, run);
    return importer.getMeshes();
}

// The columns are deliberately out of the plain order: nx stands between x and y, flags precede
// the corner list, and an edge section follows the faces. In "1 9 0 0" the 9 is nx, and in "7 3 0
// 1 2" the 7 is flags and the 3 the corner count.
const std::string twoTrianglePly =
    "ply\nformat ascii 1.0\ncomment two triangles\nelement vertex 4\nproperty float x\nproperty float nx\n"
    "property double y\nproperty double z\nelement face 2\nproperty uchar flags\n"
    "property list uchar int vertex_indices\nelement edge 1\nproperty int vertex1\nproperty int vertex2\nend_header\n"
    "0 9 0 0\n1 9 0 0\n1 9 1 0\n0 9 1 0.5\n7 3 0 1 2\n7 3 0 2 3\n0 1\n";

// Two solids sharing the vertices (0,0,0) and (1,1,0), -0 written once.
const std::string twoSolidStl =
    "solid first part\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 1 1 0\n"
    "  endloop\n endfacet\nendsolid first part\nsolid Geh\xC3\xA4use\n facet normal 0 0 1\n  outer loop\n"
    "   vertex -0 0 0\n   vertex 1 1 0\n   vertex 0 1 0\n  endloop\n endfacet\nendsolid\n";

// Layout of a binary STL: 80 header bytes, a 32 bit count, then 50 bytes per triangle made of a
// normal, nine floats and two attribute bytes.
std::string binaryStl(const std::vector<std::array<float, 9>>& triangles)
{
    std::string bytes(80, 'h');
    const auto n = static_cast<std::uint32_t>(triangles.size());
    // Lowest byte first: 7200 triangles are 0x1C20 and give the bytes 20 1C 00 00.
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((n >> (8 * k)) & 0xFF);
    for (const auto& t : triangles) {
        // The normal is left zero, so the triangles have to come from the corners alone.
        bytes.append(12, '\0');
        bytes.append(reinterpret_cast<const char*>(t.data()), 36);
        bytes.append(2, '\0');
    }
    return bytes;
}

// A mesh of space dimension 3: four vertices, two triangles of entities 4 and 5 and an incomplete
// one, one quad of entity 6, an edge of entity 1.
std::shared_ptr<Mesh> squareMesh()
{
    auto mesh = std::make_shared<Mesh>(3);
    mesh->getMeshVtxRef() = {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0.1}};
    mesh->getElementBlocksRef() = {{"tri", {0, 1, 2, 0, 2, 3, 0, -1, 2}}, {"quad", {0, 1, 2, 3}}, {"edg", {0, 1}}};
    // One list per dimension. The triangles precede the quad in the type table, so 4, 5 and 7 are
    // theirs, 7 belonging to the incomplete one, and the quad's 6 comes last. Filling the tables
    // directly means this alignment is kept by hand.
    mesh->getAllGeomDomRef() = {{}, {1}, {4, 5, 7, 6}, {}};
    return mesh;
}

// The names and texts of a ZIP package's entries, in order.
std::vector<std::pair<std::string, std::string>> packageEntries(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    // An empty list makes the caller's size check fail instead of the calls below using a null
    // archive.
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The size is that of the uncompressed entry, so one read fetches the whole text.
        std::string text(stat.size, '\0');
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(entry, text.data(), text.size());
        zip_fclose(entry);
        // The name is copied here because the archive owns its memory and releases it on closing.
        entries.emplace_back(stat.name, std::move(text));
    }
    zip_close(archive);
    return entries;
}

// Supplies the two forms of a file name that the classes take, a wide path for readers and a
// property set for writers, and reads results back as raw bytes.
class MeshFiles : public RecordingTempDirTest {
protected:
    // Widens character by character, which is right for ASCII names.
    std::wstring path(const std::string& name) const { return widePath(std::wstring(name.begin(), name.end())); }
    vnbase::Prop output(const std::string& name) const
    {
        vnbase::Prop props;
        props.set<std::string>("filename", file(name).string());
        return props;
    }
    std::string contentOf(const std::string& name) const
    {
        // Binary mode keeps line ends as written, so texts can be compared byte for byte. A file
        // that cannot be opened gives an empty string.
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MeshFiles, PlyReaderGivesOneMeshOfTheVerticesAndFaces)
{
    write("two.ply", twoTrianglePly);
    vnmesh::PlyReader reader(path("two.ply"));
    // Parsing alone publishes nothing; the mesh appears with the conversion.
    EXPECT_TRUE(reader.getMeshes().empty());
    const auto& meshes = converted(reader);
    ASSERT_EQ(meshes.size(), 1u);
    const Mesh& mesh = *meshes[0];
    EXPECT_EQ(mesh.getSDim(), 3);
    EXPECT_EQ(mesh.getMeshVtxRef(), (Mesh::VertexTable{{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0.5}}));
    // The two faces form the tri block, and the edge section leaves no block.
    EXPECT_EQ(mesh.getElementBlocksRef(), (Mesh::ElementBlocks{{"tri", {0, 1, 2, 0, 2, 3}}}));
    // PLY faces carry no entity here, so each gets 0.
    EXPECT_EQ(mesh.getAllGeomDomRef()[2], (std::vector<int>{0, 0}));
    const std::string token = tokenOf("vnmesh::PlyReader::PlyReader");
    EXPECT_EQ(argumentsOf("vnmesh::PlyReader::PlyReader"), token + ", \"" + file("two.ply").string() + "\"");
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(argumentsOf("vnmesh::PlyReader::convertToMeshes").rfind(token + ", ", 0), 0u);
}

TEST_F(MeshFiles, ReadersRefuseMissingAndDamagedFiles)
{
    const auto missing = thrownBy([&] { vnmesh::PlyReader reader(path("none.ply")); });
    EXPECT_EQ(missing.getMessage(0), "Cannot_open_file");
    EXPECT_EQ(missing.getDetail(0), file("none.ply").string());
    const std::string header = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_index\nend_header\n";
    // In order: an empty file, a binary format, missing data, corner 3 with vertices 0 to 2, a
    // face of two corners, a value too many, a word for a number, an extra line, a vertex count
    // beyond 32 bits, and a vertex without y and z.
    const std::vector<std::string> damaged = {
        "",
        "ply\nformat binary_little_endian 1.0\nend_header\n",
        header,
        header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
        header + "0 0 0\n1 0 0\n0 1 0\n2 0 1\n",
        header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2 7\n",
        header + "0 0 0\n1 0 zero\n0 1 0\n3 0 1 2\n",
        header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\nextra\n",
        "ply\nformat ascii 1.0\nelement vertex 99999999999\nproperty float x\nend_header\n",
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n0\n",
    };
    for (const std::string& text : damaged) {
        write("bad.ply", text);
        EXPECT_EQ(thrownBy([&] { vnmesh::PlyReader reader(path("bad.ply")); }).getMessage(0), "Error_parsing_file")
            << text;
    }
    // The same header with a sound body is accepted, so the failures above that use it come from
    // their bodies.
    write("good.ply", header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    vnmesh::PlyReader reader(path("good.ply"));
    EXPECT_EQ(converted(reader).size(), 1u);
}

TEST_F(MeshFiles, PlyWriterWritesTheCompleteFacesThatThePlyReaderReadsBack)
{
    const auto mesh = squareMesh();
    const vnbase::Prop props = output("out.ply");
    {
        // The scope ends the writer before the file is read, so nothing is still buffered.
        vnmesh::PlyWriter writer(props, *mesh);
        writer.write();
    }
    const std::string text = contentOf("out.ply");
    // 37 characters reach just past "comment written "; the rest of that line is not compared.
    EXPECT_EQ(text.substr(0, 37), "ply\nformat ascii 1.0\ncomment written ");
    // The triangle with the missing corner is left out, and the quad follows the two complete
    // triangles.
    EXPECT_NE(text.find("end_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0.1\n3 0 1 2\n3 0 2 3\n4 0 1 2 3\n"), std::string::npos)
        << text;
    vnmesh::PlyReader reader(path("out.ply"));
    const Mesh& back = *converted(reader).at(0);
    EXPECT_EQ(back.getMeshVtxRef(), mesh->getMeshVtxRef());
    EXPECT_EQ(back.getElementBlocksRef(), (Mesh::ElementBlocks{{"tri", {0, 1, 2, 0, 2, 3}}, {"quad", {0, 1, 2, 3}}}));
    // Entities 4, 5 and 6 do not survive the format.
    EXPECT_EQ(back.getAllGeomDomRef()[2], (std::vector<int>{0, 0, 0}));

    const auto flat = std::make_shared<Mesh>(2);
    // A plane mesh gains z 0 on writing. 1e-300 is far below the range of float, so it comes back
    // just if the text and the parser keep double values.
    flat->getMeshVtxRef() = {{0.25, 1}, {-3, 1e-300}};
    vnmesh::PlyWriter(props, *flat).write();
    vnmesh::PlyReader flatReader(path("out.ply"));
    EXPECT_EQ(converted(flatReader).at(0)->getMeshVtxRef(), (Mesh::VertexTable{{0.25, 1}, {-3, 1e-300}, {0, 0}}));
}

TEST_F(MeshFiles, WritersFailWithoutFileNameAndAnArmedFailureLeavesTheFirstLine)
{
    auto mesh = squareMesh();
    const vnbase::Prop none;
    // The file name is checked on construction, before write is called.
    EXPECT_EQ(thrownBy([&] { vnmesh::PlyWriter writer(none, *mesh); }).getMessage(0), "Property_not_given");
    EXPECT_EQ(thrownBy([&] { vnmesh::SectionwiseWriter writer(none, mesh); }).getMessage(0), "Property_not_given");
    // The directory does not exist, so opening the file fails in the constructor too.
    const vnbase::Prop unwritable = output("no/such/dir.ply");
    EXPECT_EQ(thrownBy([&] { vnmesh::PlyWriter writer(unwritable, *mesh); }).getMessage(0), "Cannot_open_file");

    const vnbase::Prop ply = output("armed.ply");
    const vnbase::Prop sectionwise = output("armed.txt");
    // Arms one failure for each writer; write then throws after its first line is in the file.
    tqstub::failOn("vnmesh::PlyWriter::write", "vnbase");
    tqstub::failOn("vnmesh::SectionwiseWriter::write", "vnbase");
    EXPECT_EQ(thrownBy([&] { vnmesh::PlyWriter(ply, *mesh).write(); }).getMessage(0), "Stub_failure");
    EXPECT_EQ(thrownBy([&] { vnmesh::SectionwiseWriter(sectionwise, mesh).write(); }).getMessage(0), "Stub_failure");
    EXPECT_EQ(contentOf("armed.ply"), "ply\n");
    EXPECT_EQ(contentOf("armed.txt"), "tqmesh sectionwise 1\n");
    // The sectionwise writer shares the mesh, and its share has to be given back although write
    // threw.
    EXPECT_EQ(mesh.use_count(), 1);
}

TEST_F(MeshFiles, ThreeMFPackagesHoldOneObjectOfTheCompleteFacesAsTriangles)
{
    const auto mesh = squareMesh();
    vnmesh::ThreeMFWriter::writeMesh(output("square.3mf"), mesh);
    const auto entries = packageEntries(file("square.3mf").string());
    // The package consists of the content types, the relationships and the model, in this order.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "[Content_Types].xml");
    EXPECT_EQ(entries[1].first, "_rels/.rels");
    EXPECT_EQ(entries[2].first, "3D/3dmodel.model");
    const std::string& model = entries[2].second;
    EXPECT_NE(model.find("unit=\"millimeter\""), std::string::npos);
    EXPECT_NE(model.find("<vertex x=\"1\" y=\"1\" z=\"0\"/>\n<vertex x=\"0\" y=\"1\" z=\"0.1\"/>\n</vertices>"),
              std::string::npos);
    // The quad (0, 1, 2, 3) is cut along its diagonal into (0, 1, 2) and (0, 2, 3). These equal
    // the two complete triangles, so the same pair appears twice, and the incomplete triangle is
    // absent.
    EXPECT_NE(model.find("<triangles>\n<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n<triangle v1=\"0\" v2=\"2\" v3=\"3\"/>\n"
                         "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>\n<triangle v1=\"0\" v2=\"2\" v3=\"3\"/>\n</triangles>"),
              std::string::npos)
        << model;
    EXPECT_NE(model.find("<build>\n<item objectid=\"1\"/>\n</build>"), std::string::npos);

    EXPECT_EQ(thrownBy([&] { vnmesh::ThreeMFWriter::writeMesh(vnbase::Prop(), mesh); }).getMessage(0),
              "Property_not_given");
    const auto refused = thrownBy([&] { vnmesh::ThreeMFWriter::writeMesh(output("no/dir.3mf"), mesh); });
    EXPECT_EQ(refused.getMessage(0), "Cannot_open_file");
    // The detail carries the full path, so the user sees which file was refused.
    EXPECT_EQ(refused.getDetail(0), file("no/dir.3mf").string());
}

TEST_F(MeshFiles, SectionwiseFilesReadBackIntoTheSameTables)
{
    // Covers a mesh with mixed elements, one of space dimension 0 without content, and one whose
    // coordinates have no exact decimal form.
    std::vector<std::shared_ptr<Mesh>> meshes = {squareMesh(), std::make_shared<Mesh>(0), std::make_shared<Mesh>(1)};
    meshes[2]->getMeshVtxRef() = {{0.1, 0.2, 1.0 / 3}};
    meshes[2]->getElementBlocksRef() = {{"edg", {0, 1, 1, 2}}, {"vtx", {2}}};
    meshes[2]->getAllGeomDomRef() = {{0}, {3, -1}};
    const vnbase::Prop props = output("mesh.txt");
    // Taken by reference, because a copied pointer would raise the use counts checked below.
    for (auto& mesh : meshes) {
        {
            vnmesh::SectionwiseWriter writer(props, mesh);
            // The vector and the writer hold one reference each; the writer's goes with the scope.
            EXPECT_EQ(mesh.use_count(), 2);
            writer.write();
        }
        EXPECT_EQ(mesh.use_count(), 1);
        vnmesh::SectionwiseReader reader(path("mesh.txt"));
        const Mesh& back = *converted(reader).at(0);
        EXPECT_EQ(back.getSDim(), mesh->getSDim());
        // Exact equality, so coordinates must be written with enough digits to read back as the
        // same double.
        EXPECT_EQ(back.getMeshVtxRef(), mesh->getMeshVtxRef());
        EXPECT_EQ(back.getAllGeomDomRef(), mesh->getAllGeomDomRef());
        EXPECT_EQ(back.getElementBlocksRef(), mesh->getElementBlocksRef());
    }
    // The file still holds the last mesh. Each domain line starts with its length, so "2 3 -1" is
    // two entities, 3 and -1. Block edg precedes vtx, unlike in the type table, and each block
    // line gives the element count.
    EXPECT_EQ(contentOf("mesh.txt"), "tqmesh sectionwise 1\nsdim 1\nvertices 3\n0.1\n0.2\n0.3333333333333333\ndomains\n"
                                     "1 0\n2 3 -1\nblocks 2\nedg 2\n0 1\n1 2\nvtx 1\n2\n");
    // A valid start with space dimension 2 and one vertex, so most cases below differ in what
    // follows it.
    const std::string head = "tqmesh sectionwise 1\nsdim 2\nvertices 1\n0 0\ndomains\n0\n";
    // In order: another version, space dimension 4, a vertex in dimension 0, a tet in the plane, a
    // triangle row of two corners, a block given twice, an unknown type, a list announcing five
    // values but holding two, a billion triangles with one row, and two vertices with one row.
    const std::vector<std::string> damaged = {
        "tqmesh sectionwise 2\n",
        "tqmesh sectionwise 1\nsdim 4\nvertices 0\ndomains\nblocks 0\n",
        "tqmesh sectionwise 1\nsdim 0\nvertices 1\ndomains\nblocks 0\n",
        head + "blocks 1\ntet 0\n",
        head + "blocks 1\ntri 1\n0 0\n",
        head + "blocks 2\ntri 0\ntri 0\n",
        head + "blocks 1\nbrick 0\n",
        head + "5 1 2\nblocks 0\n",
        head + "blocks 1\ntri 1000000000\n0 0 0\n",
        "tqmesh sectionwise 1\nsdim 2\nvertices 2\n0 0\ndomains\nblocks 0\n",
    };
    for (const std::string& text : damaged) {
        write("bad.txt", text);
        EXPECT_EQ(thrownBy([&] { vnmesh::SectionwiseReader reader(path("bad.txt")); }).getMessage(0),
                  "Error_parsing_file")
            << text;
    }
}

TEST_F(MeshFiles, AsciiStlSolidsMergeVerticesAndNameTheirTriangles)
{
    write("two.stl", twoSolidStl);
    StlMeshReader reader(path("two.stl"));
    // The old entry has to disappear, since the labels replace the list's content.
    std::vector<std::string> labels = {"old"};
    reader.getSelectionLabels(labels);
    // A name is the rest of the solid line, spaces and UTF-8 bytes included. The second one comes
    // from its opening line, as its endsolid has none.
    EXPECT_EQ(labels, (std::vector<std::string>{"first part", "Geh\xC3\xA4use"}));
    const Mesh& mesh = *converted(reader).at(0);
    // Six corners become four vertices, numbered as they first occur. -0 compares equal to 0, so
    // the second solid's first corner is vertex 0.
    EXPECT_EQ(mesh.getMeshVtxRef(), (Mesh::VertexTable{{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}}));
    EXPECT_EQ(mesh.getElementBlocksRef(), (Mesh::ElementBlocks{{"tri", {0, 1, 2, 0, 2, 3}}}));
    // The entity is the index of the triangle's solid and so also of its label.
    EXPECT_EQ(mesh.getAllGeomDomRef()[2], (std::vector<int>{0, 1}));
    EXPECT_EQ(callsOf("StlMeshReader::convertToMeshes").size(), 1u);

    // In order: a solid never closed, a facet without a loop, text that is no STL, a facet after
    // the last solid, and a file breaking off inside its third vertex line.
    for (const std::string& text : {std::string("solid a\n"), std::string("solid a\nfacet normal 0 0 1\nendsolid\n"),
                                    std::string("garbage\n"), std::string("solid a\nendsolid a\nfacet\n"),
                                    twoSolidStl.substr(0, 90)}) {
        write("bad.stl", text);
        EXPECT_EQ(thrownBy([&] { StlMeshReader bad(path("bad.stl")); }).getMessage(0), "Error_parsing_file") << text;
    }
}

// A grid of k x k squares, two triangles each, merges into (k + 1)^2 vertices at their points.
TEST_F(MeshFiles, BinaryStlOfAGridMergesItsCorners)
{
    // 3600 squares give 7200 triangles with 21600 corners, which have to merge into 61 * 61 = 3721
    // vertices.
    const int k = 60;
    std::vector<std::array<float, 9>> triangles;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            // Whole numbers this small are exact in float, so shared corners are equal bit for
            // bit.
            const float x = static_cast<float>(i), y = static_cast<float>(j);
            triangles.push_back({x, y, 0, x + 1, y, 0, x + 1, y + 1, 0});
            triangles.push_back({x, y, 0, x + 1, y + 1, 0, x, y + 1, 0});
        }
    write("grid.stl", binaryStl(triangles));
    StlMeshReader reader(path("grid.stl"));
    std::vector<std::string> labels = {"old"};
    reader.getSelectionLabels(labels);
    // Binary files name no solids, so the list is emptied.
    EXPECT_TRUE(labels.empty());
    const Mesh& mesh = *converted(reader).at(0);
    const auto& rows = mesh.getMeshVtxRef();
    ASSERT_EQ(rows[0].size(), static_cast<std::size_t>((k + 1) * (k + 1)));
    const std::vector<int>& corners = mesh.getElementBlocksRef().at("tri");
    // Nine floats per triangle over three coordinates leave three corner indices per triangle.
    ASSERT_EQ(corners.size(), 9u * triangles.size() / 3);
    // Follows each index back to its point, so the check holds for whatever vertex order the merge
    // chose.
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t d = 0; d < 3; ++d)
                ASSERT_EQ(rows[d][static_cast<std::size_t>(corners[3 * t + c])], triangles[t][3 * c + d]);
    EXPECT_EQ(mesh.getAllGeomDomRef()[2], std::vector<int>(triangles.size(), 0));

    std::string truncated = binaryStl(triangles);
    // One byte short, the length no longer fits the count: 80 + 4 + 50 * 7200 = 360084 bytes are
    // announced.
    truncated.pop_back();
    write("bad.stl", truncated);
    EXPECT_EQ(thrownBy([&] { StlMeshReader bad(path("bad.stl")); }).getMessage(0), "Error_parsing_file");
}

TEST_F(MeshFiles, VrmlFilesAreOpenedAndTheirConversionRefused)
{
    EXPECT_EQ(thrownBy([&] { VrmlMeshReader reader(path("none.wrl")); }).getMessage(0), "Cannot_open_file");
    write("shape.wrl", "#VRML V1.0 ascii\n");
    VrmlMeshReader reader(path("shape.wrl"));
    // The constructor accepted the file; the refusal comes with the conversion, which is still
    // recorded and leaves no mesh.
    EXPECT_EQ(thrownBy([&] { converted(reader); }).getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_TRUE(reader.getMeshes().empty());
    EXPECT_EQ(callsOf("VrmlMeshReader::convertToMeshes").size(), 1u);
}

TEST_F(MeshFiles, ThreeMFObjectsBecomeOneMeshEachAndMalformedOnesFail)
{
    vnmesh::ThreeMFReader reader;
    // The arguments are an id, the coordinate rows, the corner rows and the entities. Without
    // entities the triangle gets 0.
    reader.addMesh(7, {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{0}, {1}, {2}}, {});
    // Two triangles but one entity: the first gets 5 and the second is filled up with 0.
    reader.addMesh(8, {{0, 1, 1, 0}, {0, 0, 1, 1}, {2, 2, 2, 2}}, {{0, 0}, {1, 2}, {2, 3}}, {5});
    reader.addBuildItem(7, {{1, 0}, {}});
    reader.addComponent(8, 7, {});
    // Nested arrays are recorded with their lengths, so the empty second row appears as [0:].
    EXPECT_EQ(argumentsOf("vnmesh::ThreeMFReader::addBuildItem"), tokenOf("vnmesh::ThreeMFReader::addBuildItem") +
                                                                      ", 7, [2: [2: 1 0] [0:]]");
    EXPECT_EQ(argumentsOf("vnmesh::ThreeMFReader::addComponent"), tokenOf("vnmesh::ThreeMFReader::addComponent") +
                                                                      ", 8, 7, [0:]");
    const auto& meshes = converted(reader);
    // The build item and the component refer to object 7 again but add no further mesh.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->getAllGeomDomRef()[2], (std::vector<int>{0}));
    EXPECT_EQ(meshes[1]->getMeshVtxRef(), (Mesh::VertexTable{{0, 1, 1, 0}, {0, 0, 1, 1}, {2, 2, 2, 2}}));
    EXPECT_EQ(meshes[1]->getElementBlocksRef(), (Mesh::ElementBlocks{{"tri", {0, 1, 2, 0, 2, 3}}}));
    EXPECT_EQ(meshes[1]->getAllGeomDomRef()[2], (std::vector<int>{5, 0}));

    // In order: two coordinate rows, a short z row, corner rows of unequal length, corner 2 with
    // just two vertices, and a negative corner.
    const std::vector<std::function<void(vnmesh::ThreeMFReader&)>> malformed = {
        [](auto& r) { r.addMesh(1, {{0, 1}, {0, 0}}, {{0}, {1}, {0}}, {}); },
        [](auto& r) { r.addMesh(1, {{0, 1}, {0, 0}, {0}}, {{0}, {1}, {0}}, {}); },
        [](auto& r) { r.addMesh(1, {{0, 1}, {0, 0}, {0, 0}}, {{0, 1}, {1}, {0}}, {}); },
        [](auto& r) { r.addMesh(1, {{0, 1}, {0, 0}, {0, 0}}, {{0}, {1}, {2}}, {}); },
        [](auto& r) { r.addMesh(1, {{0, 1}, {0, 0}, {0, 0}}, {{0}, {-1}, {1}}, {}); },
    };
    for (const auto& add : malformed) {
        vnmesh::ThreeMFReader bad;
        // An acceptable object without triangles goes in first, so the final check shows that a
        // failed conversion keeps none of the meshes.
        bad.addMesh(2, {{0}, {0}, {0}}, {{}, {}, {}}, {});
        // Outside thrownBy: adding accepts the bad arrays, and the conversion reports them.
        add(bad);
        EXPECT_EQ(thrownBy([&] { converted(bad); }).getMessage(0), "Error_parsing_file");
        EXPECT_TRUE(bad.getMeshes().empty());
    }
}

// A property card selects its elements among those of the lowest dimension that has any; the
// fields read as ints, doubles (also "-2.1-5") or strings.
TEST_F(MeshFiles, NastranCardsOfAllDimensionsSelectTheirElements)
{
    write("model.bdf", "$ head\nBEGIN BULK\nCROD,1,3,1,2\nCQUAD4,2,3,1,2,3,4\nCHEXA,3,4,1,2,3,4,5,6,7,8\n"
                       "CTRIA3,4,3,1,2,3\nCTETRA,5,4,1,2,3,4\nPSOLID,4,1\nPBAR,3\nMAT1,1,-2.1-5,1.0+,abc\n"
                       "PLOAD,,5\nENDDATA\nPSHELL,3\n");
    vnmesh::NastranReader reader(path("model.bdf"));
    const auto& entries = reader.getEntries();
    // The five element cards become elements and not entries, and PSHELL stands after ENDDATA and
    // is not read.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(&entries, &reader.entries);
    // Id 4 is on the hexa and the tetra, so PSOLID selects solids 0 and 1. Id 3 is on the rod, the
    // quad and the triangle; the rod has the lowest dimension, so PBAR selects edge 0. No element
    // uses id 1, and PLOAD's empty id reads as 0, so both get dimension -1.
    const std::vector<std::tuple<std::string, int, int, std::vector<int>>> expected = {
        {"PSOLID", 4, 3, {0, 1}}, {"PBAR", 3, 1, {0}}, {"MAT1", 1, -1, {}}, {"PLOAD", 0, -1, {}}};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto& [tag, id, dim, entities] = expected[k];
        EXPECT_EQ(std::tuple(entries[k]->getTag(), entries[k]->getId(), entries[k]->getDim(), entries[k]->getEntities()),
                  std::tuple(tag, id, dim, entities));
    }
    const vnmesh::NastranEntry& material = *entries[2];
    // The exponent may lack its E: -2.1-5 means -2.1e-5.
    EXPECT_DOUBLE_EQ(material.getDblProperty(0), -2.1e-5);
    // A sign without digits is no exponent, so "1.0+" stays a string and its array of doubles is
    // empty.
    EXPECT_EQ(material.getDblArrProperty(1), std::vector<double>{});
    EXPECT_EQ(material.getStrProperty(1), "1.0+");
    // Properties start at the third field, after the card name and the id, so index 2 is field 5.
    EXPECT_EQ(material.getPropertyTag(2), "F5");
    EXPECT_EQ(thrownBy([&] { material.getIntProperty(0); }).getMessage(0), "Internal_mesh_error");
    EXPECT_EQ(entries[3]->getIntProperty(0), 5);
    const std::string token = tokenOf("vnmesh::NastranReader::NastranReader");
    EXPECT_EQ(argumentsOf("vnmesh::NastranReader::NastranReader"), token + ", \"" + file("model.bdf").string() + "\"");

    // In order: columns of fixed width without commas, a card without a name, a triangle of two
    // corners, a word as a corner, and a word as a grid id.
    for (const std::string& text : {std::string("BEGIN BULK\nGRID    1       0       0.0\n"),
                                    std::string("BEGIN BULK\n,1,2\n"), std::string("BEGIN BULK\nCTRIA3,1,7,1,2\n"),
                                    std::string("BEGIN BULK\nCTRIA3,1,7,1,two,3\n"), std::string("BEGIN BULK\nGRID,a\n")}) {
        write("bad.bdf", text);
        EXPECT_EQ(thrownBy([&] { vnmesh::NastranReader bad(path("bad.bdf")); }).getMessage(0), "Error_parsing_file")
            << text;
    }
    const auto missing = thrownBy([&] { vnmesh::NastranReader none(path("none.bdf")); });
    EXPECT_EQ(missing.getMessage(0), "Cannot_open_file");
    EXPECT_EQ(missing.getDetail(0), file("none.bdf").string());
}

// The complete elements by block in table order with their entities plus 1 as property ids; a
// plane mesh's grids get z 0; an armed failure leaves the first line.
TEST_F(MeshFiles, NastranWriterWritesGridsAndTheCompleteElements)
{
    const auto mesh = squareMesh();
    const vnbase::Prop props = output("out.bdf");
    vnmesh::NastranWriter(props, *mesh).write();
    // Grids and elements count from 1, and the incomplete triangle uses up no number: the rod is
    // 1, the triangles 2 and 3, the quad 4. The rod comes first although the mesh lists its
    // triangles first.
    EXPECT_EQ(contentOf("out.bdf"), "BEGIN BULK\nGRID,1,,0,0,0\nGRID,2,,1,0,0\nGRID,3,,1,1,0\nGRID,4,,0,1,0.1\n"
                                    "CROD,1,2,1,2\nCTRIA3,2,5,1,2,3\nCTRIA3,3,6,1,3,4\nCQUAD4,4,7,1,2,3,4\nENDDATA\n");

    const auto plane = std::make_shared<Mesh>(2);
    plane->getMeshVtxRef() = {{0.25, 1, 0}, {-3, 1e-300, 1}};
    plane->getElementBlocksRef() = {{"tri", {0, 1, 2}}};
    vnmesh::NastranWriter(props, *plane).write();
    // The triangle has no entity, which counts as -1, so its property id is 0.
    EXPECT_EQ(contentOf("out.bdf"), "BEGIN BULK\nGRID,1,,0.25,-3,0\nGRID,2,,1,1e-300,0\nGRID,3,,0,1,0\n"
                                    "CTRIA3,1,0,1,2,3\nENDDATA\n");

    const vnbase::Prop none;
    EXPECT_EQ(thrownBy([&] { vnmesh::NastranWriter writer(none, *mesh); }).getMessage(0), "Property_not_given");
    tqstub::failOn("vnmesh::NastranWriter::write", "vnbase");
    EXPECT_EQ(thrownBy([&] { vnmesh::NastranWriter(props, *mesh).write(); }).getMessage(0), "Stub_failure");
    // The earlier content is gone as well, since opening the file had emptied it.
    EXPECT_EQ(contentOf("out.bdf"), "BEGIN BULK\n");
}

}  // namespace
