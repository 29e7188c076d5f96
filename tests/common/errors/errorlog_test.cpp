/*
 * Exercises the process-wide ErrorLog: its targets, levels, module switches, line format, locking
 * and use from several threads. Because the tests share one singleton, the fixture resets it
 * before and after each of its tests and gives them a temporary directory for log files. A typical
 * test opens a file target, logs, then reads the file back and splits its lines into tab-separated
 * columns. Module registrations are not undone by the reset, so the test that uses up the slots
 * has to come after those that need a free one.
 */
#include "tempdir.h"
#include "tqutil/errorlog.h"
#include "tqutil/thread.h"
#include "tqutil/ustring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vnutil::ErrorLog;
using vnutil::ModuleErrorLogger;

namespace {

// Registered before any test runs, so that the test of the module limit cannot take their slots.
const char* testSubModules[] = {"alpha", "beta", ""};
// The position in the list is the submodule index: 0 is alpha and 1 is beta. plainModule has no
// list, so its submodule is printed as a dash.
const int testModule = ErrorLog::getInstance()->registerModule("logtest", testSubModules);
const int plainModule = ErrorLog::getInstance()->registerModule("plaintest", nullptr);

ErrorLog& theLog()
{
    return *ErrorLog::getInstance();
}

// A file that can't be opened gives an empty list, not an error.
std::vector<std::string> linesOf(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An intact log line gives five fields: thread name, level, module:submodule, message and
// file;line. An empty field between two tabs is kept, but one after a final tab is dropped.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// Every test starts and ends with the log unlocked, without target, at level none, all switches on.
class ErrorLogTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        reset();
    }
    void TearDown() override
    {
        // Runs before the base class teardown, so the log file is already closed by then.
        reset();
        TempDirTest::TearDown();
    }

    // Sends the log to a file at the level; the internal lines this writes are skipped by logged().
    void logToFile(ErrorLog::Level level)
    {
        path_ = file("log.txt");
        // With no target open yet, setting the level writes no line to the file.
        theLog().setReportLevel(level);
        ASSERT_TRUE(theLog().setTargetToFile(path_.string()));
        // Flushes all open C output streams, as the fixture has no handle on the log's own.
        // Otherwise buffered lines could be missing from the count and later turn up in logged().
        fflush(nullptr);
        skipped_ = linesOf(path_).size();
    }

    // Returns what was written since logToFile(), which must have run first. It reads by path, so
    // it also works after the target is closed. With one opening line, skipped_ is 1 and the
    // result starts at the second line of the file.
    std::vector<std::string> logged()
    {
        fflush(nullptr);
        std::vector<std::string> lines = linesOf(path_);
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(skipped_));
        return lines;
    }

    std::string me() const { return vnthread::Thread::currentThreadName(); }

private:
    static void reset()
    {
        ErrorLog& log = theLog();
        // Unlocking has to come first: while settings are locked, closing the target and changing
        // the level or flushing are ignored. The target is closed next so that the later settings
        // write no lines to it.
        log.lockSettings(false);
        log.closeTarget();
        log.setReportLevel(ErrorLog::none);
        log.flushAfterEachMessage(false);
        log.activateAllModuleReporting();
        log.activateAllSubModuleReporting("logtest");
    }

    std::filesystem::path path_;
    std::size_t skipped_ = 0;
};

}  // namespace

TEST_F(ErrorLogTest, WithoutTargetNothingIsActive)
{
    const ModuleErrorLogger logger(testModule, 0);
    // Logging without a target reports success although the message is dropped; the file opened
    // below doesn't contain it.
    EXPECT_TRUE(theLog().log(ErrorLog::error, logger, "a.cpp", 1, "lost"));
    theLog().setReportLevel(ErrorLog::info);
    theLog().setActive(true);
    EXPECT_FALSE(theLog().isActive());
    // While the log is inactive the numeric level reads as none, but the string form shows the
    // stored level. That stored level takes effect once a target is set.
    EXPECT_EQ(theLog().getReportLevel(), ErrorLog::none);
    EXPECT_STREQ(theLog().getReportLevelAsString(), "info");
    EXPECT_FALSE(theLog().isReporting(ErrorLog::error, logger));

    const std::string path = file("first.txt").string();
    ASSERT_TRUE(theLog().setTargetToFile(path));
    EXPECT_TRUE(theLog().isActive());
    EXPECT_EQ(theLog().getReportLevel(), ErrorLog::info);
    theLog().closeTarget();
    EXPECT_FALSE(theLog().isActive());
    const std::vector<std::string> lines = linesOf(path);
    // The single line comes from opening the target; neither the earlier level change nor closing
    // adds one.
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<std::string> fields = fieldsOf(lines[0]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], me());
    EXPECT_EQ(fields[1], "init");
    EXPECT_EQ(fields[2], "errorlogger:errorlogger");
    EXPECT_EQ(fields[3], "Logging to \"" + path + "\"");
    EXPECT_NE(fields[4].find(".cpp;"), std::string::npos);
}

