#pragma once

#include <cstddef>
#include <streambuf>

namespace serial_detail {

// The get area of a stream buffer, read in place: what sgetc/sbumpc would take next, without
// a call per character. Reaches the protected members through their base-class pointers.
class StreamBufferView : private std::streambuf {
public:
    static const char* next(std::streambuf* buffer) { return (buffer->*&StreamBufferView::gptr)(); }
    static const char* end(std::streambuf* buffer) { return (buffer->*&StreamBufferView::egptr)(); }
    // Consumes n characters of the get area; n must not exceed end - next.
    static void advance(std::streambuf* buffer, std::size_t n)
    {
        (buffer->*&StreamBufferView::gbump)(static_cast<int>(n));
    }
};

}  // namespace serial_detail
