#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnutil {

// An animation made of image files that already exist, one per frame, read in order through
// the image library and written as one multi-frame file (an animated GIF for a ".gif" name).
class TQUTIL_API GifAnimationWriter {
public:
    // The list is the caller's: it must stay alive and unchanged while the writer is used.
    explicit GifAnimationWriter(const std::vector<std::string>& fileNames);

    // In hundredths of a second; values of 0 and below are ignored.
    void setDelay(int delay);
    int getDelay() const { return m_delay; }
    // Stored as the "Label" attribute of the first frame.
    void setLabel(const std::string& label);

    // False, without touching the library, for an empty list or path; false when no frame
    // could be read without a library error. A library error while reading or writing throws
    // "Failed_to_create_animation" with the path as "Export_animation", after the library
    // report; the remaining frames are not read.
    bool writeToFile(const std::string& path) const;

private:
    std::string m_label = "TOLVEX";
    const std::vector<std::string>& m_fileNames;
    std::int32_t m_delay = 50;
};

}  // namespace vnutil
