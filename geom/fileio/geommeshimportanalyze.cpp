/*
 * Turns a raw surface mesh of triangles and quads into numbered faces with boundary curves and
 * vertices, and stores them in the tables of GeomMeshImport. The inputs are checked, then kept as
 * triangle records per label group, with quads split into two linked halves and neighbours found
 * through shared edges. Each group is cut into faces, small faces may be merged, and parameters
 * are computed unless they were imported. The boundary is derived from the finished faces before
 * the records are written back as element columns. The steps depend on the order in analyze, since
 * they share groups, edges, seeds and face numbers.
 */
#include "geommeshimportboundary.h"
#include "tqgeom/geommeshimport.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using Tri = GeomMeshImport::Triangle;
using vnvec::DVec3;

constexpr const char* geommeshimportanalyzeSource = "geommeshimport";

[[noreturn]] void geommeshimportanalyzeInvalid(int line, const std::string& detail)
{
    throw vnbase::Exception(geommeshimportanalyzeSource, line, "Mesh_to_import_is_invalid", detail);
}

// The row count must match even when length is 0, so a mesh without quads still needs its two or
// eight empty rows for a table to count as given.
template <typename T>
bool geommeshimportanalyzeRowsFit(const std::vector<std::vector<T>>& rows, std::size_t count, std::size_t length)
{
    return rows.size() == count &&
           std::all_of(rows.begin(), rows.end(), [length](const std::vector<T>& r) { return r.size() == length; });
}

std::size_t geommeshimportanalyzeColumns(const Array<int, 2>& a) { return a.dims()[1]; }

// The largest value of the array, -infinity when it has none.
double geommeshimportanalyzeMax(const Array<double, 2>& a)
{
    // Starting at -infinity lets a negative maximum through. A NaN entry is passed over, because
    // std::max keeps its first argument when the comparison is false.
    double m = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < a.numel(); ++i)
        m = std::max(m, a.data()[i]);
    return m;
}

// The inputs of the analysis with the decisions which optional ones are used.
struct GeommeshimportanalyzeInput {
    // These members refer to the arguments of analyze, so the struct must not outlive that call.
    const Array<double, 2>& points;
    const Array<int, 2>& tri;
    const std::vector<int>& triLabel;
    const std::vector<std::vector<double>>& triParam;
    const std::vector<std::vector<int>>& triUpDown;
    const Array<double, 2>& triCurv;
    const Array<int, 2>& quad;
    const std::vector<int>& quadLabel;
    const std::vector<std::vector<double>>& quadParam;
    const std::vector<std::vector<int>>& quadUpDown;
    const Array<double, 2>& quadCurv;
    // Set by decide, which has to run before check and before the records are built.
    std::size_t nT = 0, nQ = 0;
    bool useUpDown = false, useLabels = false, useParams = false, allowShell = false;
    // Largest curvature over both element kinds, never below 0; the records divide by it when it
    // is positive.
    double curvScale = 0;

    void decide(const vnbase::Prop& prop)
    {
        nT = geommeshimportanalyzeColumns(tri);
        nQ = geommeshimportanalyzeColumns(quad);
        // The option wins over the labels: when it is set, labels and with them imported
        // parameters are ignored, and the whole mesh forms one group.
        allowShell = prop.got("allowshellpartition") && prop.getInt("allowshellpartition") != 0;
        // Both element kinds must supply the table, otherwise zeros are used for both.
        useUpDown = geommeshimportanalyzeRowsFit(triUpDown, 2, nT) && geommeshimportanalyzeRowsFit(quadUpDown, 2, nQ);
        useLabels = triLabel.size() == nT && quadLabel.size() == nQ && !allowShell;
        // Parameters are accepted together with labels only. The six rows hold u and v of three
        // triangle corners in turn, the eight rows those of four quad corners.
        useParams = useLabels && geommeshimportanalyzeRowsFit(triParam, 6, nT) &&
                    geommeshimportanalyzeRowsFit(quadParam, 8, nQ);
        if (triCurv.dims()[1] > 0)
            curvScale = std::max(geommeshimportanalyzeMax(triCurv), 0.0);
        if (quadCurv.dims()[1] > 0)
            curvScale = std::max(curvScale, geommeshimportanalyzeMax(quadCurv));
    }

    // Indices, labels and curvature sizes the records can be built from.
    void check(int flagCount) const
    {
        // Signed and wide, so that the index comparisons below do not mix signed and unsigned
        // values.
        const auto pointCount = static_cast<long long>(points.dims()[1]);
        // Comes first because the later checks read fixed rows of each column. An element table
        // without columns may have any number of rows.
        if (points.dims()[0] != 3 || (nT > 0 && tri.dims()[0] != 3) || (nQ > 0 && quad.dims()[0] != 4))
            geommeshimportanalyzeInvalid(__LINE__, "Wrong number of rows");
        for (const Array<int, 2>* elements : {&tri, &quad})
            for (std::size_t i = 0; i < elements->numel(); ++i)
                if (elements->data()[i] < 0 || elements->data()[i] >= pointCount)
                    geommeshimportanalyzeInvalid(__LINE__, "Point index out of range");
        // Labels index the groups and the keep flags, hence the range 0 to flagCount - 1. With a
        // single group flagCount is 1 and label 0 alone passes.
        if (useLabels)
            for (const std::vector<int>* labels : {&triLabel, &quadLabel})
                for (const int l : *labels)
                    if (l < 0 || l >= flagCount)
                        geommeshimportanalyzeInvalid(__LINE__, "Face label out of range");
        // Curvature has no fallback: both tables need two rows and one column per element, since
        // the records read them for each element.
        if (triCurv.dims()[0] != 2 || triCurv.dims()[1] != nT || quadCurv.dims()[0] != 2 || quadCurv.dims()[1] != nQ)
            geommeshimportanalyzeInvalid(__LINE__, "Curvature values do not fit the elements");
        // A quad with equal corners stops the analysis, whereas a triangle with equal corners is
        // dropped with a warning when the records are built.
        for (std::size_t q = 0; q < nQ; ++q) {
            std::set<int> corners;
            for (std::size_t k = 0; k < 4; ++k)
                corners.insert(quad(k, q));
            if (corners.size() != 4)
                geommeshimportanalyzeInvalid(__LINE__, "Quad element with a repeated corner");
        }
    }
};

