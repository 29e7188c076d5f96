#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace vn {

// Open a file stream on a wide path (converted with MultiByteString). A file that cannot be
// opened leaves the stream failed; only a path that cannot be converted throws.
TQUTIL_API void openstream(std::ifstream& stream, const std::wstring& path,
                           std::ios_base::openmode mode = std::ios_base::in);
TQUTIL_API void openstream(std::ofstream& stream, const std::wstring& path,
                           std::ios_base::openmode mode = std::ios_base::out);

// Owns a stdio stream opened on a wide path; file is null when the path is empty or fopen
// failed. A path or mode that cannot be converted throws.
class TQUTIL_API AutoFilePtr {
public:
    AutoFilePtr(const std::wstring& path, const wchar_t* mode);
    ~AutoFilePtr();
    AutoFilePtr(const AutoFilePtr&) = delete;
    AutoFilePtr& operator=(const AutoFilePtr&) = delete;

    std::FILE* file = nullptr;
};

}  // namespace vn
