// WebM videos through the recording stand-in of the wrapper library: the records it receives,
// the frames it pulls, the callbacks' answers and the result codes.
#include "stubcalls.h"
#include "tempdir.h"
#include "thrown.h"
#include "tqutil/errorlog.h"
#include "tqutil/image.h"
#include "tqutil/imagewriter.h"
#include "tqutil/magickcore.h"
#include "tqutil/ustring.h"
#include "tqutil/webmanimationwriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vnbase::WebmCoreLoader;
using vnutil::ErrorLog;
using vnutil::Image;
using vnutil::WebmAnimationWriter;
using vnutil::WebmOptions;

// Turns a recorded argument list into numbers. std::stoll skips the blank after each comma, so "1,
// 4, 63" gives 1, 4 and 63, and it throws for a field that does not start with a number. An empty
// text gives an empty list.
std::vector<long long> numbers(const std::string& arguments)
{
    std::vector<long long> values;
    std::istringstream in(arguments);
    std::string field;
    while (std::getline(in, field, ','))
        values.push_back(std::stoll(field));
    return values;
}

// The codec configuration's fields by name and the encoder controls as "cN", in one table.
std::map<std::string, long long> recordedSettings()
{
    // These names follow the order of the values in the codec record. The record "1, 1, 1, 4, 63,
    // 1, 4, 0, 2, 0, 2" reads as minq 4, maxq 63, threads 4 and cqmode 2.
    const char* names[] = {"codec", "passes", "deadline", "minq", "maxq", "profile",
                           "threads", "lag", "cqmode", "reserved", "colorspace"};
    std::map<std::string, long long> settings;
    const std::vector<long long> codec = numbers(argumentsOf("codec"));
    // Bounded by both lengths, so a shorter record leaves names out of the table; the caller then
    // sees them as missing and not as zero.
    for (std::size_t i = 0; i < codec.size() && i < std::size(names); ++i)
        settings[names[i]] = codec[i];
    std::string options = argumentsOf("options");
    // The record is a quoted string, and the first and last characters drop the quotes.
    std::istringstream in(options.substr(1, options.size() - 2));
    std::string item;
    while (in >> item) {
        const std::size_t equals = item.find('=');
        // "33=2" becomes the entry c33 with value 2. The prefix keeps control numbers apart from
        // the named codec fields.
        settings["c" + item.substr(0, equals)] = std::stoll(item.substr(equals + 1));
    }
    return settings;
}

// Progress callbacks for the writer, static so that they can be passed as plain function pointers.
struct Sink {
    static int answer(unsigned int index, unsigned int count, unsigned int, unsigned int)
    {
        // Combines both arguments in one number, so the record proves that each arrived: frame 1
        // of 3 answers 301.
        return static_cast<int>(100 * count + index);
    }
    // Throws to show what the wrapper receives when user code fails inside the callback.
    static int fail(unsigned int, unsigned int, unsigned int, unsigned int) { throw std::runtime_error("refused"); }
};

class WebmWriter : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(vnbase::loadGraphicsMagick("tqutil-tests"));
        // ResultCodesGiveTheResultAndTheLogLine leaves a code in the environment, which would
        // otherwise decide the outcome of later tests in the same process.
        unsetenv("TQWEBM_RESULT");
        // Frame n is 2 x 1: red 0x10 * (n + 1), green 0x20, blue 0x30, then 0x405060.
        for (std::uint32_t n = 0; n < 3; ++n) {
            Image image(2, 1, Image::RGBA, 72, false);
            // Frame 0 gets 0x102030FF and frame 2 gets 0x302030FF, so the red byte tells which
            // file a decoded frame came from.
            image.setPixel(0, 0, Image::RGBA, static_cast<int>(((0x10u * (n + 1)) << 24) | 0x002030FFu));
            image.setPixel(1, 0, Image::RGBA, static_cast<int>(0x405060FFu));
            paths.push_back(file("f" + std::to_string(n) + ".png").string());
            ASSERT_TRUE(vnutil::saveImage(image, paths.back(), false));
        }
        output = vnbase::UString(file("out.webm").string());
        // The options hold a pointer to the fixture's own string, so output must stay alive and in
        // place for as long as options is used.
        options.fileName = &output;
        options.codec = "vp9";
        options.width = 2;
        options.height = 1;
        options.frameRate = 25;
        // Comes last, so each test starts with an empty list of records.
        tqstub::clear();
    }

    // Builds a new writer from the current paths each time, so nothing but options and paths
    // carries over between calls in a test.
    bool write() { return WebmAnimationWriter(paths).write(options); }

    std::vector<std::string> paths;
    vnbase::UString output;
    WebmOptions options;
};