// The thresholds of the analysis read from the properties.
struct GeommeshimportanalyzeThresholds {
    // The members ending in Cos are cosines, so a larger value means a smaller permitted angle.
    // The minimum areas are absolute, already multiplied by the total area.
    double localCos, seedCos, extrTol, planarCos, minAreaPlane, minAreaExtr, minAreaCurv, curvTol, faceCleanup;
    double cornerCos;
    bool extrusionPass;
    int faceParam;

    // Needs the area summed by areasAndNormals, as the minimum areas come in as fractions: 0.01 of
    // a mesh with area 50 demands 0.5.
    GeommeshimportanalyzeThresholds(const vnbase::Prop& prop, double totalArea)
    {
        const double neighAngle = prop.getDouble("neighangle");
        localCos = std::cos(neighAngle);
        // A boundary corner is a turn beyond three times the neighbour angle, but at most 60
        // degrees: 10 degrees give cos 30 = 0.866, while 25 degrees would give cos 75 = 0.259 and
        // are raised to 0.5. Past pi the threshold becomes -1, which the cosine of a turn does not
        // fall below, so no corners arise.
        cornerCos = 3 * neighAngle > std::numbers::pi ? -1.0 : std::max(std::cos(3 * neighAngle), 0.5);
        seedCos = std::cos(prop.getDouble("faceangle") / 2);
        // Equals the sine of extrangle: an angle of 0 gives about 0 and pi / 2 gives 1.
        extrTol = std::cos(std::numbers::pi / 2 - prop.getDouble("extrangle"));
        planarCos = std::cos(prop.getDouble("planarangle"));
        minAreaPlane = prop.getDouble("minareaplane") * totalArea;
        const double extr = prop.getDouble("minareaextr");
        // A fraction of 1 or more switches the extrusion pass off.
        extrusionPass = extr < 1;
        minAreaExtr = extr * totalArea;
        faceParam = prop.getInt("faceparam");
        // Stored with 1 added, so a facecurv of 0.2 becomes 1.2.
        curvTol = prop.getDouble("facecurv") + 1;
        minAreaCurv = prop.getDouble("minareacurv") * totalArea;
        faceCleanup = prop.getDouble("facecleanup");
    }
};

// The state of one analysis: label groups, mesh edges, seeds and face numbers.
class GeommeshimportanalyzeRun {
public:
    // keepFace and newFaceParent belong to the caller and are changed in place as faces are added
    // or merged.
    GeommeshimportanalyzeRun(GeomMeshImport& m, const GeommeshimportanalyzeInput& in, vnvec::TqBoolVector& keepFace,
                             std::map<int, int>& newFaceParent, vnutil::RunInfo& runInfo, vnutil::RunLog& runLog)
        : m_(m), in_(in), keepFace_(keepFace), newFaceParent_(newFaceParent), runInfo_(runInfo), runLog_(runLog)
    {
    }

    void records();
    void edgesAndNeighbours();
    void areasAndNormals();
    void partition(const GeommeshimportanalyzeThresholds& th);
    void mergeAndRegroup(const GeommeshimportanalyzeThresholds& th);
    void computeParameters(const GeommeshimportanalyzeThresholds& th);
    void orientParameters();
    void writeTables(const GeomMeshImportBoundary& boundary, bool parameterized);

    // The outer index is the input label at first and the face number after mergeAndRegroup.
    // Neighbour and quad partner indices count within one inner vector.
    std::vector<std::vector<Tri>> groups;
    // End points of each distinct mesh edge, smaller point first; the position is the number kept
    // in edgIx.
    std::vector<std::pair<int, int>> edges;
    // One flag per input point, set for both ends of an edge that a single triangle uses.
    std::vector<bool> freePoint;
    double totalArea = 0;

private:
    Tri record(int label, const int* corners, const double* const* uv, const int upDown[2], int elemIx,
               const double curv[2]) const;
    void splitKeptGroup(std::vector<Tri>& tris, int j);
    void growGroup(std::vector<Tri>& tris, int j, const GeommeshimportanalyzeThresholds& th);
    bool acceptPlanar(const std::vector<Tri>& tris, const std::vector<int>& face, double area,
                      const GeommeshimportanalyzeThresholds& th) const;
    double quality(const Tri& t) const;
    void splitForParameters(int f, std::vector<Tri>& tris, const GeommeshimportanalyzeThresholds& th, int& next);
    int newFace(int parent, int seed);

