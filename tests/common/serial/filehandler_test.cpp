/*
 * Saves models with FileHandler into a temporary directory and checks the exact file content, the
 * way back, the errors and what the handler holds afterwards. Later tests check how a save
 * replaces an existing file: it writes a partial file beside the target and renames it, so a
 * failed or killed save leaves the earlier content. FileHandler::factory is shared static state,
 * so the ModelFile fixture installs a plain RecordFactory and puts the earlier one back. The small
 * Serializable classes let a test fail, stall or look around in the middle of a save.
 */
#include "tqutil/filehandler.h"

#include "savefaults.h"
#include "modelrecords.h"
#include "tqutil/recordfactory.h"
#include "tqutil/runinfo.h"
#include "serialtestutil.h"
#include "tempdir.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include "tqutil/serialfactory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vnbase::FileHandler;
using vnbase::Serializable;
namespace fs = std::filesystem;

// Records what each create saw and leaves the record type in the output properties.
class RecordingFactory : public vnbase::RecordFactory {
public:
    std::shared_ptr<Serializable> create(Serializable::RecordType type, ISerialStream& in, vnutil::RunInfo& run,
                                         vnbase::Prop& out) override
    {
        // types and levels grow together, one entry per call. The progress descriptions have to be
        // read during the call, since they show the level the load is at now. The type is stored
        // in out before the base class creates the object, so the real reading still takes place.
        types.push_back(type);
        std::vector<std::string> descriptions;
        run.getRunInfoDescr(descriptions);
        levels.push_back(descriptions);
        out.setInt("type", type);
        return RecordFactory::create(type, in, run, out);
    }
    std::vector<int> types;
    std::vector<std::vector<std::string>> levels;
};

// Writes a number of ints, then throws.
class FailingWriter : public Serializable {
public:
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override
    {
        // In binary the ints make 8000 bytes, so the exception comes with the record partly
        // written.
        for (int i = 0; i < 2000; ++i) out << i;
        throw vnbase::Exception(__FILE__, __LINE__, "Writer_failed");
    }
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "FailingWriter"; }
};

// Writes many ints, then calls back; the callback may throw.
class CallbackWriter : public Serializable {
public:
    explicit CallbackWriter(std::function<void()> callback) : callback_(std::move(callback)) {}
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override
    {
        // In binary this is 400000 bytes ahead of the callback. The callback then runs inside the
        // save, while the target still has its old content and the partial file exists.
        for (int i = 0; i < 100000; ++i) out << i;
        callback_();
    }
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "CallbackWriter"; }

private:
    std::function<void()> callback_;
};

// Numbers of every width, to be read back exactly.
class Numbers : public Serializable {
public:
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override
    {
        // The read side must use the same order, as nothing in the stream names the fields.
        out << ints << big << count << single << doubles;
    }
    void deserializeRaw(ISerialStream& in) override { in >> ints >> big >> count >> single >> doubles; }
    std::string getClassID() const override { return "Numbers"; }

    std::vector<int> ints;
    long long big = 0;
    unsigned int count = 0;
    float single = 0;
    std::vector<double> doubles;
};

class NumbersFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<Serializable> create(std::string classId, vnboost::any&) override
    {
        // The id decides alone; the second argument is not used. An id other than Numbers gets a
        // null pointer.
        return classId == "Numbers" ? std::make_shared<Numbers>() : nullptr;
    }
};

// A global locale that groups digits by thousands with '.' and writes a decimal comma.
class GroupingCommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: groups of three, repeated to the left. 1234567
    // would print as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

class ScopedGlobalLocale {
public:
    // std::locale::global returns the locale it replaces. The destructor puts that one back even
    // when a failed ASSERT leaves the test early; a copy would restore it a second time, so
    // copying is deleted.
    explicit ScopedGlobalLocale(const std::locale& locale) : saved_(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(saved_); }
    ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
    ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

private:
    std::locale saved_;
};