TEST_F(ErrorLogTest, LineFormat)
{
    // The level is the most verbose one used in the cases, so the threshold holds none of them
    // back.
    logToFile(ErrorLog::mouse_debug);
    const struct {
        ModuleErrorLogger logger;
        ErrorLog::Level level;
        std::string columns;
    } cases[] = {
        {{testModule, 0}, ErrorLog::info, "info\tlogtest:alpha"},
        {{testModule, 1}, ErrorLog::warning, "warning\tlogtest:beta"},
        {{testModule, 5}, ErrorLog::mouse_debug, "mouse_debug\tlogtest:-"},
        {{plainModule, 0}, ErrorLog::jni_info, "jni_info\tplaintest:-"},
        {{vnutil::getUtilModuleId(), 0}, ErrorLog::debug, "debug\tutil:-"},
        {{ErrorLog::maxModules - 1, 3}, ErrorLog::error, "error\tmodule(31):3"},
        {{-1, 0}, ErrorLog::none, "none\tmodule(-1):0"},
    };
    // Unknown modules are printed by number instead of being refused, even -1, which isReporting()
    // answers with an exception. For a known module, a submodule index past its list, such as 5
    // for logtest, becomes a dash. The case for module 31 relies on that slot still being
    // unregistered.
    for (const auto& c : cases) theLog().log(c.level, c.logger, "dir/src.cpp", 42, "value %d of %s", 7, "x");
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], me() + "\t" + cases[i].columns + "\tvalue 7 of x\tdir/src.cpp;42");
    }
}

TEST_F(ErrorLogTest, LongMessagesAreCut)
{
    logToFile(ErrorLog::info);
    const ModuleErrorLogger logger(testModule, 0);
    // Longer than both limits: log() keeps 9999 characters of message, logFunc() 999 including its
    // prefix.
    const std::string longText(12000, 'm');
    theLog().log(ErrorLog::info, logger, "f.cpp", 1, "%s", longText.c_str());
    theLog().logFunc(ErrorLog::info, logger, "f.cpp", 2, "fn", false, "returns %d", 3);
    theLog().logFunc(ErrorLog::info, logger, "f.cpp", 3, "fn", true, "%s", longText.c_str());
    theLog().logFunc(ErrorLog::info, logger, "f.cpp", 4, longText.c_str(), true, "tail");
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(fieldsOf(lines[0])[3], std::string(9999, 'm'));
    EXPECT_EQ(fieldsOf(lines[1])[3], "Leaving fn: returns 3");
    // The prefix "Entering fn: " takes 13 of the 999 characters, leaving 986 for the message.
    EXPECT_EQ(fieldsOf(lines[2])[3], "Entering fn: " + std::string(999 - 13, 'm'));
    // Here the function name alone uses up the space: 9 characters of "Entering " and 990 of the
    // name, so the separator and "tail" are lost.
    EXPECT_EQ(fieldsOf(lines[3])[3], "Entering " + std::string(999 - 9, 'm'));
}

