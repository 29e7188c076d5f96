#include "hashutil.h"

#include "exception.h"
#include "hashblockpool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <iostream>
#include <type_traits>

namespace hashutil {

unsigned int getHashSize(unsigned int n)
{
    if (n < 2)
        return 2;
    const auto overflow = [] { return vnbase::Exception(__FILE__, __LINE__, "Internal_numerical_error", "Integer overflow"); };
    if (n >= 0x80000000u)
        throw overflow();
    const auto d = static_cast<unsigned int>(n * 1.4);
    const int bits = std::bit_width(d);
    if (bits >= 32)
        throw overflow();
    return 1u << bits;
}

}  // namespace hashutil

namespace {

// N = 0 stands for a tuple length of 5 or more, given as n.
template <unsigned N>
unsigned hashTuple(const int* key, unsigned n, unsigned m)
{
    if constexpr (N == 1) {
        return static_cast<unsigned>(key[0]);
    } else if constexpr (N != 0) {
        unsigned h = static_cast<unsigned>(key[0]);
        for (unsigned i = 1; i < N; ++i)
            h = h * m + static_cast<unsigned>(key[i]);
        return h;
    } else {
        // Powers of the multiplier rise with the index here, unlike the short tuples.
        unsigned h = static_cast<unsigned>(key[n - 1]);
        for (unsigned i = n - 1; i-- > 0;)
            h = static_cast<unsigned>(key[i]) + m * h;
        return h;
    }
}

template <unsigned N>
bool equalTuples(const int* a, const int* b, unsigned n)
{
    if constexpr (N == 0) {
        return std::memcmp(a, b, n * sizeof(int)) == 0;
    } else {
        for (unsigned i = 0; i < N; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
}

void orderPair(int* key, int i, int j)
{
    if (key[i] > key[j])
        std::swap(key[i], key[j]);
}

}  // namespace

VnIntHashSet::VnIntHashSet()
{
    setBlockLayout();
}

VnIntHashSet::VnIntHashSet(unsigned int tupleLength, int base, unsigned int size, bool growable, bool sortKeys)
    : tupleLength_(tupleLength),
      sortKeys_(sortKeys),
      growable_(growable),
      multiplier_(static_cast<unsigned>(base) + static_cast<unsigned>(base % 2) + 1u)
{
    setBlockLayout();
    resizeNoRehash(size);
}

VnIntHashSet::VnIntHashSet(unsigned int size, bool growable) : tupleLength_(1), growable_(growable)
{
    setBlockLayout();
    resizeNoRehash(size);
}

VnIntHashSet::~VnIntHashSet()
{
    releaseBlocks(table_);
}

void VnIntHashSet::releaseBlocks(Blocks& blocks)
{
    hashblockpool::giveAll(blocks);
}

void VnIntHashSet::setBlockLayout()
{
    const int c = tupleLength_ <= 1 ? 0 : std::bit_width(tupleLength_ - 1);
    blockShift_ = 16 - c;
    tuplesPerBlock_ = 1u << blockShift_;
}

template <typename F>
decltype(auto) VnIntHashSet::byTupleLength(F&& f) const
{
    switch (tupleLength_) {
    case 1:
        return f(std::integral_constant<unsigned, 1>{});
    case 2:
        return f(std::integral_constant<unsigned, 2>{});
    case 3:
        return f(std::integral_constant<unsigned, 3>{});
    case 4:
        return f(std::integral_constant<unsigned, 4>{});
    default:
        return f(std::integral_constant<unsigned, 0>{});
    }
}

// The set's addressing fields copied into locals: stores into tuples then cannot force them
// to be reloaded (an int store may alias the unsigned fields). N = 0: length at run time.
template <unsigned N>
struct VnIntHashSet::Slots {
    explicit Slots(const VnIntHashSet& set)
        : blocks(set.table_.data()),
          length(N == 0 ? set.tupleLength_ : N),
          shift(static_cast<unsigned>(set.blockShift_)),
          inBlock(set.tuplesPerBlock_ - 1),
          mask(set.mask_),
          multiplier(set.multiplier_)
    {
    }
    int* at(unsigned slot) const
    {
        return const_cast<int*>(blocks[slot >> shift].data()) + (slot & inBlock) * length;
    }
    unsigned hash(const int* key) const { return hashTuple<N>(key, length, multiplier); }
    static unsigned step(unsigned h) { return static_cast<unsigned>((static_cast<int>(h) >> 5) | 1); }
    // The first empty slot of key's sequence, for a key known to be absent.
    unsigned placeAbsent(const int* key, unsigned& steps) const
    {
        const unsigned h = hash(key);
        const unsigned stride = step(h);
        unsigned slot = h & mask;
        while (at(slot)[0] != emptyMarker) {
            ++steps;
            slot = (slot + stride) & mask;
        }
        return slot;
    }

    const std::vector<int>* blocks;
    unsigned length;
    unsigned shift;
    unsigned inBlock;
    unsigned mask;
    unsigned multiplier;
};

template <unsigned N>
std::pair<int, bool> VnIntHashSet::probe(const int* key) const
{
    const Slots<N> slots(*this);
    const unsigned h = slots.hash(key);
    const unsigned stride = Slots<N>::step(h);
    unsigned slot = h & slots.mask;
    // The second slot of the sequence is fetched beside the first: it is needed often.
    __builtin_prefetch(slots.at((slot + stride) & slots.mask));
    const unsigned size = hashSize_;
    for (unsigned steps = 0;; ++steps) {
        const int* tuple = slots.at(slot);
        if (tuple[0] == emptyMarker) {
            countCollisions(steps);
            return {static_cast<int>(slot), true};
        }
        if (equalTuples<N>(tuple, key, slots.length)) {
            countCollisions(steps);
            return {static_cast<int>(slot), false};
        }
        if (steps + 1 == size) {
            // Every slot visited: the table is full and the tuple absent.
            countCollisions(size);
            return {-1, true};
        }
        slot = (slot + stride) & slots.mask;
    }
}

void VnIntHashSet::reinsertBlock(const std::vector<int>& block, int* newSlots)
{
    byTupleLength([&](auto n) {
        constexpr unsigned N = decltype(n)::value;
        const Slots<N> slots(*this);
        const unsigned length = slots.length;
        const std::size_t nTuples = block.size() / length;
        unsigned steps = 0;
        unsigned placed = 0;
        for (std::size_t i = 0; i < nTuples; ++i) {
            const int* tuple = block.data() + i * length;
            int at = -1;
            if (tuple[0] != emptyMarker) {
                const unsigned slot = slots.placeAbsent(tuple, steps);
                std::copy_n(tuple, length, slots.at(slot));
                ++placed;
                at = static_cast<int>(slot);
            }
            if (newSlots != nullptr)
                newSlots[i] = at;
        }
        nInserted_ += placed;
        countCollisions(steps);
    });
}

void VnIntHashSet::countCollisions(unsigned steps) const
{
    if (steps == 0)
        return;
    // A statistic: concurrent lookups may lose counts, but never race.
    std::atomic_ref<unsigned> count(collisions_);
    count.store(count.load(std::memory_order_relaxed) + steps, std::memory_order_relaxed);
}

template <unsigned N>
void VnIntHashSet::store(const int* key, unsigned slot)
{
    const Slots<N> slots(*this);
    std::copy_n(key, slots.length, slots.at(slot));
    ++nInserted_;
}

void VnIntHashSet::sortKey(int* key) const
{
    switch (tupleLength_) {
    case 0:
    case 1:
        return;
    case 2:
        orderPair(key, 0, 1);
        return;
    case 3:
        orderPair(key, 0, 1);
        orderPair(key, 0, 2);
        orderPair(key, 1, 2);
        return;
    case 4:
        orderPair(key, 0, 1);
        orderPair(key, 0, 2);
        orderPair(key, 0, 3);
        orderPair(key, 1, 2);
        orderPair(key, 1, 3);
        orderPair(key, 2, 3);
        return;
    default:
        std::sort(key, key + tupleLength_);
    }
}

std::pair<int, bool> VnIntHashSet::lookup(int* key) const
{
    if (hashSize_ == 0)
        return {-1, true};
    if (tupleLength_ == 0)
        return {0, nInserted_ == 0};
    if (sortKeys_)
        sortKey(key);
    return byTupleLength([&](auto n) { return probe<decltype(n)::value>(key); });
}

std::pair<int, bool> VnIntHashSet::insert(int* key)
{
    if (growable_ && needResize())
        resize(2 * nInserted_);
    if (tupleLength_ == 0) {
        const bool added = nInserted_ == 0;
        nInserted_ = 1;
        return {0, added};
    }
    if (sortKeys_)
        sortKey(key);
    return byTupleLength([&](auto n) {
        const std::pair<int, bool> found = probe<decltype(n)::value>(key);
        if (found.first < 0)
            throw vnbase::Exception(__FILE__, __LINE__, "Internal_numerical_error", "Hash table full");
        if (found.second)
            store<decltype(n)::value>(key, static_cast<unsigned>(found.first));
        return found;
    });
}

void VnIntHashSet::insert(int* key, int slot)
{
    if ((growable_ && needResize()) || slot < 0) {
        insert(key);
        return;
    }
    if (tupleLength_ == 0) {
        nInserted_ += 1;
        return;
    }
    byTupleLength([&](auto n) { store<decltype(n)::value>(key, static_cast<unsigned>(slot)); });
}

void VnIntHashSet::resize(unsigned int n)
{
    rehash(n, IgnoreMoves{});
}

void VnIntHashSet::resizeNoRehash(unsigned int n)
{
    const unsigned size = hashutil::getHashSize(std::max(n, 1u));
    Blocks blocks((size - 1) / tuplesPerBlock_ + 1);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const unsigned tuples = std::min(tuplesPerBlock_, size - static_cast<unsigned>(b) * tuplesPerBlock_);
        const std::size_t ints = static_cast<std::size_t>(tuples) * tupleLength_;
        blocks[b] = hashblockpool::take(ints);
        blocks[b].assign(ints, emptyMarker);
    }
    table_.swap(blocks);
    releaseBlocks(blocks);
    hashSize_ = size;
    mask_ = size - 1;
    resizeThreshold_ = static_cast<unsigned>(size * 0.71);
    nInserted_ = 0;
}

void VnIntHashSet::reset()
{
    for (std::vector<int>& block : table_)
        std::fill(block.begin(), block.end(), emptyMarker);
    nInserted_ = 0;
}

std::size_t VnIntHashSet::getSizeInMemory() const
{
    std::size_t bytes = table_.capacity() * sizeof(std::vector<int>);
    for (const std::vector<int>& block : table_)
        bytes += block.capacity() * sizeof(int);
    return bytes;
}

void VnIntHashSet::display() const
{
    std::cout << "HashSize " << hashSize_ << std::endl;
    std::cout << "Base " << static_cast<int>(multiplier_) << std::endl;
    std::cout << "Inserted " << nInserted_ << std::endl;
    std::cout << "Collisions " << std::atomic_ref<unsigned>(collisions_).load(std::memory_order_relaxed)
              << std::endl;
}
