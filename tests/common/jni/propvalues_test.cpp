#include "tqutil/vnjarray.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace {

// An array shape too large to allocate; only its extents and count are ever read.
struct HugeShape {
    std::array<std::size_t, 2> extents;
    const std::array<std::size_t, 2>& dims() const { return extents; }
    std::size_t numel() const { return extents[0] * extents[1]; }
    const double* data() const { return nullptr; }
};

}  // namespace

// Both checks come before any JNI call, so no environment is needed to reach them.
TEST(PropValues, ShapesBeyondJavaArraysAreRefusedBeforeAnyJniCall)
{
    const struct {
        HugeShape shape;
        bool extentTooLarge;
    } cases[] = {{{{2147483648ul, 1}}, true}, {{{1, 2147483648ul}}, true}, {{{65536, 32768}}, false}};
    for (const auto& c : cases) {
        if (c.extentTooLarge) {
            const auto e = thrownBy([&] { vnbase::jniarray::extentsToJava(nullptr, c.shape); });
            EXPECT_EQ("Matrix_too_large_for_JNI_interface", e.getMessage(0));
            EXPECT_EQ("489", e.getLine(0));
        }
        const auto e = thrownBy([&] { vnbase::jniarray::valuesToJava(nullptr, c.shape); });
        EXPECT_EQ("Matrix_too_large_for_JNI_interface", e.getMessage(0));
        EXPECT_EQ("vnjarray", e.getFile(0));
        EXPECT_EQ("506", e.getLine(0));
    }
}

TEST(PropValues, LengthsBeyondJavaArraysAreRefusedNotTruncated)
{
    EXPECT_EQ(2147483647, vnbase::jniarray::javaSize(2147483647ul));
    for (const std::size_t n : {2147483648ul, 4294967297ul}) {
        const auto e = thrownBy([&] { vnbase::jniarray::javaSize(n); });
        EXPECT_EQ("Out_of_memory_array_processing", e.getMessage(0));
        EXPECT_EQ("jniarrayutil", e.getFile(0));
    }
}