    GeomMeshImport& m_;
    const GeommeshimportanalyzeInput& in_;
    vnvec::TqBoolVector& keepFace_;
    std::map<int, int>& newFaceParent_;
    vnutil::RunInfo& runInfo_;
    vnutil::RunLog& runLog_;
    // Point pairs along which quads were split, smaller point first, to tell a split line from an
    // ordinary edge.
    std::set<std::pair<int, int>> diagonals_;
    // One entry per face: the index of its seed triangle within the group, or -1 when it was not
    // grown from a seed.
    std::vector<int> seeds_;
    // Next unused face number; during the partition it equals the size of seeds_.
    int nextFree_ = 0;
    // Counts the triangles kept, not those read, and so gives the width of the triangle output
    // tables.
    int triRecords_ = 0;
};

DVec3 geommeshimportanalyzePoint(const Array<double, 2>& points, int p)
{
    return {points(0, p), points(1, p), points(2, p)};
}

// The records sorted by area ascending, stable: seeds are taken from the back.
std::vector<int> geommeshimportanalyzeSeedOrder(const std::vector<Tri>& tris)
{
    std::vector<int> order(tris.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&tris](int a, int b) {
        return tris[static_cast<std::size_t>(a)].area < tris[static_cast<std::size_t>(b)].area;
    });
    // After the reversal the largest area leads and equal areas run from high to low index: areas
    // 1, 3, 3 give the order 2, 1, 0.
    std::reverse(order.begin(), order.end());
    return order;
}

// Called between passes: triangles without a face may seed again, while those already in a face
// keep their mark.
void geommeshimportanalyzeResetUnassigned(std::vector<Tri>& tris)
{
    for (Tri& t : tris)
        if (t.facIx == -1)
            t.visited = false;
}

Tri GeommeshimportanalyzeRun::record(int label, const int* corners, const double* const* uv, const int upDown[2],
                                     int elemIx, const double curv[2]) const
{
    Tri t{};
    for (int k = 0; k < 3; ++k) {
        const DVec3 p = geommeshimportanalyzePoint(in_.points, corners[k]);
        t.x[k] = p[0];
        t.y[k] = p[1];
        t.z[k] = p[2];
        t.ptIx[k] = corners[k];
        // -1 means no neighbour; edgesAndNeighbours later fills the slots it can link.
        t.neighIx[k] = -1;
        if (uv) {
            t.u[k] = uv[k][0];
            t.v[k] = uv[k][1];
        }
    }
    // -1 marks a plain triangle; records overwrites it for the two halves of a quad.
    t.triQuadIx = -1;
    t.facIx = label;
    t.upDown[0] = upDown[0];
    t.upDown[1] = upDown[1];
    t.elemIx = elemIx;
    // Scaling brings the largest curvature of the mesh to 1. Without a positive curvature the
    // values stay as given, which avoids a division by 0.
    const double s = in_.curvScale;
    t.curv[0] = s > 0 ? curv[0] / s : curv[0];
    t.curv[1] = s > 0 ? curv[1] / s : curv[1];
    return t;
}

void GeommeshimportanalyzeRun::records()
{
    // Sized by the keep flags, so a label without elements still owns an empty group and group
    // numbers equal labels.
    groups.assign(static_cast<std::size_t>(keepFace_.size()), {});
    int ignored = 0;
    for (std::size_t e = 0; e < in_.nT; ++e) {
        const int c[3] = {in_.tri(0, e), in_.tri(1, e), in_.tri(2, e)};
        // Such a triangle has no area and is left out. Output columns count kept triangles: if 1
        // of the triangles 0, 1, 2 is dropped, triangle 2 gets column 1.
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
            ++ignored;
            continue;
        }
        const int label = in_.useLabels ? in_.triLabel[e] : 0;
        double uv[3][2];
        const double* slots[3] = {uv[0], uv[1], uv[2]};
        for (int k = 0; k < 3 && in_.useParams; ++k) {
            uv[k][0] = in_.triParam[static_cast<std::size_t>(2 * k)][e];
            uv[k][1] = in_.triParam[static_cast<std::size_t>(2 * k + 1)][e];
        }
        const int upDown[2] = {in_.useUpDown ? in_.triUpDown[0][e] : 0, in_.useUpDown ? in_.triUpDown[1][e] : 0};
        const double curv[2] = {in_.triCurv(0, e), in_.triCurv(1, e)};
        groups[static_cast<std::size_t>(label)].push_back(
            record(label, c, in_.useParams ? slots : nullptr, upDown, triRecords_++, curv));
    }
    for (std::size_t q = 0; q < in_.nQ; ++q) {
        const int c[4] = {in_.quad(0, q), in_.quad(1, q), in_.quad(2, q), in_.quad(3, q)};
        // The cut runs between corners 1 and 2. Corner 3 lies opposite corner 0, so quad corners
        // are listed row by row and not around the outline.
        diagonals_.insert({std::min(c[1], c[2]), std::max(c[1], c[2])});
        const int label = in_.useLabels ? in_.quadLabel[q] : 0;
        double uv[4][2] = {};
        for (int k = 0; k < 4 && in_.useParams; ++k) {
            uv[k][0] = in_.quadParam[static_cast<std::size_t>(2 * k)][q];
            uv[k][1] = in_.quadParam[static_cast<std::size_t>(2 * k + 1)][q];
        }
        const int upDown[2] = {in_.useUpDown ? in_.quadUpDown[0][q] : 0, in_.useUpDown ? in_.quadUpDown[1][q] : 0};
        const double curv[2] = {in_.quadCurv(0, q), in_.quadCurv(1, q)};
        // Both halves turn the same way: the first passes the diagonal from c[1] to c[2], the
        // second from c[2] to c[1].
        const int first[3] = {c[0], c[1], c[2]}, second[3] = {c[1], c[3], c[2]};
        const double* firstUV[3] = {uv[0], uv[1], uv[2]};
        const double* secondUV[3] = {uv[1], uv[3], uv[2]};
        std::vector<Tri>& group = groups[static_cast<std::size_t>(label)];
        // The halves refer to each other by index within the group, because push_back may move the
        // records and would break pointers.
        const int a = static_cast<int>(group.size());
        group.push_back(record(label, first, in_.useParams ? firstUV : nullptr, upDown, static_cast<int>(q), curv));
        group.push_back(record(label, second, in_.useParams ? secondUV : nullptr, upDown, static_cast<int>(q), curv));
        group[static_cast<std::size_t>(a)].triQuadIx = a + 1;
        group[static_cast<std::size_t>(a) + 1].triQuadIx = a;
    }
    if (ignored > 0)
        runLog_.addWarning("Ignoring " + std::to_string(ignored) + " singular triangle" + (ignored == 1 ? "" : "s") +
                           ".");
}

