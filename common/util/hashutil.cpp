#include "tqutil/hashutil.h"

#include "hashblockpool.h"
#include "tqutil/exception.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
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

void VnIntHashSet::reinsertBlock(const std::vector<int>& block, int* newSlots)
{
    byTupleLength([&](auto n) {
        constexpr unsigned N = decltype(n)::value;
        const Slots<N> slots(*this);
        const unsigned length = slots.length;
        const unsigned nTuples = static_cast<unsigned>(block.size() / length);
        if (newSlots != nullptr)
            std::fill_n(newSlots, nTuples, -1);
        unsigned steps = 0;
        unsigned placed = 0;
        // A chunk at a time: first the hashes of all its tuples, free slots included, in a loop
        // without branches that the compiler may turn into vector operations; then the old slots
        // of its stored tuples; then the placement in old slot order. The home slot of the tuple
        // some places ahead is fetched meanwhile, so that the loads of the new table overlap, and
        // its address is kept for the placement.
        constexpr unsigned chunk = 256;
        constexpr unsigned ahead = 16;
        unsigned hashes[chunk];
        unsigned stored[chunk];
        int* homes[ahead];
        for (unsigned begin = 0; begin < nTuples; begin += chunk) {
            const unsigned size = std::min(nTuples - begin, chunk);
            const int* tuples = block.data() + static_cast<std::size_t>(begin) * length;
            for (unsigned i = 0; i < size; ++i)
                hashes[i] = slots.hash(tuples + static_cast<std::size_t>(i) * length);
            unsigned count = 0;
            for (unsigned i = 0; i < size; ++i) {
                stored[count] = i;
                count += tuples[static_cast<std::size_t>(i) * length] != emptyMarker ? 1 : 0;
            }
            const auto fetch = [&](unsigned j) {
                int* home = slots.at(hashes[stored[j]] & slots.mask);
                __builtin_prefetch(home, 1);
                homes[j % ahead] = home;
            };
            for (unsigned j = 0; j < std::min(count, ahead); ++j)
                fetch(j);
            for (unsigned j = 0; j < count; ++j) {
                const unsigned i = stored[j];
                int* target = homes[j % ahead];
                if (j + ahead < count)
                    fetch(j + ahead);
                const unsigned h = hashes[i];
                unsigned slot = h & slots.mask;
                if (target[0] != emptyMarker) {
                    const unsigned stride = Slots<N>::step(h);
                    do {
                        ++steps;
                        slot = slots.next(slot, stride);
                        target = slots.at(slot);
                    } while (target[0] != emptyMarker);
                }
                hashutil::detail::copyTuple<N>(tuples + static_cast<std::size_t>(i) * length, target, length);
                if (newSlots != nullptr)
                    newSlots[begin + i] = static_cast<int>(slot);
            }
            placed += count;
        }
        nInserted_ += placed;
        countCollisions(steps);
    });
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

std::pair<int, bool> VnIntHashSet::lookupOther(int* key) const
{
    if (hashSize_ == 0)
        return {-1, true};
    if (tupleLength_ == 0)
        return {0, nInserted_ == 0};
    if (sortKeys_)
        sortKey(key);
    return byTupleLength([&](auto n) { return probe<decltype(n)::value>(key).found(); });
}

void VnIntHashSet::throwFull()
{
    throw vnbase::Exception(__FILE__, __LINE__, "Internal_numerical_error", "Hash table full");
}

std::pair<int, bool> VnIntHashSet::insertOther(int* key)
{
    if (growable_ && needResize())
        resize(2 * nInserted_);
    if (tupleLength_ == 0) {
        const bool added = nInserted_ == 0;
        nInserted_ = 1;
        return {0, added};
    }
    return byTupleLength([&](auto n) { return insertNoGrowth<decltype(n)::value>(key); });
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
    byTupleLength([&](auto n) {
        constexpr unsigned N = decltype(n)::value;
        store<N>(key, Slots<N>(*this).at(static_cast<unsigned>(slot)));
    });
}

void VnIntHashSet::resize(unsigned int n)
{
    rehash(n, IgnoreMoves{});
}

namespace {

// An unfilled block of ints ints. A large one has its pages mapped in one call here rather than
// faulting them in one by one while it is filled.
std::vector<int> freshBlock(std::size_t ints)
{
    std::vector<int> block;
    block.reserve(ints);
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t minPopulated = 16384;
    if (ints >= minPopulated) {
        const std::uintptr_t page = 4096;
        const auto begin = (reinterpret_cast<std::uintptr_t>(block.data()) + page - 1) & ~(page - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(block.data() + ints) & ~(page - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);  // a hint only
    }
#endif
    return block;
}

}  // namespace

void VnIntHashSet::resizeNoRehash(unsigned int n)
{
    const unsigned size = hashutil::getHashSize(std::max(n, 1u));
    Blocks blocks((size - 1) / tuplesPerBlock_ + 1);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const unsigned tuples = std::min(tuplesPerBlock_, size - static_cast<unsigned>(b) * tuplesPerBlock_);
        const std::size_t ints = static_cast<std::size_t>(tuples) * tupleLength_;
        blocks[b] = hashblockpool::take(ints);
        if (blocks[b].empty())
            blocks[b] = freshBlock(ints);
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
