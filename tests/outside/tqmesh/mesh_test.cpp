#include "tqmesh/mesh.h"

#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A quadrilateral in the plane split into two triangles: four vertices, five edges (the
// diagonal included), one face.
std::shared_ptr<Mesh> quad()
{
    auto mesh = std::make_shared<Mesh>(2);
    mesh->getMeshVtxRef() = {{0, 2, 2, -1}, {0, 0, 3, 1}};
    mesh->getAllGeomDomRef() = {{0, 1, 2, 3}, {0, 0, 1, 2, 2}, {0, 0}};
    mesh->getElementBlocksRef() = {{"edg", {0, 1, 1, 2, 2, 3, 3, 0, 0, 2}}, {"tri", {0, 1, 2, 0, 2, 3}}};
    return mesh;
}

std::vector<char> recordOf(const Mesh& mesh)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    mesh.serializeRaw(out, options);
    return bytes;
}

void read(Mesh& mesh, const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    mesh.deserializeRaw(in);
}

void expectSameTables(const Mesh& actual, const Mesh& expected)
{
    EXPECT_EQ(actual.getSDim(), expected.getSDim());
    EXPECT_EQ(actual.getMeshVtxRef(), expected.getMeshVtxRef());
    EXPECT_EQ(actual.getAllGeomDomRef(), expected.getAllGeomDomRef());
    EXPECT_EQ(actual.getElementBlocksRef(), expected.getElementBlocksRef());
}

// The bridge reads mesh workspaces as shared pointers to GeomMesh.
TEST(Mesh, GeomMeshLiesAtOffsetZero)
{
    const std::shared_ptr<Mesh> mesh = quad();
    const std::shared_ptr<GeomMesh> geometric = mesh;
    EXPECT_EQ(static_cast<const void*>(geometric.get()), static_cast<const void*>(mesh.get()));
    EXPECT_EQ(dynamic_cast<vnmesh::MeshBase*>(geometric.get()), static_cast<vnmesh::MeshBase*>(mesh.get()));
}

TEST(Mesh, SlotsAnswerFromTheTables)
{
    const auto mesh = quad();
    EXPECT_EQ(mesh->getSDim(), 2);
    EXPECT_EQ(mesh->getNumMeshVtx(), 4);
    EXPECT_FALSE(mesh->hasUpdatedHighOrderData());
    std::array<double, 4> bounds{};
    mesh->getBounds(bounds.data(), true);
    EXPECT_EQ(bounds, (std::array<double, 4>{-1, 2, 0, 3}));
    EXPECT_EQ(mesh->getGScale(GeomMesh::FirstBox), 3.0);
    Array<double, 2> coords;
    mesh->getVtxCoord(coords);
    ASSERT_EQ(coords.dims()[0], 2u);
    ASSERT_EQ(coords.dims()[1], 4u);
    EXPECT_EQ(coords(0, 3), -1.0);
    EXPECT_EQ(coords(1, 2), 3.0);
    const std::array<int, 6> dims{-1, 0, 1, 2, 3, 4};
    const std::array<int, 6> counts{0, 4, 3, 1, 0, 0};
    for (std::size_t k = 0; k < dims.size(); ++k) EXPECT_EQ(mesh->getNumEnt(dims[k]), counts[k]) << dims[k];
}

TEST(Mesh, EmptyMeshesOfEveryDimension)
{
    for (int sdim = 0; sdim <= 3; ++sdim) {
        const Mesh mesh(sdim);
        EXPECT_EQ(mesh.getMeshVtxRef().size(), static_cast<std::size_t>(sdim));
        EXPECT_EQ(mesh.getAllGeomDomRef().size(), static_cast<std::size_t>(sdim) + 1);
        EXPECT_EQ(mesh.getNumMeshVtx(), 0);
        std::array<double, 6> bounds;
        bounds.fill(7.0);
        mesh.getBounds(bounds.data(), false);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(bounds[k], k < 2 * sdim ? 0.0 : 7.0) << sdim << " " << k;
        EXPECT_EQ(mesh.getGScale(GeomMesh::SecondBox), 1.0);
        EXPECT_EQ(mesh.getNumEnt(0), 0);
    }
    EXPECT_EQ(Mesh().getSDim(), 0);
}

