#pragma once

#include "tempdir.h"
#include "tqgeom/dxfreader.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dxftesting {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs as DXF text, every line ended by end.
inline std::string text(const Pairs& pairs, const std::string& end = "\n")
{
    std::string out;
    for (const auto& [code, value] : pairs)
        out += code + end + value + end;
    return out;
}

// The records as an ENTITIES section of a file of their own.
inline std::string entitiesFile(const Pairs& records)
{
    Pairs all{{"0", "SECTION"}, {"2", "ENTITIES"}};
    all.insert(all.end(), records.begin(), records.end());
    all.insert(all.end(), {{"0", "ENDSEC"}, {"0", "EOF"}});
    return text(all);
}

// Reads DXF text through a file of a fresh directory.
class DxfTest : public TempDirTest {
protected:
    std::unique_ptr<vngeom::DxfReader> read(const std::string& content)
    {
        write("in.dxf", content);
        return std::make_unique<vngeom::DxfReader>(widePath(L"in.dxf"));
    }

    // The "Line_number" of the parse failure, or -1 when the file reads; any other failure
    // fails the test, and so does a detail other than the file's name and that line.
    int failureLine(const std::string& content)
    {
        try {
            read(content);
        } catch (const vnbase::Exception& e) {
            EXPECT_EQ(e.getMessage(0), "Error_parsing_file");
            EXPECT_EQ(e.getFile(0), "dxfreader");
            if (e.nParams(0) != 1 || e.getParamFirst(0, 0) != "Line_number")
                return -2;
            EXPECT_EQ(e.getDetail(0), file("in.dxf").string() + ", line " + e.getParamSecond(0, 0));
            return std::stoi(e.getParamSecond(0, 0));
        }
        return -1;
    }

    template <class Record>
    std::shared_ptr<Record> only(const vngeom::DxfReader& reader)
    {
        EXPECT_EQ(reader.entities.size(), 1u);
        return reader.entities.empty() ? nullptr : std::dynamic_pointer_cast<Record>(reader.entities[0]);
    }
};

}  // namespace dxftesting
