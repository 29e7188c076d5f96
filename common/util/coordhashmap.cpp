/*
 * Maps points to ints so that a point also finds an entry stored in a neighbouring cell when it
 * lies close enough to that side of its own cell. insert quantises the point, looks up its own
 * cell, then tries the neighbours that direction() points to, and adds a key only if all of these
 * miss. A key's slot in keys_ is also the index of its block in values_, so the two must be
 * resized together.
 */
#include "tqutil/coordhashmap.h"

#include "tqutil/exception.h"
#include "tqutil/tbballoc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

constexpr int arrayBar = 2;

// Cell numbers, a copy of them and offsets for one call: fixed buffers up to 128 axes, one
// block of the array-level allocator above.
class Scratch {
public:
    explicit Scratch(unsigned dimension)
    {
        if (dimension <= fixedDimension) {
            offsets = fixedOffsets_;
            key = fixedKey_;
            own = fixedOwn_;
            return;
        }
        // The doubles come first so that they are aligned, followed by the two int arrays. With
        // 8-byte doubles and 4-byte ints, 200 axes take 1600 + 800 + 800 bytes.
        block_ = allocateByTbbLevel(dimension * (sizeof(double) + 2 * sizeof(int)), arrayBar);
        if (block_ == nullptr)
            throw std::bad_alloc();
        offsets = static_cast<double*>(block_);
        key = reinterpret_cast<int*>(offsets + dimension);
        own = key + dimension;
    }
    ~Scratch()
    {
        if (block_ != nullptr)
            freeByTbbLevel(block_, arrayBar);
    }
    // The pointers may refer to the object's own buffers, and the destructor frees the block, so a
    // member-wise copy would dangle or free twice.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    double* offsets;
    int* key;
    int* own;

private:
    static constexpr unsigned fixedDimension = 128;
    void* block_ = nullptr;
    double fixedOffsets_[fixedDimension];
    int fixedKey_[fixedDimension];
    int fixedOwn_[fixedDimension];
};

// Neighbouring cell number, wrapping like the key hash does.
int step(int cell, int by)
{
    // Unsigned addition wraps, whereas signed overflow would be undefined.
    return static_cast<int>(static_cast<unsigned>(cell) + static_cast<unsigned>(by));
}

}  // namespace

// Cells are lengthScale * relativeCellSize wide and centred on whole multiples of that width. With
// 2 and 0.25, scale_ is 2, so coordinate 1.3 gives t = 2.6, cell 3 and offset -0.4. A zero
// lengthScale puts every finite point in cell 0.
CoordHashMap::CoordHashMap(unsigned int dimension, double lengthScale, unsigned int size, bool growable,
                           double relativeCellSize, double margin)
    : keys_(dimension, static_cast<int>(1.0 / relativeCellSize), size, growable, false),
      growable_(growable),
      dimension_(dimension),
      scale_(lengthScale == 0 ? 0.0 : 1.0 / (lengthScale * relativeCellSize)),
      upper_(0.5 - margin),
      lower_(-(0.5 - margin))
{
    keys_.setSortKeys(false);
    values_.assign(static_cast<std::size_t>(valueLength_) * keys_.getHashSize(), 0);
}

void CoordHashMap::quantise(const double* point, int* key, double* offsets) const
{
    for (unsigned i = 0; i < dimension_; ++i) {
        const double t = point[i] * scale_;
        const double cell = std::floor(t + 0.5);
        // Also refuses NaN and infinities; the lowest int is the key set's empty marker.
        if (!(cell > INT_MIN && cell <= INT_MAX))
            throw vnbase::Exception(__FILE__, __LINE__, "Internal_numerical_error", "Coordinate", point[i],
                                    "Coordinate not finite or out of range");
        key[i] = static_cast<int>(cell);
        offsets[i] = t - key[i];
    }
}

// Overwrites key and result even on a miss. Axes beyond the third keep their values, so neighbours
// are sought along the first three only.
bool CoordHashMap::occupied(std::pair<int, bool>& result, int* key, int c0, int c1, int c2) const
{
    key[0] = c0;
    if (dimension_ > 1)
        key[1] = c1;
    if (dimension_ > 2)
        key[2] = c2;
    result = keys_.lookup(key);
    return !result.second;
}

