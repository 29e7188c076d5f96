// The CAD-ids text file: bodies, id lines in plain and list form, attribute and colour keys,
// the duplicate-id check and the failures.
#include "tempdir.h"
#include "thrown.h"
#include "tqutil/tqskutil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;
using IdMap = SkarboTextFileData::IdMap;

class CadIdsFile : public TempDirTest {
protected:
    SkarboTextFileData parse(const std::string& content, bool allowDuplicateIds = false)
    {
        write("ids.txt", content);
        SkarboTextFileData record;
        record.parseFile(path(), allowDuplicateIds);
        return record;
    }

    vnbase::Exception failure(const std::string& content, SkarboTextFileData& record)
    {
        write("ids.txt", content);
        return thrownBy([&] { record.parseFile(path(), false); });
    }

    std::wstring path() const { return widePath(L"ids.txt"); }
};

// The pair stored under the list in the body's face-id-list map, or none.
const Pair* listPair(const SkarboTextFileData& record, std::size_t body, const std::vector<int>& list)
{
    return record.faceIdLists.at(body)->find(list);
}

TEST_F(CadIdsFile, AnEmptyFileHoldsTheDefaultBody)
{
    const SkarboTextFileData record = parse("");
    EXPECT_EQ(record.bodyIndex, (std::map<std::string, int>{{"", 0}}));
    for (const auto* maps : {&record.faceIds, &record.edgeIds, &record.vertexIds}) {
        ASSERT_EQ(maps->size(), 1u);
        EXPECT_TRUE(maps->front()->empty());
    }
    ASSERT_EQ(record.faceIdLists.size(), 1u);
    EXPECT_EQ(record.faceIdLists.front()->getNInserted(), 0u);
    EXPECT_FALSE(record.hasBodyNames || record.hasKeyPrefixes || record.hasEdgeColorAttrib ||
                 record.hasColorAttrib || record.trueColor || record.checkMissingPSIDs);
    EXPECT_TRUE(record.containerAttribName.empty() && record.prefixedAttribName.empty());
}

TEST_F(CadIdsFile, IdLinesAndTheirFields)
{
    const std::vector<std::pair<std::string, IdMap>> edgeLines = {
        {"EdgeId: 3, 4, 17", {{17, {3, 4}}}},
        {"EdgeId: 3, 17", {}},
        {"EdgeId:3, 4, 17", {}},
        {" EdgeId: 3, 4, 17", {}},
        {"EdgeId: 3,4, 17", {}},
        {"EdgeId: -3, +4,  17xyz", {{17, {-3, 4}}}},
        {"EdgeId: 1, 2, 4294967297", {{1, {1, 2}}}},
        {"EdgeId: 1, 2, 99999999999999999999", {{-1, {1, 2}}}},
        {"EdgeId: 1, 2, -99999999999999999999", {{0, {1, 2}}}},
        {"EdgeId: 1, 2, ", {{0, {1, 2}}}},
    };
    for (const auto& [line, edges] : edgeLines)
        EXPECT_EQ(*parse(line + "\n").edgeIds.at(0), edges) << line;

    const SkarboTextFileData record = parse("VertexId: a, b, 17\nVertexId: 1, 2, 18, 99\n");
    EXPECT_EQ(*record.vertexIds.at(0), (IdMap{{17, {0, 0}}, {18, {1, 2}}}));
}

TEST_F(CadIdsFile, FaceLinesInPlainAndListForm)
{
    const SkarboTextFileData record =
        parse("FaceId: 7, 8, 30 10 20\n"
              "EdgeColorAttribName: color\n"
              "FaceId: 7, 8, 30 10 20\n"
              "FaceId: 5, 6, 20 30 10\n"
              "FaceId: 1, 2, 30  10\n"
              "FaceId: 3, 4, 9 \n"
              "FaceId: 3, 3, \n"
              "FaceId: 1, 2, 9\n"
              "BodyName: second\n"
              "FaceId: 4, 4, 5 5\n");
    EXPECT_EQ(*record.faceIds.at(0), (IdMap{{30, {7, 8}}}));
    EXPECT_TRUE(record.hasEdgeColorAttrib);
    const SkarboTextFileData::IdListMap& lists = *record.faceIdLists.at(0);
    EXPECT_EQ(lists.getNInserted(), 4u);
    ASSERT_NE(listPair(record, 0, {10, 20, 30}), nullptr);
    EXPECT_EQ(*listPair(record, 0, {10, 20, 30}), Pair(7, 8));
    EXPECT_EQ(*listPair(record, 0, {0, 10, 30}), Pair(1, 2));
    EXPECT_EQ(*listPair(record, 0, {9}), Pair(3, 4));
    EXPECT_EQ(*listPair(record, 0, {}), Pair(3, 3));
    EXPECT_EQ(*listPair(record, 1, {5, 5}), Pair(4, 4));
    EXPECT_TRUE(record.faceIds.at(1)->empty());
}