TEST(Mesh, RefusedDimensionsAndVertexTables)
{
    for (int sdim : {-1, 4}) EXPECT_EQ(thrownBy([&] { Mesh mesh(sdim); }).getMessage(0), "Internal_mesh_error") << sdim;
    const std::vector<Mesh::VertexTable> broken{{{1, 2}, {3}}, {{1, 2}}, {{1}, {2}, {3}}};
    for (const auto& vertices : broken) {
        Mesh mesh(2);
        mesh.getMeshVtxRef() = vertices;
        std::array<double, 4> bounds{};
        Array<double, 2> coords;
        EXPECT_EQ(thrownBy([&] { mesh.getNumMeshVtx(); }).getMessage(0), "Internal_mesh_error");
        EXPECT_EQ(thrownBy([&] { mesh.getBounds(bounds.data(), false); }).getMessage(0), "Internal_mesh_error");
        EXPECT_EQ(thrownBy([&] { mesh.getVtxCoord(coords); }).getMessage(0), "Internal_mesh_error");
    }
}

TEST(Mesh, SlotsOfLaterSlicesRefuse)
{
    const auto mesh = quad();
    LinearEntityData data;
    const std::vector<std::function<void()>> calls{
        [&] { mesh->getLinearEntityData(1, 0, data); },
        [&] { mesh->getEdgePolygon(0, false); },
        [&] { mesh->computeEdgePolygons(); },
        [&] { mesh->getDomAdj(); },
        [&] { mesh->generateRenderDraw(mesh, 0); },
    };
    for (std::size_t k = 0; k < calls.size(); ++k)
        EXPECT_EQ(thrownBy(calls[k]).getMessage(0), "Unsupported_operation_on_this_type_of_object") << k;
}

// No entity is straight, and the start guess is that of a straight entity: sdim x 0 points, zeros
// but an infinite radius, two more values with the axis.
TEST(Mesh, EntitiesAreNotLinearAndTheStartGuessHasAnInfiniteRadius)
{
    for (int sdim : {2, 3}) {
        for (bool withAxis : {false, true}) {
            const Mesh mesh(sdim);
            EXPECT_FALSE(mesh.isEntityLinear(1, 0));
            Array<double, 2> points(1, 4);
            Array<double, 1> guess(1);
            guess.fill(7);
            mesh.getCurvaturePropertiesStartGuess(1, 0, 1e-4, withAxis, points, guess);
            EXPECT_EQ(points.dim(0), static_cast<std::size_t>(sdim));
            EXPECT_EQ(points.dim(1), 0u);
            std::vector<double> expected(static_cast<std::size_t>(sdim + (withAxis ? 4 : 2)), 0.0);
            expected[expected.size() - 2] = std::numeric_limits<double>::infinity();
            EXPECT_EQ(std::vector<double>(guess.data(), guess.data() + guess.numel()), expected) << sdim << withAxis;
        }
    }
}

// An empty carrier gets the render carrier of the mesh's space dimension; a given one is filled.
TEST(Mesh, RenderDrawGeomMakesTheCarrierOfTheSpaceDimension)
{
    struct Case {
        int sdim;
        const char* classId;
        int kind;
    };
    for (const auto& [sdim, classId, kind] : {Case{0, "RenderDraw3D", 3}, Case{1, "RenderDraw1D", 10},
                                              Case{2, "RenderDraw2D", 7}, Case{3, "RenderDraw3D", 3}}) {
        std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier;
        vnutil::RunInfo run;
        Mesh(sdim).generateRenderDrawGeom(nullptr, {}, 5, -1, -1, "text", carrier, run);
        ASSERT_TRUE(carrier) << sdim;
        EXPECT_EQ(carrier->getClassID(), classId);
        EXPECT_EQ(carrier->type, kind);
        EXPECT_EQ(carrier->id, 5);
        EXPECT_EQ(carrier->label, "text");
        const auto made = carrier;
        Mesh(sdim).generateRenderDrawGeom(nullptr, {}, 8, -1, -1, "again", carrier, run);
        EXPECT_EQ(carrier, made);
        EXPECT_EQ(carrier->id, 8);
        EXPECT_EQ(carrier->label, "again");
    }
}

