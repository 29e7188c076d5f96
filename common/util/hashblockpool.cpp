#include "hashblockpool.h"

#include <mutex>

namespace hashblockpool {
namespace {

constexpr std::size_t maxSpareBytes = std::size_t{32} << 20;
// Smaller blocks come cheaply from the allocator's own free lists.
constexpr std::size_t minSpareInts = 8192;

struct Spares {
    std::mutex mutex;
    std::vector<std::vector<int>> blocks;
    std::size_t bytes = 0;
};

// Never destroyed: sets in static storage may give their blocks back during exit.
Spares& spares()
{
    static Spares* instance = new Spares;
    return *instance;
}

}  // namespace

std::vector<int> take(std::size_t ints)
{
    if (ints < minSpareInts)
        return {};
    Spares& pool = spares();
    const std::lock_guard<std::mutex> lock(pool.mutex);
    for (std::size_t i = pool.blocks.size(); i-- > 0;) {
        if (pool.blocks[i].size() != ints)
            continue;
        std::vector<int> block = std::move(pool.blocks[i]);
        pool.blocks[i] = std::move(pool.blocks.back());
        pool.blocks.pop_back();
        pool.bytes -= ints * sizeof(int);
        return block;
    }
    return {};
}

void giveAll(std::vector<std::vector<int>>& blocks)
{
    Spares& pool = spares();
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        for (std::vector<int>& block : blocks) {
            if (block.size() < minSpareInts || block.capacity() != block.size())
                continue;
            pool.bytes += block.size() * sizeof(int);
            pool.blocks.push_back(std::move(block));
        }
        // The oldest spares give way, so that tables of a new shape find room.
        std::size_t dropped = 0;
        while (pool.bytes > maxSpareBytes)
            pool.bytes -= pool.blocks[dropped++].size() * sizeof(int);
        pool.blocks.erase(pool.blocks.begin(), pool.blocks.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
    blocks.clear();
}

}  // namespace hashblockpool
