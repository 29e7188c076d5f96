#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"
#include "virtualtopotesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;

std::string writtenText(const VirtualTopo& topo, vnbase::Prop options = {})
{
    std::ostringstream text;
    OSerialTextStream out(text);
    topo.serializeRaw(out, options);
    return text.str();
}

// The "# ..." comments of a text record in order.
std::vector<std::string> commentsOf(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t at = text.find("# "); at != std::string::npos; at = text.find("# ", at + 2))
        out.push_back(text.substr(at + 2, text.find('\n', at) - at - 2));
    return out;
}

void readText(VirtualTopo& topo, const std::string& text)
{
    std::istringstream in(text);
    ISerialTextStream stream(in);
    topo.deserializeRaw(stream);
}

// A binary record built value by value.
struct Record {
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out{bytes};

    Record& ints(std::initializer_list<int> values)
    {
        for (int v : values)
            out << v;
        return *this;
    }
    Record& texts(const Texts& list)
    {
        out << static_cast<int>(list.size());
        for (const std::string& t : list)
            out << t;
        return *this;
    }
    Record& vector(const Ints& values)
    {
        out << values;
        return *this;
    }
};

// A 2D record of the given version with one vertex, edge and domain list.
Record planarRecord(int version, const Texts& vertices, const Texts& edges)
{
    Record r;
    r.ints({version}).texts(vertices).texts(edges).texts({"Real 0 "});
    return r;
}

void readBinary(VirtualTopo& topo, const Record& record)
{
    ISerialBinaryMemoryStream in(record.bytes);
    topo.deserializeRaw(in);
}

TEST(VirtualTopoNativeRecord, PlanarRecordIsWrittenInTheStoredLayout)
{
    VirtualTopo topo(2);
    topo.fullEnts[0] = {merV({real(0), real(2)})};
    topo.fullEnts[1] = {comp({real(4), real(9)}, {along, against}), igno(nullptr)};
    topo.fullEnts[2] = {real(0)};
    topo.collapsed[0] = {3, 1};
    topo.numPhysics = {1, 1, 1};
    const std::string expected = "5 # version\n"
                                 "1 # number of vertices\n# Vertices\n25 MerV 2 Real 0 1 Real 2 1  \n"
                                 "2 # number of edges\n# Edges\n26 Comp 2 Real 4 1 Real 9 -1  \n7 Igno -  \n"
                                 "1 # number of domains\n# Domains\n7 Real 0  \n"
                                 "# Collapsed entities\n2 1 3 # edges\n0 # domains\n"
                                 "# Physics entities\n3 1 1 1 \n";
    EXPECT_EQ(writtenText(topo), expected);
}

