/*
 * Checks how several tessellated parts are joined into one set of tables. Point and normal indices
 * are shifted by the sizes of the preceding parts, while vertex, edge and face numbers are looked
 * up in maps indexed by dimension, then part, then old number. A small valid part serves as the
 * base, and the refusal cases change one table or argument at a time, then expect the merging
 * constructor to throw.
 */
#include "tqgeom/renderdata.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using vngeom::RenderData;
using Maps = std::vector<std::vector<std::vector<int>>>;

// A part of points and normals count each, one triangle (0, 1, 2) of face 0 with normals
// (0, 1, 2), one segment (0, 1) of edge 0 and one vertex at point 2 numbered 0.
std::shared_ptr<RenderData> part(int points, double offset)
{
    // Three coordinate rows with one column per point. Only the x row is filled, from offset
    // upwards, so a merged column shows which part it came from. The same rows serve as normals.
    RenderData::Rows p(3, std::vector<double>(static_cast<std::size_t>(points)));
    for (int i = 0; i < points; ++i) p[0][i] = offset + i;
    return std::make_shared<RenderData>(p, RenderData::IndexRows{{0}, {1}, {2}}, p, RenderData::IndexRows{{0}, {1}, {2}},
                                        std::vector<int>{0}, RenderData::IndexRows{{0}, {1}}, std::vector<int>{0},
                                        std::vector<int>{2}, std::vector<int>{0});
}

void expectSameTables(const RenderData& a, const RenderData& b)
{
    EXPECT_EQ(a.getP(), b.getP());
    EXPECT_EQ(a.getTriP(), b.getTriP());
    EXPECT_EQ(a.getN(), b.getN());
    EXPECT_EQ(a.getTriN(), b.getTriN());
    EXPECT_EQ(a.getTriDom(), b.getTriDom());
    EXPECT_EQ(a.getEdgP(), b.getEdgP());
    EXPECT_EQ(a.getEdgDom(), b.getEdgDom());
    EXPECT_EQ(a.getVtxP(), b.getVtxP());
    EXPECT_EQ(a.getVtxDom(), b.getVtxDom());
}

TEST(RenderData, MergingRenumbersPointsNormalsAndEntities)
{
    // One part with maps that send 0 to 0 must come back unchanged.
    const auto first = part(3, 0);
    expectSameTables(RenderData({first}, Maps{{{0}}, {{0}}, {{0}}}), *first);

    // The second part's indices grow by 3, the number of points in the first: its triangle 0, 1, 2
    // becomes 3, 4, 5 and its vertex point 2 becomes 5. The maps are for vertices, edges and faces
    // in that order, hence vertex numbers 5 and 6, edges 7 and 8, and faces 1 and 2.
    const RenderData merged({first, part(4, 10)}, Maps{{{5}, {6}}, {{7}, {8}}, {{1}, {2}}});
    EXPECT_EQ(merged.getP()[0], (std::vector<double>{0, 1, 2, 10, 11, 12, 13}));
    EXPECT_EQ(merged.getTriP(), (RenderData::IndexRows{{0, 3}, {1, 4}, {2, 5}}));
    EXPECT_EQ(merged.getTriN(), (RenderData::IndexRows{{0, 3}, {1, 4}, {2, 5}}));
    EXPECT_EQ(merged.getTriDom(), (std::vector<int>{1, 2}));
    EXPECT_EQ(merged.getEdgP(), (RenderData::IndexRows{{0, 3}, {1, 4}}));
    EXPECT_EQ(merged.getEdgDom(), (std::vector<int>{7, 8}));
    EXPECT_EQ(merged.getVtxP(), (std::vector<int>{2, 5}));
    EXPECT_EQ(merged.getVtxDom(), (std::vector<int>{5, 6}));

    // With no parts the outer shape must remain: three rows for points, normals and triangles, two
    // for segments, each row empty. Code that indexes the rows can then run without a special
    // case.
    const RenderData none({}, {});
    EXPECT_EQ(none.getP(), RenderData::Rows(3));
    EXPECT_EQ(none.getN(), RenderData::Rows(3));
    EXPECT_EQ(none.getTriP(), RenderData::IndexRows(3));
    EXPECT_EQ(none.getTriN(), RenderData::IndexRows(3));
    EXPECT_EQ(none.getEdgP(), RenderData::IndexRows(2));
    EXPECT_TRUE(none.getTriDom().empty() && none.getEdgDom().empty() && none.getVtxP().empty());
}

