/*
 * Finds which boxes meet, among themselves or against a query, through a sorted list of cell
 * codes. init lays a grid over the boxes, covers each with at most 2^dim cells of one power-of-two
 * size and sorts the cells' codes together with the box indices. A cell's code sorts after those
 * of all cells inside it with no other cell between, so containment becomes a search among
 * adjacent entries. The candidates are then tested by cell range and by their real bounds.
 */
#include "tqgeom/poscodeboxisect.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vngeom {

namespace {

template <class T>
void poscodeboxisectSortUnique(std::vector<T>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

bool agree(unsigned a, unsigned b, unsigned mask) { return ((a ^ b) & mask) == 0; }

// The cell ranges a and b meet on the first dim axes; without branches, as most do not.
bool rangesMeet(const std::array<std::uint16_t, 6>& a, const std::array<std::uint16_t, 6>& b, int dim)
{
    int meet = int(a[3] >= b[0]) & int(b[3] >= a[0]) & int(a[4] >= b[1]) & int(b[4] >= a[1]);
    if (dim == 3) meet &= int(a[5] >= b[2]) & int(b[5] >= a[2]);
    return meet != 0;
}

// Box::intersects of a with b on bounds copied as lower on the axes, then upper.
bool boundsMeet(const std::array<double, 6>& a, const std::array<double, 6>& b, int dim)
{
    // Touching bounds meet: on each axis b's lower bound lies in a, or a's lies in b. NaN fails
    // all the comparisons, so a box with NaN bounds meets nothing.
    for (int i = 0; i < dim; ++i) {
        const double l = b[i], u = b[3 + i];
        if (!((l <= a[3 + i] && l >= a[i]) || (u >= a[i] && l <= a[i]))) return false;
    }
    return true;
}

}  // namespace

PosCodeBoxIsect::PosCodeBoxIsect(const std::vector<std::shared_ptr<Box>>& boxes_) : boxes(boxes_) { init(); }

void PosCodeBoxIsect::init()
{
    // Each step needs the one before: grid, cell ranges, codes, sorted entries, index. A box
    // changed elsewhere afterwards leaves them stale until init runs again.
    minPos.assign(boxes.size(), vnvec::IVec<3>());
    maxPos.assign(boxes.size(), vnvec::IVec<3>());
    posCodes.clear();
    storedLevels = 0;
    dim = 0;
    const auto first = std::find_if(boxes.begin(), boxes.end(), coded);
    // No box of non-zero dimension: nothing to code, nothing found.
    if (first == boxes.end()) {
        indexEntries();
        return;
    }
    const int d = (*first)->getDim();
    if (d != 2 && d != 3) throw vnbase::Exception("poscodeboxisect", __LINE__, "TOLVEX_assertion_failure");
    for (const auto& b : boxes)
        if (coded(b) && b->getDim() != d)
            throw vnbase::Exception("poscodeboxisect", __LINE__, "TOLVEX_assertion_failure");
    dim = d;
    // Each level takes dim + 1 bits of a code, one coordinate bit per axis and a size flag above
    // them: 10 levels in 2D with flags at bits 2, 5, ..., 29, and 8 in 3D with flags at 3, 7, ...,
    // 31.
    levels = 32 / (dim + 1);
    levelMask = 0;
    for (int p = dim; p < 32; p += dim + 1) levelMask |= 1u << p;

    Box all;
    for (const auto& b : boxes)
        if (coded(b)) all.extend(*b);
    for (int i = 0; i < dim; ++i) {
        origin[i] = all.getMinCoord()[i];
        maxCell[i] = (1 << levels) - 1;
        // The lower limit avoids a division by zero when the boxes are all flat on this axis. The
        // greatest upper bound maps to about maxCell + 1, which getPos pulls back into the last
        // cell.
        scale[i] = (1 << levels) / std::max(all.getMaxCoord()[i] - origin[i], 1e-20);
    }
    setCellRanges();
    if (boxes.size() > 100) coarsen();

    std::vector<unsigned> codes;
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
        if (!coded(boxes[k])) continue;
        codes.clear();
        getPositionCodes(*boxes[k], minPos[k], maxPos[k], codes);
        for (unsigned code : codes) posCodes.emplace_back(code, k);
    }
    poscodeboxisectSortUnique(posCodes);
    // One bit per level in use, so that walkCode searches only for ancestors that can be stored.
    for (const auto& entry : posCodes) storedLevels |= 1u << levelOf(entry.first);