TEST(VirtualTopoNativeRecord, WrittenTopologiesReadBack)
{
    const auto part = rectangle();
    VirtualTopo planar = topoOf(*part);
    planar.fullEnts[1][0] = comp({real(0), coll(real(1))}, {along, against});
    planar.fullEnts[1][1] = std::make_shared<vngeom::MeshKeepEnt>(real(3));
    planar.fullEnts[1][3] = igno(real(2));
    planar.fullEnts[0][0] = merV({real(0), real(1)});
    planar.collapsed[0] = {1};
    planar.numPhysics = {3, 1, 1};

    const auto solid = block();
    VirtualTopo spatial = topoOf(*solid);
    spatial.fullEnts[1][4] = merE({real(4), real(6)}, {1, -1});
    spatial.fullEnts[2][5] = igno(coll(real(5)));
    spatial.fullEnts[3][0] = comp({real(0)}, {along});
    spatial.collapsed = {{2, 7}, {5}, {}};
    spatial.numPhysics = {8, 11, 5, 1};

    const struct {
        const char* name;
        const VirtualTopo* topo;
        const Geom* real;
        std::vector<std::string> comments;
    } cases[] = {
        {"2D", &planar, part.get(),
         {"version", "number of vertices", "Vertices", "number of edges", "Edges", "number of domains", "Domains",
          "Collapsed entities", "edges", "domains", "Physics entities"}},
        {"3D", &spatial, solid.get(),
         {"version", "number of vertices", "Vertices", "number of edges", "Edges", "number of faces", "Faces",
          "number of domains", "Domains", "Collapsed entities", "edges", "faces", "domains", "Physics entities"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = writtenText(*c.topo);
        EXPECT_EQ(commentsOf(text), c.comments);
        VirtualTopo read = topoOf(*c.real);
        readText(read, text);
        EXPECT_EQ(read.version, 5);
        for (int d = 0; d <= read.sdim; ++d)
            EXPECT_EQ(fullTexts(read, d), fullTexts(*c.topo, d)) << d;
        EXPECT_EQ(read.collapsed, c.topo->collapsed);
        EXPECT_EQ(read.numPhysics, c.topo->numPhysics);
    }
}

TEST(VirtualTopoNativeRecord, CompatibilityFormats)
{
    const VirtualTopo topo = topoOf(*rectangle());
    for (const char* compat : {"3.5a", "4.0", "4.0a", "4.2a", "4.3b"}) {
        vnbase::Prop options;
        options.set("compat", std::string(compat));
        std::ostringstream text;
        OSerialTextStream out(text);
        EXPECT_EQ(thrownBy([&] { topo.serializeRaw(out, options); }).getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(text.str(), "");
    }
    vnbase::Prop newer;
    newer.set("compat", std::string("5.1"));
    EXPECT_EQ(writtenText(topo, newer), writtenText(topo));
    EXPECT_EQ(writtenText(topo).substr(0, 2), "5 ");
}

TEST(VirtualTopoNativeRecord, OlderVersions)
{
    const auto part = rectangle();
    // Version 0: the old merged-vertex tag in vertex texts, physics counts from the lists.
    VirtualTopo v0 = topoOf(*part);
    readBinary(v0, planarRecord(0, {"Merg 2 Real 0 1 Real 5 1 ", "Real 1 "}, {"Real 0 ", "Real 1 ", "Igno Real 2 "}));
    EXPECT_EQ(fullTexts(v0, 0), (Texts{"MerV 2 Real 0 1 Real 5 1 ", "Real 1 "}));
    EXPECT_EQ(v0.numPhysics, (Ints{2, 2, 1}));
    EXPECT_EQ(v0.collapsed, std::vector<std::set<int>>(2));
    EXPECT_EQ(v0.version, 0);

    VirtualTopo mergEdge = topoOf(*part);
    const vnbase::Exception e =
        thrownBy([&] { readBinary(mergEdge, planarRecord(0, {"Real 0 "}, {"Merg 2 Real 0 1 Real 5 1 "})); });
    EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
    EXPECT_EQ(e.getDetails()[0], "Expected a virtual entity, found <Merg>");

    // Version 1 still replaces the tag; collapsed members are read once.
    VirtualTopo v1 = topoOf(*part);
    Record r1 = planarRecord(1, {"Merg 2 Real 0 1 Real 5 1 "}, {"Real 0 "});
    r1.vector({4, 2, 4}).vector({}).vector({1, 1, 1});
    readBinary(v1, r1);
    EXPECT_EQ(fullTexts(v1, 0), Texts{"MerV 2 Real 0 1 Real 5 1 "});
    EXPECT_EQ(v1.collapsed, (std::vector<std::set<int>>{{2, 4}, {}}));
    EXPECT_EQ(v1.numPhysics, (Ints{1, 1, 1}));

    // Versions 3 and 4 of a 3D record carry three and four vectors that are dropped.
    const auto solid = block();
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        Record r;
        r.ints({version}).texts({"Real 0 "}).texts({"Real 0 "}).texts({"Real 0 "}).texts({"Real 0 "});
        r.vector({1}).vector({2}).vector({});
        for (int k = 0; k < version; ++k)
            r.vector({99, 98});
        r.vector({1, 1, 1, 1});
        VirtualTopo topo = topoOf(*solid);
        readBinary(topo, r);
        EXPECT_EQ(topo.collapsed, (std::vector<std::set<int>>{{1}, {2}, {}}));
        EXPECT_EQ(topo.numPhysics, (Ints{1, 1, 1, 1}));
        EXPECT_EQ(topo.version, version);
    }
}

TEST(VirtualTopoNativeRecord, RefusedRecords)
{
    const auto part = rectangle();
    const auto refusal = [&](const Record& r) {
        VirtualTopo topo = topoOf(*part);
        return thrownBy([&] { readBinary(topo, r); });
    };
    for (int version : {6, -1}) {
        Record r;
        r.ints({version});
        EXPECT_EQ(refusal(r).getMessage(0), "Incompatible_native_file_version") << version;
    }
    Record shortPhysics = planarRecord(5, {"Real 0 "}, {"Real 0 "});
    shortPhysics.vector({}).vector({}).vector({1, 1});
    const vnbase::Exception physics = refusal(shortPhysics);
    EXPECT_EQ(physics.getMessage(0), "Error_parsing_file");
    EXPECT_EQ(physics.getDetails()[0], "Incorrect number of physics entities.");

    Record negative;
    negative.ints({5, 1}).out << std::string("Real 0 ");
    negative.ints({-2});
    const vnbase::Exception negativeCount = refusal(negative);
    EXPECT_EQ(negativeCount.getMessage(0), "Error_parsing_file");
    EXPECT_EQ(negativeCount.getFiles()[0], "virtualtopo");

    Record beyond;
    beyond.ints({5, 100000000}).out << std::string("Real 0 ");
    EXPECT_EQ(refusal(beyond).getMessage(0), "End_of_file_reached");

    for (const char* truncated : {"Coll", "Comp 2 Real 4 1 ", "Real 4", "Igno ", "Mesh"}) {
        SCOPED_TRACE(truncated);
        const vnbase::Exception e = refusal(planarRecord(5, {truncated}, {}));
        EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
    }
}

TEST(VirtualTopoNativeRecord, EntityTexts)
{
    VirtualTopo topo = topoOf(*rectangle());
    topo.setEntityFromText(1, 2, "Comp 2 Real 4 1 Real 9 2 ");
    EXPECT_EQ(topo.getEntityText(1, 2), "Comp 2 Real 4 1 Real 9 -1 ");
    EXPECT_EQ(topo.getEntityText(0, 3), "Real 3 ");
    const vnbase::Exception e = thrownBy([&] { topo.setEntityFromText(1, 0, "Coll"); });
    EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
    EXPECT_EQ(e.getFiles()[0], "virtualtopo");
    EXPECT_EQ(e.getDetails()[0], "");
}

}  // namespace