void GeommeshimportanalyzeRun::edgesAndNeighbours()
{
    // Keyed by the sorted point pair, so both directions of an edge find one number: 7 to 4 and 4
    // to 7 both look up (4, 7).
    std::map<std::pair<int, int>, int> numbers;
    std::vector<std::vector<std::pair<int, int>>> uses;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            Tri& t = groups[g][i];
            for (int k = 0; k < 3; ++k) {
                const int a = t.ptIx[k], b = t.ptIx[(k + 1) % 3];
                const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
                const auto [at, added] = numbers.emplace(key, static_cast<int>(edges.size()));
                if (added) {
                    edges.push_back(key);
                    uses.emplace_back();
                }
                // Slot k stands for the edge from corner k to corner (k + 1) % 3; neighIx uses the
                // same slots.
                t.edgIx[k] = at->second;
                uses[static_cast<std::size_t>(at->second)].push_back({static_cast<int>(g), static_cast<int>(i)});
            }
        }
    freePoint.assign(in_.points.dims()[1], false);
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const auto& use = uses[e];
        // An edge with a single use lies on an open rim of the mesh; the boundary search treats
        // its points differently.
        if (use.size() == 1) {
            freePoint[static_cast<std::size_t>(edges[e].first)] = true;
            freePoint[static_cast<std::size_t>(edges[e].second)] = true;
        } else if (use.size() == 2 && use[0].first == use[1].first) {
            // Just two triangles of the same group become neighbours. Edges between groups, or
            // with three or more uses, stay unlinked, so the flood fill in splitKeptGroup stops at
            // them.
            std::vector<Tri>& group = groups[static_cast<std::size_t>(use[0].first)];
            for (int side = 0; side < 2; ++side) {
                Tri& t = group[static_cast<std::size_t>(use[side].second)];
                int* slot = std::find(t.edgIx, t.edgIx + 3, static_cast<int>(e));
                t.neighIx[slot - t.edgIx] = use[1 - side].second;
            }
        } else if (use.size() >= 3 && diagonals_.count(edges[e]) != 0) {
            // A split line already has two uses from its own quad. A third means that another
            // element joins opposite corners of that quad, so the elements do not match there.
            geommeshimportanalyzeInvalid(__LINE__, "Quad element coincides with two triangle elements. The mesh to "
                                                   "import must be conforming.\nFor example, it is not allowed to "
                                                   "have hexahedra connected to tetrahedra.");
        }
    }
}

void GeommeshimportanalyzeRun::areasAndNormals()
{
    std::size_t singular = 0, count = 0;
    for (std::vector<Tri>& tris : groups)
        for (std::size_t i = 0; i < tris.size(); ++i) {
            Tri& t = tris[i];
            const DVec3 p0(t.x[0], t.y[0], t.z[0]);
            // Half the length of this cross product is the area: legs of 3 and 4 at a right angle
            // give length 12 and area 6.
            const DVec3 c = cross(DVec3(t.x[1], t.y[1], t.z[1]) - p0, DVec3(t.x[2], t.y[2], t.z[2]) - p0);
            const double length = c.norm();
            t.area = length / 2;
            totalArea += t.area;
            // Tests for exactly 0, so a very thin triangle still gets a unit normal.
            t.singular = length == 0;
            singular += t.singular ? 1 : 0;
            ++count;
            // The partner with the lower index was handled earlier in this loop, so its normal is
            // ready to copy. Both halves thus share one direction even when the quad is not flat.
            const bool secondHalf = t.triQuadIx >= 0 && t.triQuadIx < static_cast<int>(i);
            const Tri& from = secondHalf ? tris[static_cast<std::size_t>(t.triQuadIx)] : t;
            // Dividing by 1 leaves a singular triangle with a zero normal instead of NaN.
            for (int k = 0; k < 3; ++k)
                t.normal[k] = secondHalf ? from.normal[k] : c[k] / (t.singular ? 1.0 : length);
        }
    // An empty mesh leaves here too, with both counts at 0, and does not reach the exception
    // below.
    if (singular == 0)
        return;
    runLog_.addWarning("There are " + std::to_string(singular) + " singular triangles.");
    // Single singular triangles are tolerated with a warning, but without one usable normal there
    // is nothing to grow faces from.
    if (singular == count) {
        runLog_.addWarning("All triangles are singular.");
        throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "All_triangles_in_surface_mesh_are_singular");
    }
}