TEST(Mesh, RecordRoundTripKeepsTablesInPlace)
{
    const auto original = quad();
    Mesh copy(3);
    const auto* vertices = &copy.getMeshVtxRef();
    const auto* domains = &copy.getAllGeomDomRef();
    read(copy, recordOf(*original));
    expectSameTables(copy, *original);
    EXPECT_EQ(&copy.getMeshVtxRef(), vertices);
    EXPECT_EQ(&copy.getAllGeomDomRef(), domains);
    EXPECT_EQ(copy.calculateCheckSum(), original->calculateCheckSum());
    EXPECT_EQ(copy.getClassID(), "Mesh");
}

TEST(Mesh, FailedReadLeavesTheMesh)
{
    const auto target = quad();
    std::vector<char> record = recordOf(Mesh(1));
    record.resize(record.size() - 1);
    EXPECT_ANY_THROW(read(*target, record));
    std::vector<char> later = recordOf(Mesh(1));
    later[0] = 1;
    EXPECT_EQ(thrownBy([&] { read(*target, later); }).getMessage(0), "Incompatible_native_file_version");
    Mesh wrongRows(2);
    wrongRows.getMeshVtxRef().pop_back();
    EXPECT_EQ(thrownBy([&] { read(*target, recordOf(wrongRows)); }).getMessage(0), "Internal_mesh_error");
    expectSameTables(*target, *quad());
}

// Pinned values: equal tables hash alike on every run and build.
TEST(Mesh, ChecksumIsAStableFoldOfTheTables)
{
    EXPECT_EQ(quad()->calculateCheckSum(), 0x134181e8d205c74fULL);
    EXPECT_EQ(Mesh().calculateCheckSum(), 0xf942775cda7cd084ULL);
}

TEST(Mesh, EveryTableChangeChangesTheChecksum)
{
    const std::uint64_t reference = quad()->calculateCheckSum();
    const std::vector<std::function<void(Mesh&)>> changes{
        [](Mesh& m) { m.getMeshVtxRef()[1][3] = 1.5; },
        [](Mesh& m) { m.getMeshVtxRef()[0][0] = -0.0; },
        [](Mesh& m) { m.getAllGeomDomRef()[1][4] = 3; },
        [](Mesh& m) { m.getAllGeomDomRef() = {{0, 1, 2}, {3, 0, 0, 1, 2, 2}, {0, 0}}; },
        [](Mesh& m) { m.getAllGeomDomRef().emplace_back(); },
        [](Mesh& m) { m.getElementBlocksRef()["tri"][5] = 1; },
        [](Mesh& m) { m.getElementBlocksRef()["tet"]; },
    };
    for (std::size_t k = 0; k < changes.size(); ++k) {
        auto mesh = quad();
        changes[k](*mesh);
        EXPECT_NE(mesh->calculateCheckSum(), reference) << k;
    }
}

TEST(Mesh, ChecksumObeysStandInFailures)
{
    const auto mesh = quad();
    tqstub::failOn("Mesh::calculateCheckSum", "vnbase");
    const vnbase::Exception failure = thrownBy([&] { mesh->calculateCheckSum(); });
    EXPECT_EQ(failure.getMessage(0), "Stub_failure");
    EXPECT_EQ(mesh->calculateCheckSum(), 0x134181e8d205c74fULL);
    tqstub::clear();
}

}  // namespace
