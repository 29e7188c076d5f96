/*
 * Runs RenderFaceUpdate::updateTriangulation for chosen faces of a tessellated block and compares
 * the triangles with an expectation computed directly from the sheets. A fixture holds the
 * carrier, the virtual topology and the edge and face tables that the update reads, and tests
 * alter these before calling run, which makes a new update each time. Results are numbered
 * locally, so comparisons go back to source vertices through sourceOf.
 */
#include "retriangulationtesting.h"

#include "../objects/geom3virtualtesting.h"
#include "rendertesting.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <set>

namespace {

using FaceSides = std::vector<std::pair<int, vngeom::Direction>>;
using EdgeFaces = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;

// The block's carrier under the virtual topology of the block, its real tables read from the carrier.
struct FlowFixture {
    FlowFixture()
    {
        // The curve-to-sheet table is copied into edgeFaces so that a test can change which faces
        // an edge is listed at while the carrier keeps its own table.
        const auto& curveSheets = block.carrier->getCurveToSheetAdjacent();
        for (int e = 0; e < curveSheets.getNumberOfEntities(); ++e) {
            edgeFaces.emplace_back();
            for (const auto& entry : entriesOf(curveSheets, e)) edgeFaces.back().push_back(entry);
        }
        // All six faces count as used unless a test clears one.
        usedFaces.setAll();
    }

    // The curves of sheet f.
    std::set<int> edgesOf(int f) const
    {
        // The signs are dropped. The set is ordered, so its first element is the lowest curve
        // number of the sheet, which the tests take as their sample edge.
        std::set<int> out;
        for (const auto& [e, sign] : entriesOf(block.carrier->getSheetToCurveAdjacent(), f)) out.insert(e);
        return out;
    }

    // The entries of points are pairs of position and normal, and sourceOf gives the source vertex
    // of each one in parallel. The corners of tris are indices into these two lists.
    struct Result {
        RetriPoints points;
        std::vector<int> sourceOf;
        std::vector<RenderTriUpdate> tris;
    };

    // Here faces are the sheets to take over with their directions, faceEdges the edges to
    // consider, and collapsedEdges the edges treated as collapsed, none by default.
    Result run(const FaceSides& faces, const std::set<int>& faceEdges, const std::map<int, int>& collapsedEdges = {}) const
    {
        // The segment hash and the merge containers stay empty, so no vertices are merged and the
        // outcome depends on the faces, edges and collapses passed in.
        const SortedIntPairHash<int> curveSegments(4, true);
        const std::set<int> mergeVertices;
        const std::map<int, int> vertexMerge, mergeOrigin;
        const RenderFaceUpdate update(topo, faces, *block.carrier, curveSegments, mergeVertices, collapsedEdges,
                                      faceEdges, edgeFaces, block.carrier->curveVertexIds(),
                                      block.carrier->sheetVertexIds(), usedFaces, vertexMerge, mergeOrigin);
        const VnIntHashSet kept(4, true);
        // The map from source to local vertices is sized by the source vertices, since it is
        // looked up by their numbers.
        DirectLevelMap<int> localOf(sourceVertices.size(), 1);
        Result r;
        std::vector<int> triFace;
        update.updateTriangulation(kept, sourceVertices, r.points, localOf, r.sourceOf, r.tris, triFace, {});
        EXPECT_TRUE(triFace.empty());
        return r;
    }

    // The members are initialised from top to bottom and build on each other: virt needs the part
    // in block, topo refers into virt, and sourceVertices is read from the carrier.
    BlockRender block;
    std::shared_ptr<Geom3Virtual> virt = geom3virtualtesting::virtualOver(block.part);
    vngeom::VirtualTopo& topo = *virt->virtualTopo();
    std::vector<vnvec::DVec3> sourceVertices = block.carrier->getAllVertices();
    EdgeFaces edgeFaces;
    vnvec::TqBoolVector usedFaces{6};
};

// Sheet f gains the triangle with the given corners.
void appendTriangle(vndatacarrier::Sheet3D& sheet, std::array<int, 3> corners)
{
    // Vertices and triangles are copied before allocate sets the sheet up for its new size; both
    // are then written back in full. Number and order of the vertices don't change, so the sheet's
    // vertex ids remain valid.
    const std::vector<vndatacarrier::VertexN3D> vertices = sheet.getVertexArray();
    std::vector<int> triangles = sheet.getTriangleArray();
    triangles.insert(triangles.end(), corners.begin(), corners.end());
    sheet.allocate(static_cast<int>(vertices.size()), static_cast<int>(triangles.size() / 3));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        sheet.setVertex(static_cast<int>(i), v.x, v.y, v.z, v.nx, v.ny, v.nz);
    }
    for (std::size_t t = 0; t < triangles.size() / 3; ++t)
        sheet.setTriangle(static_cast<int>(t), triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]);
}