TEST_F(ErrorLogTest, LevelsAndSwitchesDecideReporting)
{
    logToFile(ErrorLog::info);
    const ModuleErrorLogger alpha(testModule, 0);
    const ModuleErrorLogger beta(testModule, 1);
    const ModuleErrorLogger util(vnutil::getUtilModuleId(), 0);
    ErrorLog& log = theLog();
    const auto reports = [&](ErrorLog::Level level, const ModuleErrorLogger& logger) {
        return log.isReporting(level, logger);
    };
    // At level info, messages of level none, error and info pass, while jni_info and debug are too
    // verbose.
    EXPECT_TRUE(reports(ErrorLog::none, alpha));
    EXPECT_TRUE(reports(ErrorLog::error, alpha));
    EXPECT_TRUE(reports(ErrorLog::info, alpha));
    EXPECT_FALSE(reports(ErrorLog::jni_info, alpha));
    EXPECT_FALSE(reports(ErrorLog::debug, alpha));

    // A module switch affects its own module, so util goes on reporting. Unknown module names, as
    // in the call further down, are ignored.
    log.deactivateModuleReporting("logtest");
    EXPECT_FALSE(reports(ErrorLog::info, alpha));
    EXPECT_TRUE(reports(ErrorLog::info, util));
    log.deactivateModuleReporting("nosuchmodule");
    log.activateModuleReporting("logtest");
    EXPECT_TRUE(reports(ErrorLog::info, alpha));

    log.deactivateSubModuleReporting("logtest", "beta");
    EXPECT_TRUE(reports(ErrorLog::info, alpha));
    EXPECT_FALSE(reports(ErrorLog::info, beta));
    // An unknown submodule is ignored as well, and beta can still be switched back on afterwards.
    log.deactivateSubModuleReporting("logtest", "gamma");
    log.activateSubModuleReporting("logtest", "beta");
    EXPECT_TRUE(reports(ErrorLog::info, beta));
    log.deactivateAllSubModuleReporting("logtest");
    EXPECT_FALSE(reports(ErrorLog::info, alpha));
    EXPECT_FALSE(reports(ErrorLog::info, beta));
    EXPECT_TRUE(reports(ErrorLog::info, util));
    log.activateAllSubModuleReporting("logtest");
    EXPECT_TRUE(reports(ErrorLog::info, beta));

    log.deactivateAllModuleReporting();
    EXPECT_FALSE(reports(ErrorLog::error, util));
    log.activateAllModuleReporting();
    EXPECT_TRUE(reports(ErrorLog::error, util));

    log.setReportLevel(ErrorLog::none);
    // A threshold of none still lets messages of level none through, but not init.
    EXPECT_TRUE(reports(ErrorLog::none, alpha));
    EXPECT_FALSE(reports(ErrorLog::init, alpha));
    log.setActive(false);
    EXPECT_FALSE(log.isActive());
    EXPECT_FALSE(reports(ErrorLog::error, alpha));

    // The module index is checked even though the log is inactive at this point. Valid indexes run
    // from 0 to maxModules - 1, so maxModules itself already throws.
    for (int index : {-1, ErrorLog::maxModules, 40}) {
        EXPECT_THROW(log.isReporting(ErrorLog::none, ModuleErrorLogger(index, 0)), std::out_of_range) << index;
    }
}

TEST_F(ErrorLogTest, SettingsWriteInternalLines)
{
    logToFile(ErrorLog::info);
    theLog().setReportLevel(ErrorLog::warning);
    theLog().flushAfterEachMessage(true);
    theLog().flushAfterEachMessage(false);
    const std::vector<std::string> lines = logged();
    // One line for each of the three calls; the level set inside logToFile() came before the
    // target and left none.
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> expected = {"Setting log level to \"warning\"", "Setting log flush to \"true\"",
                                               "Setting log flush to \"false\""};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(lines[i]);
        ASSERT_EQ(fields.size(), 5u);
        EXPECT_EQ(fields[1], "init");
        EXPECT_EQ(fields[2], "errorlogger:errorlogger");
        EXPECT_EQ(fields[3], expected[i]);
    }
    EXPECT_EQ(theLog().getReportLevel(), ErrorLog::warning);
}

TEST_F(ErrorLogTest, TargetIsNeverReplaced)
{
    ErrorLog& log = theLog();
    const std::string first = file("a.txt").string();
    const std::string second = file("b.txt").string();
    ASSERT_TRUE(log.setTargetToFile(first));
    // An open target has to be closed before another is accepted. The refusal comes before the
    // second file is created, as the check on its existence shows.
    EXPECT_FALSE(log.setTargetToFile(second));
    EXPECT_FALSE(log.setTargetToStdErr());
    EXPECT_FALSE(log.setTargetToStdOut());
    EXPECT_FALSE(std::filesystem::exists(second));
    log.closeTarget();
    ASSERT_TRUE(log.setTargetToFile(second));
    log.closeTarget();
    EXPECT_EQ(linesOf(first).size(), 1u);
    EXPECT_EQ(linesOf(second).size(), 1u);

    // The parent directory doesn't exist, so opening fails. The log stays without target, which is
    // why stderr can be set right after.
    EXPECT_FALSE(log.setTargetToFile(file("missing/dir/c.txt").string()));
    EXPECT_FALSE(log.isActive());
    EXPECT_TRUE(log.setTargetToStdErr());
    EXPECT_FALSE(log.setTargetToStdOut());
    log.closeTarget();
    EXPECT_TRUE(log.setTargetToStdOut());
    log.closeTarget();
}

