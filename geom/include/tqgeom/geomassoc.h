#pragma once

#include "tqarray/sparse.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

class AssocAdjInfo;
class Geom;

namespace vngeom {

class DomAdj;
enum Direction : int;

// The association map of one geometry operation: maps[o][i] relates the input entities of
// dimension i (columns) to the output entities of dimension o (rows) with +1 for a kept and
// -1 for a reversed orientation. At the top dimension index 0 is the exterior and domains
// count from 1. extraDomainMap is a second domain map, shaped like maps[s][s], kept apart.
// Signed entity labels: l >= 0 is entity l kept, l < 0 entity ~l reversed.
// Failures are vnbase::Exception with the source name "geomassoc".
class TQGEOM_API GeomAssoc {
public:
    // The newest version of the integer record.
    static constexpr int VERSION = 3;
    // The entity a signed label names, and the orientation it stands for.
    static constexpr int decode(int label) { return label < 0 ? ~label : label; }
    static constexpr double signOf(int label) { return label < 0 ? -1.0 : 1.0; }
    using iterator = std::vector<int>::const_iterator;

    std::vector<std::vector<Sparse>> maps;
    Sparse extraDomainMap;

    // Construction, maps, identities, serialization: geomassoc.cpp.
    // sdim + 1 output dimensions with sdim + 1 empty maps each; -1 gives no dimension.
    explicit GeomAssoc(int sdim);
    // maps[d][d] is nOut[d] x nIn[d] with one entry per pair (column, signed row label) of
    // *pairs[d]; the top counts include the exterior.
    GeomAssoc(const std::vector<std::vector<std::pair<int, int>>*>& pairs, const std::vector<int>& nIn,
              const std::vector<int>& nOut);
    // One record filling all of data; integers left over are "Internal_geometry_error".
    GeomAssoc(int version, const std::vector<int>& data);
    // One record from it on; it is left just behind the record.
    GeomAssoc(int version, const std::vector<int>& data, iterator& it);
    GeomAssoc(const GeomAssoc&) = default;
    GeomAssoc& operator=(const GeomAssoc&) = default;

    // Setters: each replaces one whole matrix; indices must lie inside the given sizes.
    // Output entity k comes from decode(labels[k]), signed by the label.
    void setAssocMapFromLabels(int d, const std::vector<int>& labels, int nIn, int nOut);
    void setAssocMapFromLabels(int d, const std::vector<int>& labels, int nIn);
    // Input entity k goes to output entity image[k] (kept); a negative image means none.
    void setAssocMap(int d, const std::vector<int>& image, int nOut);
    // The domain map, nOutDom x (labels.size() - offset): column c to row labels[offset + c],
    // a negative label to the exterior. A label >= nOutDom is refused before any change.
    void setDomainAssocMap(const std::vector<int>& labels, int nOutDom, int offset);
    void setAssocMapFromTriplet(int o, int i, const std::vector<unsigned long>& rows,
                                const std::vector<unsigned long>& cols, const std::vector<double>& values, int m,
                                int n);

    // Identities of nEnt[d] entities (plus the exterior at the top); with reverseBoundary and
    // at least two dimensions the boundary entities (edges in 2D, faces in 3D) map reversed.
    static std::shared_ptr<GeomAssoc> createIdentity(const std::vector<int>& nEnt, bool reverseBoundary);
    // maps[d][d] = eye(nOut[d] + t, nIn[d] + t), t = 1 at the top dimension.
    static std::shared_ptr<GeomAssoc> createGenIdentity(const std::vector<int>& nIn, const std::vector<int>& nOut);

    // Assigns both members to the object target holds, so every holder of it sees them.
    void duplicate(std::shared_ptr<GeomAssoc>& target) const;

    // Debug text: every diagonal and every non-empty map, then a non-empty extra map.
    std::ostream& toStream(std::ostream& out) const;
    // "MxN" of every diagonal map, separated by one blank.
    std::ostream& sizeToStream(std::ostream& out) const;

    // The integer record of version 0 to 3, appended to out.
    void getSerialization(int version, std::vector<int>& out) const;
    // Reads one record from it on; a failure leaves this map partly filled.
    void fromSerialization(int version, const std::vector<int>& data, iterator& it);

