/*
 * Stores drawing tables whose index rows refer to common point and normal tables, and merges
 * several such sets into one. The merging constructor checks the maps and then the parts before it
 * appends anything, so the append helpers can index without tests. Point and normal indices are
 * shifted by the counts already taken over, while domain numbers are translated by maps[d][j],
 * with d = 0 for VtxDom, 1 for EdgDom and 2 for TriDom, and j the part.
 */
#include "tqgeom/renderdata.h"

#include "tqutil/exception.h"

#include <cstddef>

namespace vngeom {

namespace {

constexpr const char* renderdataSource = "renderdata";

[[noreturn]] void refuseMerge(int line) { throw vnbase::Exception(renderdataSource, line, "Invalid_function_argument"); }

// The common length of exactly rows rows of a table; a table of another shape is refused.
template <typename Table>
std::size_t rowLength(const Table& table, std::size_t rows)
{
    if (table.size() != rows) refuseMerge(__LINE__);
    for (const auto& row : table)
        if (row.size() != table[0].size()) refuseMerge(__LINE__);
    // Reading row 0 needs rows to be at least 1; the callers pass 2 or 3.
    return table[0].size();
}

bool within(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// Refuses a part whose tables do not fit together or whose indices leave its tables or maps.
void checkPart(const RenderData* part, const std::vector<std::vector<std::vector<int>>>& maps, std::size_t j)
{
    // Comes first because the following lines dereference part.
    if (!part) refuseMerge(__LINE__);
    const std::size_t points = rowLength(part->getP(), 3);
    const std::size_t normals = rowLength(part->getN(), 3);
    const std::size_t triangles = rowLength(part->getTriP(), 3);
    const std::size_t segments = rowLength(part->getEdgP(), 2);
    // These tables are parallel, one entry per triangle, segment or vertex, so their lengths must
    // agree.
    if (rowLength(part->getTriN(), 3) != triangles || part->getTriDom().size() != triangles ||
        part->getEdgDom().size() != segments || part->getVtxDom().size() != part->getVtxP().size())
        refuseMerge(__LINE__);
    const auto allWithin = [](const std::vector<int>& indices, std::size_t n) {
        for (int i : indices)
            if (!within(i, n)) return false;
        return true;
    };
    for (const auto& row : part->getTriP())
        if (!allWithin(row, points)) refuseMerge(__LINE__);
    for (const auto& row : part->getTriN())
        if (!allWithin(row, normals)) refuseMerge(__LINE__);
    for (const auto& row : part->getEdgP())
        if (!allWithin(row, points)) refuseMerge(__LINE__);
    // Reads maps[0] to maps[2] at j unchecked, so the constructor must have tested the sizes of
    // maps before this call.
    if (!allWithin(part->getVtxP(), points) || !allWithin(part->getVtxDom(), maps[0][j].size()) ||
        !allWithin(part->getEdgDom(), maps[1][j].size()) || !allWithin(part->getTriDom(), maps[2][j].size()))
        refuseMerge(__LINE__);
}

// Appends the rows of from to those of to, each index shifted by offset.
template <typename Table>
void appendShifted(Table& to, const Table& from, typename Table::value_type::value_type offset)
{
    // The row count comes from to, which the constructor presizes; checkPart has made sure that
    // from has as many rows.
    for (std::size_t r = 0; r < to.size(); ++r)
        for (auto value : from[r]) to[r].push_back(value + offset);
}

// Each number is an index into map: 2 with the map {4, 7, 9} appends 9.
void appendMapped(std::vector<int>& to, const std::vector<int>& from, const std::vector<int>& map)
{
    for (int number : from) to.push_back(map[static_cast<std::size_t>(number)]);
}

}  // namespace

// Copies the tables without checking them; shapes and indices are tested when the object is merged
// as a part.
RenderData::RenderData(const Rows& P, const IndexRows& TriP, const Rows& N, const IndexRows& TriN,
                       const std::vector<int>& TriDom, const IndexRows& EdgP, const std::vector<int>& EdgDom,
                       const std::vector<int>& VtxP, const std::vector<int>& VtxDom)
    : P_(P), TriP_(TriP), N_(N), TriN_(TriN), TriDom_(TriDom), EdgP_(EdgP), EdgDom_(EdgDom), VtxP_(VtxP),
      VtxDom_(VtxDom)
{
}

// With no parts, the result has empty rows but the usual row counts.
RenderData::RenderData(const std::vector<std::shared_ptr<RenderData>>& parts,
                       const std::vector<std::vector<std::vector<int>>>& maps)
    : P_(3), TriP_(3), N_(3), TriN_(3), EdgP_(2)
{
    if (!parts.empty() && maps.size() < 3) refuseMerge(__LINE__);
    for (std::size_t d = 0; d < maps.size() && d < 3; ++d)
        if (maps[d].size() < parts.size()) refuseMerge(__LINE__);
    for (std::size_t j = 0; j < parts.size(); ++j) checkPart(parts[j].get(), maps, j);
    int points = 0;
    int normals = 0;
    for (std::size_t j = 0; j < parts.size(); ++j) {
        const RenderData& part = *parts[j];
        appendShifted(P_, part.P_, 0.0);
        appendShifted(N_, part.N_, 0.0);
        // points still holds the count before this part: after a first part with 4 points, index 1
        // of the second becomes 5.
        appendShifted(TriP_, part.TriP_, points);
        appendShifted(TriN_, part.TriN_, normals);
        appendShifted(EdgP_, part.EdgP_, points);
        for (int p : part.VtxP_) VtxP_.push_back(p + points);
        appendMapped(TriDom_, part.TriDom_, maps[2][j]);
        appendMapped(EdgDom_, part.EdgDom_, maps[1][j]);
        appendMapped(VtxDom_, part.VtxDom_, maps[0][j]);
        // The counts grow only after the part's indices are shifted; earlier, they would point
        // past its own points and normals.
        points += static_cast<int>(part.P_[0].size());
        normals += static_cast<int>(part.N_[0].size());
    }
}

}  // namespace vngeom