// seeds_ and nextFree_ grow in step, so the pushed seed lands at index f. Changing one without the
// other would shift the seeds of later faces.
int GeommeshimportanalyzeRun::newFace(int parent, int seed)
{
    const int f = nextFree_++;
    newFaceParent_[f] = parent;
    seeds_.push_back(seed);
    return f;
}

// Numbers the connected pieces of a kept group by a flood fill over neighIx. The first piece keeps
// number j and each further one becomes a new face with parent j and no seed, so pieces of 6 and 4
// triangles give j and one new face.
void GeommeshimportanalyzeRun::splitKeptGroup(std::vector<Tri>& tris, int j)
{
    for (std::size_t i = 0; i < tris.size(); ++i) {
        if (tris[i].facIx != -1)
            continue;
        int f = j;
        // Triangle 0 begins the first piece, since partition has reset the whole group; a later
        // start means the group is not connected.
        if (i > 0) {
            f = newFace(j, -1);
            if (runInfo_.isActive())
                runLog_.addWarning("Face " + std::to_string(j + 1) +
                                   " is not a valid face and will be further partitioned.");
        }
        std::vector<int> stack{static_cast<int>(i)};
        tris[i].facIx = f;
        while (!stack.empty()) {
            const Tri& t = tris[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            for (const int n : t.neighIx)
                if (n >= 0 && tris[static_cast<std::size_t>(n)].facIx == -1) {
                    // Numbered when pushed rather than when popped, so that no triangle enters the
                    // stack twice.
                    tris[static_cast<std::size_t>(n)].facIx = f;
                    stack.push_back(n);
                }
        }
    }
    m_.orientFace(tris);
}

// Shape measure from 0 for a degenerate triangle to 1 for an equilateral one. With side 1 the
// squared cross product is 0.75 and the squared edges sum to 3, giving 2 * sqrt(2.25) / 3 = 1.
double GeommeshimportanalyzeRun::quality(const Tri& t) const
{
    const DVec3 a = geommeshimportanalyzePoint(in_.points, t.ptIx[0]);
    const DVec3 b = geommeshimportanalyzePoint(in_.points, t.ptIx[1]);
    const DVec3 c = geommeshimportanalyzePoint(in_.points, t.ptIx[2]);
    const double cross2 = cross(b - a, c - a).norm2();
    const double edges2 = (b - a).norm2() + (c - b).norm2() + (a - c).norm2();
    return 2 * std::sqrt(3 * cross2) / edges2;
}

bool GeommeshimportanalyzeRun::acceptPlanar(const std::vector<Tri>& tris, const std::vector<int>& face, double area,
                                            const GeommeshimportanalyzeThresholds& th) const
{
    std::size_t triangles = 0, halves = 0;
    for (const int i : face)
        (tris[static_cast<std::size_t>(i)].triQuadIx == -1 ? triangles : halves) += 1;
    // Counts mesh elements instead of records: two triangles and four quad halves make 4.
    const std::size_t elements = triangles + halves / 2;
    // A lone triangle or quad is not accepted as a plane and stays free for the later passes.
    if (elements < 2)
        return false;
    const bool bigEnough = area >= th.minAreaPlane;
    if (elements > 2 || halves > 0)
        return bigEnough;
    // Reached with exactly two plain triangles, so face has two entries. Pairs of slivers are
    // refused: qualities 0.04 and 0.08 average 0.06 and pass, 0.04 and 0.05 do not.
    const double mean =
        (quality(tris[static_cast<std::size_t>(face[0])]) + quality(tris[static_cast<std::size_t>(face[1])])) / 2;
    return bigEnough && mean >= 0.05;
}

// Cuts a group into faces in up to four passes: flat, extruded, by curvature, then the rest. The
// first accepted face takes the group's own number j and the later ones take new numbers, so a
// group that proves to be one face keeps its label.
void GeommeshimportanalyzeRun::growGroup(std::vector<Tri>& tris, int j, const GeommeshimportanalyzeThresholds& th)
{
    enum class Pass { planar, extrusion, curvature, remaining };
    // Computed once for all passes, since areas do not change; large triangles are tried first.
    const std::vector<int> order = geommeshimportanalyzeSeedOrder(tris);
    int f = j;
    for (const Pass pass : {Pass::planar, Pass::extrusion, Pass::curvature, Pass::remaining}) {
        if (pass == Pass::extrusion && !th.extrusionPass)
            continue;
        const bool planar = pass == Pass::planar;
        for (const int seed : order) {
            const Tri& s = tris[static_cast<std::size_t>(seed)];
            // The last pass disregards the visited mark, so that a triangle without a face is
            // still tried as a seed.
            if (s.facIx != -1 || (pass != Pass::remaining && s.visited))
                continue;
            double area = 0;
            std::vector<int> face;
            // The face number is passed in before it is known whether the result will be accepted,
            // hence the reset of facIx after a rejection.
            m_.determineFace(tris, seed, f, planar ? th.planarCos : th.localCos, planar ? th.planarCos : th.seedCos,
                             th.extrTol, th.curvTol, planar, pass == Pass::extrusion, pass == Pass::curvature, area,
                             face);
            // Stays true in the last pass, whose faces have no minimum size. The limit of 5 in the
            // two middle passes counts records, so a quad contributes two.
            bool accepted = true;
            if (planar)
                accepted = acceptPlanar(tris, face, area, th);
            else if (pass == Pass::extrusion)
                accepted = face.size() >= 5 && area >= th.minAreaExtr;
            else if (pass == Pass::curvature)
                accepted = face.size() >= 5 && area >= th.minAreaCurv;
            if (!accepted) {
                // Frees the triangles for other seeds. The number f was not used up and serves the
                // next attempt.
                for (const int i : face)
                    tris[static_cast<std::size_t>(i)].facIx = -1;
            } else if (f == j) {
                seeds_[static_cast<std::size_t>(j)] = seed;
                f = nextFree_;
            } else {
                // newFace hands out nextFree_, the very value f was set to, so the number passed
                // to determineFace and the registered one agree.
                newFace(j, seed);
                f = nextFree_;
            }
        }
        geommeshimportanalyzeResetUnassigned(tris);
    }
}

void GeommeshimportanalyzeRun::partition(const GeommeshimportanalyzeThresholds& th)
{
    // Numbers below the group count are reserved for the labels: with 3 groups the first added
    // face is 3, even if one of the groups is empty.
    seeds_.assign(groups.size(), -1);
    nextFree_ = static_cast<int>(groups.size());
    for (std::size_t j = 0; j < groups.size(); ++j) {
        // Until now facIx held the label. Both branches below take -1 as not yet assigned.
        for (Tri& t : groups[j]) {
            t.facIx = -1;
            t.visited = false;
        }
        if (keepFace_.test(static_cast<int>(j)))
            splitKeptGroup(groups[j], static_cast<int>(j));
        else
            growGroup(groups[j], static_cast<int>(j), th);
    }
    // The map runs in ascending face number and its keys continue from the group count, so each
    // appended flag lands at the index of its face. This relies on the map being empty before the
    // partition. A new face inherits the flag of its parent.
    for (const auto& [f, g] : newFaceParent_) {
        const bool kept = keepFace_.test(g);
        keepFace_.resize(keepFace_.size() + 1);
        if (kept)
            keepFace_.set(keepFace_.size() - 1);
    }
    seeds_.resize(static_cast<std::size_t>(keepFace_.size()), -1);
}

void GeommeshimportanalyzeRun::mergeAndRegroup(const GeommeshimportanalyzeThresholds& th)
{
    std::vector<int> faceMap;
    // No faces are merged when parameters were imported. Otherwise the merge has to run before the
    // sizes are compared, because it fills faceMap.
    if (!in_.useParams &&
        m_.mergeSmallFaces(groups, in_.points, edges, totalArea, th.faceCleanup, th.localCos, false, th.faceParam,
                           keepFace_, faceMap) &&
        faceMap.size() != static_cast<std::size_t>(keepFace_.size())) {
        // faceMap gives the new number of each old face, or -1 for one that is gone: seeds 4, 7, 2
        // with the map 0, -1, 1 become 4, 2.
        std::vector<int> moved(static_cast<std::size_t>(keepFace_.size()), -1);
        for (std::size_t k = 0; k < faceMap.size(); ++k)
            if (faceMap[k] >= 0)
                moved[static_cast<std::size_t>(faceMap[k])] = seeds_[k];
        seeds_ = std::move(moved);
        // The keys move to the new face numbers while the parent values stay unchanged; a removed
        // face loses its entry.
        std::map<int, int> parents;
        for (const auto& [f, g] : newFaceParent_)
            if (f >= 0 && f < static_cast<int>(faceMap.size()) && faceMap[static_cast<std::size_t>(f)] >= 0)
                parents.emplace(faceMap[static_cast<std::size_t>(f)], g);
        newFaceParent_ = std::move(parents);
    }
    // From here on groups[f] holds the triangles of face f, no longer those of a label.
    m_.updateTriFromFacIx(keepFace_.size(), groups, seeds_);
}

// Regrows a kept face that cannot be parameterized as a whole into smaller pieces. The first piece
// stays f; the others are numbered from next, get f as parent and are kept as well. There is no
// minimum size, and a piece that still fails ends the analysis with an exception.
void GeommeshimportanalyzeRun::splitForParameters(int f, std::vector<Tri>& tris,
                                                  const GeommeshimportanalyzeThresholds& th, int& next)
{
    for (Tri& t : tris) {
        t.facIx = -1;
        t.visited = false;
    }
    bool first = true;
    for (const int seed : geommeshimportanalyzeSeedOrder(tris)) {
        if (tris[static_cast<std::size_t>(seed)].visited || tris[static_cast<std::size_t>(seed)].facIx != -1)
            continue;
        const int number = first ? f : next++;
        double area = 0;
        std::vector<int> face;
        m_.determineFace(tris, seed, number, th.localCos, th.seedCos, th.extrTol, th.curvTol, false, false, false, area,
                         face);
        DVec3 origin(0, 0, 0), normal(0, 0, 0);
        if (!m_.parameterizableFaceAux(face, seed, tris, origin, normal))
            throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "Face_cannot_be_parameterized", "Face",
                                    f + 1);
        m_.parameterizeFaceAux(face, tris, origin, normal);
        if (first) {
            seeds_[static_cast<std::size_t>(f)] = seed;
        } else {
            // Lands at index number as long as seeds_ held one entry per existing face before.
            seeds_.push_back(seed);
            newFaceParent_[number] = f;
            keepFace_.resize(keepFace_.size() + 1);
            keepFace_.set(keepFace_.size() - 1);
        }
        first = false;
    }
}

