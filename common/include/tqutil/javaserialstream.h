#pragma once

#include "tqutil/serialstream.h"
#include "tqutil/tqutil_export.h"

#include <jni.h>

#include <cstdint>
#include <vector>

// The binary encoding through a Java loader object (com/tolvex/nativejni/VnLoad) in place of a
// file: output goes to its write method in pieces of 40000 bytes, input comes from its read and
// getBuffer methods. A failure the loader reports becomes an exception whose key is the text of
// its getError method ("Internal_error_callback" when it has none); a Java exception the loader
// throws stays pending beside "Internal_error_callback". A stream lives inside one native call,
// on the thread whose environment it holds, and reads the caller's loader variable at each call.
class TQUTIL_API OSerialBinaryJavaStream : public OSerialBinaryStream {
public:
    static constexpr std::size_t bufferSize = 40000;

    OSerialBinaryJavaStream(JNIEnv* env, jobject& loader);
    OSerialBinaryJavaStream(const OSerialBinaryJavaStream&) = delete;
    OSerialBinaryJavaStream& operator=(const OSerialBinaryJavaStream&) = delete;
    // Sends the bytes still waiting; a failure of that last flush is dropped.
    ~OSerialBinaryJavaStream() override;

    void writeBytes(const unsigned char* data, unsigned long n) override;
    // Hands the waiting bytes, possibly none, to the loader and empties the buffer.
    void flushBuffer();
    void close();

private:
    JNIEnv* env_;
    jobject& loader_;
    std::vector<unsigned char> buffer_;
    std::uint64_t count_ = 0;
};

class TQUTIL_API ISerialBinaryJavaStream : public ISerialBinaryStream {
public:
    ISerialBinaryJavaStream(JNIEnv* env, jobject& loader);
    ISerialBinaryJavaStream(const ISerialBinaryJavaStream&) = delete;
    ISerialBinaryJavaStream& operator=(const ISerialBinaryJavaStream&) = delete;

    // Asks the loader for the next piece whenever the last one is used up; "End_of_file_reached"
    // when it has none left.
    void readBytes(char* data, unsigned long n) override;

private:
    void fillBuffer();

    JNIEnv* env_;
    jobject& loader_;
    std::vector<char> buffer_;
    std::uint64_t position_ = 0;
};
