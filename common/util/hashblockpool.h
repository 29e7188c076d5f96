#pragma once

#include <cstddef>
#include <vector>

// Spare full-size hash-table blocks kept for reuse. Building and dropping large sets would
// otherwise hand their pages back to the system and fault them in again on every table,
// which costs more than filling them. Bounded; safe from any thread.
namespace hashblockpool {

// A spare block of exactly ints ints (contents unspecified), or an empty vector when none fits.
std::vector<int> take(std::size_t ints);
// Keeps each block whose capacity is its size, dropping the oldest spares beyond the bound,
// and frees the rest; leaves blocks empty.
void giveAll(std::vector<std::vector<int>>& blocks);

}  // namespace hashblockpool