void GeommeshimportanalyzeRun::computeParameters(const GeommeshimportanalyzeThresholds& th)
{
    // Fixed before the loop: pieces split off are numbered from here on and already have their
    // parameters, so they need no visit.
    const int present = static_cast<int>(groups.size());
    int next = present;
    for (int f = 0; f < present; ++f) {
        std::vector<Tri>& tris = groups[static_cast<std::size_t>(f)];
        if (tris.empty())
            continue;
        DVec3 origin(0, 0, 0), normal(0, 0, 0);
        // Just kept faces are split further when this fails; a face that is not kept ends the
        // analysis instead.
        if (m_.parameterizableFace(seeds_[static_cast<std::size_t>(f)], tris, origin, normal))
            m_.parameterizeFace(tris, origin, normal);
        else if (!keepFace_.test(f))
            throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "Face_cannot_be_parameterized");
        else
            splitForParameters(f, tris, th, next);
    }
    // Pieces split off sit in the group of their old face until this call, so it follows the loop
    // and takes the increased face count.
    m_.updateTriFromFacIx(next, groups, seeds_);
}

void GeommeshimportanalyzeRun::orientParameters()
{
    // The sign of the doubled area in the u, v plane decides. Corners (0, 0), (0, 1), (1, 0) give
    // -1, so the first and last are exchanged, after which the value is 1.
    for (std::vector<Tri>& tris : groups)
        for (Tri& t : tris)
            if ((t.u[1] - t.u[0]) * (t.v[2] - t.v[0]) - (t.u[2] - t.u[0]) * (t.v[1] - t.v[0]) <= 0) {
                // x, y, z, edgIx and neighIx keep the old corner order. This step therefore comes
                // after the boundary is built, and the table writing that follows does not read
                // them.
                std::swap(t.ptIx[0], t.ptIx[2]);
                std::swap(t.u[0], t.u[2]);
                std::swap(t.v[0], t.v[2]);
                // Reversing the corners turns the triangle over, so its two upDown entries trade
                // places as well.
                std::swap(t.upDown[0], t.upDown[1]);
            }
}