TEST_F(ErrorLogTest, LockedSettingsStayButSwitchingOffWorks)
{
    logToFile(ErrorLog::info);
    ErrorLog& log = theLog();
    log.lockSettings(true);
    EXPECT_FALSE(log.setTargetToStdErr());
    EXPECT_FALSE(log.setTargetToFile(file("other.txt").string()));
    // Ignored because of the lock, so the message logged below still reaches the file.
    log.closeTarget();
    log.setReportLevel(ErrorLog::debug);
    log.flushAfterEachMessage(true);
    EXPECT_STREQ(log.getReportLevelAsString(), "info");
    EXPECT_TRUE(log.isActive());
    log.log(ErrorLog::info, ModuleErrorLogger(testModule, 0), "f.cpp", 9, "still open");
    // Deactivating is the one change made here that the lock lets through.
    log.setActive(false);
    EXPECT_FALSE(log.isActive());
    // Without unlocking first, closeTarget() would be ignored again.
    log.lockSettings(false);
    log.closeTarget();
    const std::vector<std::string> lines = logged();
    // The refused changes leave no internal lines, so the logged message stands alone.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(fieldsOf(lines[0])[3], "still open");
    EXPECT_FALSE(std::filesystem::exists(file("other.txt")));
}

TEST_F(ErrorLogTest, OutWritesToStandardOutputWhateverTheTarget)
{
    testing::internal::CaptureStdout();
    // The fixture has left the log without target and at level none, yet out() writes the warning,
    // in the same columns as log().
    theLog().out(ErrorLog::warning, ModuleErrorLogger(testModule, 1), "o.cpp", 5, "to %s", "stdout");
    const std::string written = testing::internal::GetCapturedStdout();
    EXPECT_EQ(written, me() + "\twarning\tlogtest:beta\tto stdout\to.cpp;5\n");
}

TEST_F(ErrorLogTest, LinesOfANamedThreadCarryItsName)
{
    logToFile(ErrorLog::info);
    const auto thread = std::make_shared<vnthread::Thread>("log writer", true);
    std::thread os([&] {
        // Attaching binds the Thread object to the running OS thread, so the name applies to lines
        // logged between attach and detach.
        thread->doAttachThread();
        theLog().log(ErrorLog::info, ModuleErrorLogger(testModule, 0), "t.cpp", 3, "named");
        thread->doDetachThread();
    });
    // Joining before the file is read ensures that the line has been written.
    os.join();
    bool found = false;
    // Searches for the message instead of expecting it first, so further lines in the file do no
    // harm.
    for (const std::string& line : logged()) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields[3] != "named") continue;
        found = true;
        EXPECT_EQ(fields[0], "log writer");
    }
    EXPECT_TRUE(found);
}

// Threads log while the target is closed and set again: every line lands whole in one of the files,
// none goes to a closed stream.
TEST_F(ErrorLogTest, TargetChangesWhileOtherThreadsLog)
{
    const ModuleErrorLogger logger(testModule, 0);
    // Set once without a target; the stored level then applies to each target opened in the loop.
    theLog().setReportLevel(ErrorLog::info);
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([&] {
            while (!done) {
                VN_LOG(info, logger, "line %d of a writer", 7);
                theLog().logFunc(ErrorLog::info, logger, "f.cpp", 2, "work", true, "%s", "traced");
            }
        });
    }
    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        // Rounds alternate between two files, and the close at the end of each round is what lets
        // the next open succeed. Flushing is on in every third round, so both modes meet the
        // writers.
        ASSERT_TRUE(theLog().setTargetToFile(file("log" + std::to_string(i % 2) + ".txt").string()));
        theLog().flushAfterEachMessage(i % 3 == 0);
        theLog().closeTarget();
    }
    // The writers loop until they see this flag. They are joined before the files are read, and
    // before the logger and flag they capture by reference go out of scope.
    done = true;
    for (auto& writer : writers) writer.join();
    for (const char* name : {"log0.txt", "log1.txt"}) {
        for (const std::string& line : linesOf(file(name))) {
            const std::vector<std::string> fields = fieldsOf(line);
            // Interleaved or torn writes would change the number of tabs in a line or mix its
            // message.
            ASSERT_EQ(fields.size(), 5u) << line;
            EXPECT_TRUE(fields[3] == "line 7 of a writer" || fields[3] == "Entering work: traced" ||
                        fields[1] == "init")
                << line;
        }
    }
}

