#pragma once

// AVI movies made of binary PPM frame files.
#include <string>
#include <vector>

namespace vnutil {
class RunInfo;
}

namespace vnpost::detail {

// The movie of vnpost::Animator::createCompressedAVI, with its failures.
void writeAviMovie(const std::vector<std::wstring>& frames, int fps, const std::wstring& file, const std::wstring& title,
                   vnutil::RunInfo* run);

}  // namespace vnpost::detail