// Each source vertex once in order of first use with the first normal met, the triangles with a
// repeated sheet corner dropped and those of reversed faces with corners 0 and 1 exchanged.
void expectSheetsTakenOver(const FlowFixture& fx, const FaceSides& faces, const FlowFixture::Result& r,
                           const std::string& what)
{
    // The expectation is gathered face by face in the given order, which therefore decides both
    // the numbering of shared points and whose normal they get.
    std::vector<int> sources;
    std::vector<vnvec::DVec3> normals;
    std::vector<std::array<int, 3>> triangles;
    for (const auto& [f, d] : faces) {
        const auto& sheet = fx.block.carrier->sheet(f);
        const std::vector<int>& ids = fx.block.carrier->sheetVertexIds()[static_cast<std::size_t>(f)];
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // A source vertex seen before is skipped, so for faces 0 and 2 the two points of their
            // common edge keep the normals of the face listed first.
            if (std::find(sources.begin(), sources.end(), ids[i]) != sources.end()) continue;
            const auto& v = sheet.getVertexArray()[i];
            sources.push_back(ids[i]);
            const float sign = d == vngeom::DirAgainst ? -1.0f : 1.0f;
            normals.emplace_back(sign * v.nx, sign * v.ny, sign * v.nz);
        }
        const std::vector<int>& c = sheet.getTriangleArray();
        for (std::size_t t = 0; t + 2 < c.size(); t += 3) {
            // Equality is tested on the sheet's own corner indices. The added triangle 1, 1, 2
            // falls out because its first two corners are the same.
            if (c[t] == c[t + 1] || c[t + 1] == c[t + 2] || c[t + 2] == c[t]) continue;
            std::array<int, 3> s = {ids[c[t]], ids[c[t + 1]], ids[c[t + 2]]};
            // Exchanging two corners turns the triangle round to match its negated normals: a, b,
            // c becomes b, a, c.
            if (d == vngeom::DirAgainst) std::swap(s[0], s[1]);
            triangles.push_back(s);
        }
    }
    // The lists have to agree in length before the loop below reads points by the positions of the
    // expected sources.
    ASSERT_EQ(r.sourceOf, sources) << what;
    ASSERT_EQ(r.points.size(), sources.size()) << what;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        expectNear(r.points[k].first, fx.sourceVertices[static_cast<std::size_t>(sources[k])], what);
        expectNear(r.points[k].second, normals[k], what);
    }
    std::vector<std::array<int, 3>> got;
    // Local corners are translated to source vertices, which makes the triangles comparable with
    // the expected ones, including their order and their first corner.
    for (const RenderTriUpdate& t : r.tris) got.push_back({r.sourceOf[t.vtx[0]], r.sourceOf[t.vtx[1]], r.sourceOf[t.vtx[2]]});
    EXPECT_EQ(got, triangles) << what;
}

TEST(RenderFaceTriangulation, TakesOverTheRealSheetsOnceEachWithTheirDirections)
{
    FlowFixture fx;
    // Sheet 0 gains a triangle with a repeated corner, to be dropped.
    appendTriangle(fx.block.carrier->sheet(0), {1, 1, 2});
    const std::vector<FaceSides> cases = {
        {{0, vngeom::DirAlong}},
        {{0, vngeom::DirAgainst}},
        // Faces 0 and 2 meet along an edge: its points once, with face 0's normals.
        {{0, vngeom::DirAlong}, {2, vngeom::DirAlong}},
        {{2, vngeom::DirAgainst}, {0, vngeom::DirAlong}},
    };
    for (const FaceSides& faces : cases) {
        std::set<int> edges;
        // The edge sets are united, so an edge shared by two of the faces is passed once.
        for (const auto& entry : faces) edges.merge(fx.edgesOf(entry.first));
        const std::string what = "first face " + std::to_string(faces[0].first) + " of " +
                                 std::to_string(faces.size()) + ", direction " + std::to_string(faces[0].second);
        const FlowFixture::Result r = fx.run(faces, edges);
        expectSheetsTakenOver(fx, faces, r, what);
        expectManifold(r.tris, what);
    }
}