class ModelFile : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Read before setFactory replaces it. TearDown works in the reverse order and restores the
        // factory before the base class finishes.
        saved_ = FileHandler::factory;
        std::shared_ptr<vnbase::RecordFactory> plain = std::make_shared<vnbase::RecordFactory>();
        FileHandler::setFactory(plain);
    }
    void TearDown() override
    {
        FileHandler::setFactory(saved_);
        TempDirTest::TearDown();
    }

    // Gives a new handler each time, so a loader starts without the tags and objects of the
    // handler that saved.
    FileHandler handler(const std::string& name) const { return FileHandler(widePath(wide(name))); }
    // Widens char by char, which is right for the plain ASCII names used here.
    static std::wstring wide(const std::string& text) { return {text.begin(), text.end()}; }

    void save(FileHandler& target, const FileHandler::Objects& objs, const std::vector<std::wstring>& tags)
    {
        target.save(run, objs, tags, options);
    }
    std::string content(const std::string& name) const
    {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string, not an error.
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> entries() const
    {
        // Sorted, because the order of directory_iterator is unspecified. Tests compare the whole
        // listing, so a partial file left behind makes them fail.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScopedUtilFactory factories;
    vnutil::RunInfo run;
    vnbase::Prop options;
    // The second object is empty so that the round trips also cover a record without elements.
    const FileHandler::Objects two{vectorInt({7, -3}), vectorInt({})};

private:
    std::shared_ptr<vnbase::RecordFactory> saved_;
};

// Makes the expected object text with the object's own serializer, so the layout tests check the
// frame around an object and not its inner format. With 17 significant digits a double reads back
// exactly.
std::string textOf(const Serializable& object)
{
    std::ostringstream text;
    text.precision(17);
    OSerialTextStream out(text);
    vnbase::Prop noOptions;
    object.serialize(out, noOptions);
    return text.str();
}

std::string textRecord(int j, const Serializable& object)
{
    // The line "0 0 1" holds the record's version, a number that loading accepts with other values
    // too, and the record type handed to the factory.
    return "\n# --------- Object " + std::to_string(j) + " ----------\n\n0 0 1 \n" + textOf(object);
}

std::string asString(const std::vector<char>& bytes) { return {bytes.begin(), bytes.end()}; }

void expectTwoLoaded(const FileHandler& loaded)
{
    EXPECT_EQ(loaded.getTags(), (std::vector<std::wstring>{L"first", L"b"}));
    EXPECT_EQ(loaded.getClassIDs(), (std::vector<std::string>{"VectorInt", "VectorInt"}));
    // Guards the indexing below. In a helper function a failed ASSERT leaves only the helper, so
    // the calling test goes on.
    ASSERT_EQ(loaded.getObjs().size(), 2u);
    EXPECT_EQ(intsOf(loaded.getObjs()[0]), (std::vector<int>{7, -3}));
    EXPECT_EQ(intsOf(loaded.getObjs()[1]), std::vector<int>{});
    EXPECT_NO_THROW(loaded.getOutProp(1));
}

TEST_F(ModelFile, TextFileLayoutReadsBack)
{
    FileHandler saver = handler("model.vna");
    save(saver, two, {L"first", L"b"});
    // Compares shared pointers, so the handler must still hold the very same objects.
    EXPECT_EQ(saver.getObjs(), two) << "a plain save keeps the objects";
    // Strings are written with their length in front, as in "5 first", and the type name is obj
    // for both objects. Comments and blank lines are part of the expected text.
    EXPECT_EQ(content("model.vna"), "# Created by Tolvex Studio.\n"
                                    "\n"
                                    "# Major & minor version\n"
                                    "0 1 \n"
                                    "2 # number of tags\n"
                                    "# Tags\n"
                                    "5 first \n"
                                    "1 b \n"
                                    "2 # number of types\n"
                                    "# Types\n"
                                    "3 obj \n"
                                    "3 obj \n" +
                                        textRecord(0, *two[0]) + textRecord(1, *two[1]));
    FileHandler loader = handler("model.vna");
    // The Java environment and object are null, as no Java side takes part.
    jobject none = nullptr;
    loader.load(run, nullptr, none);
    expectTwoLoaded(loader);
}

TEST_F(ModelFile, BinaryFileLayoutReadsBack)
{
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    Layout expected;
    // The same items as in the text file without its comments: the version as two unsigned values
    // 0 and 1, the tag count with the tags, then the type count with the type names.
    expected.u(0).u(1).i(2).s("first").s("b").i(2).s("obj").s("obj");
    std::string bytes = asString(expected.bytes());
    // Each object follows as three ints, 0, 0 and 1, and then its payload, with no separator
    // between records.
    for (const auto& object : two) bytes += asString(Layout().i(0).i(0).i(1).bytes()) + asString(payloadOf(*object));
    EXPECT_EQ(content("model.vnb"), bytes);

    FileHandler loader = handler("model.vnb");
    jobject none = nullptr;
    loader.load(run, nullptr, none);
    expectTwoLoaded(loader);
}

TEST_F(ModelFile, ExtensionChoosesTheEncodingIgnoringCase)
{
    // For the case dir.vna/model, whose dot is in the directory part. It must not select text, and
    // it saves without the std::out_of_range that a name with no dot gives.
    fs::create_directory(file("dir.vna"));
    struct Case {
        const char* name;
        bool text;
    } const cases[] = {
        {"a.vna", true},     {"a.VNA", true},       {"a.TvxTxt", true},  {"a.tvxtxt", true},
        {"a.vnb", false},    {"a.tvxbin", false},   {"a.txt", false},    {"a.vna.bak", false},
        {"dir.vna/model", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileHandler saver = handler(c.name);
        save(saver, {vectorInt({1})}, {L"t"});
        // rfind with position 0 tests for a prefix. The header line tells which encoding was
        // written, and the load after it shows that reading makes the same choice from the name.
        EXPECT_EQ(content(c.name).rfind("# Created by Tolvex Studio.\n", 0) == 0, c.text);
        FileHandler loader = handler(c.name);
        jobject none = nullptr;
        loader.load(run, nullptr, none);
        EXPECT_EQ(loader.getClassIDs(), std::vector<std::string>{"VectorInt"});
    }
}

TEST_F(ModelFile, NameWithoutDotFailsBeforeAnyFileIsOpened)
{
    FileHandler noExtension = handler("model");
    jobject none = nullptr;
    EXPECT_THROW(noExtension.load(run, nullptr, none), std::out_of_range);
    EXPECT_THROW(save(noExtension, two, {L"x"}), std::out_of_range);
    // The failed save has already taken over its tags, so the handler keeps them although no file
    // was made.
    EXPECT_EQ(noExtension.getTags(), std::vector<std::wstring>{L"x"});
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(ModelFile, EmptyFileHoldsOnlyHeaderAndCounts)
{
    FileHandler saver = handler("empty.vna");
    // A model without objects is valid: both counts are written as 0, and loading gives empty
    // lists instead of an error.
    save(saver, {}, {});
    EXPECT_EQ(content("empty.vna"), "# Created by Tolvex Studio.\n\n# Major & minor version\n0 1 \n"
                                    "0 # number of tags\n# Tags\n0 # number of types\n# Types\n");
    FileHandler loader = handler("empty.vna");
    jobject none = nullptr;
    loader.load(run, nullptr, none);
    EXPECT_TRUE(loader.getObjs().empty());
    EXPECT_TRUE(loader.getTags().empty());
    EXPECT_TRUE(loader.getClassIDs().empty());
}

// Everything behind the version line of a valid file with one object, so that the version alone
// decides in the cases that use it. The 9 is the length of the class id; the object holds one
// element, 5.
const std::string oneObject = "1 # number of tags\n1 t\n1 # number of types\n3 obj\n0 0 1\n9 VectorInt 1 5\n";

TEST_F(ModelFile, HeaderChecks)
{
    struct Case {
        const char* name;
        std::string text;
        const char* key;  // null: the file reads
        std::vector<std::wstring> tags;
    } const cases[] = {
        {"version 0.1", "0 1\n" + oneObject, nullptr, {L"t"}},
        {"version 0.0", "0 0\n" + oneObject, "Incompatible_native_file_version", {L"before"}},
        {"version 0.2", "0 2\n" + oneObject, "Incompatible_native_file_version", {L"before"}},
        {"version 1.1", "1 1\n" + oneObject, "Incompatible_native_file_version", {L"before"}},
        {"negative tag count", "0 1\n-1\n", "Error_parsing_file", {L"before"}},
        {"more types than tags", "0 1\n1 1 a\n2 3 obj 3 obj\n", "Error_parsing_file", {L"a"}},
        {"any type names", "0 1\n2 1 a 1 b\n2 0 5 other\n0 7 1 9 VectorInt 0\n0 -9 1 9 VectorInt 0\n", nullptr,
         {L"a", L"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileHandler loader = handler("header.vna");
        // Leaves the tag "before" in the handler, after which the file is overwritten with the
        // case's text. The tags afterwards show how far the load came: a bad version or a negative
        // count fails before they are replaced, while too many types fails after "a" has been
        // read.
        save(loader, {}, {L"before"});
        write("header.vna", c.text);
        jobject none = nullptr;
        if (c.key) {
            // Whatever the cause, a refused header leaves no objects and no class ids in the
            // handler.
            EXPECT_EQ(thrownBy([&] { loader.load(run, nullptr, none); }).getMessage(0), c.key);
            EXPECT_TRUE(loader.getObjs().empty());
            EXPECT_TRUE(loader.getClassIDs().empty());
        } else {
            loader.load(run, nullptr, none);
            // The files that read have one object per tag. In the last case the type names are
            // empty and "other", and the second number of the records is 7 and -9; none of these
            // is checked.
            EXPECT_EQ(loader.getObjs().size(), c.tags.size());
        }
        EXPECT_EQ(loader.getTags(), c.tags);
    }
}

TEST_F(ModelFile, MoreObjectsThanTagsWritesBothCountsAndIsRefused)
{
    FileHandler saver = handler("three.vnb");
    // Saving does not compare the two counts: it writes 2 tags and 3 types. The load refuses this,
    // but only after reading the tags, which therefore stay in the handler.
    save(saver, {vectorInt({1}), vectorInt({2}), vectorInt({3})}, {L"x", L"y"});
    Layout counts;
    counts.u(0).u(1).i(2).s("x").s("y").i(3);
    EXPECT_EQ(content("three.vnb").rfind(asString(counts.bytes()), 0), 0u);
    FileHandler loader = handler("three.vnb");
    jobject none = nullptr;
    EXPECT_EQ(thrownBy([&] { loader.load(run, nullptr, none); }).getMessage(0), "Error_parsing_file");
    EXPECT_EQ(loader.getTags(), (std::vector<std::wstring>{L"x", L"y"}));
}

TEST_F(ModelFile, RecordsGoToTheFactoryWithTypeAndProgressLevel)
{
    auto recording = std::make_shared<RecordingFactory>();
    std::shared_ptr<vnbase::RecordFactory> installed = recording;
    FileHandler::setFactory(installed);
    // The first two records differ in their second and third numbers. The third has version 2,
    // which is where the load must stop.
    write("records.vna", "0 1\n3 1 a 1 b 1 c\n3 3 obj 3 obj 3 obj\n"
                         "0 123 1 9 VectorInt 1 4\n"
                         "0 0 7 9 VectorInt 0\n"
                         "2 0 1 9 VectorInt 0\n");
    FileHandler loader = handler("records.vna");
    run.initRun(nullptr, nullptr, false, false);
    jobject none = nullptr;
    const vnbase::Exception e = thrownBy([&] { loader.load(run, nullptr, none); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_version");
    EXPECT_EQ(e.getFile(0), "filehandler");

    // Two calls and not three: the version of a record is checked before the factory is asked for
    // it.
    EXPECT_EQ(recording->types, (std::vector<int>{1, 7}));
    ASSERT_EQ(recording->levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto& level = recording->levels[i];
        // The progress text counts from 1, so the record at index 0 is read under
        // "Parsing_object_X#1".
        EXPECT_NE(std::find(level.begin(), level.end(), "Parsing_object_X#" + std::to_string(i + 1)), level.end());
    }
    // The objects read before the failure stay, with their class ids and output properties.
    ASSERT_EQ(loader.getObjs().size(), 2u);
    EXPECT_EQ(intsOf(loader.getObjs()[0]), std::vector<int>{4});
    EXPECT_EQ(loader.getClassIDs().size(), 2u);
    EXPECT_EQ(loader.getOutProp(1).getInt("type"), 7);

    // Only the objects are released. Class ids, output properties and all three tags, including
    // the one whose record failed, can still be read.
    loader.releaseObjs();
    EXPECT_TRUE(loader.getObjs().empty());
    EXPECT_EQ(loader.getClassIDs().size(), 2u);
    EXPECT_EQ(loader.getTags().size(), 3u);
    EXPECT_EQ(loader.getOutProp(0).getInt("type"), 1);
}

TEST_F(ModelFile, TagCharactersAreCutToEightBitsAndSignExtended)
{
    // U+0141 keeps its low byte 0x41, which is A. U+00E9 keeps 0xE9, which as a signed char is
    // -23, and that value is widened to wchar_t; the cast to unsigned char at the end gets 0xE9
    // back.
    const std::wstring tag{L'\u0141', L'x', L'\u00e9'};
    const std::wstring readBack{L'A', L'x', static_cast<wchar_t>(static_cast<signed char>(0xe9))};
    for (const char* name : {"tags.vna", "tags.vnb"}) {
        SCOPED_TRACE(name);
        FileHandler saver = handler(name);
        save(saver, {vectorInt({})}, {tag});
        FileHandler loader = handler(name);
        jobject none = nullptr;
        loader.load(run, nullptr, none);
        ASSERT_EQ(loader.getTags(), std::vector<std::wstring>{readBack});
        EXPECT_EQ(static_cast<unsigned char>(loader.getTags()[0][2]), 0xe9);
    }
}

TEST_F(ModelFile, OpenAndCreateFailures)
{
    FileHandler missing = handler("missing.vnb");
    jobject none = nullptr;
    vnbase::Exception e = thrownBy([&] { missing.load(run, nullptr, none); });
    EXPECT_EQ(e.getMessage(0), "Cannot_open_native_file");
    // A failed open carries the path as the detail, while a failed create has it inside the
    // message itself and no parameters.
    EXPECT_EQ(e.getDetail(0), file("missing.vnb").string());

    const std::wstring name = widePath(L"no-such-dir/model.vna");
    FileHandler nowhere(name);
    e = thrownBy([&] { save(nowhere, two, {L"t"}); });
    EXPECT_EQ(e.getMessage(0), "Cannot_create_native_file_X#" + file("no-such-dir/model.vna").string());
    EXPECT_EQ(e.nParams(0), 0);
    // Objects and tags were taken over before the file was created, so they stay in the handler
    // after the failure.
    EXPECT_EQ(nowhere.getObjs(), two);
    EXPECT_EQ(nowhere.getTags(), std::vector<std::wstring>{L"t"});
}

// A failed save of any kind leaves the previous file, and nothing else, in the directory.
TEST_F(ModelFile, FailedSaveKeepsThePreviousFile)
{
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    const std::string previous = content("model.vnb");

    // The object's own exception comes out of save unchanged, not wrapped in a file error.
    const vnbase::Exception writer = thrownBy([&] { save(saver, {std::make_shared<FailingWriter>()}, {L"x"}); });
    EXPECT_EQ(writer.getMessage(0), "Writer_failed");
    EXPECT_EQ(content("model.vnb"), previous);
    EXPECT_EQ(entries(), std::vector<std::string>{"model.vnb"});

    // The file system refuses the bytes beyond a small size limit.
    const vnbase::Exception full = thrownOnAFullDisk([&] { save(saver, {vectorInt(std::vector<int>(2000, 1))}, {L"x"}); });
    // The message names the target the caller asked for, not the partial file that could not be
    // written.
    EXPECT_EQ(full.getMessage(0), "Cannot_write_native_file_X#" + file("model.vnb").string());
    EXPECT_EQ(content("model.vnb"), previous);
    EXPECT_EQ(entries(), std::vector<std::string>{"model.vnb"});

    // A save with the Java arguments keeps the objects when it fails.
    jobject none = nullptr;
    // One object is left because save stores the new list first and releases it only once the file
    // is written.
    EXPECT_ANY_THROW(saver.save(run, nullptr, none, {std::make_shared<FailingWriter>()}, {L"x"}, options));
    EXPECT_EQ(saver.getObjs().size(), 1u);
    saver.save(run, nullptr, none, two, {L"first", L"b"}, options);
    // After success this form has released its objects and kept the tags, where the plain save
    // keeps both.
    EXPECT_TRUE(saver.getObjs().empty());
    EXPECT_EQ(saver.getTags(), (std::vector<std::wstring>{L"first", L"b"}));
    // The file was replaced this time, but the same objects and tags give the same bytes.
    EXPECT_EQ(content("model.vnb"), previous);
}

TEST_F(ModelFile, ReplacedFileKeepsPermissionsAndLinks)
{
    FileHandler direct = handler("real.vna");
    save(direct, {}, {});
    // Mode 0640. A replaced file is a new file, so its mode has to be carried over from the old
    // one.
    fs::permissions(file("real.vna"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(file("real.vna"), file("link.vna"));

    FileHandler throughLink = handler("link.vna");
    // The save must replace the file the link points to. A rename onto the link's own name would
    // turn the link into a regular file and leave real.vna with its old, empty model.
    save(throughLink, two, {L"first", L"b"});
    EXPECT_TRUE(fs::is_symlink(file("link.vna")));
    EXPECT_EQ(fs::status(file("real.vna")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FileHandler loader = handler("real.vna");
    jobject none = nullptr;
    loader.load(run, nullptr, none);
    expectTwoLoaded(loader);
}

TEST_F(ModelFile, SaveTextFileWritesOneTaggedObject)
{
    const auto object = vectorInt({2, 4});
    // This helper takes no tags or type names; the file gets the single tag obj1. The extension
    // chooses the encoding here too, whatever the method is called.
    Serializable::saveTextFile(object, widePath(L"single.vna"));
    EXPECT_NE(content("single.vna").find("1 # number of tags\n# Tags\n4 obj1 \n1 # number of types\n"),
              std::string::npos);
    EXPECT_NE(content("single.vna").find(textRecord(0, *object)), std::string::npos);

    Serializable::saveTextFile(object, widePath(L"single.vnb"));
    EXPECT_EQ(content("single.vnb").rfind(asString(Layout().u(0).u(1).i(1).s("obj1").i(1).bytes()), 0), 0u);
    for (const char* name : {"single.vna", "single.vnb"}) {
        FileHandler loader = handler(name);
        jobject none = nullptr;
        loader.load(run, nullptr, none);
        EXPECT_EQ(loader.getTags(), std::vector<std::wstring>{L"obj1"});
        EXPECT_EQ(intsOf(loader.getObjs().at(0)), (std::vector<int>{2, 4}));
    }
}

TEST_F(ModelFile, TextFilesWrittenUnderAnyGlobalLocaleReadBackExactly)
{
    std::shared_ptr<vnbase::SerialFactory> numbers = std::make_shared<NumbersFactory>();
    Serializable::addFactory(numbers);
    auto written = std::make_shared<Numbers>();
    // Values that lose something on a wrong path: 1234567 would be grouped by the locale, and
    // INT_MIN and INT_MAX are the ends of the range. The long long is -(2^53 + 1), which a double
    // cannot hold, and 4000000000 lies above INT_MAX. 5e-324 is the smallest positive double. The
    // NaN must stay last because the comparison below treats the last element apart.
    written->ints = {1234567, -1000, INT_MAX, INT_MIN, 0};
    written->big = -9007199254740993LL;
    written->count = 4000000000u;
    written->single = 2.5f;
    written->doubles = {2.5, 0.1, -1234567.875, 1e300, 5e-324, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), std::nan("")};
    // The first locale takes ownership of the facet made with new. The classic locale then serves
    // as the plain case.
    for (const std::locale& global :
         {std::locale(std::locale::classic(), new GroupingCommaPunct), std::locale::classic()}) {
        // Set before the handlers are made, so that saving and loading both run under this locale.
        ScopedGlobalLocale scoped(global);
        FileHandler saver = handler("numbers.vna");
        save(saver, {written}, {L"n"});
        // "1.234" is how 1234567 would begin if the grouping reached the file.
        EXPECT_EQ(content("numbers.vna").find("1.234"), std::string::npos);
        FileHandler loader = handler("numbers.vna");
        jobject none = nullptr;
        loader.load(run, nullptr, none);
        const auto read = std::dynamic_pointer_cast<Numbers>(loader.getObjs().at(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ints, written->ints);
        EXPECT_EQ(read->big, written->big);
        EXPECT_EQ(read->count, written->count);
        EXPECT_EQ(read->single, written->single);
        ASSERT_EQ(read->doubles.size(), written->doubles.size());
        // Stops one short of the end: NaN is unequal to itself, so the last element is tested with
        // isnan.
        for (std::size_t i = 0; i + 1 < written->doubles.size(); ++i) EXPECT_EQ(read->doubles[i], written->doubles[i]);
        EXPECT_TRUE(std::isnan(read->doubles.back()));
    }
}

TEST_F(ModelFile, CharsTheTextCannotCarryFailTheSaveAndKeepThePreviousFile)
{
    FileHandler saver = handler("model.vna");
    save(saver, two, {L"first", L"b"});
    const std::string previous = content("model.vna");
    class CharRecord : public Serializable {
    public:
        // Text values are separated by blanks, so a blank written as a char could not be told from
        // a separator. The save has to report this and not replace the file.
        void serializeRaw(OSerialStream& out, vnbase::Prop&) const override { out << 'a' << ' '; }
        void deserializeRaw(ISerialStream&) override {}
        std::string getClassID() const override { return "CharRecord"; }
    };
    EXPECT_EQ(thrownBy([&] { save(saver, {std::make_shared<CharRecord>()}, {L"c"}); }).getMessage(0),
              ERROR_WRITING_FILE);
    EXPECT_EQ(content("model.vna"), previous);
    EXPECT_EQ(entries(), std::vector<std::string>{"model.vna"});
}

// The partial file is complete and closed before it is renamed over the target.
TEST_F(ModelFile, PartialFileIsClosedBeforeTheRename)
{
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting
    // for more events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added after the first save, so only events of the second one are seen.
    ASSERT_GE(inotify_add_watch(watch, file("").c_str(), IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    save(saver, {vectorInt(std::vector<int>(100000, 5))}, {L"big"});
    std::vector<std::pair<std::uint32_t, std::string>> events;
    // Aligned for inotify_event, because the buffer is read through pointers to that type.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof(buffer))) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            events.emplace_back(event->mask, event->len ? event->name : "");
            // Events vary in size: len counts the name with its padding, so the next event starts
            // behind the header plus len bytes.
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // The order is the point: the partial file is closed, then leaves its name, then appears as
    // model.vnb. Exactly three events also means that it is closed only once and that model.vnb
    // itself is never opened for writing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, static_cast<std::uint32_t>(IN_CLOSE_WRITE));
    EXPECT_EQ(events[0].second.rfind("model.vnb.", 0), 0u);
    EXPECT_EQ(events[1], std::make_pair(static_cast<std::uint32_t>(IN_MOVED_FROM), events[0].second));
    EXPECT_EQ(events[2], std::make_pair(static_cast<std::uint32_t>(IN_MOVED_TO), std::string("model.vnb")));
}

TEST_F(ModelFile, PartialFileHasTheTargetsPermissionsFromTheStart)
{
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    chmod(file("model.vnb").c_str(), 0640);
    mode_t seen = 0;
    // The callback runs while the record is being written, so it sees the partial file before the
    // rename. Checking the mode only after the save would miss a file that was open to more users
    // for a while.
    const auto probe = std::make_shared<CallbackWriter>([&] {
        for (const auto& entry : fs::directory_iterator(file("")))
            if (entry.path().extension() == ".part") {
                struct stat status;
                ASSERT_EQ(stat(entry.path().c_str(), &status), 0);
                // The mask drops the file type and keeps the permission bits. If no .part file is
                // found, seen stays 0 and the check after the save fails.
                seen = status.st_mode & 07777;
            }
    });
    save(saver, {probe}, {L"p"});
    EXPECT_EQ(seen, 0640u);
    EXPECT_EQ(fs::status(file("model.vnb")).permissions(), fs::perms(0640));
}

// A save killed midway leaves the previous file and a partial file, which the next save removes.
TEST_F(ModelFile, PartialFileOfAKilledSaveIsRemovedByTheNextSave)
{
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    const std::string previous = content("model.vnb");
    // The save runs in a child process, and stall is called from inside the object's writer, so
    // the child ends in the middle of writing. The returned process id is the one in the name of
    // the partial file.
    const pid_t child = killedWhileSaving([&](const std::function<void()>& stall) {
        const auto stalled = std::make_shared<CallbackWriter>(stall);
        FileHandler killed = handler("model.vnb");
        save(killed, {stalled, stalled, stalled}, {L"a", L"b", L"c"});
    });
    ASSERT_NE(child, 0);

    EXPECT_EQ(content("model.vnb"), previous);
    ASSERT_EQ(entries().size(), 2u);
    // The listing is sorted, and model.vnb is a prefix of the partial file's name, so the partial
    // file comes second.
    const std::string stale = entries()[1];
    EXPECT_EQ(stale.rfind("model.vnb." + std::to_string(child) + "-", 0), 0u);
    // A live process's partial file and other names stay.
    const std::string live = "model.vnb." + std::to_string(getpid()) + "-999999.part";
    // Partial files are named target, process id, dash, number and .part. This one carries the id
    // of the running test, so it could belong to a save still in progress; the next one has 1x
    // where the id should be and does not fit the pattern. Neither may be removed.
    write(live, "x");
    write("model.vnb.1x-0.part", "x");

    save(saver, two, {L"first", L"b"});
    std::vector<std::string> kept{"model.vnb", "model.vnb.1x-0.part", live};
    // Where the live file sorts relative to the 1x name depends on the process id, so the expected
    // list is sorted like the listing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(entries(), kept);
}

TEST_F(ModelFile, SaveIntoAReadOnlyDirectoryFailsAndKeepsThePreviousFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    FileHandler saver = handler("model.vnb");
    save(saver, two, {L"first", L"b"});
    const std::string previous = content("model.vnb");
    // The directory can still be read and entered, but no entry can be made in it. The partial
    // file therefore cannot be created, although model.vnb itself is still writable.
    fs::permissions(file(""), fs::perms::owner_read | fs::perms::owner_exec);
    const vnbase::Exception e = thrownBy([&] { save(saver, two, {L"x", L"y"}); });
    // Restored before the checks, so that the directory can be removed whatever their outcome.
    fs::permissions(file(""), fs::perms::owner_all);
    EXPECT_EQ(e.getMessage(0), "Cannot_create_native_file_X#" + file("model.vnb").string());
    EXPECT_EQ(content("model.vnb"), previous);
    EXPECT_EQ(entries(), std::vector<std::string>{"model.vnb"});
}

}  // namespace
