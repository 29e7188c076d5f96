#include "pipedrain.h"
#include "tempdir.h"
#include "tqutil/replacementfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReplacementTarget : public TempDirTest {
protected:
    static bool isFifo(const std::filesystem::path& path)
    {
        struct stat status;
        return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
    // The names in the directory other than the target.
    std::size_t othersBeside(const std::string& target) const
    {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(file("")))
            n += entry.path().filename() != target;
        return n;
    }
};

// A pipe nobody reads does not open: nothing waits, nothing replaces it.
TEST_F(ReplacementTarget, PipeWithoutReaderIsNotOpenedNorReplaced)
{
    ASSERT_EQ(mkfifo(file("p").c_str(), 0600), 0);
    {
        serial_detail::ReplacementFile out(file("p").string());
        EXPECT_FALSE(out.isOpen());
        EXPECT_FALSE(out.finish());
        EXPECT_FALSE(out.replaceTarget());
    }
    EXPECT_TRUE(isFifo(file("p")));
    EXPECT_EQ(othersBeside("p"), 0u);
}

// A pipe with a reader gets the whole content in place and stays a pipe.
TEST_F(ReplacementTarget, PipeWithReaderIsWrittenInPlace)
{
    ASSERT_EQ(mkfifo(file("p").c_str(), 0600), 0);
    const int reader = open(file("p").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string content(3 << 20, 'x');
    std::string received;
    {
        serial_detail::ReplacementFile out(file("p").string());
        ASSERT_TRUE(out.isOpen());
        // The writer is open now: the reader waits for data and sees the end when it closes.
        ASSERT_EQ(fcntl(reader, F_SETFL, 0), 0);
        PipeDrain drain(reader);
        out.stream() << content;
        EXPECT_TRUE(out.finish());
        EXPECT_TRUE(out.replaceTarget());
        received = drain.take();
    }
    close(reader);
    EXPECT_EQ(received.size(), content.size());
    EXPECT_TRUE(isFifo(file("p")));
    EXPECT_EQ(othersBeside("p"), 0u);
}

// A reader that leaves early fails the write instead of ending the process.
TEST_F(ReplacementTarget, PipeWhoseReaderLeavesFailsTheWrite)
{
    ASSERT_EQ(mkfifo(file("p").c_str(), 0600), 0);
    const int reader = open(file("p").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    serial_detail::ReplacementFile out(file("p").string());
    ASSERT_TRUE(out.isOpen());
    close(reader);
    out.stream() << std::string(3 << 20, 'x');
    EXPECT_FALSE(out.finish());
    EXPECT_TRUE(isFifo(file("p")));
}

// A device is written in place; a write it refuses fails finish and the node stays.
TEST_F(ReplacementTarget, DeviceIsWrittenInPlaceAndNeverReplaced)
{
    struct stat before;
    ASSERT_EQ(stat("/dev/full", &before), 0);
    ASSERT_TRUE(S_ISCHR(before.st_mode));
    {
        serial_detail::ReplacementFile out("/dev/full");
        ASSERT_TRUE(out.isOpen());
        out.stream() << "content";
        EXPECT_FALSE(out.finish());
    }
    struct stat after;
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);

    serial_detail::ReplacementFile sink("/dev/null");
    ASSERT_TRUE(sink.isOpen());
    sink.stream() << "content";
    EXPECT_TRUE(sink.finish());
    EXPECT_TRUE(sink.replaceTarget());
}

// A link to a regular file is still replaced through the link, atomically.
TEST_F(ReplacementTarget, RegularFileBehindALinkIsReplaced)
{
    write("real", "old");
    std::filesystem::create_symlink(file("real"), file("link"));
    serial_detail::ReplacementFile out(file("link").string());
    ASSERT_TRUE(out.isOpen());
    out.stream() << "new";
    EXPECT_TRUE(out.finish());
    EXPECT_TRUE(out.replaceTarget());
    std::ifstream in(file("real"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(file("link")));
}

}  // namespace
