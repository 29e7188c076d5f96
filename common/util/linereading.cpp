#include "tqutil/linereading.h"

#include <algorithm>

bool vnGetline(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    constexpr auto eof = std::char_traits<char>::eof();
    while (in.good()) {
        const int c = buffer->sbumpc();
        if (c == eof) {
            in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            break;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            else
                in.clear();
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

namespace {

bool isControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

ReadBuffer::ReadBuffer(int size) : buffer_(static_cast<std::size_t>(std::max(size, 0)), '\0') {}

void ReadBuffer::refill(std::istream& in)
{
    std::fill(buffer_.begin(), buffer_.end(), '\0');
    in.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto lastData = std::find_if(buffer_.rbegin(), buffer_.rend(), [](char c) { return c != '\0'; });
    count_ = static_cast<int>(buffer_.rend() - lastData);
    position_ = 0;
}

bool ReadBuffer::vnGetLine(std::istream& in, std::string& line, int& length, unsigned long& offset)
{
    length = 0;
    bool lineEnded = false;
    while (true) {
        if (position_ == count_) {
            refill(in);
            if (count_ == 0) return true;
        }
        const char c = buffer_[static_cast<std::size_t>(position_)];
        if (isControl(static_cast<unsigned char>(c))) {
            if (c != '\t') lineEnded = true;
        } else if (lineEnded) {
            return false;
        } else {
            const auto at = static_cast<std::size_t>(length);
            if (at == line.size())
                line.push_back(c);
            else
                line[at] = c;
            ++length;
        }
        ++position_;
        ++offset;
    }
}
