#include "geom3virtualtesting.h"

#include "../base/standinkernel.h"
#include "filehandler.h"
#include "initializeutil.h"
#include "prop.h"
#include "runinfo.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/geometrytessellation.h"
#include "tqtolvexgeom/initializetolvexgeom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every accepted virtual operation leaves each face with render data.
namespace {

// The virtual geometry of a native text file in the test data.
std::shared_ptr<Geom3Virtual> loadVirtual(const std::string& name)
{
    vnutil::initializeUtil();
    initializeTolvexGeom();
    const std::string path = std::string(TQ_GEOM_OBJECTS_DATA) + "/" + name;
    vnbase::FileHandler file(std::wstring(path.begin(), path.end()));
    vnutil::RunInfo run;
    jobject loader = nullptr;
    file.load(run, nullptr, loader);
    if (file.getObjs().size() != 1) return nullptr;
    return std::dynamic_pointer_cast<Geom3Virtual>(file.getObjs().front());
}

struct Operation {
    std::string key;
    std::vector<int> entities;
};

vnbase::Prop propOf(const Operation& op)
{
    vnbase::Prop prop;
    prop.setVectorInt(op.key, op.entities);
    if (op.key == "collfac") prop.setInt("forcecollapse", 1);
    return prop;
}

// "" when every face has a valid sheet and the triangles of all sheets, in the global vertex
// numbering, close up (every triangle edge on an even number of triangles); else the first fault.
std::string renderFault(const Geom3Virtual& g)
{
    const auto render = tqtolvexgeom::tessellateGeometry(&g);
    if (render->getNumSheets() != g.getNumFac()) return std::to_string(render->getNumSheets()) + " sheets";
    std::map<std::pair<int, int>, int> uses;
    for (int s = 0; s < render->getNumSheets(); ++s) {
        const auto& sheet = render->sheet(s);
        if (!sheet.isValid()) return "sheet " + std::to_string(s) + " is not valid";
        const std::vector<int>& ids = render->sheetVertexIds().at(static_cast<std::size_t>(s));
        const std::vector<int>& corners = sheet.getTriangleArray();
        for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k) {
                const int a = ids.at(static_cast<std::size_t>(corners[t + k]));
                const int b = ids.at(static_cast<std::size_t>(corners[t + (k + 1) % 3]));
                ++uses[std::minmax(a, b)];
            }
    }
    for (const auto& [edge, count] : uses)
        if (count % 2 != 0)
            return "triangle edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " on " +
                   std::to_string(count) + " triangles";
    return "";
}

// Applies the operations in order, each accepted, checking the sheets after each.
void expectValidSheetsAfterEach(Geom3Virtual& g, const std::vector<Operation>& ops, const std::string& what)
{
    for (std::size_t k = 0; k < ops.size(); ++k) {
        vnbase::Prop op = propOf(ops[k]), out;
        const std::string where = what + " step " + std::to_string(k + 1) + " " + ops[k].key;
        ASSERT_NO_THROW(g.virtualize(op, out)) << where;
        ASSERT_EQ(renderFault(g), "") << where;
    }
}

using Geom3VirtualRenderOps = StandInKernelTest;

TEST_F(Geom3VirtualRenderOps, CompositesAndCollapsesOnTheLShapedSolid)
{
    const auto g = loadVirtual("lshape.tvxtxt");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->getNumVtx(), 128);
    ASSERT_EQ(g->getNumEdg(), 252);
    expectValidSheetsAfterEach(*g,
                               {{"ignoedg", {50, 100, 209, 229}},
                                {"compfac", {4, 3}},
                                {"ignoedg", {27}},
                                {"compfac", {101, 95}},
                                {"collfac", {8}},
                                {"collfac", {13, 103}},
                                {"ignoedg", {31, 34, 97, 123}},
                                {"compfac", {63, 31}},
                                {"compfac", {52, 55}},
                                {"collfac", {52, 90}}},
                               "lshape");
}

}  // namespace
