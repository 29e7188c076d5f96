#pragma once

#include "tqutil/tqutil_export.h"

#include <functional>

class OSerialStream;

// Calls write with a stream that puts into out exactly what write would put into out itself.
// For a memory stream, whose typed operators each grow the target vector, that stream is a
// buffered file stream in front of out: it takes the values in place and hands them to out in
// blocks, and out holds them all once write returns or throws. Otherwise it is out. For writers
// of many small values.
TQUTIL_API void writeInBlocks(OSerialStream& out, const std::function<void(OSerialStream&)>& write);