TEST_F(WebmWriter, UnusableInputIsFalseWithoutTheLibrary)
{
    // An earlier test in this process may have loaded the library already, so the check below
    // compares with this state and does not demand an unloaded library.
    const bool loadedBefore = WebmCoreLoader::isLoaded();
    vnbase::UString empty;
    // Each entry spoils one thing in otherwise usable input: a single frame, a null or empty file
    // name, zero width, negative height, or a zero frame rate.
    const std::vector<std::function<void(WebmOptions&, std::vector<std::string>&)>> spoilers = {
        [](WebmOptions&, std::vector<std::string>& p) { p.resize(1); },
        [](WebmOptions& o, std::vector<std::string>&) { o.fileName = nullptr; },
        [&](WebmOptions& o, std::vector<std::string>&) { o.fileName = &empty; },
        [](WebmOptions& o, std::vector<std::string>&) { o.width = 0; },
        [](WebmOptions& o, std::vector<std::string>&) { o.height = -3; },
        [](WebmOptions& o, std::vector<std::string>&) { o.frameRate = 0; },
    };
    for (std::size_t i = 0; i < spoilers.size(); ++i) {
        // Fresh copies for each round, so that one spoiler cannot hide the effect of the next.
        WebmOptions spoilt = options;
        std::vector<std::string> list = paths;
        spoilers[i](spoilt, list);
        EXPECT_FALSE(WebmAnimationWriter(list).write(spoilt)) << i;
    }
    EXPECT_EQ(WebmCoreLoader::isLoaded(), loadedBefore);
    EXPECT_TRUE(tqstub::calls().empty());
}

// Sets many options at once and compares whole records, which fixes the order of the fields as
// well as their values. The second half reuses the same options with another codec to show which
// values change or disappear.
TEST_F(WebmWriter, RecordsCarryTheOptions)
{
    options.profile = 5;
    options.bitRate = 800;
    options.biasPercent = 150;
    options.rateControl = 2;
    options.cqLevel = 30;
    options.autoKeyframes = 1;
    options.auxValue1 = 0.5f;
    options.auxValue3 = -1;
    options.autoAltRef = 1;
    options.deadline = 1;
    options.quality = 0.5f;
    options.colorSpace = 2;
    options.threads = 4;
    options.width = 1024;
    options.sharpness = 1;
    options.noiseSensitivity = 1;
    ASSERT_TRUE(write());
    // The 3 is the number of frames. The final false goes with a write that has no user callback;
    // UserCallbackAnswersReachTheWrapper expects true there.
    EXPECT_EQ(argumentsOf("params"), "\"" + file("out.webm").string() + "\", 1024, 1, 25, 3, true, true, false");
    // Profile 5 arrives as 1 for VP9, in the sixth field. The 4 threads stay 4, because a width of
    // 1024 yields control 33 = 2, that is four tile columns.
    EXPECT_EQ(argumentsOf("codec"), "1, 1, 1, 4, 63, 1, 4, 0, 2, 0, 2");
    EXPECT_EQ(argumentsOf("rate"), "2, 0, 0, 0, 800, 100, 0, 400");
    EXPECT_EQ(argumentsOf("keyframes"), "1, 0, 128");
    EXPECT_EQ(argumentsOf("aux"), "1, 0.5, 0.25, 0, 0, -1, -0.5");
    // Quality 0.5 with deadline 1 becomes 13=2, half of 5 rounded down, and sharpness 1 becomes
    // 16=0, the lowest end of its scale.
    EXPECT_EQ(argumentsOf("options"), "\"14=1 13=2 45=2 50=0 25=30 32=0 33=2 35=1 16=0 38=1\"");
    EXPECT_TRUE(callsOf("set_webm_flag").empty());

    options.codec = "vp8";
    options.noiseSensitivity = 3;
    options.profile = 2;
    options.rateControl = 7;
    // Without this, records of the first write would still be in the list that the checks below
    // search.
    tqstub::clear();
    ASSERT_TRUE(write());
    // VP8 keeps profile 2 as given, and the unknown rate control 7 arrives as 0 in the ninth
    // field.
    EXPECT_EQ(argumentsOf("codec"), "0, 1, 1, 4, 63, 2, 4, 0, 0, 0, 2");
    EXPECT_EQ(argumentsOf("rate"), "0, 0, 0, 0, 800, 100, 0, 400");
    // The controls sent for VP9 above, such as 33 and 45, are absent here, and the noise setting
    // travels as control 15 and not as 38.
    EXPECT_EQ(argumentsOf("options"), "\"14=1 13=2 16=0 15=3\"");
}