    indexEntries();
}

void PosCodeBoxIsect::indexEntries()
{
    bounds.assign(boxes.size(), Bounds());
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // Boxes that are not coded keep NaN bounds; their cell range of zeros alone would look
        // like a real one.
        bounds[k].fill(std::numeric_limits<double>::quiet_NaN());
        if (!coded(boxes[k])) continue;
        for (int i = 0; i < dim; ++i) {
            bounds[k][i] = boxes[k]->getMinCoord()[i];
            bounds[k][3 + i] = boxes[k]->getMaxCoord()[i];
        }
    }
    // About four entries per bucket.
    const int bits = std::clamp(static_cast<int>(std::bit_width(posCodes.size() / 4)), 1, 20);
    // A bucket is the top bits of a code: 1000 entries give bit_width(250) = 8, so 256 buckets and
    // a shift of 24. At least one bit keeps the shift below 32, as a shift by 32 is undefined.
    bucketShift = 32 - bits;
    bucketStarts.assign((std::size_t{1} << bits) + 1, 0);
    std::size_t at = 0;
    for (std::size_t b = 0; b + 1 < bucketStarts.size(); ++b) {
        while (at < posCodes.size() && (posCodes[at].first >> bucketShift) < b) ++at;
        bucketStarts[b] = static_cast<std::uint32_t>(at);
    }
    bucketStarts.back() = static_cast<std::uint32_t>(posCodes.size());
    entryCells.resize(posCodes.size());
    for (std::size_t e = 0; e < posCodes.size(); ++e) {
        const int k = posCodes[e].second;
        for (int i = 0; i < dim; ++i) {
            entryCells[e][i] = static_cast<std::uint16_t>(minPos[k][i]);
            entryCells[e][3 + i] = static_cast<std::uint16_t>(maxPos[k][i]);
        }
    }
}

void PosCodeBoxIsect::setCellRanges()
{
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        if (!coded(boxes[k])) continue;
        // With outside set from the start, getPos clamps each corner and never returns early.
        bool outside = true;
        minPos[k] = getPos(*boxes[k], true, outside);
        maxPos[k] = getPos(*boxes[k], false, outside);
    }
}

// A grid r times coarser along the axis in which the boxes are longest compared with the next.
void PosCodeBoxIsect::coarsen()
{
    // cellCodes sizes a box's cells by its longest side, so boxes long on one axis get cells that
    // are wide on the others too and take in many boxes that do not meet.
    double s[3] = {0, 0, 0};
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (coded(boxes[k]))
            for (int i = 0; i < dim; ++i) s[i] += roundDyadicUp(maxPos[k][i] - minPos[k][i]);
    int a = 0;
    for (int i = 1; i < dim; ++i)
        if (s[i] > s[a]) a = i;
    int b = a == 0 ? 1 : 0;
    for (int i = 0; i < dim; ++i)
        if (i != a && s[i] > s[b]) b = i;
    const double limit = static_cast<double>(boxes.size()) * (dim == 2 ? 32 : 16);
    if (!(s[a] > limit && s[b] > 0)) return;
    // For 200 boxes in 2D the limit is 6400; sums of 25600 and 800 give r = 25600 / 3200 = 8, and
    // maxCell falls from 1023 to 127. The ranges are then computed anew, before any code is made
    // from them.
    const int r = roundDyadicUp(s[a] / (4 * s[b]));
    if (r <= 1) return;
    scale[a] /= r;
    maxCell[a] = (maxCell[a] + 1) / r - 1;
    setCellRanges();
}

int PosCodeBoxIsect::roundDyadicUp(double x) const
{
    if (x <= 0) return 0;
    if (x <= 1) return 1;
    // The smallest power of two not below x, at most 2^levels: 5 gives 8.
    int p = 1;
    while (p < x && p < (1 << levels)) p *= 2;
    return p;
}

vnvec::IVec<3> PosCodeBoxIsect::getPos(const Box& box, bool lower, bool& outside) const
{
    vnvec::IVec<3> cell;
    const Array<double, 2>& corner = lower ? box.getMinCoord() : box.getMaxCoord();
    for (int i = 0; i < dim; ++i) {
        const double x = std::floor((corner[i] - origin[i]) * scale[i]);
        if (x > maxCell[i]) {
            // A lower corner at maxCell + 1 may still touch the greatest upper bound, so a query
            // is outside only from maxCell + 2 on. The cell returned with outside newly set is
            // incomplete.
            if (lower && !outside && x > maxCell[i] + 1.5) {
                outside = true;
                return cell;
            }
            cell[i] = maxCell[i];
        } else if (x >= 0) {
            cell[i] = static_cast<int>(x);
        } else {
            if (!lower && !outside) {
                outside = true;
                return cell;
            }
            cell[i] = 0;
        }
    }
    return cell;
}