TEST(ErrorLogUtilities, IsEqualIncludesBothBoundsAndRejectsNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A difference equal to the tolerance counts as equal: 1.0 and 1.5 with 0.5 pass. The values
    // there are exact in binary, so no rounding blurs the bound. 1.5000001 stays above 1.5 even as
    // a float. NaN in either value or in the tolerance gives false, even for 1.0 against 1.0.
    const struct {
        double a, b, tol;
        bool equal;
    } cases[] = {
        {1.0, 1.5, 0.5, true}, {1.0, 0.5, 0.5, true},  {1.0, 1.5000001, 0.5, false}, {-2.0, -2.0, 0.0, true},
        {1.0, 1.25, 0.125, false}, {nan, 1.0, 1.0, false}, {1.0, nan, 1.0, false},    {1.0, 1.0, nan, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorLog::isEqual(c.a, c.b, c.tol), c.equal) << c.a << " " << c.b << " " << c.tol;
        EXPECT_EQ(ErrorLog::isEqual(static_cast<float>(c.a), static_cast<float>(c.b), static_cast<float>(c.tol)),
                  c.equal)
            << c.a << " " << c.b << " " << c.tol;
    }
    // The quotes are part of the returned text, as in the flush setting's log line.
    EXPECT_STREQ(ErrorLog::boolToStr(true), "\"true\"");
    EXPECT_STREQ(ErrorLog::boolToStr(false), "\"false\"");
    EXPECT_STREQ(ErrorLog::getReportLevelAsString(ErrorLog::jni_info), "jni_info");
    EXPECT_STREQ(ErrorLog::getReportLevelAsString(ErrorLog::mouse_debug), "mouse_debug");
}

TEST(ErrorLogUtilities, StringifyUString)
{
    // The literal is split before the e because a hex escape takes in all following hex digits.
    // The text has sequences of two, three and four bytes; the last needs a surrogate pair in
    // UTF-16.
    const unsigned char utf8[] = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(ErrorLog::stringifyUString(vnbase::UString(utf8)), reinterpret_cast<const char*>(utf8));
    EXPECT_EQ(ErrorLog::stringifyUString(vnbase::UString("")), "");
    vnbase::UString broken;
    // A high surrogate must be followed by a low one. Here b follows, so there is no valid
    // conversion and a fixed error text is returned.
    const unsigned short loneHigh[] = {'a', 0xD800, 'b'};
    broken.assign(loneHigh, 3);
    EXPECT_EQ(ErrorLog::stringifyUString(broken), "ERROR in string");
}

// Runs last in this file: it takes every free module slot.
TEST(ErrorLogRegistration, NamesAreRegisteredOnceAndAtMost32)
{
    ErrorLog& log = theLog();
    const char* otherSubs[] = {"other", ""};
    // Registering a known name again returns its existing index, even with a different submodule
    // list.
    EXPECT_EQ(log.registerModule("logtest", otherSubs), testModule);
    EXPECT_EQ(log.registerModule("util", nullptr), vnutil::getUtilModuleId());
    int last = -1;
    for (int i = 0;; ++i) {
        const int index = log.registerModule(("filler" + std::to_string(i)).c_str(), nullptr);
        if (index < 0) break;
        last = index;
        // Ends the test if registration never reports a full table, which would otherwise loop
        // forever.
        ASSERT_LT(i, ErrorLog::maxModules);
    }
    // The last free slot handed out is the highest index, 31.
    EXPECT_EQ(last, ErrorLog::maxModules - 1);
    EXPECT_EQ(log.registerModule("one more", nullptr), -1);
    // Known names are still found when the table is full; new ones get -1.
    EXPECT_EQ(log.registerModule("plaintest", nullptr), plainModule);
    EXPECT_EQ(log.registerModule("filler0", nullptr), log.registerModule("filler0", otherSubs));
}

// Though defined last, this runs with the rest of its suite, since googletest groups tests by
// suite and ErrorLogUtilities first appears before ErrorLogRegistration.
TEST(ErrorLogUtilities, LevelNamesOutsideTheEightLevels)
{
    EXPECT_STREQ(ErrorLog::getReportLevelAsString(ErrorLog::mouse_debug), "mouse_debug");
    // The named levels are 0 to 7, so -1 and 8 lie just outside at either end.
    for (int level : {-1, 8, 1000}) {
        EXPECT_STREQ(ErrorLog::getReportLevelAsString(static_cast<ErrorLog::Level>(level)), "unknown") << level;
    }
}