// Checks one rule per row, naming just the settings that the row is about. A row changes the base
// options, writes, and looks up its settings in the table made by recordedSettings, so an
// unexpected change in another setting goes unnoticed here.
TEST_F(WebmWriter, SettingsFollowTheMappingRules)
{
    struct Case {
        const char* what;
        std::function<void(WebmOptions&)> set;
        std::map<std::string, std::optional<long long>> expected;  // nullopt: control absent
    };
    // Rows that capture this helper do so by reference, so it must be declared before the table
    // and live as long as it.
    const auto vp8 = [](WebmOptions& o) { o.codec = "vp8"; };
    // In the tile rows c33 is the base-2 logarithm of the thread count sent: 8 threads at 1920
    // give 3 and 8, while 6 are cut to 2 and 4. Quality runs backwards: 1 gives c13 = 0 and 0
    // gives 15, or 5 with deadline 1, and a value above 1 counts as 0. Sharpness is likewise
    // reversed over 0 to 7, so 0.5 gives 3.5, cut to 3.
    const std::vector<Case> cases = {
        {"capital VP8 is VP9", [](WebmOptions& o) { o.codec = "VP8"; }, {{"codec", 1}}},
        {"vp8", vp8, {{"codec", 0}, {"profile", 0}, {"c45", std::nullopt}, {"c50", std::nullopt}}},
        {"threads 0", [&](WebmOptions& o) { vp8(o); o.threads = 0; }, {{"threads", 1}}},
        {"threads 100", [&](WebmOptions& o) { vp8(o); o.threads = 100; }, {{"threads", 32}}},
        {"all 48 threads", [&](WebmOptions& o) { vp8(o); o.threads = -1; }, {{"threads", 32}}},
        {"8 threads at 1920", [](WebmOptions& o) { o.threads = 8; o.width = 1920; },
         {{"c33", 3}, {"threads", 8}, {"c35", 1}}},
        {"6 threads at 1920", [](WebmOptions& o) { o.threads = 6; o.width = 1920; }, {{"c33", 2}, {"threads", 4}}},
        {"4 threads at 200", [](WebmOptions& o) { o.threads = 4; o.width = 200; },
         {{"c33", 0}, {"threads", 1}, {"c35", 0}}},
        {"tile columns given", [](WebmOptions& o) { o.threads = 8; o.width = 4096; o.tileColumns = 0; },
         {{"c33", 1}, {"threads", 2}}},
        {"one thread", [](WebmOptions& o) { o.threads = 1; }, {{"c33", std::nullopt}, {"c35", 0}}},
        {"frame parallel off", [](WebmOptions& o) { o.threads = 8; o.width = 1920; o.frameParallel = -2; },
         {{"c35", 0}}},
        {"cq 70", [](WebmOptions& o) { o.rateControl = 2; o.cqLevel = 70; }, {{"c25", 63}, {"cqmode", 2}}},
        {"cq -5", [](WebmOptions& o) { o.rateControl = 2; o.cqLevel = -5; }, {{"c25", 63}}},
        {"lossless", [](WebmOptions& o) { o.rateControl = 2; o.cqLevel = 30; o.lossless = 1; },
         {{"c25", 0}, {"minq", 0}, {"maxq", 0}, {"c32", 1}}},
        {"lossless 3", [](WebmOptions& o) { o.lossless = 3; }, {{"minq", 4}, {"c32", 1}}},
        {"lossless VP8", [&](WebmOptions& o) { vp8(o); o.lossless = 1; }, {{"minq", 4}, {"c32", std::nullopt}}},
        {"mode 0", [](WebmOptions& o) { o.cqLevel = 30; }, {{"c25", std::nullopt}, {"cqmode", 0}}},
        {"mode 1", [](WebmOptions& o) { o.rateControl = 1; o.cqLevel = 30; }, {{"c25", std::nullopt}}},
        {"quality 1", [](WebmOptions& o) { o.quality = 1; }, {{"c13", 0}}},
        {"quality 0", [](WebmOptions& o) { o.quality = 0; }, {{"c13", 15}}},
        {"quality 0 deadline 1", [](WebmOptions& o) { o.deadline = 1; }, {{"c13", 5}, {"deadline", 1}}},
        {"quality 1.5", [](WebmOptions& o) { o.quality = 1.5f; }, {{"c13", 15}}},
        {"quality 1.5 deadline 1", [](WebmOptions& o) { o.quality = 1.5f; o.deadline = 1; }, {{"c13", 5}}},
        {"deadline 2", [](WebmOptions& o) { o.deadline = 2; }, {{"c13", std::nullopt}, {"deadline", 2}}},
        {"deadline 7", [](WebmOptions& o) { o.deadline = 7; }, {{"c13", std::nullopt}, {"deadline", 2}}},
        {"auto colour at 640", [](WebmOptions& o) { o.width = 640; }, {{"colorspace", 1}, {"c45", 1}, {"c50", 1}}},
        {"auto colour at 1280", [](WebmOptions& o) { o.width = 1280; }, {{"colorspace", 3}, {"c45", 2}, {"c50", 1}}},
        {"auto colour VP8", vp8, {{"colorspace", 0}}},
        {"colour 0", [](WebmOptions& o) { o.colorSpace = 0; }, {{"colorspace", 0}, {"c45", 1}, {"c50", 0}}},
        {"lag 30 two passes", [](WebmOptions& o) { o.passes = 2; o.lagInFrames = 30; }, {{"lag", 25}, {"passes", 2}}},
        {"lag 30 one pass", [](WebmOptions& o) { o.lagInFrames = 30; }, {{"lag", 0}, {"passes", 1}}},
        {"lag -1 two passes", [](WebmOptions& o) { o.passes = 0; o.lagInFrames = -1; }, {{"lag", 25}}},
        {"sharpness 0", [](WebmOptions& o) { o.sharpness = 0; }, {{"c16", 7}}},
        {"sharpness 0.5", [](WebmOptions& o) { o.sharpness = 0.5f; }, {{"c16", 3}}},
        {"noise VP9", [](WebmOptions& o) { o.noiseSensitivity = 2; }, {{"c38", 0}}},
        {"noise 5 VP8", [&](WebmOptions& o) { vp8(o); o.noiseSensitivity = 5; }, {{"c15", 0}}},
        {"noise -1 VP8", [&](WebmOptions& o) { vp8(o); o.noiseSensitivity = -1; }, {{"c15", 0}}},
    };
    // Taken before the loop, because each row edits options in place; without the reset a row's
    // codec or width would leak into the next.
    const WebmOptions base = options;
    for (const Case& c : cases) {
        options = base;
        c.set(options);
        // recordedSettings reads the list of calls, so records of the previous row must be gone
        // first.
        tqstub::clear();
        ASSERT_TRUE(write()) << c.what;
        const std::map<std::string, long long> settings = recordedSettings();
        for (const auto& [name, value] : c.expected) {
            const auto found = settings.find(name);
            // An empty expected value means that the control must not have been sent at all, which
            // differs from being sent as 0.
            if (!value)
                EXPECT_EQ(found, settings.end()) << c.what << ": " << name;
            else if (found == settings.end())
                ADD_FAILURE() << c.what << ": no " << name;
            else
                EXPECT_EQ(found->second, *value) << c.what << ": " << name;
        }
    }
}