TEST(RenderFaceTriangulation, EdgesOfOtherOrUnusedFacesGiveNoSegments)
{
    struct Case {
        const char* what;
        bool listFaceZero;  // the foreign edge is listed at face 0
        bool faceZeroUsed;
        bool duplicate;     // the foreign edge repeats a curve of face 0
        bool ignored;       // the foreign edge is ignored
        const char* key;    // "" for none
    };
    // Each case passes one edge foreign to face 0 along with the face's own four. It must do no
    // harm while face 0 isn't listed at it or isn't used; listed at a used face, it has to fit the
    // sheet and must not repeat a segment, unless it is ignored.
    const std::vector<Case> cases = {
        {"edge of other faces", false, true, false, false, ""},
        {"edge at face 0, face 0 unused", true, false, false, false, ""},
        {"edge at face 0 off its points", true, true, false, false, "Internal_geometry_error"},
        {"segment of face 0 twice", true, true, true, false, "TOLVEX_assertion_failure"},
        {"segment twice, once ignored", true, true, true, true, ""},
    };
    for (const Case& c : cases) {
        FlowFixture fx;
        const std::set<int> own = fx.edgesOf(0);
        // The lowest curve that is not on sheet 0; the search ends because a block face has 4 of
        // the 12 curves.
        int foreign = 0;
        while (own.contains(foreign)) ++foreign;
        // The foreign edge takes the face list of one of face 0's own edges and so appears to
        // border face 0, although its points still lie elsewhere.
        if (c.listFaceZero) fx.edgeFaces[static_cast<std::size_t>(foreign)] = fx.edgeFaces[*own.begin()];
        if (!c.faceZeroUsed) fx.usedFaces.clear(0);
        // With the vertex ids of an own edge the foreign edge lies on the sheet's points, but its
        // segment is there twice.
        if (c.duplicate) fx.block.carrier->curveVertexIds()[foreign] = fx.block.carrier->curveVertexIds()[*own.begin()];
        if (c.ignored) {
            std::vector<std::string> texts = geom3virtualtesting::plainEntities(12);
            // The ignored edge moves behind the 11 that count, the form in which the virtual
            // topology leaves out an entity.
            texts.erase(texts.begin() + foreign);
            texts.push_back("Igno Real " + std::to_string(foreign) + " ");
            geom3virtualtesting::setEntities(fx.topo, 1, texts, 11);
        }
        std::set<int> edges = own;
        // The foreign edge is passed in all cases, so leaving it out is up to the update and not
        // to the caller.
        edges.insert(foreign);
        const FaceSides faces = {{0, vngeom::DirAlong}};
        if (*c.key == '\0') {
            expectSheetsTakenOver(fx, faces, fx.run(faces, edges), c.what);
        } else {
            const vnbase::Exception e = thrownBy([&] { fx.run(faces, edges); });
            expectFailure(e, c.key, c.what);
        }
    }
}

// Edge a of face 0 is ignored and the edges at both its ends collapse, so that a's segment joins
// two points of one chain of segments. With the face on both sides of a, a is inside the face
// and its segment is split like any spanning edge; with the face on one side only, as where a
// collapse glued a to another edge of the face, a borders the face and stays a triangle edge.
TEST(RenderFaceTriangulation, AnIgnoredEdgeWithTheFaceOnOneSideOnlyStaysAnEdge)
{
    // The fixture is built anew in each pass, since the topology is changed below.
    for (const bool bothSides : {false, true}) {
        FlowFixture fx;
        const std::set<int> own = fx.edgesOf(0);
        const int a = *own.begin();
        const std::vector<int>& ends = fx.block.carrier->curveVertexIds()[static_cast<std::size_t>(a)];
        ASSERT_EQ(ends.size(), 2u);
        std::map<int, int> collapsing;
        // Collects the edges of face 0, other than a, that share an end with a. The face has four
        // sides, so these are the two neighbours of a, and the opposite edge stays uncollapsed.
        for (int e : own) {
            const std::vector<int>& ids = fx.block.carrier->curveVertexIds()[static_cast<std::size_t>(e)];
            const bool atEnd = std::find_first_of(ids.begin(), ids.end(), ends.begin(), ends.end()) != ids.end();
            if (e != a && atEnd) collapsing.emplace(e, 0);
        }
        ASSERT_EQ(collapsing.size(), 2u);
        std::vector<std::string> texts = geom3virtualtesting::plainEntities(12);
        texts.erase(texts.begin() + a);
        texts.push_back("Igno Real " + std::to_string(a) + " ");
        geom3virtualtesting::setEntities(fx.topo, 1, texts, 11);
        FaceSides faces = {{0, vngeom::DirAlong}};
        std::set<int> edges = own;
        // Adding the other face at a puts a inside the triangulated region. An edge has two faces
        // on a block, so the list grows to two, and the edges of the second face join the set.
        if (bothSides) {
            for (const auto& [f, side] : fx.edgeFaces[static_cast<std::size_t>(a)])
                if (f != 0) faces.emplace_back(f, vngeom::DirAlong);
            ASSERT_EQ(faces.size(), 2u);
            edges.merge(fx.edgesOf(faces[1].first));
        }
        const FlowFixture::Result r = fx.run(faces, edges, collapsing);
        bool isEdge = false;
        for (const RenderTriUpdate& t : r.tris)
            for (int k = 0; k < 3; ++k) {
                const std::pair<int, int> e(r.sourceOf[t.vtx[k]], r.sourceOf[t.vtx[(k + 1) % 3]]);
                // Both pairs are put in ascending order, so the edge is found in whichever
                // direction a triangle runs along it. The pair e is a named variable because
                // std::minmax returns references to its arguments.
                isEdge |= std::minmax(e.first, e.second) == std::minmax(ends[0], ends[1]);
            }
        // Seen from one side, a is a border and has to survive as a triangle edge; seen from both,
        // its segment is split and no triangle may join its two ends directly.
        EXPECT_EQ(isEdge, !bothSides) << (bothSides ? "both sides" : "one side");
    }
}

}  // namespace