    // Algebra: geomassocalgebra.cpp.
    // Queries of the algebra. A map counts as present when diagonal or holding an entry.
    // True when nothing but exterior associations is carried.
    bool isPracticallyEmpty() const;
    bool isPracticallyEmpty(int d) const;
    bool isDimensionallyDiagonal() const;
    // Columns (rows) of the diagonal maps, the exterior not counted at the top dimension.
    void getNumInputEnt(std::vector<int>& n) const;
    void getNumOutputEnt(std::vector<int>& n) const;
    bool checkCompat(const std::vector<int>& nOut, const std::vector<int>& nIn, int upTo) const;
    // The column of the first stored entry in row outEnt.
    static int getInputEntity(const Sparse& m, int outEnt);
    // A copy of maps[o][i]; at the top diagonal with withExtra, plus the extra map.
    Sparse getAssocMap(int o, int i, bool withExtra) const;

    // Derived maps; the extra map is not carried over.
    // A 3D map of a 2D one: the 2D domains without the exterior become faces.
    std::shared_ptr<GeomAssoc> createEmbedMap() const;
    // The 2D map of dimensions a to a + 2.
    std::shared_ptr<GeomAssoc> create2DMap(int a) const;
    // maps[o + 1][i + 1] of the result is maps[o][i].
    std::shared_ptr<GeomAssoc> createSectionMap() const;

    // In place: diagonal and extra maps transposed.
    void transpose();
    // this = first after second, signs of summed paths, extra maps composed; the dimension
    // counts must agree (checked after the products).
    void composeAssoc(const GeomAssoc& first, const GeomAssoc& second);
    // The same with the extra maps folded into the top factors when withExtra; no dimension
    // check, this extra map unchanged.
    void composeAssoc(const GeomAssoc& first, const GeomAssoc& second, bool withExtra);
    void sum(const GeomAssoc& a, const GeomAssoc& b);
    // Rows the outputs of a, columns the outputs of b, values the common inputs.
    void composeAncestorMaps(const GeomAssoc& a, const GeomAssoc& b, bool withExtra);
    void add(const GeomAssoc& other);
    // Row r of every present maps[d][i] times signs[r].
    void swapOutEntities(int d, const Vector& signs);
    // The extra map added into the domain map and cleared.
    void appendExtraDomainMap();
    static std::shared_ptr<GeomAssoc> addMany(const std::vector<std::shared_ptr<GeomAssoc>>& list);

    // Refinement: geomassocrefine.cpp.
    // Refinement of this coarse map from in to out into one input entity per output entity,
    // voting over end vertices, edges of faces, sides of boundary entities, part IDs and, with
    // both objects alive, vertex coordinates. out must be alive; in may be empty when inAdj is
    // given, an empty inAdj is taken from in. Every entry of the result is +1.
    std::shared_ptr<GeomAssoc> getRefinedMapping(const std::shared_ptr<Geom>& out, const std::shared_ptr<Geom>& in,
                                                 std::shared_ptr<AssocAdjInfo> inAdj) const;
    // maps[d] for d = 0 .. sdim: per output entity the input entity, or -1. At the domain
    // dimension entry k stands for the output domain number k - nVoidsOut and holds an input
    // domain number, none being -1 - (input finite voids). Without both snapshots only the
    // unambiguous entries are taken; on a failure the dimensions done so far stay in maps.
    void getEntityMaps(int sdim, const std::vector<int>& nEntOut, int nVoidsOut, const std::shared_ptr<Geom>& out,
                       const std::shared_ptr<AssocAdjInfo>& outAdj, const std::shared_ptr<Geom>& in,
                       const std::shared_ptr<AssocAdjInfo>& inAdj, std::vector<std::vector<int>>& maps) const;
    // Per edge of in, its output edges as one chain whose first edge keeps its direction in
    // maps[1][1]; empty for an edge without output. "TOLVEX_assertion_failure" for a closed loop.
    std::vector<std::vector<std::pair<int, Direction>>> getEdgInToOutPartMerg(const DomAdj& in,
                                                                             const DomAdj& out) const;

private:
    int numOut() const { return static_cast<int>(maps.size()); }
    int numIn() const { return maps.empty() ? 0 : static_cast<int>(maps.front().size()); }
    // Access: geomassoc.cpp.
    // maps[o][i], refusing a pair outside the map with "TOLVEX_assertion_failure".
    Sparse& at(int o, int i);
    const Sparse& at(int o, int i) const;
    bool has(int o, int i) const { return o >= 0 && o < numOut() && i >= 0 && i < numIn(); }
    bool present(int o, int i) const { return o == i || maps[o][i].getNnz() > 0; }
    void resizeTo(int nOut, int nIn);
    // Composition: geomassocalgebra.cpp.
    void composeMaps(const GeomAssoc& first, const GeomAssoc& second, bool withExtra);
    void composeExtraMaps(const GeomAssoc& first, const GeomAssoc& second);
};

}  // namespace vngeom