TEST_F(WebmWriter, FramesAreDecodedIntoTheWrappersBuffer)
{
    ASSERT_TRUE(write());
    // Each pixel is printed as alpha, blue, green, red: the file colour 0x102030 with full alpha
    // reads ff302010. The third digit pair from the front stays 20, while the last one grows 10,
    // 20, 30 with the frame.
    EXPECT_EQ(callsOf("frame"), (std::vector<std::string>{"frame(0, 0, \"ff302010\", \"ff605040\")",
                                                          "frame(1, 0, \"ff302020\", \"ff605040\")",
                                                          "frame(2, 0, \"ff302030\", \"ff605040\")"}));
    EXPECT_TRUE(std::ifstream(file("out.webm")).good());

    // A buffer of 1 x 1 pixels cannot hold the 2 x 1 files.
    options.width = 1;
    tqstub::clear();
    // A frame that does not fit does not fail the export. Its record shows 10 where the good
    // frames show 0, and its first pixel is still zero.
    ASSERT_TRUE(write());
    for (const std::string& line : callsOf("frame"))
        EXPECT_NE(line.find(", 10, \"00000000\""), std::string::npos) << line;

    // Requests the wrapper should not make.
    const WebmAnimationWriter writer(paths);
    // Eight bytes hold exactly one 2 x 1 frame at four bytes per pixel.
    std::vector<unsigned char> buffer(8);
    // With three paths the last valid index is 2, so 3 is the first one out of range. The final
    // call uses index 2 to show that the same buffer is accepted.
    EXPECT_FALSE(writer.getFrame(3, {buffer.data(), buffer.size()}));
    EXPECT_FALSE(writer.getFrame(0, {nullptr, 8}));
    EXPECT_FALSE(writer.getFrame(0, {buffer.data(), 0}));
    EXPECT_TRUE(writer.getFrame(2, {buffer.data(), buffer.size()}));
}

