#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqfuzz {

// Inputs of the transfer targets: a sequence of blocks, each one length byte followed by that
// many bytes (fewer at the end of the input).
inline std::vector<std::vector<unsigned char>> blocksOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::vector<unsigned char>> blocks;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        const std::size_t end = at + length < size ? at + length : size;
        blocks.emplace_back(data + at, data + end);
        at = end;
    }
    return blocks;
}

// Appends one block, at most 255 bytes, in the framing of blocksOf.
inline void appendBlock(std::vector<char>& input, const std::vector<char>& block)
{
    input.push_back(static_cast<char>(static_cast<unsigned char>(block.size())));
    input.insert(input.end(), block.begin(), block.end());
}

}  // namespace tqfuzz