TEST_F(CadIdsFile, DuplicateIdsWithinOneBody)
{
    const std::string lines = "EntityId: 1, 1, 5\nEdgeId: 2, 2, 5\n";
    SkarboTextFileData record;
    const vnbase::Exception e = failure(lines, record);
    EXPECT_TRUE(e.is("Internal_error_translating_CAD_model"));
    EXPECT_EQ(e.getFile(0), "tqskutil");
    EXPECT_EQ(e.getDetail(0), "Duplicated ID: 5");
    EXPECT_EQ(e.nParams(0), 0);
    EXPECT_EQ(*record.faceIds.at(0), (IdMap{{5, {1, 1}}}));

    for (const char* repeated : {"FaceId: 2, 2, 5\n", "VertexId: 2, 2, 5\n", "EntityId: 2, 2, 5\n"}) {
        SkarboTextFileData again;
        EXPECT_EQ(failure(std::string("EntityId: 1, 1, 5\n") + repeated, again).getDetail(0), "Duplicated ID: 5");
    }
    SkarboTextFileData edgeFirst;
    EXPECT_EQ(failure("EdgeId: 1, 1, 5\nEntityId: 2, 2, 5\n", edgeFirst).getDetail(0), "Duplicated ID: 5");
    // Kinds and bodies keep their own ids.
    EXPECT_NO_THROW(parse("EdgeId: 1, 1, 5\nFaceId: 1, 1, 5\nVertexId: 1, 1, 5\n"));
    EXPECT_NO_THROW(parse(lines.substr(0, lines.find('\n') + 1) + "KeyPrefix: k\n" + "EdgeId: 2, 2, 5\n"));

    const SkarboTextFileData allowed = parse(lines, true);
    EXPECT_EQ(*allowed.edgeIds.at(0), (IdMap{{5, {2, 2}}}));
    EXPECT_EQ(*allowed.faceIds.at(0), (IdMap{{5, {1, 1}}}));
    EXPECT_EQ(*allowed.vertexIds.at(0), (IdMap{{5, {1, 1}}}));
}

TEST_F(CadIdsFile, BodyLines)
{
    const SkarboTextFileData named = parse("EdgeId: 1, 1, 1\nBodyName: wheel\nEdgeId: 2, 2, 2\n"
                                           "BodyName: axle\nBodyName: wheel\nEdgeId: 3, 3, 3\n");
    EXPECT_TRUE(named.hasBodyNames);
    EXPECT_FALSE(named.hasKeyPrefixes);
    EXPECT_EQ(named.bodyIndex, (std::map<std::string, int>{{"", 0}, {"axle", 2}, {"wheel", 3}}));
    ASSERT_EQ(named.edgeIds.size(), 4u);
    EXPECT_EQ(named.faceIds.size(), 4u);
    EXPECT_EQ(named.vertexIds.size(), 4u);
    EXPECT_EQ(named.faceIdLists.size(), 4u);
    EXPECT_EQ(*named.edgeIds[1], (IdMap{{2, {2, 2}}}));
    EXPECT_TRUE(named.edgeIds[2]->empty());
    EXPECT_EQ(*named.edgeIds[3], (IdMap{{3, {3, 3}}}));

    const SkarboTextFileData unnamed = parse("KeyPrefix: \nEdgeId: 1, 1, 1\n");
    EXPECT_TRUE(unnamed.hasKeyPrefixes);
    EXPECT_EQ(unnamed.bodyIndex, (std::map<std::string, int>{{"", 1}}));

    for (const char* mixed : {"BodyName: a\nEdgeId: 1, 1, 1\nKeyPrefix: b\nEdgeId: 2, 2, 2\n",
                              "KeyPrefix: b\nBodyName: a\n"}) {
        SkarboTextFileData record;
        const vnbase::Exception e = failure(mixed, record);
        EXPECT_TRUE(e.is("Internal_error_translating_CAD_model"));
        EXPECT_EQ(e.getDetail(0), "BodyName and KeyPrefix cannot be combined.");
        EXPECT_EQ(record.edgeIds.size(), 2u);
    }
}

