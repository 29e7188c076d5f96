#pragma once

#include "tqdatacarrier/adjacent.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// What the render-draw algorithms share about entity lists and curve polylines.
namespace vngeom::renderdraw {

// Whether every listed number lies in [0, count); the largest counts from 0, so an empty list
// passes only when count is positive.
inline bool listWithin(const std::vector<int>& entities, int count)
{
    const int largest = entities.empty() ? 0 : *std::max_element(entities.begin(), entities.end());
    return largest < count && std::none_of(entities.begin(), entities.end(), [](int e) { return e < 0; });
}

// Resizes out to the list, then refuses a list holding a number outside [0, count) with
// "Invalid_function_argument" of the source.
template <typename Entry>
void sizeListed(const std::vector<int>& entities, int count, std::vector<Entry>& out, const char* source)
{
    out.resize(entities.size());
    if (!listWithin(entities, count)) throw vnbase::Exception(source, __LINE__, "Invalid_function_argument");
}

// sizeListed, then write(entity, entry) for each listed entity that has render data.
template <typename Entity, typename Entry, typename Write>
void writeValidEntries(const std::vector<int>& entities, int count, std::vector<Entry>& out, const char* source,
                       Entity&& entity, Write&& write)
{
    sizeListed(entities, count, out, source);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto& item = entity(entities[i]);
        if (item.isValid()) write(item, out[i]);
    }
}

// The element entry of a polyline of n vertices: s, s + 1 for each segment s.
inline void segmentPairs(int n, std::vector<int>& entry)
{
    const int segments = std::max(n - 1, 0);
    entry.resize(2 * static_cast<std::size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        entry[2 * s] = s;
        entry[2 * s + 1] = s + 1;
    }
}

// The per-entity element entries of the render arrays: {0} per point (unchecked), the segment
// pairs of each valid curve, the triangle array of each valid face or sheet; another dimension
// is "Unsupported_dimension" of the source after out was resized.
template <typename CurveOf, typename FaceOf>
void writeRenderElements(int dim, const std::vector<int>& entities, std::vector<std::vector<int>>& out,
                         const char* source, int curves, CurveOf&& curveOf, int faces, FaceOf&& faceOf)
{
    switch (dim) {
    case 0:
        out.resize(entities.size());
        for (auto& entry : out) entry = {0};
        return;
    case 1:
        writeValidEntries(entities, curves, out, source, curveOf, [](const auto& curve, std::vector<int>& entry) {
            segmentPairs(static_cast<int>(curve.getVertexArray().size()), entry);
        });
        return;
    case 2:
        writeValidEntries(entities, faces, out, source, faceOf,
                          [](const auto& face, std::vector<int>& entry) { entry = face.getTriangleArray(); });
        return;
    default:
        out.resize(entities.size());
        throw vnbase::Exception(source, __LINE__, "Unsupported_dimension");
    }
}

// The start and end point of curve c from its first curve-to-point entry's orientation (+1:
// that entry starts the curve, -1: it ends it); false when the curve has fewer than two entries.
inline bool curveEnds(const vndatacarrier::Adjacent& curvePoints, int c, std::pair<int, int>& ends)
{
    if (curvePoints.getNumberOfAdjacents(c) < 2) return false;
    const int* points = curvePoints.getAdjacents(c);
    const int orientation = curvePoints.getAdjacentOrientations(c)[0];
    ends = {orientation == 1 ? points[0] : points[1], orientation == -1 ? points[0] : points[1]};
    return true;
}

// Calls write(first, second) for the n - 1 segments of a polyline of n vertices from the
// coordinate start to the coordinate end; interior vertex k becomes a new coordinate through
// append(k), which returns its index.
template <typename Append, typename Write>
void polylineSegments(std::size_t n, int start, int end, Append&& append, Write&& write)
{
    int first = start;
    for (std::size_t s = 0; s + 1 < n; ++s) {
        const int second = s + 2 < n ? append(s + 1) : end;
        write(first, second);
        first = second;
    }
}

}  // namespace vngeom::renderdraw
