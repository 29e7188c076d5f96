/*
 * Builds small meshes through block setters and compares the stored tables, entity lists and
 * counts with values worked out by hand or by a brute force loop. Vertices and elements go in as
 * one row per coordinate or corner, and are stored as one row per coordinate and as a flat list of
 * corners per element type. The entities of one dimension sit in a single list that has to stay
 * aligned with those blocks. The recorder is shared between tests, so those that touch it clear it
 * at their end.
 */
#include "tqmesh/bmtype.h"
#include "tqmesh/mesh.h"

#include "stubcalls.h"
#include "thrown.h"

#include "stubkit/recorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Views over rows that the test owns.
template <typename T>
struct Rows {
    // The views point into data, so its rows must not be resized once the object is built.
    explicit Rows(std::vector<std::vector<T>> values) : data(std::move(values))
    {
        for (auto& row : data) views.push_back({row.data(), static_cast<std::int64_t>(row.size())});
        // Taken after the loop because push_back may move the array that view points to.
        view = {views.data(), static_cast<std::int64_t>(views.size())};
    }
    std::vector<std::vector<T>> data;
    std::vector<JArray<T>> views;
    JArray<JArray<T>> view;
};

TEST(JArray, IsAPointerThenA64BitCount)
{
    // Eight bytes of pointer and eight of count make 16, a layout that callers passing raw views
    // depend on.
    EXPECT_EQ(sizeof(JArray<int>), 16u);
    EXPECT_EQ(offsetof(JArray<int>, data), 0u);
    EXPECT_EQ(offsetof(JArray<int>, size), 8u);
}

TEST(BMType, FixedTableOfTypes)
{
    struct Row {
        const char* name;
        int vertices, edim;
        bool simplex, block, prism;
    };
    const std::vector<Row> table{{"vtx", 1, 0, true, false, false},   {"edg", 2, 1, true, false, false},
                                 {"tri", 3, 2, true, false, false},   {"quad", 4, 2, false, true, false},
                                 {"tet", 4, 3, true, false, false},   {"pyr", 5, 3, false, false, false},
                                 {"prism", 6, 3, false, false, true}, {"hex", 8, 3, false, true, false}};
    // The position is the row in this table, from 0 for vtx to 7 for hex.
    for (std::size_t k = 0; k < table.size(); ++k) {
        const auto type = BMType::make(table[k].name);
        EXPECT_EQ(type->position(), static_cast<int>(k));
        EXPECT_EQ(type->numVertices(), table[k].vertices) << table[k].name;
        EXPECT_EQ(type->eDim(), table[k].edim) << table[k].name;
        EXPECT_EQ(type->isSimplex(), table[k].simplex) << table[k].name;
        EXPECT_EQ(type->isBlock(), table[k].block) << table[k].name;
        EXPECT_EQ(type->isPrism(), table[k].prism) << table[k].name;
    }
    // The first recorded call is compared, hence vtx although seven more types were made after it.
    EXPECT_EQ(argumentsOf("BMType::make"), "\"vtx\"");
    // Names are case sensitive, so "Tri" is unknown.
    const vnbase::Exception unknown = thrownBy([] { BMType::make("Tri"); });
    EXPECT_EQ(unknown.getMessage(0), "Internal_mesh_error");
    tqstub::clear();
}

// Types in table order whatever order they were made in; entities of one dimension type after type.
TEST(Mesh, BlocksKeepTheTableOrderAndTheEntitiesAligned)
{
    Mesh mesh(2);
    Rows<double> vertices({{0, 1, 1, 0}, {0, 0, 1, 1}});
    mesh.setMeshVertexBlk(0, vertices.view);
    Rows<int> quad({{0}, {1}, {2}, {3}});
    mesh.setElemBlk("quad", 0, quad.view);
    std::vector<int> quadEntity{4};
    mesh.setElemEntityBlk("quad", 0, {quadEntity.data(), 1});
    Rows<int> tris({{0, 0}, {1, 2}, {2, -1}});
    // Writing two triangles from index 1 creates three: element 0 was never given and is filled
    // with -1. Each column is one element, so the columns (0, 1, 2) and (0, 2, -1) become
    // consecutive triples.
    mesh.setElemBlk("tri", 1, tris.view);
    EXPECT_EQ(mesh.getElementBlocksRef().at("tri"), (std::vector<int>{-1, -1, -1, 0, 1, 2, 0, 2, -1}));
    // The three triangles have no entity yet and go in front of the quad, although the quad was
    // set first; its entity 4 moves from index 0 to index 3.
    EXPECT_EQ(mesh.getAllGeomDomRef()[2], (std::vector<int>{-1, -1, -1, 4}));
    std::vector<std::string> names;
    mesh.getTypes(names);
    EXPECT_EQ(names, (std::vector<std::string>{"tri", "quad"}));
    EXPECT_EQ(mesh.getNumAllElem(0), 3);
    // Element 0 has no vertices and element 2 lacks its last one, so just element 1 is complete.
    EXPECT_EQ(mesh.getNumIncompleteElem(0), 2);
    EXPECT_TRUE(mesh.isBlockElem(1));
    // Domains are entities plus 1, so the unset entity -1 is reported as domain 0.
    EXPECT_EQ(mesh.getIncompleteDomains(), (std::vector<int>{0}));

    std::vector<int> entities(5, 7);
    JArray<int> entityView{entities.data(), 5};
    // There is one quad, so one value is written and the other four keep their 7.
    mesh.getElemEntityBlk("quad", 0, entityView);
    EXPECT_EQ(entities, (std::vector<int>{4, 7, 7, 7, 7}));

    Rows<int> tets({{0}, {1}, {2}, {3}});
    // A tet has dimension 3 and cannot enter a mesh of space dimension 2. The next two refusals
    // are rows of unequal length and a type index past the two types present.
    EXPECT_EQ(thrownBy([&] { mesh.setElemBlk("tet", 0, tets.view); }).getMessage(0), "Internal_mesh_error");
    Rows<int> ragged({{0, 1}, {1}, {2, 3}});
    EXPECT_EQ(thrownBy([&] { mesh.setElemBlk("tri", 0, ragged.view); }).getMessage(0), "Internal_mesh_error");
    EXPECT_EQ(thrownBy([&] { mesh.getNumVertices(2); }).getMessage(0), "Internal_mesh_error");
    tqstub::clear();
}

