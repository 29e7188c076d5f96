#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/webmcore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnbase {
class UString;
}

namespace vnutil {

// What the caller asks of a WebM video; how each field maps onto the wrapper's records is the
// writer's business.
struct WebmOptions {
    vnbase::UString* fileName = nullptr;
    std::string codec;  // "vp8" selects VP8, any other text VP9
    std::int32_t profile = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float frameRate = 0;
    std::int32_t passes = 1;
    std::int32_t deadline = 0;  // 0, 1, anything else 2
    std::int32_t autoAltRef = 0;
    std::int32_t lossless = 0;  // VP9 only
    std::int32_t bitRate = 0;
    std::int32_t colorSpace = -1;  // 0 to 3, anything else automatic
    std::int32_t rateControl = 0;  // 0, 1 or 2 (constrained quality)
    std::int32_t biasPercent = 0;
    std::int32_t cqLevel = 0;
    std::int32_t frameParallel = -1;  // VP9 only; -1 automatic
    float sharpness = 0;  // 0 to 1
    std::int32_t noiseSensitivity = 0;
    std::int32_t threads = -1;  // -1 all available
    std::int32_t reserved = 0;
    std::int32_t tileColumns = -1;  // VP9 only; a power of two, negative automatic
    std::int32_t lagInFrames = 0;
    float quality = 0;  // 0 to 1, 1 slowest and best
    std::int32_t autoKeyframes = 0;
    float auxValue1 = 0;
    float auxValue2 = 0;
    float auxValue3 = 0;
};

// A WebM video of VP8 or VP9 frames made by the wrapper library "libtqwebm.so" from an ordered
// list of image files; each frame is decoded when the wrapper asks, straight into its buffer.
class TQUTIL_API WebmAnimationWriter {
public:
    using UserCallback = int (*)(unsigned int, unsigned int, unsigned int, unsigned int);

    // The list is the caller's and must outlive every write.
    explicit WebmAnimationWriter(const std::vector<std::string>& paths);

    // False without loading anything for fewer than two paths, an empty or unconvertible file
    // name, a width or height below 1 or a frame rate that is not positive; false with a line in
    // the error log when the wrapper fails. Loading failures throw.
    bool write(const WebmOptions& options) const;
    // The same with the caller's callback, called with the wrapper's four numbers; its
    // exception answers 1 to the wrapper.
    bool write(const WebmOptions& options, UserCallback callback) const;
    bool writeImpl(const WebmOptions& options, void* userData, vnbase::webm_user_callback_t callback) const;

    // Decodes path number index into the buffer as packed RGBA; false for an index beyond the
    // list, an empty buffer, an unreadable file or a buffer smaller than the image.
    bool getFrame(unsigned int index, vnbase::webm_image_t buffer) const;

private:
    const std::vector<std::string>& m_paths;
};

}  // namespace vnutil