TEST_F(WebmWriter, UserCallbackAnswersReachTheWrapper)
{
    ASSERT_TRUE(WebmAnimationWriter(paths).write(options, &Sink::answer));
    // The second number is the callback's answer, 100 * 3 + index, which proves that the answer
    // returns to the wrapper unchanged.
    EXPECT_EQ(callsOf("callback"), (std::vector<std::string>{"callback(0, 300)", "callback(1, 301)", "callback(2, 302)"}));
    EXPECT_NE(argumentsOf("params").find(", true, true, true"), std::string::npos);

    tqstub::clear();
    ASSERT_TRUE(WebmAnimationWriter(paths).write(options, &Sink::fail));
    // An exception in the callback does not leave write: the wrapper gets the answer 1 and the
    // export still succeeds.
    EXPECT_EQ(callsOf("callback").at(0), "callback(0, 1)");

    tqstub::clear();
    ASSERT_TRUE(WebmAnimationWriter(paths).write(options, nullptr));
    // Without a user callback the wrapper is answered 0 for the frame.
    EXPECT_EQ(callsOf("callback").at(0), "callback(0, 0)");
}

TEST_F(WebmWriter, ResultCodesGiveTheResultAndTheLogLine)
{
    const std::string logPath = file("log.txt").string();
    ErrorLog* log = ErrorLog::getInstance();
    // The log is one shared instance, so a target left open by other code is closed before this
    // test sets its own.
    log->closeTarget();
    log->setReportLevel(ErrorLog::error);
    log->flushAfterEachMessage(true);
    ASSERT_TRUE(log->setTargetToFile(logPath));
    // Pairs the wrapper's code with the expected log text. Only 0 makes write return true; 1
    // returns false but logs nothing, and codes outside the known range, such as 10 and -4, share
    // one message.
    const std::vector<std::pair<std::string, std::string>> results = {
        {"0", ""},
        {"1", ""},
        {"2", "Webm animation export failed due to invalid input."},
        {"3", "Webm animation export memory allocation failure."},
        {"4", "Webm animation export failed to cleanup encoder context properly."},
        {"5", "Webm animation export encoder config error."},
        {"6", "Webm animation export encoder control option error."},
        {"7", "Webm animation export file error."},
        {"8", "Webm animation export LibVpx error."},
        {"9", "Webm animation export LibWebm error."},
        {"10", "Webm animation export unknown error."},
        {"-4", "Webm animation export unknown error."},
    };
    std::vector<std::string> expectedMessages;
    for (const auto& [code, message] : results) {
        setenv("TQWEBM_RESULT", code.c_str(), 1);
        EXPECT_EQ(write(), code == "0") << code;
        // Codes without a text add nothing to the list, so an unexpected line for 0 or 1 makes the
        // final comparison fail.
        if (!message.empty())
            expectedMessages.push_back(message);
    }
    // Below the error level nothing is written.
    log->setReportLevel(ErrorLog::init);
    // Code 7 logged a file error in the loop above, so a missing second line is due to the report
    // level; the result is false all the same.
    setenv("TQWEBM_RESULT", "7", 1);
    EXPECT_FALSE(write());
    // Closed before the file is read back below.
    log->closeTarget();

    std::vector<std::string> messages;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        // Fields are separated by tabs: index 1 holds the level, 2 the component, 3 the message
        // and 4 the source position.
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        // Guards the index 4 used below; a shorter line stops the test and is shown.
        ASSERT_GE(fields.size(), 5u) << line;
        // rfind with position 0 can match at the start only, so this is a prefix test. Lines
        // logged by other sources are skipped.
        if (fields[4].rfind("webmanimationwriter;", 0) != 0)
            continue;
        EXPECT_EQ(fields[1], "error") << line;
        EXPECT_EQ(fields[2].substr(0, 5), "util:") << line;
        messages.push_back(fields[3]);
    }
    // Comparing whole lists checks order and count together, including the absence of a second
    // file error.
    EXPECT_EQ(messages, expectedMessages);
}

