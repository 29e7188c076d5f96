/*
 * Checks how a list of geometry objects is saved, as text or binary, to a stream or to a file. The
 * stream tests compare the written header, tags, types and object records with expected text or
 * read them back with layoutOf. The file tests work in a directory of their own and look at its
 * entries after a save that succeeded, failed or was killed. Objects whose record is written by a
 * callback let a test break off a save in the middle of a record.
 */
#include "fakegeom.h"

#include "tqgeom/geom0.h"
#include "savefaults.h"
#include "tqutil/prop.h"
#include "serialtesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Geoms = std::vector<std::shared_ptr<Geom>>;

// The type is set apart from the dimension, so a test can pair them freely, as in a 3D object of
// type 1. The object has sdim + 1 entity counts, all zero.
std::shared_ptr<Geom> fake(int sdim, int type)
{
    auto g = std::make_shared<FakeGeom>();
    g->sdim = sdim;
    g->numEnt.assign(static_cast<std::size_t>(sdim + 1), 0);
    g->init(type, 1e-10, 1e-4);
    return g;
}

// Taking the list by value lets a test pass a const list or a braced one; the copy still points to
// the same objects.
std::string savedText(Geoms geoms)
{
    return textOf([&](OSerialStream& s) { Geom::save(geoms, s); });
}

std::vector<char> savedBytes(Geoms geoms)
{
    return bytesOf([&](OSerialStream& s) { Geom::save(geoms, s); });
}

// The tags of a saved binary layout, and the first three ints of the first object record.
struct Layout {
    // One tag per saved object, in list order.
    std::vector<std::string> tags;
    std::vector<int> firstRecord;
};