// The point of a that b lacks, at the first such slot.
int geommeshimportanalyzeOffSlot(const Tri& a, const Tri& b)
{
    for (int k = 0; k < 3; ++k)
        if (std::find(b.ptIx, b.ptIx + 3, a.ptIx[k]) == b.ptIx + 3)
            return k;
    // The halves of a quad share the diagonal and no third point, so a pair that ends up here is
    // not a valid quad.
    throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "Internal_geometry_error");
}

// Fills local tables first and assigns the members last, so an exception on the way leaves the
// previous tables in place.
void GeommeshimportanalyzeRun::writeTables(const GeomMeshImportBoundary& boundary, bool parameterized)
{
    const auto nT = static_cast<std::size_t>(triRecords_), nQ = in_.nQ;
    std::vector<std::vector<int>> triElem(3, std::vector<int>(nT)), triUpDown(2, std::vector<int>(nT));
    // Without parameters the rows still exist but are empty.
    std::vector<std::vector<double>> triParam(6, std::vector<double>(parameterized ? nT : 0));
    std::vector<int> triFac(nT), quadFac(nQ);
    std::vector<std::vector<int>> quadElem(4, std::vector<int>(nQ)), quadUpDown(2, std::vector<int>(nQ));
    std::vector<std::vector<double>> quadParam(8, std::vector<double>(parameterized ? nQ : 0));
    for (const std::vector<Tri>& tris : groups)
        for (std::size_t i = 0; i < tris.size(); ++i) {
            const Tri& a = tris[i];
            // elemIx names the output column, so elements keep their order however the faces were
            // regrouped. A negative value becomes huge in this cast and fails the range tests.
            const auto column = static_cast<std::size_t>(a.elemIx);
            if (a.triQuadIx == -1) {
                if (column >= nT)
                    throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "Internal_geometry_error");
                for (int k = 0; k < 3; ++k) {
                    triElem[static_cast<std::size_t>(k)][column] = a.ptIx[k];
                    if (parameterized) {
                        triParam[static_cast<std::size_t>(2 * k)][column] = a.u[k];
                        triParam[static_cast<std::size_t>(2 * k + 1)][column] = a.v[k];
                    }
                }
                triFac[column] = a.facIx;
                triUpDown[0][column] = a.upDown[0];
                triUpDown[1][column] = a.upDown[1];
                continue;
            }
            // A quad is written once, from the half with the lower index.
            if (a.triQuadIx < static_cast<int>(i))
                continue;
            if (column >= nQ)
                throw vnbase::Exception(geommeshimportanalyzeSource, __LINE__, "Internal_geometry_error");
            const Tri& b = tris[static_cast<std::size_t>(a.triQuadIx)];
            const int s = geommeshimportanalyzeOffSlot(a, b);
            // Starts at the corner off the diagonal, follows the first half round and ends with
            // the opposite corner: halves (5, 6, 8) and (6, 9, 8) give 5, 6, 8, 9, the order in
            // which quads came in.
            const int corners[4] = {a.ptIx[s], a.ptIx[(s + 1) % 3], a.ptIx[(s + 2) % 3],
                                    b.ptIx[geommeshimportanalyzeOffSlot(b, a)]};
            for (std::size_t k = 0; k < 4; ++k)
                quadElem[k][column] = corners[k];
            if (parameterized) {
                const double values[8] = {a.u[0], a.v[0], a.u[1], a.v[1], a.u[2], a.v[2], b.u[1], b.v[1]};
                for (std::size_t r = 0; r < 8; ++r)
                    quadParam[r][column] = values[r];
            }
            quadFac[column] = a.facIx;
            quadUpDown[0][column] = a.upDown[0];
            quadUpDown[1][column] = a.upDown[1];
        }
    m_.vtxPt = {boundary.vertices};
    // Row 0 is for the start and row 1 for the end of a boundary element.
    m_.edgElem.assign(2, {});
    m_.edgParam.assign(2, {});
    for (std::size_t e = 0; e < boundary.elements.size(); ++e) {
        m_.edgElem[0].push_back(boundary.elements[e].first);
        m_.edgElem[1].push_back(boundary.elements[e].second);
        m_.edgParam[0].push_back(boundary.arcLengths[e].first);
        m_.edgParam[1].push_back(boundary.arcLengths[e].second);
    }
    m_.edgEnt = boundary.curves;
    m_.triElem = std::move(triElem);
    m_.triParam = std::move(triParam);
    m_.triFac = std::move(triFac);
    m_.triUpDown = std::move(triUpDown);
    m_.quadElem = std::move(quadElem);
    m_.quadParam = std::move(quadParam);
    m_.quadFac = std::move(quadFac);
    m_.quadUpDown = std::move(quadUpDown);
    m_.parameterized = parameterized;
}

}  // namespace

