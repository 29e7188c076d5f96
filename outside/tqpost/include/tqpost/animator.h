#pragma once

#include "tqpost/export.h"

#include <string>
#include <vector>

namespace vnutil {
class RunInfo;
}

namespace vnpost {

// Movies, recorded as "vnpost::Animator::op(#animator, arguments...)", the run as its token or
// "null"; the constructor records no argument. The AVI writer is real: it writes a RIFF AVI file
// of one uncompressed video stream from binary PPM frames.
class TQPOST_API Animator {
public:
    Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    ~Animator();

    // {"Uncompressed"}, or the canned list of texts, which then stays the animator's list.
    const std::vector<std::wstring>& getAVICompressors();
    // The index is kept as it comes, unchecked.
    void setAVICompressor(int index);
    void setAVIQualityFactor(double factor);
    // 0.75 until set.
    double getAVIQualityFactor() const;
    // The kept index, 0 until set; not recorded (for tests).
    int compressorIndex() const { return compressor_; }

    // Writes file from the frames, each a binary PPM image ("P6", maxval 255) of one common size,
    // one movie frame per image in order, fps frames per second, with the title as its name (in
    // UTF-8; the title's units as Java's UTF-16, a surrogate pair one character, a lone one
    // U+FFFD). A frame that cannot be read, a frame of another size than the first, no frames, an
    // fps below 1 or frames too large for one AVI file throw "Invalid_movie_frame" with the
    // parameter "File" (the name of the refused frame, the first for the fps or the size, ""
    // without frames). A movie file that cannot be written throws "Cannot_open_file" with "File".
    // A run is polled before each frame: once cancelled, the writer throws "Stub_cancelled". A
    // failure leaves file as it was.
    void createCompressedAVI(const std::vector<std::wstring>& frames, int fps, const std::wstring& file,
                             const std::wstring& title, vnutil::RunInfo* run);
    // Writes no movie: records its arguments, then per frame file, in order,
    // "vnpost::Animator::readFlashFrame(#animator, name, bytes, crc)" with the file's length and
    // CRC-32. A frame file that cannot be read throws "Invalid_movie_frame" with "File" its name.
    void createFlash(const std::vector<std::string>& frames, int width, int height, int fps, int quality, int loops,
                     const std::string& file, vnutil::RunInfo* run);

private:
    std::vector<std::wstring> compressors_{L"Uncompressed"};
    int compressor_ = 0;
    double quality_ = 0.75;
};

}  // namespace vnpost
