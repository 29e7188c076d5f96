#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vngeom {

// A 4 x 4 transformation of points p' = M p, row-major.
using VrmlMatrix = std::array<double, 16>;

// The fields of a VRML 1.0 transformation node, at their defaults until read.
struct VrmlTransformFields {
    std::array<float, 3> translation{0, 0, 0};
    std::array<float, 4> rotation{0, 0, 1, 0};
    std::array<float, 3> scaleFactor{1, 1, 1};
    std::array<float, 4> scaleOrientation{0, 0, 1, 0};
    std::array<float, 3> center{0, 0, 0};
    // MatrixTransform's matrix as the file gives it: row vectors, the translation in the last row.
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The matrix of a Transform, Translation, Rotation, Scale or MatrixTransform node.
VrmlMatrix vrmlNodeMatrix(std::string_view type, const VrmlTransformFields& fields);

// The traversal of a VRML 1.0 scene, recorded while it is parsed and replayed afterwards: every
// IndexedFaceSet indexes the Coordinate3 current where it stands, its points carried by the
// transformation accumulated there; a Separator saves and restores both, a TransformSeparator
// the transformation; a USE replays the node its name was last defined for.
class VrmlScene {
public:
    // The points of a Coordinate3: count points from first (in points) of the raw point list.
    void coordinates(std::size_t first, std::size_t count) { ops_.push_back({Op::Coords, first, count}); }
    // The coordIndex values of an IndexedFaceSet: count from first of the raw index list.
    void faces(std::size_t first, std::size_t count) { ops_.push_back({Op::Faces, first, count}); }
    void transform(const VrmlMatrix& m);
    // Saves the current Coordinate3 and transformation, or the transformation alone.
    void saveAll() { ops_.push_back({Op::Save, 1, 0}); }
    void saveTransform() { ops_.push_back({Op::Save, 0, 0}); }
    // Restores what the last save saved.
    void restore() { ops_.push_back({Op::Restore, 0, 0}); }
    // The position a node's recording starts at, for define.
    std::size_t mark() const { return ops_.size(); }
    // Names what was recorded since mark.
    void define(const std::string& name, std::size_t mark) { defs_[name] = {mark, ops_.size()}; }
    // Replays the node last defined under the name; a name not defined is passed over.
    void use(const std::string& name);

    // The points and indices of the scene: each Coordinate3 in use copied once per transformation
    // it is used under, the indices of each face set moved onto its copy (-1 kept; an index
    // outside its Coordinate3 becomes INT_MIN). With no face set on any Coordinate3 the raw
    // points and indices are handed over as they are. False when the replay nests USE deeper
    // than 64 or would make more than four times the raw values and a million more.
    bool resolve(const std::vector<double>& rawCoords, const std::vector<int>& rawIndices, std::vector<double>& coords,
                 std::vector<int>& indices) const;

private:
    struct Op {
        enum Kind { Coords, Faces, Matrix, Save, Restore, Use } kind;
        std::size_t a, b;
    };
    class Replay;

    std::vector<Op> ops_;
    std::vector<VrmlMatrix> matrices_;
    std::map<std::string, std::pair<std::size_t, std::size_t>> defs_;
};

}  // namespace vngeom
