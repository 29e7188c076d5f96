#include "tqutil/magickcore.h"

#include "thrown.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <filesystem>

// The stand-in, found first on the library path, lacks a function: the load fails and leaves
// nothing behind, so that once it is gone the real library loads.
TEST(ImageLibraryLoader, MissingFunctionFailsAndALaterLoadSucceeds)
{
    const std::filesystem::path fake = std::filesystem::path(TQ_FAKE_DIR) / "libGraphicsMagick.so";
    std::filesystem::copy_file(TQ_FAKE_MAGICK, fake, std::filesystem::copy_options::overwrite_existing);
    const vnbase::Exception e = thrownBy([] { vnbase::loadGraphicsMagick("first"); });
    std::filesystem::remove(fake);
    EXPECT_TRUE(e.is("Symbol_not_found")) << e.toString();
    EXPECT_TRUE(vnbase::loadGraphicsMagick("second"));
    EXPECT_TRUE(vnbase::loadGraphicsMagick("third"));
}