unsigned PosCodeBoxIsect::getPosCodeContribution(unsigned c) const
{
    // Bit b moves to bit b * (dim + 1): in 2D, 5 becomes 1 + 64 = 65.
    c &= (1u << levels) - 1;
    if (dim == 3) {
        // Eight bits spread four apart.
        c = (c | c << 12) & 0x000F000Fu;
        c = (c | c << 6) & 0x03030303u;
        return (c | c << 3) & 0x11111111u;
    }
    if (dim == 2) {
        // Ten bits spread three apart.
        c = (c | c << 16) & 0x030000FFu;
        c = (c | c << 8) & 0x0300F00Fu;
        c = (c | c << 4) & 0x030C30C3u;
        return (c | c << 2) & 0x09249249u;
    }
    unsigned code = 0;
    for (; c != 0; c &= c - 1) code |= 1u << (std::countr_zero(c) * (dim + 1));
    return code;
}

unsigned PosCodeBoxIsect::getPosCode(int level, const vnvec::IVec<3>& cell) const
{
    unsigned code = 0;
    // In 2D the cell (4, 0) of level 2 has code 64 + 32 = 96. The unit cells inside it, x from 4
    // to 7 and y from 0 to 3, have codes from 64 to 91, so they sort just below it. This needs
    // coordinates that are multiples of the cell size.
    for (int i = 0; i < dim; ++i) code += getPosCodeContribution(static_cast<unsigned>(cell[i])) << i;
    if (level > 0) code += 1u << (dim + (level - 1) * (dim + 1));
    return code;
}

void PosCodeBoxIsect::getPositionCodes(const Box&, const vnvec::IVec<3>& lo, const vnvec::IVec<3>& hi,
                                       std::vector<unsigned>& codes) const
{
    unsigned found[8];
    codes.insert(codes.end(), found, found + cellCodes(lo, hi, found));
}

int PosCodeBoxIsect::cellCodes(const vnvec::IVec<3>& lo, const vnvec::IVec<3>& hi, unsigned* codes) const
{
    int e = 0;
    for (int i = 0; i < dim; ++i) e = std::max(e, hi[i] - lo[i]);
    if (e == 0) {
        codes[0] = getPosCode(0, lo);
        return 1;
    }
    // f becomes the least power of two above e, so the box touches at most two cells per axis. For
    // 3 to 5, e = 2 and f = 4: the cells start at 0 and 4.
    int f = 1, level = 0;
    while (f <= e && level < levels) f *= 2, ++level;
    vnvec::IVec<3> base;
    for (int i = 0; i < dim; ++i) base[i] = lo[i] & -f;
    vnvec::IVec<3> cells[8] = {base};
    int n = 1;
    for (int i = 0; i < dim; ++i) {
        if (hi[i] - base[i] < f) continue;
        // Doubles the cells so far, with the copies moved one cell up on this axis.
        for (int c = 0; c < n; ++c) {
            cells[n + c] = cells[c];
            cells[n + c][i] += f;
        }
        n *= 2;
    }
    for (int c = 0; c < n; ++c) codes[c] = getPosCode(level, cells[c]);
    return n;
}

unsigned PosCodeBoxIsect::getMaskForIntersection(unsigned code) const
{
    // Keeps the coordinate bits above the size flag, which are the ones shared by all cells
    // inside. Without a flag the cell is a unit cell and all coordinate bits count.
    const unsigned t = code & levelMask;
    if (t == 0) return ~levelMask;
    return (0u - 2u * t) & ~levelMask;
}

const PosCodeBoxIsect::Entry* PosCodeBoxIsect::firstNotBelow(unsigned code) const
{
    // When the bucket holds no such entry, the search ends at the start of the next bucket, which
    // is the right answer.
    const std::size_t bucket = code >> bucketShift;
    return std::lower_bound(posCodes.data() + bucketStarts[bucket], posCodes.data() + bucketStarts[bucket + 1], code,
                            [](const Entry& entry, unsigned c) { return entry.first < c; });
}

