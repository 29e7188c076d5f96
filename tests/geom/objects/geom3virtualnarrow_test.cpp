#include "geom3virtualtesting.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqtolvexgeom/tessellation.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using geom3virtualtesting::DVec3;
using geom3virtualtesting::expectFailure;
using geom3virtualtesting::PartTables;
using G3vnrInts = std::vector<int>;

// How far vertex k of a long side lies outside the rectangle, to keep the face strictly convex.
double g3vnrBulge(int k) { return 0.002 * k * (5 - k); }

// Side by side in z = 0, face f the rectangle [0, 10] x [3f, 3f + h] with h = 0.3, a strip
// narrower than the width 1, for the even faces and h = 2 for the odd ones; its long sides in
// five edges of 2 bulging by up to 0.012, its twelve edges counter-clockwise from (0, 3f).
PartTables g3vnrRectangles(int count)
{
    PartTables t;
    t.sdim = 3;
    for (int f = 0; f < count; ++f) {
        const double y = 3.0 * f, h = f % 2 == 0 ? 0.3 : 2.0;
        const int first = static_cast<int>(t.vertices.size());
        for (int k = 0; k <= 5; ++k)
            t.vertices.push_back({DVec3(2.0 * k, y - g3vnrBulge(k), 0)});
        for (int k = 5; k >= 0; --k)
            t.vertices.push_back({DVec3(2.0 * k, y + h + g3vnrBulge(k), 0)});
        PartTables::Face face = geom3virtualtesting::openPlaneFace(DVec3(0, y, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), {});
        face.umax = 10;
        face.vmin = -0.02;
        face.vmax = h + 0.02;
        face.surface =
            std::make_shared<TolvexPlane>(DVec3(0, y, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 10.0, -0.02, h + 0.02);
        for (int k = 0; k < 12; ++k) {
            face.edges.emplace_back(static_cast<int>(t.edges.size()), 1);
            t.edges.push_back(geom3virtualtesting::lineEdge(t, first + k, first + (k + 1) % 12));
        }
        t.faces.push_back(face);
    }
    return t;
}

// Records the thread that detects each face and the edges whose polygons are asked for, and
// fails on one face when told.
class G3vnrProbe : public Geom3Virtual {
public:
    void getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const override
    {
        detectedBy[static_cast<std::size_t>(fac)] = std::this_thread::get_id();
        if (fac == failFace)
            throw std::bad_alloc();
        Geom3Virtual::getFacNormalInVtx(fac, vtx, n);
    }
    // Asked for from the calling thread only while edges are recorded.
    const std::shared_ptr<EdgePolygon>& getEdgePolygon(int edge, bool mayComputeInParallel) const override
    {
        if (recordEdges)
            askedEdges.insert(edge);
        return Geom3Virtual::getEdgePolygon(edge, mayComputeInParallel);
    }
    void watch(int face = -1, bool edges = false)
    {
        detectedBy.assign(static_cast<std::size_t>(getNumFac()), std::thread::id());
        failFace = face;
        recordEdges = edges;
        askedEdges.clear();
    }
    std::thread::id detector(int face) const { return detectedBy[static_cast<std::size_t>(face)]; }
    bool asked(int edge) const { return askedEdges.count(edge) != 0; }

private:
    mutable std::vector<std::thread::id> detectedBy;
    mutable std::set<int> askedEdges;
    int failFace = -1;
    bool recordEdges = false;
};

struct G3vnrSheet {
    std::shared_ptr<G3vnrProbe> geom = std::make_shared<G3vnrProbe>();
    std::shared_ptr<vndatacarrier::RenderGeom3D> render;
    std::vector<DVec3> coordinates;

    explicit G3vnrSheet(int count)
    {
        const auto part = Tolvex3Part::fromTables(g3vnrRectangles(count));
        geom->initVirtual(part);
        render = tqtolvexgeom::tessellate(*part);
        coordinates = render->getAllVertices();
        geom->watch();
    }
    std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>> detect(const G3vnrInts& faces) const
    {
        return geom->determineNarrowFaceRegions(faces, *render, coordinates, 1.0);
    }
    // Per region set its face and the types of its regions.
    std::vector<std::pair<int, G3vnrInts>> found(const G3vnrInts& faces) const
    {
        std::vector<std::pair<int, G3vnrInts>> out;
        for (const auto& set : detect(faces)) {
            G3vnrInts types;
            for (const auto& region : set->regions)
                types.push_back(static_cast<int>(region->getType()));
            out.emplace_back(set->face, types);
        }
        return out;
    }
};

std::vector<int> g3vnrFacesOf(const std::vector<std::pair<int, G3vnrInts>>& found)
{
    std::vector<int> faces;
    for (const auto& [face, types] : found) {
        EXPECT_FALSE(types.empty()) << "face " << face;
        faces.push_back(face);
    }
    return faces;
}

G3vnrInts g3vnrDescending(int n)
{
    G3vnrInts faces;
    for (int f = n - 1; f >= 0; --f)
        faces.push_back(f);
    return faces;
}

TEST(Geom3VirtualNarrowRegions, StripsInFaceListOrder)
{
    const G3vnrSheet sheet(3);
    EXPECT_EQ(g3vnrFacesOf(sheet.found({0, 1, 2})), (G3vnrInts{0, 2}));
    EXPECT_EQ(g3vnrFacesOf(sheet.found({2, 1, 0})), (G3vnrInts{2, 0}));
    EXPECT_TRUE(sheet.found({1}).empty());
    EXPECT_TRUE(sheet.found({}).empty());
    for (int face : {-1, 3})
        expectFailure(thrownBy([&] { sheet.detect({0, face}); }), "Face_index_not_valid");
}

TEST(Geom3VirtualNarrowRegions, ArcLengthsOfAllEdgesOnlyForAFullSizeList)
{
    // A list as long as the object has faces takes every edge, also those of the face it omits.
    struct Case {
        G3vnrInts faces;
        bool thirdFaceEdges;
    };
    for (const Case& c : {Case{{0, 0, 1}, true}, Case{{0, 1}, false}, Case{{}, false}}) {
        const G3vnrSheet sheet(3);
        sheet.geom->watch(-1, true);
        sheet.detect(c.faces);
        for (int e = 0; e < 36; ++e)
            EXPECT_EQ(sheet.geom->asked(e), e < 24 ? c.faces.size() >= 2 : c.thirdFaceEdges)
                << c.faces.size() << " faces, edge " << e;
    }
}

TEST(Geom3VirtualNarrowRegions, NineteenFacesOnTheCallingThreadTwentyInParallel)
{
    const G3vnrSheet sheet(20);
    const std::thread::id caller = std::this_thread::get_id();
    const auto serial = sheet.found(g3vnrDescending(19));
    for (int f = 0; f < 19; ++f)
        EXPECT_EQ(sheet.geom->detector(f), caller) << "face " << f;
    const auto parallel = sheet.found(g3vnrDescending(20));
    EXPECT_EQ(g3vnrFacesOf(serial), (G3vnrInts{18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(parallel, serial);
}

TEST(Geom3VirtualNarrowRegions, FailureOfAParallelFaceSurfacesAfterTheLoop)
{
    const G3vnrSheet sheet(20);
    sheet.geom->watch(4);
    EXPECT_THROW(sheet.detect(g3vnrDescending(19)), std::bad_alloc);
    sheet.geom->watch(4);
    expectFailure(thrownBy([&] { sheet.detect(g3vnrDescending(20)); }), "Out_of_memory_geometry_processing");
}

}  // namespace