// The nine tables of a RenderData, to be changed and built again.
struct Tables {
    // Copies the tables, so changing them leaves the source part as it was.
    explicit Tables(const RenderData& d)
        : P(d.getP()), TriP(d.getTriP()), N(d.getN()), TriN(d.getTriN()), TriDom(d.getTriDom()), EdgP(d.getEdgP()),
          EdgDom(d.getEdgDom()), VtxP(d.getVtxP()), VtxDom(d.getVtxDom())
    {
    }
    std::shared_ptr<RenderData> build() const
    {
        // The order must follow the constructor's parameters; several tables share a type, so a
        // swap would compile.
        return std::make_shared<RenderData>(P, TriP, N, TriN, TriDom, EdgP, EdgDom, VtxP, VtxDom);
    }

    RenderData::Rows P;
    RenderData::IndexRows TriP;
    RenderData::Rows N;
    RenderData::IndexRows TriN;
    std::vector<int> TriDom;
    RenderData::IndexRows EdgP;
    std::vector<int> EdgDom;
    std::vector<int> VtxP;
    std::vector<int> VtxDom;
};

TEST(RenderData, MergingRefusesInputThatDoesNotFit)
{
    const Maps identity{{{0}}, {{0}}, {{0}}};
    const auto good = part(3, 0);
    // Each call starts from a new copy of the good part, so changes do not add up. The build runs
    // while the case table is being filled, outside thrownBy, so the table constructor has to
    // accept the broken tables and leave the refusal to the merge.
    const auto with = [&](const std::function<void(Tables&)>& change) {
        Tables t(*good);
        change(t);
        return t.build();
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<RenderData>> parts;
        Maps maps;
    };
    // The base part has points 0 to 2 and one entity per dimension. Index 3 is therefore the first
    // one outside, as is entity number 1 in a map with one entry. The last two cases keep the part
    // valid and make the maps too short, by dimension and by part.
    const std::vector<Case> cases = {
        {"null part", {nullptr}, identity},
        {"two P rows", {with([](Tables& t) { t.P.pop_back(); })}, identity},
        {"uneven N rows", {with([](Tables& t) { t.N[1].push_back(0); })}, identity},
        {"one EdgP row", {with([](Tables& t) { t.EdgP.pop_back(); })}, identity},
        {"TriN shorter than TriP", {with([](Tables& t) { t.TriN = {{}, {}, {}}; })}, identity},
        {"TriDom longer than TriP", {with([](Tables& t) { t.TriDom.push_back(0); })}, identity},
        {"point outside", {with([](Tables& t) { t.TriP[2][0] = 3; })}, identity},
        {"normal outside", {with([](Tables& t) { t.TriN[0][0] = -1; })}, identity},
        {"segment point outside", {with([](Tables& t) { t.EdgP[1][0] = 3; })}, identity},
        {"vertex point outside", {with([](Tables& t) { t.VtxP[0] = 7; })}, identity},
        {"face outside its map", {with([](Tables& t) { t.TriDom[0] = 1; })}, identity},
        {"edge outside its map", {with([](Tables& t) { t.EdgDom[0] = -1; })}, identity},
        {"two map dimensions", {good}, Maps{{{0}}, {{0}}}},
        {"maps for fewer parts", {good, good}, identity},
    };
    for (const Case& c : cases) {
        // Only the merge runs inside the guarded call, so the exception examined comes from it.
        const vnbase::Exception e = thrownBy([&] { RenderData(c.parts, c.maps); });
        EXPECT_TRUE(e.is("Invalid_function_argument")) << c.what << ": " << e.toString();
    }
}

}  // namespace