// Reads in the order of writing: version, tag count and tags, type count and types, then the start
// of the first record. Taking an item out of turn would misread what follows, as the binary form
// has no markers between items.
Layout layoutOf(const std::vector<char>& bytes)
{
    ISerialBinaryMemoryStream in(bytes);
    unsigned int major, minor;
    int nTags, nTypes;
    in >> major >> minor >> nTags;
    EXPECT_EQ(major, 0u);
    EXPECT_EQ(minor, 1u);
    Layout layout;
    layout.tags.resize(static_cast<std::size_t>(nTags));
    for (std::string& tag : layout.tags)
        in >> tag;
    in >> nTypes;
    EXPECT_EQ(nTypes, nTags);
    for (int i = 0; i < nTypes; ++i) {
        std::string type;
        in >> type;
        EXPECT_EQ(type, "geom");
    }
    // With an empty list the data end after the type count, so there is no record to read.
    if (nTags > 0) {
        layout.firstRecord.resize(3);
        for (int& v : layout.firstRecord)
            in >> v;
    }
    return layout;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios_base::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeomSaveFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory, which TearDown deletes with its contents.
        dir_ = std::filesystem::path(testing::TempDir()) / ("geomsave_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The names in the directory, sorted.
    std::vector<std::string> entries() const
    {
        // Directory iteration has no fixed order, so the names are sorted before tests compare or
        // index them.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// The length of the header line, "# Created by Tolvex Studio " and a date such as "Wed Jun 30
// 21:49:08 1993" with its newline, then the comment's own newline; 0 when the text does not
// start with one. In the form, A stands for an upper-case letter, a for a lower-case one, d for
// a digit and _ for a digit or a blank.
std::size_t dateLineLength(const std::string& text)
{
    const std::string prefix = "# Created by Tolvex Studio ", form = "Aaa Aaa _d dd:dd:dd dddd\n\n";
    // The length is checked along with the prefix, so that the loop below can't index past the
    // end. A full match returns 27 + 26 = 53.
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() < prefix.size() + form.size())
        return 0;
    for (std::size_t i = 0; i < form.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can hold.
        const unsigned char c = static_cast<unsigned char>(text[prefix.size() + i]);
        const char f = form[i];
        // Form characters other than the four codes, such as the colon, the blank and the newline,
        // must match exactly. The underscore admits both "Jun  3" and "Jun 30".
        const bool fits = f == 'A'   ? std::isupper(c) != 0
                          : f == 'a' ? std::islower(c) != 0
                          : f == 'd' ? std::isdigit(c) != 0
                          : f == '_' ? c == ' ' || std::isdigit(c) != 0
                                     : c == static_cast<unsigned char>(f);
        if (!fits)
            return 0;
    }
    return prefix.size() + form.size();
}

TEST(GeomSave, LayoutItemByItem)
{
    const Geoms geoms{fake(3, 3), std::make_shared<Geom0>(0, 1, 0.0)};
    // The two saves may fall in different seconds, so they are compared from behind the date line
    // only.
    const std::string first = savedText(geoms), second = savedText(geoms);
    const std::size_t date = dateLineLength(first);
    ASSERT_NE(date, 0u) << first;
    const std::string rest = first.substr(date);
    EXPECT_EQ(rest, second.substr(second.find("\n\n") + 2)) << "saves differ only in the date";

    // The point's own record is written separately and appended to the expected text, so this test
    // pins the frame around it and not its content.
    const std::string pointRecord = textOf([&](OSerialStream& s) {
        vnbase::Prop opts;
        geoms[1]->serializeRaw(s, opts);
    });
    // Strings are written with their length in front, as in "4 SLD1" and "8 FakeGeom". The fake
    // object adds nothing after its class name.
    EXPECT_EQ(rest, "\n# Major & minor version\n0 1 \n"
                    "2 # number of tags\n# Tags\n4 SLD1 \n4 SLD2 \n"
                    "2 # number of types\n# Types\n4 geom \n4 geom \n"
                    "\n# --------- Object 0 ----------\n\n0 3 1 \n8 FakeGeom # class\n"
                    "\n# --------- Object 1 ----------\n\n0 0 1 \n5 Geom0 # class\n" +
                        pointRecord);

    // The date line has a fixed length, so the offset found in the first save fits this one too.
    EXPECT_EQ(savedText({}).substr(date),
              "\n# Major & minor version\n0 1 \n0 # number of tags\n# Tags\n0 # number of types\n# Types\n");
    EXPECT_EQ(savedBytes({}), bytesOf([](OSerialStream& s) { s << 0u << 1u << 0 << 0; }));
}

TEST(GeomSave, TagsByKindInListOrder)
{
    // For the fakes, a type equal to the dimension gives SLD. Below that, type 2 gives SHELL, 1
    // WIRE and 0 PNT, while -1 gives CO. Each prefix counts for itself: a WIRE1 between two solids
    // leaves the second one SLD2.
    const struct {
        Geoms geoms;
        std::vector<std::string> tags;
    } cases[] = {
        {{fake(3, 3), fake(3, 1), fake(3, 3), fake(3, 3)}, {"SLD1", "WIRE1", "SLD2", "SLD3"}},
        {{fake(2, 2)}, {"SLD1"}},
        {{fake(3, 2)}, {"SHELL1"}},
        {{fake(2, -1), fake(3, -1)}, {"CO1", "CO2"}},
        {{fake(1, 1), fake(3, 0), fake(2, 0)}, {"SLD1", "PNT1", "PNT2"}},
        {{std::make_shared<Geom0>(0, 1, 0.0)}, {"SLD1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutOf(savedBytes(c.geoms)).tags, c.tags) << c.tags[0];
    EXPECT_EQ(layoutOf(savedBytes({fake(3, 3)})).firstRecord, (std::vector<int>{0, 3, 1}));
}

TEST_F(GeomSaveFiles, FilesInBothEncodings)
{
    Geoms geoms{fake(3, 1), std::make_shared<Geom0>(0, 1, 0.0)};
    const auto binary = dir_ / "geoms.bin", text = dir_ / "geoms.txt";
    // The old content would leave a tail behind the new bytes if the save wrote over the file
    // without replacing it.
    std::ofstream(binary) << "old content that is longer than what replaces it, surely longer";
    Geom::saveBinaryFile(geoms, binary.wstring());
    Geom::saveTextFile(geoms, text.wstring());
    const std::vector<char> bytes = savedBytes(geoms);
    EXPECT_EQ(fileText(binary), std::string(bytes.begin(), bytes.end()));
    const std::string saved = fileText(text), expected = savedText(geoms);
    // The comparison starts at the end of the date line, since the two texts may be saved in
    // different seconds.
    EXPECT_EQ(saved.substr(saved.find("\n\n")), expected.substr(expected.find("\n\n")));
}

TEST_F(GeomSaveFiles, FailuresLeaveNoFile)
{
    Geoms bad{fake(3, 3), fake(3, 1)};
    // Type 5 makes the second object unsavable, while the first is valid. The directory must still
    // be empty after the error, without even a partial file.
    bad[1]->init(5, 1e-10, 1e-4);
    const auto path = dir_ / "bad.txt";
    const auto e = thrownBy([&] { Geom::saveTextFile(bad, path.wstring()); });
    EXPECT_EQ(e.getFile(0), "geom");
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(entries(), std::vector<std::string>{});

    const auto missing = dir_ / "no such dir" / "g.bin";
    // The list is still the bad one, yet the creation error is reported, so creating the file
    // comes before the bad type is noticed. The detail names the requested path.
    for (const auto save : {&Geom::saveBinaryFile, &Geom::saveTextFile}) {
        const auto failure = thrownBy([&] { save(bad, missing.wstring()); });
        EXPECT_EQ(failure.getFile(0), "geom");
        EXPECT_EQ(failure.getMessage(0), "Cannot_create_native_file");
        EXPECT_EQ(failure.getDetail(0), missing.string());
    }
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// A point object whose record is written by a callback.
class WritingGeom : public FakeGeom {
public:
    explicit WritingGeom(std::function<void(OSerialStream&)> body) : body_(std::move(body))
    {
        sdim = 0;
        numEnt = {1};
        init(0, 1e-10, 1e-4);
    }
    // Hands the stream of the running save to the callback, which can write, throw or stall there.
    void serializeRaw(OSerialStream& out, vnbase::Prop&) const override { body_(out); }

private:
    std::function<void(OSerialStream&)> body_;
};

std::shared_ptr<Geom> writing(std::function<void(OSerialStream&)> body)
{
    return std::make_shared<WritingGeom>(std::move(body));
}

// Writes 0 to n - 1, bulk that puts data into the stream before a fault strikes.
void writeInts(OSerialStream& out, int n)
{
    for (int i = 0; i < n; ++i)
        out << i;
}

// A save that throws, runs out of disk or is killed leaves the previous file as it was; the
// next save removes the partial file of the killed one.
TEST_F(GeomSaveFiles, FaultsKeepThePreviousFile)
{
    // Both encodings go through the same faults. The file is removed at the end of a round, so the
    // second one starts with an empty directory.
    for (const auto save : {&Geom::saveBinaryFile, &Geom::saveTextFile}) {
        const auto path = dir_ / "model";
        Geoms good{fake(3, 3), std::make_shared<Geom0>(0, 1, 0.0)};
        save(good, path.wstring());
        const std::string previous = fileText(path);

        // The writer's own exception must reach the caller unchanged, after part of the record has
        // been written.
        Geoms throwing{writing([](OSerialStream& out) {
            writeInts(out, 5000);
            throw vnbase::Exception("test", 1, "Writer_failed");
        })};
        EXPECT_EQ(thrownBy([&] { save(throwing, path.wstring()); }).getMessage(0), "Writer_failed");
        EXPECT_EQ(fileText(path), previous);
        EXPECT_EQ(entries(), std::vector<std::string>{"model"});

        // The file system refuses the bytes beyond a small size limit.
        Geoms large{writing([](OSerialStream& out) { writeInts(out, 100000); })};
        const vnbase::Exception full = thrownOnAFullDisk([&] { save(large, path.wstring()); });
        EXPECT_EQ(full.getFile(0), "geom");
        EXPECT_EQ(full.getMessage(0), "Cannot_write_native_file");
        EXPECT_EQ(full.getDetail(0), path.string());
        EXPECT_EQ(fileText(path), previous);
        EXPECT_EQ(entries(), std::vector<std::string>{"model"});

        // The child process stalls inside its record and is killed there, so none of its own
        // cleanup can run.
        const pid_t child = killedWhileSaving([&](const std::function<void()>& stall) {
            Geoms stalled{writing([&](OSerialStream& out) {
                writeInts(out, 5000);
                stall();
            })};
            save(stalled, path.wstring());
        });
        ASSERT_NE(child, 0);
        EXPECT_EQ(fileText(path), previous);
        // "model" sorts before the longer "model.<child>-...", so entry 1 is the partial file. The
        // rfind call with position 0 tests for a prefix that holds the id of the killed child.
        ASSERT_EQ(entries().size(), 2u);
        EXPECT_EQ(entries()[1].rfind("model." + std::to_string(child) + "-", 0), 0u);

        save(good, path.wstring());
        EXPECT_EQ(entries(), std::vector<std::string>{"model"});
        // layoutOf reads the binary form only, so the text round skips this look at the new
        // content.
        if (save == &Geom::saveBinaryFile) {
            const std::string replaced = fileText(path);
            EXPECT_EQ(layoutOf(std::vector<char>(replaced.begin(), replaced.end())).tags,
                      (std::vector<std::string>{"SLD1", "SLD2"}));
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
