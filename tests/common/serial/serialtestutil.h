#pragma once

#include "tqutil/serialstream.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Expected binary layouts, built value by value in the little-endian in-memory form.
class Layout {
public:
    Layout& i(int v) { return add(v); }
    Layout& u(unsigned int v) { return add(v); }
    Layout& ll(long long v) { return add(v); }
    Layout& f(float v) { return add(v); }
    Layout& d(double v) { return add(v); }
    Layout& b(bool v) { return add(static_cast<unsigned char>(v ? 1 : 0)); }
    Layout& c(char v) { return add(v); }
    // writeString: the length, then one int per character.
    Layout& s(const std::string& v)
    {
        i(static_cast<int>(v.size()));
        for (char ch : v) i(static_cast<signed char>(ch));
        return *this;
    }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    template <typename T>
    Layout& add(T v)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
        return *this;
    }
    std::vector<char> bytes_;
};

// Records the size of every raw read of a binary input stream.
template <typename Stream>
class RecordingReads : public Stream {
public:
    using Stream::Stream;
    void readBytes(char* data, unsigned long n) override
    {
        sizes.push_back(n);
        Stream::readBytes(data, n);
    }
    std::vector<unsigned long> sizes;
};
using RecordingInput = RecordingReads<ISerialBinaryMemoryStream>;

// A derived memory stream that counts the ints it gets through writeInt.
class CountingOutput : public OSerialBinaryMemoryStream {
public:
    using OSerialBinaryMemoryStream::OSerialBinaryMemoryStream;
    void writeInt(int value) override
    {
        ++ints;
        OSerialBinaryMemoryStream::writeInt(value);
    }
    int ints = 0;
};

// A written record read back through the same encoding.
class Encoding {
public:
    virtual ~Encoding() = default;
    virtual OSerialStream& out() = 0;
    // Ends writing and starts reading what was written.
    virtual ISerialStream& in() = 0;
    virtual const char* name() const = 0;
};

class BinaryEncoding : public Encoding {
public:
    OSerialStream& out() override { return out_; }
    ISerialStream& in() override { return in_; }
    const char* name() const override { return "binary"; }

private:
    std::vector<char> bytes_;
    OSerialBinaryMemoryStream out_{bytes_};
    ISerialBinaryMemoryStream in_{bytes_};
};

class TextEncoding : public Encoding {
public:
    TextEncoding() { text_.precision(17); }
    OSerialStream& out() override { return out_; }
    ISerialStream& in() override { return in_; }
    const char* name() const override { return "text"; }

private:
    std::stringstream text_;
    OSerialTextStream out_{text_};
    ISerialTextStream in_{text_};
};
