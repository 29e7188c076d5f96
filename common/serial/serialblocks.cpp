#include "tqutil/serialblocks.h"

#include "tqutil/serialstream.h"

#include <ostream>
#include <streambuf>
#include <typeinfo>

namespace {

// A standard stream buffer without a buffer of its own: what it is given goes to the memory
// stream's writeBytes.
class SerialblocksMemoryBuffer final : public std::streambuf {
public:
    explicit SerialblocksMemoryBuffer(OSerialBinaryMemoryStream& sink) : sink_(&sink) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize n) override
    {
        sink_->writeBytes(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long>(n));
        return n;
    }

    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }

private:
    OSerialBinaryMemoryStream* sink_;
};

}  // namespace

void writeInBlocks(OSerialStream& out, const std::function<void(OSerialStream&)>& write)
{
    if (typeid(out) != typeid(OSerialBinaryMemoryStream)) {
        write(out);
        return;
    }
    SerialblocksMemoryBuffer buffer(static_cast<OSerialBinaryMemoryStream&>(out));
    std::ostream bytes(&buffer);
    // A failed append (no memory) fails the write instead of only marking the standard stream.
    bytes.exceptions(std::ios_base::badbit);
    OSerialBinaryFileStream blocks(bytes, true);
    try {
        write(blocks);
        blocks.flush();
    } catch (...) {
        // The destructor hands over what waits, as it was written before the failure; a failure
        // of that only marks the standard stream, so that the first one goes on.
        bytes.exceptions(std::ios_base::goodbit);
        throw;
    }
}