TEST(Mesh, MergeShiftsTheOtherMeshsVertices)
{
    Mesh a(1);
    Mesh b(1);
    Rows<double> xa({{0, 1}});
    Rows<double> xb({{5, 6, 7}});
    a.setMeshVertexBlk(0, xa.view);
    b.setMeshVertexBlk(0, xb.view);
    Rows<int> ea({{0}, {1}});
    Rows<int> eb({{0, 1}, {1, -1}});
    a.setElemBlk("edg", 0, ea.view);
    b.setElemBlk("edg", 0, eb.view);
    std::vector<int> entities{3, 1};
    b.setElemEntityBlk("edg", 0, {entities.data(), 2});
    // a has two vertices, so b's edges (0, 1) and (1, -1) arrive as (2, 3) and (3, -1). A missing
    // vertex stays -1 instead of being shifted.
    a.merge(b);
    EXPECT_EQ(a.getMeshVtxRef()[0], (std::vector<double>{0, 1, 5, 6, 7}));
    EXPECT_EQ(a.getElementBlocksRef().at("edg"), (std::vector<int>{0, 1, 2, 3, 3, -1}));
    EXPECT_EQ(a.getAllGeomDomRef()[1], (std::vector<int>{-1, 3, 1}));
    EXPECT_EQ(b.getElementBlocksRef().at("edg"), (std::vector<int>{0, 1, 1, -1}));
    // Merging a mesh with itself must read the old sizes before it appends: 3 edges become 6, and
    // the first copied corner is 0 + 5 = 5.
    a.merge(a);
    EXPECT_EQ(a.getNumAllElem(0), 6);
    EXPECT_EQ(a.getElementBlocksRef().at("edg")[6], 5);
    EXPECT_EQ(thrownBy([&] { a.merge(Mesh(2)); }).getMessage(0), "Internal_mesh_error");
    tqstub::clear();
}

// Thousands of triangles with random entities and missing vertices, counted by brute force.
TEST(Mesh, CountsMatchABruteForceCount)
{
    std::mt19937 random(7);
    const int n = 4000;
    std::vector<std::vector<int>> rows(3, std::vector<int>(n));
    std::vector<int> entities(n);
    for (int e = 0; e < n; ++e) {
        // About one corner in 50 drops from 0..499 to a negative number, which counts as missing.
        for (auto& row : rows) row[e] = static_cast<int>(random() % 500) - (random() % 50 == 0 ? 600 : 0);
        // Entities run from -1, meaning none, to 10.
        entities[e] = static_cast<int>(random() % 12) - 1;
    }
    Mesh mesh(2);
    Rows<double> vertices({std::vector<double>(500), std::vector<double>(500)});
    mesh.setMeshVertexBlk(0, vertices.view);
    Rows<int> tris(rows);
    mesh.setElemBlk("tri", 0, tris.view);
    mesh.setElemEntityBlk("tri", 0, {entities.data(), n});

    const std::vector<int> listed{0, 3, 4, 10};
    int incomplete = 0;
    int inListed = 0;
    std::set<int> listedVertices;
    std::set<int> incompleteDomains;
    std::vector<int> meshed(11, 0);
    for (int e = 0; e < n; ++e) {
        const bool missing = rows[0][e] < 0 || rows[1][e] < 0 || rows[2][e] < 0;
        incomplete += missing;
        const bool selected = std::set<int>(listed.begin(), listed.end()).count(entities[e]) > 0;
        inListed += selected;
        // An incomplete element still contributes the vertices it has, and a vertex shared by
        // several elements counts once.
        for (const auto& row : rows)
            if (selected && row[e] >= 0) listedVertices.insert(row[e]);
        // The set sorts the domains and removes repeats, which is the form expected from the mesh.
        if (missing) incompleteDomains.insert(entities[e] + 1);
        if (entities[e] >= 0) meshed[static_cast<std::size_t>(entities[e])] = 1;
    }
    EXPECT_EQ(mesh.getNumIncompleteElem(0), incomplete);
    EXPECT_EQ(mesh.getNumElem(0, listed), inListed);
    EXPECT_EQ(mesh.getNumMeshVtxSel(2, listed), static_cast<int>(listedVertices.size()));
    EXPECT_EQ(mesh.getIncompleteDomains(), std::vector<int>(incompleteDomains.begin(), incompleteDomains.end()));
    // Filled with 7 so that an entry left unwritten would show.
    std::vector<int> out(11, 7);
    mesh.meshedDomains(2, 11, out.data());
    EXPECT_EQ(out, meshed);
    tqstub::clear();
}

}  // namespace