// Runs in a process of its own, registered with the library's path in TQ_WEBM_FLAGLESS_LIBRARY.
TEST(WebmWithoutFlag, WriteFailsWithSymbolNotFound)
{
    const char* library = std::getenv("TQ_WEBM_FLAGLESS_LIBRARY");
    if (library == nullptr)
        GTEST_SKIP() << "runs in its own process";
    // The loader must still be empty, otherwise create would not be the first to choose the
    // library; hence the separate process.
    ASSERT_FALSE(WebmCoreLoader::isLoaded());
    WebmCoreLoader::create(library);
    ASSERT_TRUE(vnbase::loadGraphicsMagick("tqutil-tests"));
    // These files are not created here, since the write is expected to fail on the symbol and not
    // on a frame.
    const std::vector<std::string> paths = {"a.png", "b.png"};
    vnbase::UString output("out.webm");
    WebmOptions options;
    options.fileName = &output;
    options.width = 2;
    options.height = 1;
    options.frameRate = 25;
    // The second attempt shows that a failed load leaves nothing half loaded: the loader reports
    // unloaded after each one, and the same error comes again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const vnbase::Exception e = thrownBy([&] { WebmAnimationWriter(paths).write(options); });
        EXPECT_TRUE(e.is("Symbol_not_found")) << e.toString();
        EXPECT_FALSE(WebmCoreLoader::isLoaded());
    }
}

}  // namespace
