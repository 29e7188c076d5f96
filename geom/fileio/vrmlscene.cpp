/*
 * Flattens a recorded scene into plain point and index lists. Recording appends operations to
 * ops_, with matrices kept apart in matrices_, and named ranges of operations can be used again.
 * resolve replays the list in order, carrying a current transformation and a current block of
 * points, and writes transformed points with renumbered faces. Because a replayed operation acts
 * on the state left by earlier ones, the order of recording decides the result.
 */
#include "vrmlscene.h"

#include <climits>
#include <cmath>

namespace vngeom {

namespace {

// Marks that no coordinate block is current yet; 0 cannot serve, as it is a valid first point.
constexpr std::size_t vrmlsceneNone = static_cast<std::size_t>(-1);
// Bounds the recursion of run, which also ends a range that reaches itself through a Use.
constexpr int vrmlsceneMaxUseDepth = 64;

// Matrices are row-major and act on column vectors, so the translation sits in elements 3, 7 and
// 11.
VrmlMatrix vrmlsceneIdentity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The result applies b to a point first and then a. c must start at zero because the loop
// accumulates into it.
VrmlMatrix vrmlsceneProduct(const VrmlMatrix& a, const VrmlMatrix& b)
{
    VrmlMatrix c{};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            for (int col = 0; col < 4; ++col)
                c[4 * r + col] += a[4 * r + k] * b[4 * k + col];
    return c;
}

VrmlMatrix vrmlsceneTranslation(double x, double y, double z)
{
    VrmlMatrix m = vrmlsceneIdentity();
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}

VrmlMatrix vrmlsceneScaling(const std::array<float, 3>& s)
{
    VrmlMatrix m = vrmlsceneIdentity();
    m[0] = s[0];
    m[5] = s[1];
    m[10] = s[2];
    return m;
}

// The rotation by angle about the axis (x, y, z); none about an axis of length 0.
VrmlMatrix vrmlsceneRotation(double x, double y, double z, double angle)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that a NaN length also yields the identity.
    if (!(length > 0))
        return vrmlsceneIdentity();
    x /= length;
    y /= length;
    z /= length;
    // For axis (0, 0, 2) and a quarter turn, z becomes 1, c is 0 and s is 1, so the point (1, 0,
    // 0) goes to (0, 1, 0).
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    return {t * x * x + c,     t * x * y - s * z, t * x * z + s * y, 0, t * x * y + s * z, t * y * y + c,
            t * y * z - s * x, 0,                 t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0,
            0,                 0,                 0,                 1};
}

VrmlMatrix vrmlsceneRotation(const std::array<float, 4>& r, double sign = 1)
{
    return vrmlsceneRotation(r[0], r[1], r[2], sign * r[3]);
}

}  // namespace

// Any type not matched by name is treated as a Transform.
VrmlMatrix vrmlNodeMatrix(std::string_view type, const VrmlTransformFields& f)
{
    if (type == "Translation")
        return vrmlsceneTranslation(f.translation[0], f.translation[1], f.translation[2]);
    if (type == "Rotation")
        return vrmlsceneRotation(f.rotation);
    if (type == "Scale")
        return vrmlsceneScaling(f.scaleFactor);
    if (type == "MatrixTransform") {
        VrmlMatrix m{};
        // The field is transposed while copying: its elements 12, 13 and 14 land in 3, 7 and 11,
        // where the translation is expected.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[4 * r + c] = f.matrix[static_cast<std::size_t>(4 * c + r)];
        return m;
    }
    // Transform: T C R SR S -SR -C, the last applied first.
    VrmlMatrix m = vrmlsceneTranslation(f.translation[0], f.translation[1], f.translation[2]);
    // Scaling by 2 about center (1, 0, 0) takes x = 2 to 1, then 2, then 3, while the center
    // itself stays put.
    for (const VrmlMatrix& next :
         {vrmlsceneTranslation(f.center[0], f.center[1], f.center[2]), vrmlsceneRotation(f.rotation),
          vrmlsceneRotation(f.scaleOrientation), vrmlsceneScaling(f.scaleFactor),
          vrmlsceneRotation(f.scaleOrientation, -1), vrmlsceneTranslation(-f.center[0], -f.center[1], -f.center[2])})
        m = vrmlsceneProduct(m, next);
    return m;
}

void VrmlScene::transform(const VrmlMatrix& m)
{
    // The operation takes matrices_.size() as its index, so it must be recorded before the matrix
    // is pushed.
    ops_.push_back({Op::Matrix, matrices_.size(), 0});
    matrices_.push_back(m);
}

void VrmlScene::use(const std::string& name)
{
    // An unknown name records nothing. The range is copied into the operation, so a later change
    // to the name's entry does not affect this use.
    const auto def = defs_.find(name);
    if (def != defs_.end())
        ops_.push_back({Op::Use, def->second.first, def->second.second});
}

// Executes operations for a single resolve call. It holds references to the scene and all four
// lists, so it must not outlive them.
class VrmlScene::Replay {
public:
    Replay(const VrmlScene& scene, const std::vector<double>& rawCoords, const std::vector<int>& rawIndices,
           std::vector<double>& coords, std::vector<int>& indices)
        : scene_(scene), rawCoords_(rawCoords), rawIndices_(rawIndices), coords_(coords), indices_(indices),
          budget_(4 * (rawCoords.size() + rawIndices.size()) + 1000000)
    {
    }