template <class VisitRun>
void PosCodeBoxIsect::walkCode(unsigned code, const VisitRun& visitRun) const
{
    const Entry* begin = posCodes.data();
    const Entry* end = begin + posCodes.size();
    const Entry* own = firstNotBelow(code);
    // Stored cells that contain the code's cell or equal it, by descending code: its ancestors
    // from the top level down to its own, one code each.
    struct Run {
        const Entry *first, *last;
    };
    Run runs[sizeof(unsigned) * 8 + 1];
    int count = 0;
    const int level = levelOf(code);
    // The code's own level is handled apart, since ancestorCode needs a level of at least 1.
    for (int l = level; l <= levels; ++l) {
        if ((storedLevels & (1u << l)) == 0) continue;
        const unsigned key = l == level ? code : ancestorCode(code, l);
        const Entry* first = l == level ? own : firstNotBelow(key);
        const Entry* last = first;
        while (last != end && last->first == key) ++last;
        runs[count++] = {first, last};
    }
    const auto position = [begin](const Entry* entry) { return static_cast<std::size_t>(entry - begin); };
    // Runs were gathered from small cells to large; taking them from the back visits the entries
    // by descending code.
    while (count > 0) {
        const Run& run = runs[--count];
        visitRun(position(run.first), position(run.last));
    }
    // Stored cells inside it, directly below it in the order. With at most one size flag, those
    // are the codes from the code's coordinate bits above its flag, all lower bits clear, up to it.
    const unsigned mask = getMaskForIntersection(code);
    const unsigned flags = code & levelMask;
    const Entry* below = own;
    // Code 96 in 2D gives the entries from 64 up to, but not including, 96. A code with several
    // flags has no such plain range and is scanned backwards instead.
    if ((flags & (flags - 1)) == 0)
        below = firstNotBelow(code & mask);
    else
        while (below != begin && agree((below - 1)->first, code, mask)) --below;
    visitRun(position(below), position(own));
}

void PosCodeBoxIsect::calculateIntersectionsForPosCode(unsigned code, std::vector<int>& found) const
{
    // Appends raw candidates: no bounds are tested, and a box may appear more than once.
    walkCode(code, [&](std::size_t first, std::size_t last) {
        while (last != first) found.push_back(posCodes[--last].second);
    });
}

int PosCodeBoxIsect::levelOf(unsigned code) const
{
    const unsigned flag = code & levelMask;
    return flag == 0 ? 0 : (std::countr_zero(flag) - dim) / (dim + 1) + 1;
}

unsigned PosCodeBoxIsect::ancestorCode(unsigned code, int level) const
{
    // 64 bits, as level 8 in 3D shifts by 32. In 2D the unit cell (7, 3) has code 91, and its
    // ancestor at level 2 is 64 + 32 = 96.
    const std::uint64_t below = (std::uint64_t{1} << (level * (dim + 1))) - 1;
    return (code & ~levelMask & ~static_cast<unsigned>(below)) | 1u << (dim + (level - 1) * (dim + 1));
}

bool PosCodeBoxIsect::intersect(int i, int j) const
{
    // With no axis to compare, boundsMeet would answer true.
    if (dim == 0) return false;
    for (int a = 0; a < dim; ++a)
        if (maxPos[i][a] < minPos[j][a] || maxPos[j][a] < minPos[i][a]) return false;
    return boundsMeet(bounds[i], bounds[j], dim);
}

void PosCodeBoxIsect::calculateIntersections(std::vector<std::pair<int, int>>& pairs, bool symmetric) const
{
    for (std::size_t e = posCodes.size(); e-- > 1;) {
        const auto [code, i] = posCodes[e];
        const unsigned mask = getMaskForIntersection(code);
        // The entries inside e's cell or equal to it end at the first that disagrees. Box i thus
        // has the larger cell or, at equal size, the higher index, so a pair comes out in one
        // order only, however many cells the boxes share.
        for (std::size_t f = e; f-- > 0 && agree(posCodes[f].first, code, mask);) {
            const int j = posCodes[f].second;
            if (!rangesMeet(entryCells[e], entryCells[f], dim) || !boundsMeet(bounds[i], bounds[j], dim)) continue;
            pairs.emplace_back(i, j);
            if (symmetric) pairs.emplace_back(j, i);
        }
    }
    // Boxes can share several cells, hence the repeats. Pairs already in the list on entry are
    // sorted in with the new ones.
    poscodeboxisectSortUnique(pairs);
}