// keepFace and newFaceParent carry results back: flags for the faces added or merged here, and the
// face each added one was split from. An empty keepFace puts the whole mesh into one group.
void GeomMeshImport::analyze(const Array<double, 2>& points, const Array<int, 2>& tri, const std::vector<int>& triLabel,
                             const std::vector<std::vector<double>>& triParamIn,
                             const std::vector<std::vector<int>>& triUpDownIn, const Array<double, 2>& triCurvIn,
                             const Array<int, 2>& quad, const std::vector<int>& quadLabel,
                             const std::vector<std::vector<double>>& quadParamIn,
                             const std::vector<std::vector<int>>& quadUpDownIn, const Array<double, 2>& quadCurvIn,
                             vnvec::TqBoolVector& keepFace, std::map<int, int>& newFaceParent, vnbase::Prop& prop,
                             vnutil::RunInfo& runInfo, vnutil::RunLog& runLog, double progressFrom, double progressTo)
{
    GeommeshimportanalyzeInput in{points,   tri,       triLabel,    triParamIn,   triUpDownIn, triCurvIn,
                                  quad,     quadLabel, quadParamIn, quadUpDownIn, quadCurvIn};
    // Goes before check, which depends on the counts and choices made here.
    in.decide(prop);
    const bool oneGroup = keepFace.size() == 0 || in.allowShell;
    // Labels are checked against the number of groups that will exist, before records uses them as
    // indices.
    in.check(oneGroup ? 1 : keepFace.size());
    if (oneGroup)
        keepFace = vnvec::TqBoolVector(1);
    // Maps a share of this analysis onto the caller's range: from 0.2 to 0.6, a share of 0.45
    // reports 0.38.
    const auto progress = [&](double share) {
        if (runInfo.isActive())
            runLog.setProgress(progressFrom + (progressTo - progressFrom) * share);
    };
    GeommeshimportanalyzeRun run(*this, in, keepFace, newFaceParent, runInfo, runLog);
    run.records();
    run.edgesAndNeighbours();
    run.areasAndNormals();
    progress(0.45);
    const GeommeshimportanalyzeThresholds th(prop, run.totalArea);
    run.partition(th);
    run.mergeAndRegroup(th);
    // Imported parameters take precedence, and a faceparam of 0 turns the computation off.
    const bool computed = !in.useParams && th.faceParam != 0;
    if (computed)
        run.computeParameters(th);
    const std::size_t faces = run.groups.size();
    runLog.addMessage(faces == 1 ? std::string("Partitioned_boundary_mesh_into_1_face")
                                 : "Partitioned_boundary_mesh_into_X_faces#" + std::to_string(faces));
    progress(0.6);
    const GeomMeshImportBoundary boundary =
        geommeshimportBoundary(run.groups, points, run.edges, run.freePoint, th.cornerCos);
    // Imported parameters keep the corner order they came with.
    if (computed)
        run.orientParameters();
    run.writeTables(boundary, in.useParams || th.faceParam != 0);
    progress(1.0);
}

}  // namespace vngeom
