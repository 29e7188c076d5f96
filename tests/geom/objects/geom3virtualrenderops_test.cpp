#include "geom3virtualtesting.h"

#include "../base/standinkernel.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqtolvexgeom/geometrytessellation.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "virtualopcases.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Every accepted virtual operation leaves each face with render data.
namespace {

// The virtual geometry of a native text file in the test data.
std::shared_ptr<Geom3Virtual> loadVirtual(const std::string& name)
{
    initializeTolvexGeom();
    return std::dynamic_pointer_cast<Geom3Virtual>(virtualopcases::loadCase(name));
}

using Operation = virtualopcases::Step;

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
        const std::string where = what + " step " + std::to_string(k + 1) + " " + ops[k].key;
        ASSERT_NO_THROW(virtualopcases::apply(g, ops[k])) << where;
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

// The solid of the unit cells as plane unit square faces (domain 1 inside), each face's loop
// counter-clockwise seen from outside: concave solids and solids with holes.
tqtolvexgeom::PartTables cellSolidTables(const std::set<std::array<int, 3>>& cells)
{
    std::vector<vnvec::DVec3> points;
    std::map<std::array<int, 3>, int> pointOf;
    const auto point = [&](const std::array<int, 3>& p) {
        const auto [at, added] = pointOf.emplace(p, static_cast<int>(points.size()));
        if (added) points.emplace_back(p[0], p[1], p[2]);
        return at->second;
    };
    std::vector<std::vector<int>> loops;
    for (const std::array<int, 3>& cell : cells)
        for (int axis = 0; axis < 3; ++axis)
            for (int side : {-1, 1}) {
                std::array<int, 3> beyond = cell;
                beyond[static_cast<std::size_t>(axis)] += side;
                if (cells.count(beyond) != 0) continue;
                const auto u = static_cast<std::size_t>((axis + 1) % 3), v = static_cast<std::size_t>((axis + 2) % 3);
                std::vector<int> loop;
                for (const auto& [du, dv] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                    std::array<int, 3> p = cell;
                    p[static_cast<std::size_t>(axis)] += side > 0 ? 1 : 0;
                    p[u] += du;
                    p[v] += dv;
                    loop.push_back(point(p));
                }
                if (side < 0) std::reverse(loop.begin(), loop.end());
                loops.push_back(std::move(loop));
            }
    tqtolvexgeom::PartTables t = geom3virtualtesting::planeFacesTables(points, std::move(loops), false);
    t.numDomains = 1;
    for (auto& face : t.faces) face.down = 1;
    return t;
}

// The cells of [0, a) x [0, b) x [0, c) for which keep holds.
std::set<std::array<int, 3>> cellsOf(int a, int b, int c, const std::function<bool(int, int, int)>& keep)
{
    std::set<std::array<int, 3>> cells;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            for (int k = 0; k < c; ++k)
                if (keep(i, j, k)) cells.insert({i, j, k});
    return cells;
}

// A random operation: ignored edges or vertices, a composite of two faces across an edge, a
// collapsed edge or a forced face collapse.
Operation randomOperation(const Geom3Virtual& g, std::mt19937& random)
{
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto some = [&](int n) {
        std::vector<int> out(static_cast<std::size_t>(1 + pick(2)));
        for (int& k : out) k = pick(n);
        return out;
    };
    switch (pick(5)) {
    case 0: return {"ignoedg", some(g.getNumEdg())};
    case 1: return {"ignovtx", some(g.getNumVtx())};
    case 2: return {"colledg", some(g.getNumEdg())};
    case 3: return {"collfac", some(g.getNumFac())};
    default: {
        const int face = pick(g.getNumFac());
        const auto adj = g.getDomAdj();
        const auto& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        const auto& edgeFaces = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
        std::vector<int> across;
        for (const auto& [e, sign] : faceEdges.at(static_cast<std::size_t>(face)))
            for (const auto& [f, side] : edgeFaces.at(static_cast<std::size_t>(e)))
                if (f != face) across.push_back(f);
        if (across.empty()) return {"compfac", {face, face}};
        return {"compfac", {face, across[static_cast<std::size_t>(pick(static_cast<int>(across.size())))]}};
    }
    }
}

// The objects are small: the OpenMP loops of the operations run on one thread, so that the
// sequences do not wait on idle threads of a loaded machine.
class Geom3VirtualRenderRandom : public StandInKernelTest {
protected:
    void SetUp() override
    {
        threads_ = omp_get_max_threads();
        omp_set_num_threads(1);
        StandInKernelTest::SetUp();
    }
    void TearDown() override
    {
        StandInKernelTest::TearDown();
        omp_set_num_threads(threads_);
    }

private:
    int threads_ = 1;
};

// The cells of the shapes the sequences run on, by name.
std::set<std::array<int, 3>> shapeCells(const std::string& name)
{
    const std::map<std::string, std::set<std::array<int, 3>>> shapes = {
        {"L", cellsOf(4, 4, 2, [](int i, int j, int) { return i < 2 || j < 2; })},
        {"ring", cellsOf(4, 4, 2, [](int i, int j, int) { return i == 0 || i == 3 || j == 0 || j == 3; })},
        {"bump", cellsOf(4, 4, 2, [](int i, int j, int k) { return k == 0 || (i == 1 && j == 1); })},
        {"U", cellsOf(4, 3, 2, [](int i, int j, int) { return i == 0 || i == 3 || j == 0; })},
        {"stair", cellsOf(3, 2, 3, [](int i, int, int k) { return k <= i; })},
        {"holes", cellsOf(5, 5, 2, [](int i, int j, int) { return i % 2 == 0 || j % 2 == 0; })},
    };
    return shapes.at(name);
}

// Runs 25 random operations for each seed on the shape, checking the render data after every
// accepted one; the number accepted.
int runSequences(const std::string& shape, const std::vector<unsigned>& seeds)
{
    const tqtolvexgeom::PartTables tables = cellSolidTables(shapeCells(shape));
    int accepted = 0;
    for (const unsigned seed : seeds) {
        const auto g = geom3virtualtesting::virtualOver(tables);
        std::mt19937 random(seed);
        for (int step = 1; step <= 25; ++step) {
            const Operation operation = randomOperation(*g, random);
            try {
                virtualopcases::apply(*g, operation);
            } catch (const vnbase::Exception&) {
                continue;
            }
            ++accepted;
            const std::string fault = renderFault(*g);
            EXPECT_EQ(fault, "") << shape << " seed " << seed << " step " << step << " " << operation.key;
            if (!fault.empty()) break;
        }
    }
    return accepted;
}

// Seeded sequences on concave and holed solids, among them sequences whose collapses fold faces
// over their ignored edges: after every accepted step every face has render data that closes up.
TEST_F(Geom3VirtualRenderRandom, SequencesOnConcaveAndHoledSolids)
{
    int accepted = 0;
    for (const char* shape : {"L", "ring", "bump"}) accepted += runSequences(shape, {1u, 2u, 20u, 26u});
    EXPECT_GT(accepted, 200);
}

// Sequences whose collapses glue a face to itself along an ignored edge, fold it over its edges,
// pinch it where vertices merge and turn its sides against each other, on a U-shaped solid, a
// stair, the block with a bump and a block with four holes through it.
TEST_F(Geom3VirtualRenderRandom, SequencesThatGlueFoldAndPinchFaces)
{
    const std::vector<std::pair<std::string, std::vector<unsigned>>> runs = {
        {"U", {114u, 129u, 197u}},
        {"stair", {44u, 99u, 259u}},
        {"bump", {137u}},
        {"holes", {552u}},
    };
    for (const auto& [shape, seeds] : runs) EXPECT_GT(runSequences(shape, seeds), 0) << shape;
}

}  // namespace
