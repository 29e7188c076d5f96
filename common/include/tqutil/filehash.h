#pragma once

#include "tqutil/tqutil_export.h"

#include <string>

namespace vnutil {

// Folds the whole little-endian 32-bit words of data into hash: per pair of words
// hash = 13 hash + even + (41 odd mod 2^32), a final unpaired word 13 hash + word.
// Bytes after the last whole word are ignored; len below 4 returns hash.
TQUTIL_API unsigned long long processHash(unsigned long long hash, const char* data, int len);

// processHash over the file in 1024-byte blocks, starting at 0; the last block is filled up
// with k & 16 at each position k. Throws "Cannot_open_file" with the path when the file
// cannot be opened or sized.
TQUTIL_API unsigned long long getFileHash(const std::wstring& path);

}  // namespace vnutil