// The candidates of the query's codes, kept when their cell ranges meet the query's (the cells
// grow with the coordinates) and their boxes meet it.
void PosCodeBoxIsect::calculateIntersectionsFor(const Box& query, std::vector<int>& found) const
{
    if (query.getDim() == 0 || posCodes.empty()) return;
    if (query.getDim() != dim) throw vnbase::Exception("poscodeboxisect", __LINE__, "Internal_error_geometry_decomposition");
    bool outside = false;
    const vnvec::IVec<3> lo = getPos(query, true, outside);
    const vnvec::IVec<3> hi = getPos(query, false, outside);
    if (outside) return;
    CellRange cells{};
    Bounds box{};
    for (int i = 0; i < dim; ++i) {
        cells[i] = static_cast<std::uint16_t>(lo[i]);
        cells[3 + i] = static_cast<std::uint16_t>(hi[i]);
        box[i] = query.getMinCoord()[i];
        box[3 + i] = query.getMaxCoord()[i];
    }
    unsigned codes[8];
    const int n = cellCodes(lo, hi, codes);
    // An offset and not an iterator, as push_back may reallocate. What found held before the call
    // stays untouched in front of it.
    const std::size_t start = found.size();
    for (int c = 0; c < n; ++c)
        walkCode(codes[c], [&](std::size_t first, std::size_t last) {
            for (std::size_t entry = first; entry != last; ++entry)
                if (rangesMeet(entryCells[entry], cells, dim)) found.push_back(posCodes[entry].second);
        });
    const auto first = found.begin() + static_cast<std::ptrdiff_t>(start);
    std::sort(first, found.end());
    found.erase(std::unique(first, found.end()), found.end());
    // The bounds of all candidates are fetched before the first is tested.
    for (auto k = first; k != found.end(); ++k) __builtin_prefetch(&bounds[static_cast<std::size_t>(*k)]);
    found.erase(std::remove_if(first, found.end(), [&](int k) { return !boundsMeet(box, bounds[k], dim); }), found.end());
}

bool PosCodeBoxIsect::intersects(const Box& query) const
{
    std::vector<int> met;
    calculateIntersectionsFor(query, met);
    return !met.empty();
}

void PosCodeBoxIsect::calculateIntersectionsFor(const std::vector<std::shared_ptr<Box>>& queries,
                                                std::vector<std::pair<int, int>>& pairs) const
{
    std::vector<int> found;
    for (int q = 0; q < static_cast<int>(queries.size()); ++q) {
        found.clear();
        calculateIntersectionsFor(*queries[q], found);
        // The box index comes first, the query index second.
        for (int k : found) pairs.emplace_back(k, q);
    }
    poscodeboxisectSortUnique(pairs);
}

void PosCodeBoxIsect::extend(double margin)
{
    // The boxes are shared, so other holders see them grow too; grid, codes and copied bounds all
    // depend on them and are rebuilt.
    for (const auto& b : boxes)
        if (b) b->extend(margin);
    init();
}

std::size_t PosCodeBoxIsect::getSizeInMemory() const
{
    std::size_t size = sizeof(*this) + boxes.capacity() * sizeof(boxes[0]) + posCodes.capacity() * sizeof(posCodes[0]) +
                       (minPos.capacity() + maxPos.capacity()) * sizeof(vnvec::IVec<3>);
    for (const auto& b : boxes)
        if (b) size += sizeof(Box);
    return size;
}

void PosCodeBoxIsect::posCodeToStream(std::ostream& os, unsigned code) const
{
    const int n = dim;
    unsigned g = 0;
    // Picks every (dim + 1)th bit. Each shift of code brings the next axis under it, and after the
    // last axis the size flags; for 96 in 2D the values printed are 64, 0 and size 32.
    for (int t = 0; t < 32; t += n + 1) g |= 1u << t;
    const auto bits = [&](unsigned v) {
        for (int p = (n + 1) * (levels - 1); p >= 0; p -= n + 1) os << ((v & (1u << p)) ? '1' : '0');
    };
    for (int i = 0; i < n; ++i) {
        const unsigned v = code & g;
        os << "The start for " << i << " is ";
        bits(v);
        os << " " << v << '\n';
        code >>= 1;
    }
    os << "The size is        ";
    bits(code & g);
    os << " " << ((code & g) << n) << '\n';
}

}  // namespace vngeom