// Expects the point's own cell in key, and reads it before occupied() overwrites it. The square
// holds that cell and its three neighbours towards the offsets: for cell (5,7) with directions +
// and -, a = 5 and b = 6 give (5,6), (6,6), (6,7) and (5,7). The first hit wins, so the order of
// the corners matters.
void CoordHashMap::checkNeighbors(std::pair<int, bool>& result, int* key, double* offsets)
{
    const int a = direction(offsets[0]) < 0 ? step(key[0], -1) : key[0];
    const int b = direction(offsets[1]) < 0 ? step(key[1], -1) : key[1];
    const int square[4][2] = {{a, b}, {step(a, 1), b}, {step(a, 1), step(b, 1)}, {a, step(b, 1)}};
    const int k2 = dimension_ > 2 ? key[2] : 0;
    for (const auto& cell : square)
        if (occupied(result, key, cell[0], cell[1], k2))
            return;
    const int d2 = dimension_ == 3 ? direction(offsets[2]) : 0;
    if (d2 == 0)
        return;
    for (int i = 3; i >= 0; --i)
        if (occupied(result, key, square[i][0], square[i][1], step(k2, d2)))
            return;
}

bool CoordHashMap::findNeighbor(std::pair<int, bool>& result, int* key, const int* own, double* offsets)
{
    const int k0 = own[0];
    const int k1 = dimension_ > 1 ? own[1] : 0;
    const int k2 = dimension_ > 2 ? own[2] : 0;
    const int d0 = direction(offsets[0]);
    const int d1 = dimension_ > 1 ? direction(offsets[1]) : 0;
    const int d2 = dimension_ > 2 ? direction(offsets[2]) : 0;
    if (d0 != 0) {
        if (occupied(result, key, step(k0, d0), k1, k2))
            return true;
        if (d1 != 0) {
            key[0] = k0;
            checkNeighbors(result, key, offsets);
            return !result.second;
        }
        if (d2 == 0)
            return false;
        // a is the lower of the two cells on axis 0, so both are tried in the next layer whichever
        // way d0 points.
        const int a = d0 < 0 ? step(k0, -1) : k0;
        return occupied(result, key, a, k1, step(k2, d2)) || occupied(result, key, step(a, 1), k1, step(k2, d2));
    }
    if (d1 != 0) {
        return occupied(result, key, k0, step(k1, d1), k2) ||
               (d2 != 0 && (occupied(result, key, k0, step(k1, d1), step(k2, d2)) ||
                            occupied(result, key, k0, k1, step(k2, d2))));
    }
    return d2 != 0 && occupied(result, key, k0, k1, step(k2, d2));
}

// Returns the stored value and false on a match, leaving that value unchanged. A miss gives true,
// with a null pointer if doInsert is false. The pointer is into values_, so it lasts only until
// the next growth.
std::pair<int*, bool> CoordHashMap::insert(const double* point, int value, bool doInsert)
{
    Scratch scratch(dimension_);
    quantise(point, scratch.key, scratch.offsets);
    std::pair<int, bool> result = keys_.lookup(scratch.key);
    if (!result.second)
        return {&values_[static_cast<std::size_t>(result.first) * valueLength_], false};
    // The neighbour search overwrites both result and key, so the free slot and the cell are saved
    // first.
    const int ownSlot = result.first;
    std::copy_n(scratch.key, dimension_, scratch.own);
    if (findNeighbor(result, scratch.key, scratch.own, scratch.offsets))
        return {&values_[static_cast<std::size_t>(result.first) * valueLength_], false};
    if (!doInsert)
        return {nullptr, true};
    int slot = ownSlot;
    if (growable_ && keys_.needResize()) {
        grow();
        // Growth moves the slots, which makes ownSlot stale.
        slot = keys_.insert(scratch.own).first;
    } else {
        keys_.insert(scratch.own, ownSlot);
    }
    int* stored = &values_[static_cast<std::size_t>(slot) * valueLength_];
    *stored = value;
    return {stored, true};
}

void CoordHashMap::grow()
{
    const unsigned n = std::max(2u, 2 * keys_.getNInserted());
    std::vector<int> grown(static_cast<std::size_t>(valueLength_) * hashutil::getHashSize(n), 0);
    // Each block follows its key to the new slot. values_ must stay intact until rehash has
    // finished, hence the swap afterwards.
    keys_.rehash(n, [&](int from, int to) {
        std::copy_n(&values_[static_cast<std::size_t>(from) * valueLength_], valueLength_,
                    &grown[static_cast<std::size_t>(to) * valueLength_]);
    });
    values_.swap(grown);
}
