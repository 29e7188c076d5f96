#pragma once

#include "tqutil/tqutil_export.h"

#include <string>

namespace vn {

// A path split into directory and extensions, with the file type of its extension. Only
// "/" separates directories; extensions start at a full stop of the last component.
class TQUTIL_API FileUtil {
public:
    FileUtil();
    explicit FileUtil(const std::wstring& path);

    const std::wstring& getFileName() const { return fileName_; }
    // "." when the path has no slash.
    std::wstring getPath() const { return path_; }
    // 0 when no known extension matches.
    int getType() const { return type_; }
    // From the first full stop of the last component: .prt.12 for model.prt.12.
    std::wstring getFullExtension() const;
    // From the last full stop of the last component: .12 for model.prt.12.
    std::wstring getLastExtension() const;

    // True when the file can be opened for reading.
    bool exist() const;
    // Deletes the file or empty directory; true on success.
    bool remove();

    // The position of the last "/", or -1.
    static int findLastDirSep(const std::wstring& path);

private:
    std::wstring fileName_;
    std::wstring path_;
    int type_;
};

}  // namespace vn
