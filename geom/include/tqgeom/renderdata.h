#pragma once

#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <vector>

namespace vngeom {

// A display triangulation as flat tables, rows over all elements: point coordinates (3 rows),
// triangle corner points (3), normals (3), triangle corner normals (3), triangle face numbers,
// segment end points (2), segment edge numbers, vertex points and vertex numbers. Point and
// normal indices are 0-based positions in P and N.
class TQGEOM_API RenderData {
public:
    using Rows = std::vector<std::vector<double>>;
    using IndexRows = std::vector<std::vector<int>>;

    RenderData() = default;
    // Copies the tables as given.
    RenderData(const Rows& P, const IndexRows& TriP, const Rows& N, const IndexRows& TriN,
               const std::vector<int>& TriDom, const IndexRows& EdgP, const std::vector<int>& EdgDom,
               const std::vector<int>& VtxP, const std::vector<int>& VtxDom);
    // The parts one after another, their point and normal indices shifted past the earlier
    // parts' and their entity numbers mapped by maps[dimension][part] (vertices 0, edges 1,
    // faces 2). Input that does not fit (a null part, missing or uneven rows, a short maps
    // table, an index or number outside its table or map) is "Invalid_function_argument".
    RenderData(const std::vector<std::shared_ptr<RenderData>>& parts,
               const std::vector<std::vector<std::vector<int>>>& maps);

    const Rows& getP() const { return P_; }
    const IndexRows& getTriP() const { return TriP_; }
    const Rows& getN() const { return N_; }
    const IndexRows& getTriN() const { return TriN_; }
    const std::vector<int>& getTriDom() const { return TriDom_; }
    const IndexRows& getEdgP() const { return EdgP_; }
    const std::vector<int>& getEdgDom() const { return EdgDom_; }
    const std::vector<int>& getVtxP() const { return VtxP_; }
    const std::vector<int>& getVtxDom() const { return VtxDom_; }

private:
    Rows P_;
    IndexRows TriP_;
    Rows N_;
    IndexRows TriN_;
    std::vector<int> TriDom_;
    IndexRows EdgP_;
    std::vector<int> EdgDom_;
    std::vector<int> VtxP_;
    std::vector<int> VtxDom_;
};

}  // namespace vngeom