    // Runs the half-open range [from, to). State changes made inside a used range persist after it
    // unless the range restores them; false aborts the whole replay.
    bool run(std::size_t from, std::size_t to, int depth)
    {
        for (std::size_t k = from; k < to; ++k) {
            const Op& op = scene_.ops_[k];
            switch (op.kind) {
            case Op::Coords:
                state_.first = op.a;
                state_.count = op.b;
                break;
            case Op::Faces:
                if (!faces(op.a, op.b))
                    return false;
                break;
            case Op::Matrix:
                // Multiplying on the right makes the newest matrix act on points first, inside
                // those already in force.
                state_.m = vrmlsceneProduct(state_.m, scene_.matrices_[op.a]);
                state_.moved = true;
                break;
            case Op::Save:
                saved_.push_back({state_, op.a == 1});
                break;
            case Op::Restore:
                // A Restore without a matching Save is ignored. The entry is copied before
                // pop_back destroys it.
                if (!saved_.empty()) {
                    const auto [state, all] = saved_.back();
                    saved_.pop_back();
                    // A partial restore brings back only the transformation, so a coordinate block
                    // chosen since the Save stays current.
                    if (all)
                        state_ = state;
                    else
                        state_.m = state.m, state_.moved = state.moved;
                }
                break;
            case Op::Use:
                if (depth >= vrmlsceneMaxUseDepth || !run(op.a, op.b, depth + 1))
                    return false;
                break;
            }
        }
        return true;
    }

    bool placed() const { return placed_; }

private:
    struct State {
        std::size_t first = vrmlsceneNone;
        std::size_t count = 0;
        VrmlMatrix m = vrmlsceneIdentity();
        // Set by any matrix, even an identity, and it rules out sharing of copied points.
        bool moved = false;
    };

    bool spend(std::size_t values)
    {
        // Comparing before subtracting keeps the unsigned budget from wrapping.
        if (values > budget_)
            return false;
        budget_ -= values;
        return true;
    }

    // The output point number of the current Coordinate3's first point under the current
    // transformation; untransformed points are copied once.
    bool copy(std::size_t& offset)
    {
        // Reusing an earlier copy costs no budget. Transformed points are written anew for each
        // face set.
        if (!state_.moved) {
            if (const auto known = identity_.find(state_.first); known != identity_.end()) {
                offset = known->second;
                return true;
            }
        }
        if (!spend(3 * state_.count))
            return false;
        offset = coords_.size() / 3;
        const double* p = rawCoords_.data() + 3 * state_.first;
        const VrmlMatrix& m = state_.m;
        for (std::size_t i = 0; i < state_.count; ++i, p += 3) {
            if (!state_.moved) {
                coords_.insert(coords_.end(), p, p + 3);
                continue;
            }
            // Only the top three rows are used; there is no division by a fourth coordinate.
            for (int r = 0; r < 3; ++r)
                coords_.push_back(m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3]);
        }
        if (!state_.moved)
            identity_.emplace(state_.first, offset);
        return true;
    }

    bool faces(std::size_t first, std::size_t count)
    {
        std::size_t offset = 0;
        const bool standing = state_.first != vrmlsceneNone;
        placed_ = placed_ || standing;
        if ((standing && !copy(offset)) || !spend(count))
            return false;
        for (std::size_t k = first; k < first + count; ++k) {
            const int index = rawIndices_[k];
            // With offset 100 and 8 points, index 7 becomes 107, while 8 becomes INT_MIN. That
            // value is neither -1 nor a point number, so a check like the one in VrmlReader's
            // constructor rejects it.
            const bool inside = standing && index >= 0 && static_cast<std::size_t>(index) < state_.count &&
                                offset + static_cast<std::size_t>(index) <= static_cast<std::size_t>(INT_MAX);
            indices_.push_back(index == -1 ? -1 : inside ? static_cast<int>(offset + static_cast<std::size_t>(index))
                                                         : INT_MIN);
        }
        return true;
    }

    const VrmlScene& scene_;
    const std::vector<double>& rawCoords_;
    const std::vector<int>& rawIndices_;
    std::vector<double>& coords_;
    std::vector<int>& indices_;
    std::size_t budget_;
    State state_;
    std::vector<std::pair<State, bool>> saved_;
    // Maps a block's first raw point to its first output point, for untransformed copies only.
    std::map<std::size_t, std::size_t> identity_;
    bool placed_ = false;
};

bool VrmlScene::resolve(const std::vector<double>& rawCoords, const std::vector<int>& rawIndices,
                        std::vector<double>& coords, std::vector<int>& indices) const
{
    // The outputs are cleared before the raw lists are read, so they must be different vectors.
    // After a false return they may hold partial results.
    coords.clear();
    indices.clear();
    Replay replay(*this, rawCoords, rawIndices, coords, indices);
    if (!replay.run(0, ops_.size(), 0))
        return false;
    // No face set had a current coordinate block, so the raw lists are passed on unchanged,
    // replacing whatever the replay wrote.
    if (!replay.placed()) {
        coords = rawCoords;
        indices = rawIndices;
    }
    return true;
}

}  // namespace vngeom