TEST_F(CadIdsFile, AttributeColourAndSwitchKeys)
{
    const SkarboTextFileData record = parse("ContainerAttribName: container\n"
                                            "ContainerAttribValue: first\n"
                                            "ContainerAttribValue:  last \n"
                                            "AssocAttribName: assoc\n"
                                            "IdentifierAttribName: ident\n"
                                            "PrefixedAttribName: prefixed\n"
                                            "EdgeColorAttribName: truecolor\n"
                                            "ColorAttribName: color\n"
                                            "UnchangedBodyId: BodyName$wheel\n"
                                            "UnchangedBodyId: BodyName$\n"
                                            "UnchangedBodyId: 12345\n"
                                            "UnchangedBodyId: 12345\n"
                                            "UnchangedBodyId: bodyname$x\n"
                                            "CheckMissingPSIDs: true\n"
                                            "unknown line\n");
    EXPECT_EQ(record.containerAttribName, "container");
    EXPECT_EQ(record.containerAttribValue, " last ");
    EXPECT_EQ(record.assocAttribName, "assoc");
    EXPECT_EQ(record.identifierAttribName, "ident");
    EXPECT_EQ(record.prefixedAttribName, "prefixed");
    EXPECT_TRUE(record.hasEdgeColorAttrib);
    EXPECT_TRUE(record.hasColorAttrib);
    EXPECT_FALSE(record.trueColor);
    EXPECT_EQ(record.unchangedBodyNames, (std::set<std::string>{"", "wheel"}));
    EXPECT_EQ(record.unchangedBodyIds, (std::set<std::string>{"12345", "bodyname$x"}));
    EXPECT_TRUE(record.checkMissingPSIDs);

    EXPECT_TRUE(parse("ColorAttribName: truecolor\n").trueColor);
    for (const char* value : {"True", "true ", "yes", ""})
        EXPECT_FALSE(parse("CheckMissingPSIDs: true\nCheckMissingPSIDs: " + std::string(value) + "\n").checkMissingPSIDs)
            << value;

    const std::pair<std::string, std::string> wrongColours[] = {
        {"EdgeColorAttribName: Color\n", "Unknown EdgeColorAttribName"},
        {"ColorAttribName: TRUECOLOR\n", "Unknown ColorAttribName"},
    };
    for (const auto& [line, detail] : wrongColours) {
        SkarboTextFileData record;
        const vnbase::Exception e = failure(line, record);
        EXPECT_TRUE(e.is("Internal_error_translating_CAD_model"));
        EXPECT_EQ(e.getDetail(0), detail);
        EXPECT_TRUE(record.hasEdgeColorAttrib || record.hasColorAttrib);
    }
}

TEST_F(CadIdsFile, LineEnds)
{
    const std::string lf = "BodyName: a\nEdgeId: 1, 2, 3\nContainerAttribName: x\rx\nFaceId: 4, 5, 6";
    std::string crlf;
    for (const char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& content : {lf, crlf, crlf + "\r\n"}) {
        const SkarboTextFileData record = parse(content);
        EXPECT_EQ(record.bodyIndex.at("a"), 1);
        EXPECT_EQ(*record.edgeIds.at(1), (IdMap{{3, {1, 2}}}));
        EXPECT_EQ(record.containerAttribName, "x\rx");
        // The last line is read without a line feed as well.
        EXPECT_EQ(*record.faceIds.at(1), (IdMap{{6, {4, 5}}}));
    }
}

TEST_F(CadIdsFile, AMissingFileLeavesTheRecordUntouched)
{
    SkarboTextFileData record;
    const vnbase::Exception e = thrownBy([&] { record.parseFile(widePath(L"missing.txt"), false); });
    EXPECT_TRUE(e.is("Cannot_open_file"));
    EXPECT_EQ(e.getFile(0), "tqskutil");
    const std::wstring missing = widePath(L"missing.txt");
    EXPECT_EQ(e.getDetail(0), std::string(missing.begin(), missing.end()));
    EXPECT_TRUE(record.bodyIndex.empty());
    EXPECT_TRUE(record.faceIds.empty());
}

}  // namespace
