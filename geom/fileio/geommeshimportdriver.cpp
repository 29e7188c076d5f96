/*
 * Turns a raw triangle list into mesh data and geometry objects. createGeoms runs createMeshData
 * first and then hands the member arrays it filled to the geometry factory. createMeshData checks
 * the input, drops repeated triangles and takes one of two paths: analyze when the property
 * creategeom is 1, otherwise a plain copy of the triangles. Progress from the factory comes back
 * through GeomImportSimpleProgress, which maps it to a part of the whole run. The Mesh3Enrich
 * constructor goes straight to analyze without these steps.
 */
#include "tqgeom/geom3.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/exception.h"
#include "tqutil/hashutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vngeom {

namespace {

// The triangles' point indices lie among the points and the labels, when given, fit them.
void geommeshimportdriverCheck(const Array<double, 2>& points, const Array<int, 2>& tri,
                               const std::vector<int>& triLabel)
{
    const std::size_t n = tri.dims()[1];
    const auto pointCount = static_cast<long long>(points.dims()[1]);
    // A list without triangles passes whatever its row count; otherwise the later reads of
    // tri(0..2, e) rely on exactly three rows.
    const bool rowsFit = n == 0 || tri.dims()[0] == 3;
    const bool labelsFit = triLabel.empty() || triLabel.size() == n;
    // This has to precede the search for duplicates, which passes the last point index to its hash
    // set and uses the corners as keys.
    const bool indicesFit = std::all_of(tri.data(), tri.data() + tri.numel(),
                                        [pointCount](int p) { return p >= 0 && p < pointCount; });
    if (!rowsFit || !labelsFit || !indicesFit)
        throw vnbase::Exception("geommeshimport", __LINE__, "Mesh_to_import_is_invalid",
                                "Triangles do not fit the points or the labels");
}

// The columns of tri that repeat no earlier triangle in any corner order.
std::vector<std::size_t> geommeshimportdriverDistinct(const Array<double, 2>& points, const Array<int, 2>& tri)
{
    const std::size_t n = tri.dims()[1];
    VnIntHashSet seen(3, static_cast<int>(points.dims()[1]) - 1, static_cast<unsigned int>(n), false, true);
    std::vector<std::size_t> kept;
    // Going forward keeps the first of equal triangles and leaves kept ascending, which the
    // in-place label compaction in createMeshData needs. Columns (0,1,2), (2,0,1), (1,2,3) give
    // kept = {0, 2}.
    for (std::size_t e = 0; e < n; ++e) {
        int key[3] = {tri(0, e), tri(1, e), tri(2, e)};
        if (seen.insert(key).second)
            kept.push_back(e);
    }
    return kept;
}

}  // namespace

// Both tri and triLabel are changed for the caller: afterwards they hold the distinct triangles in
// their first order. The results go to the member arrays.
void GeomMeshImport::createMeshData(const Array<double, 2>& points, Array<int, 2>& tri, std::vector<int>& triLabel,
                                    vnbase::Prop& prop, vnutil::RunInfo& runInfo, vnutil::RunLog& runLog,
                                    double progressTo)
{
    geommeshimportdriverCheck(points, tri, triLabel);
    const std::vector<std::size_t> kept = geommeshimportdriverDistinct(points, tri);
    const std::size_t duplicates = tri.dims()[1] - kept.size();
    Array<int, 2> distinct(3, static_cast<int>(kept.size()));
    for (std::size_t j = 0; j < kept.size(); ++j)
        for (std::size_t k = 0; k < 3; ++k)
            distinct(k, j) = tri(k, kept[j]);
    tri = std::move(distinct);
    if (!triLabel.empty()) {
        // Compacting in place works because kept[j] >= j, so no label is overwritten before it is
        // read. With kept = {0, 1, 3}, label 3 moves to position 2 and the resize cuts off the
        // rest.
        for (std::size_t j = 0; j < kept.size(); ++j)
            triLabel[j] = triLabel[kept[j]];
        triLabel.resize(kept.size());
    }
    if (duplicates > 0)
        runLog.addWarning("There are " + std::to_string(duplicates) + " duplicated triangles.");
    if (runInfo.isActive())
        runInfo.setProgressMessage("Partitioning_boundary_mesh_into_faces");
    const int n = static_cast<int>(kept.size());
    if (prop.got("creategeom") && prop.getInt("creategeom") == 1) {
        // One row of zeros and one of ones, with an entry per distinct triangle; the sizes must
        // follow kept, not the incoming column count. The quad arguments are passed empty, as the
        // input has triangles alone.
        std::vector<std::vector<int>> upDown{std::vector<int>(kept.size(), 0), std::vector<int>(kept.size(), 1)};
        vnvec::TqBoolVector keepFace;
        std::map<int, int> newFaceParent;
        analyze(points, tri, triLabel, {}, upDown, Array<double, 2>(2, n), Array<int, 2>(4, 0), {}, {},
                std::vector<std::vector<int>>(2),
                Array<double, 2>(2, 0), keepFace, newFaceParent, prop, runInfo, runLog, 0.0, progressTo);
        return;
    }
    // The member arrays are reset first, so a second call on the same object starts afresh instead
    // of appending to the earlier result.
    vtxPt = {{}};
    edgElem = {{}};
    edgParam = {{}};
    triParam = {{}};
    triUpDown = {{}};
    quadElem = {{}};
    quadParam = {{}};
    quadUpDown = {{}};
    edgEnt.clear();
    quadFac.clear();
    triElem.assign(3, {});
    triFac.clear();
    for (int j = 0; j < n; ++j) {
        const int c[3] = {tri(0, j), tri(1, j), tri(2, j)};
        // A triangle with a repeated corner is skipped here but stays in tri, so positions in
        // triElem can differ from columns of tri. triFac is filled after the same test and
        // therefore stays parallel to triElem.
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0])
            continue;
        for (std::size_t k = 0; k < 3; ++k)
            triElem[k].push_back(c[k]);
        if (!triLabel.empty())
            triFac.push_back(triLabel[static_cast<std::size_t>(j)]);
    }
}

