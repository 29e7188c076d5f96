#pragma once

#include <algorithm>
#include <streambuf>
#include <string>

// A stream buffer that hands out its text a few bytes per refill, so that readers cross the
// ends of its buffer everywhere.
class TricklingBuffer : public std::streambuf {
public:
    TricklingBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

private:
    int_type underflow() override
    {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= text_.size()) return traits_type::eof();
        const std::size_t n = std::min(piece_, text_.size() - next_);
        char* begin = text_.data() + next_;
        setg(begin, begin, begin + n);
        next_ += n;
        return traits_type::to_int_type(*begin);
    }

    std::string text_;
    std::size_t piece_;
    std::size_t next_ = 0;
};