// tri is taken by value because createMeshData replaces it; the caller's array keeps its
// duplicates. The new geometry is appended to geoms, and entries already there stay.
void GeomMeshImport::createGeoms(const Array<double, 2>& points, Array<int, 2> tri, vnbase::Prop& prop,
                                 vnutil::RunInfo& runInfo, vnutil::RunLog& runLog, double progressFrom,
                                 double progressTo, std::vector<std::shared_ptr<Geom3>>& geoms)
{
    // The mesh data step ends after a fifth of the range and the factory gets the rest: a range of
    // 0.5 to 1.0 gives mid = 0.6.
    const double mid = progressFrom + 0.2 * (progressTo - progressFrom);
    std::vector<int> noLabels;
    createMeshData(points, tri, noLabels, prop, runInfo, runLog, mid);
    std::vector<double> coords[3];
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t p = 0; p < points.dims()[1]; ++p)
            coords[k].push_back(points(k, p));
    if (runInfo.isActive()) {
        runLog.setProgress(mid);
        runInfo.setProgressMessage("Analyzing_faces");
    }
    // One tag of -1 per vertex and per edge element. The outer vector is tested first since row 0
    // does not exist when it is empty.
    const std::vector<int> vtxTag(vtxPt.empty() ? 0 : vtxPt[0].size(), -1);
    const std::vector<int> edgTag(edgElem.empty() ? 0 : edgElem[0].size(), -1);
    GeomImportSimpleProgress sink(runInfo, runLog, mid, progressTo);
    // max_element must not be dereferenced on an empty triFac, which is what the plain path leaves
    // when there are no labels; faces is then empty too. A largest entry of 3 gives faces 0, 1, 2.
    const int m = triFac.empty() ? 0 : *std::max_element(triFac.begin(), triFac.end());
    std::vector<int> faces;
    for (int f = 0; f < m; ++f)
        faces.push_back(f);
    std::vector<ITolvexGeomUtil::MeshRecord> records;
    std::shared_ptr<Geom3> geom = tolvexGeomUtil()->createGeomFromMesh(
        coords[0], coords[1], coords[2], vtxPt, vtxTag, edgElem, edgParam, edgEnt, edgTag, triElem, triParam, triFac,
        triUpDown, records, faces, 1, sink);
    geoms.push_back(std::move(geom));
    if (runInfo.isActive())
        runLog.setProgress(progressTo);
}

// Only the addresses are kept, so runInfo and runLog must outlive this object.
GeomImportSimpleProgress::GeomImportSimpleProgress(vnutil::RunInfo& runInfo, vnutil::RunLog& runLog,
                                                   double progressFrom, double progressTo)
    : runInfo(&runInfo), runLog(&runLog), progressFrom(progressFrom), progressTo(progressTo)
{
}

GeomImportSimpleProgress::~GeomImportSimpleProgress() = default;

void GeomImportSimpleProgress::setTaskProgress(double progress)
{
    // Task progress 0 to 1 is mapped linearly to the given range: 0.5 in the range 0.2 to 1.0 is
    // logged as 0.6.
    if (runInfo->isActive())
        runLog->setProgress(progressFrom + progress * (progressTo - progressFrom));
}

double GeomImportSimpleProgress::getTaskProgress()
{
    // An empty range would divide by zero in the inverse mapping below, so it reports 0.
    if (!runInfo->isActive() || progressTo == progressFrom)
        return 0;
    return (runLog->getLastProgress() - progressFrom) / (progressTo - progressFrom);
}

}  // namespace vngeom

Mesh3Enrich::Mesh3Enrich() = default;

Mesh3Enrich::Mesh3Enrich(const Array<double, 2>& points, const Array<int, 2>& tri, const std::vector<int>& triLabel,
                         const std::vector<std::vector<double>>& triParamIn,
                         const std::vector<std::vector<int>>& triUpDownIn, const Array<double, 2>& triCurvIn,
                         const Array<int, 2>& quad, const std::vector<int>& quadLabel,
                         const std::vector<std::vector<double>>& quadParamIn,
                         const std::vector<std::vector<int>>& quadUpDownIn, const Array<double, 2>& quadCurvIn,
                         vnvec::TqBoolVector& keepFace, std::map<int, int> newFaceParent, vnbase::Prop& prop)
{
    // The run objects are local, so the caller gets no progress or log from this analysis.
    // newFaceParent is a copy, and changes to it end with the constructor, whereas keepFace is the
    // caller's own object.
    vnutil::RunInfo run;
    vnutil::RunLog log(run, true, false);
    analyze(points, tri, triLabel, triParamIn, triUpDownIn, triCurvIn, quad, quadLabel, quadParamIn, quadUpDownIn,
            quadCurvIn, keepFace, newFaceParent, prop, run, log, 0.0, 1.0);
}

Mesh3Enrich::~Mesh3Enrich() = default;
