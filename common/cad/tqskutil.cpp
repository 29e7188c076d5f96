#include "tqutil/tqskutil.h"

#include "tqutil/exception.h"
#include "tqutil/filestream.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace {

constexpr const char* tqskutilSource = "tqskutil";
constexpr const char* translationFailure = "Internal_error_translating_CAD_model";

// A base-10 64-bit number after optional white space and sign, up to the first non-digit;
// saturated at the range's ends, 0 without digits; kept as its low 32 bits.
int idValue(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    constexpr std::uint64_t maxMagnitude = std::uint64_t{1} << 63;  // the magnitude of the lowest value
    std::uint64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        magnitude = magnitude > (maxMagnitude - digit) / 10 ? maxMagnitude : magnitude * 10 + digit;
    }
    std::uint64_t bits = 0;
    if (negative)
        bits = 0 - magnitude;
    else
        bits = std::min<std::uint64_t>(magnitude, maxMagnitude - 1);
    return static_cast<int>(static_cast<std::uint32_t>(bits));
}

struct IdLine {
    std::pair<int, int> pair;
    std::string_view third;
};

// The three fields separated by ", "; none when the line has fewer than two separators.
std::optional<IdLine> splitIdLine(std::string_view line, std::size_t keyLength)
{
    const std::size_t first = line.find(", ", keyLength);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = line.find(", ", first + 2);
    if (second == std::string_view::npos)
        return std::nullopt;
    return IdLine{{idValue(line.substr(keyLength, first - keyLength)), idValue(line.substr(first + 2, second - first - 2))},
                  line.substr(second + 2)};
}

// The ids of a blank-separated list in ascending order; an empty piece counts as 0.
std::vector<int> sortedIdList(std::string_view text)
{
    std::vector<int> ids;
    std::istringstream pieces{std::string(text)};
    for (std::string piece; std::getline(pieces, piece, ' ');)
        ids.push_back(idValue(piece));
    std::sort(ids.begin(), ids.end());
    return ids;
}

class Parser {
public:
    Parser(SkarboTextFileData& record, bool allowDuplicateIds) : m_record(record), m_allowDuplicates(allowDuplicateIds)
    {
        m_record.bodyIndex[""] = 0;
        addBody();
    }

    void interpret(std::string_view line)
    {
        for (const Key& key : keys) {
            if (line.substr(0, key.text.size()) == key.text && (this->*key.apply)(line, key.text.size()))
                return;
        }
    }

private:
    struct Key {
        std::string_view text;
        // False when the line is not taken as this key.
        bool (Parser::*apply)(std::string_view line, std::size_t keyLength);
    };
    static const Key keys[15];

    struct DuplicateSets {
        std::unordered_set<int> vertices;
        std::unordered_set<int> edges;
        std::unordered_set<int> faces;
    };

    void addBody()
    {
        m_record.faceIds.push_back(std::make_shared<SkarboTextFileData::IdMap>());
        m_record.faceIdLists.push_back(std::make_shared<SkarboTextFileData::IdListMap>(0, true));
        m_record.edgeIds.push_back(std::make_shared<SkarboTextFileData::IdMap>());
        m_record.vertexIds.push_back(std::make_shared<SkarboTextFileData::IdMap>());
        m_seen = DuplicateSets{};
    }

    void check(std::unordered_set<int>& seen, int id)
    {
        if (m_allowDuplicates)
            return;
        if (!seen.insert(id).second)
            throw vnbase::Exception(tqskutilSource, __LINE__, translationFailure, "Duplicated ID: " + std::to_string(id));
    }

    bool bodyLine(std::string_view line, std::size_t keyLength, bool& kind, bool other)
    {
        if (other)
            throw vnbase::Exception(tqskutilSource, __LINE__, translationFailure,
                                    std::string("BodyName and KeyPrefix cannot be combined."));
        kind = true;
        m_record.bodyIndex[std::string(line.substr(keyLength))] = ++m_bodyCounter;
        addBody();
        return true;
    }
    bool bodyName(std::string_view line, std::size_t n)
    {
        return bodyLine(line, n, m_record.hasBodyNames, m_record.hasKeyPrefixes);
    }
    bool keyPrefix(std::string_view line, std::size_t n)
    {
        return bodyLine(line, n, m_record.hasKeyPrefixes, m_record.hasBodyNames);
    }

    bool entityId(std::string_view line, std::size_t n)
    {
        const std::optional<IdLine> fields = splitIdLine(line, n);
        if (!fields)
            return false;
        const int id = idValue(fields->third);
        check(m_seen.vertices, id);
        check(m_seen.edges, id);
        check(m_seen.faces, id);
        for (auto* maps : {&m_record.faceIds, &m_record.edgeIds, &m_record.vertexIds})
            (*maps->back())[id] = fields->pair;
        return true;
    }

    bool singleId(std::string_view line, std::size_t n, std::unordered_set<int>& seen,
                  SkarboTextFileData::IdMap& ids)
    {
        const std::optional<IdLine> fields = splitIdLine(line, n);
        if (!fields)
            return false;
        const int id = idValue(fields->third);
        check(seen, id);
        ids[id] = fields->pair;
        return true;
    }
    bool faceId(std::string_view line, std::size_t n)
    {
        if (!m_record.hasEdgeColorAttrib)
            return singleId(line, n, m_seen.faces, *m_record.faceIds.back());
        const std::optional<IdLine> fields = splitIdLine(line, n);
        if (!fields)
            return false;
        m_record.faceIdLists.back()->insert(sortedIdList(fields->third), fields->pair);
        return true;
    }
    bool edgeId(std::string_view line, std::size_t n)
    {
        return singleId(line, n, m_seen.edges, *m_record.edgeIds.back());
    }
    bool vertexId(std::string_view line, std::size_t n)
    {
        return singleId(line, n, m_seen.vertices, *m_record.vertexIds.back());
    }

    template <std::string SkarboTextFileData::*member>
    bool text(std::string_view line, std::size_t n)
    {
        m_record.*member = std::string(line.substr(n));
        return true;
    }

    bool colour(std::string_view value, bool& flag, const char* unknown)
    {
        flag = true;
        if (value != "color" && value != "truecolor")
            throw vnbase::Exception(tqskutilSource, __LINE__, translationFailure, std::string(unknown));
        m_record.trueColor = value == "truecolor";
        return true;
    }
    bool edgeColour(std::string_view line, std::size_t n)
    {
        return colour(line.substr(n), m_record.hasEdgeColorAttrib, "Unknown EdgeColorAttribName");
    }
    bool plainColour(std::string_view line, std::size_t n)
    {
        return colour(line.substr(n), m_record.hasColorAttrib, "Unknown ColorAttribName");
    }

    bool unchangedBody(std::string_view line, std::size_t n)
    {
        constexpr std::string_view namePrefix = "BodyName$";
        const std::string_view value = line.substr(n);
        if (value.substr(0, namePrefix.size()) == namePrefix)
            m_record.unchangedBodyNames.emplace(value.substr(namePrefix.size()));
        else
            m_record.unchangedBodyIds.emplace(value);
        return true;
    }

    bool missingIds(std::string_view line, std::size_t n)
    {
        m_record.checkMissingPSIDs = line.substr(n) == "true";
        return true;
    }

    SkarboTextFileData& m_record;
    const bool m_allowDuplicates;
    int m_bodyCounter = 0;
    DuplicateSets m_seen;
};

const Parser::Key Parser::keys[15] = {
    {"BodyName: ", &Parser::bodyName},
    {"KeyPrefix: ", &Parser::keyPrefix},
    {"EntityId: ", &Parser::entityId},
    {"FaceId: ", &Parser::faceId},
    {"EdgeId: ", &Parser::edgeId},
    {"VertexId: ", &Parser::vertexId},
    {"ContainerAttribName: ", &Parser::text<&SkarboTextFileData::containerAttribName>},
    {"ContainerAttribValue: ", &Parser::text<&SkarboTextFileData::containerAttribValue>},
    {"AssocAttribName: ", &Parser::text<&SkarboTextFileData::assocAttribName>},
    {"IdentifierAttribName: ", &Parser::text<&SkarboTextFileData::identifierAttribName>},
    {"EdgeColorAttribName: ", &Parser::edgeColour},
    {"ColorAttribName: ", &Parser::plainColour},
    {"PrefixedAttribName: ", &Parser::text<&SkarboTextFileData::prefixedAttribName>},
    {"UnchangedBodyId: ", &Parser::unchangedBody},
    {"CheckMissingPSIDs: ", &Parser::missingIds},
};

}  // namespace

void SkarboTextFileData::parseFile(const std::wstring& path, bool allowDuplicateIds)
{
    std::ifstream in;
    vn::openstream(in, path, std::ios_base::in);
    if (!in.good())
        throw vnbase::Exception(tqskutilSource, __LINE__, "Cannot_open_file", path);
    Parser parser(*this, allowDuplicateIds);
    // Every line is interpreted, a last one without a line feed included.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        parser.interpret(line);
    }
}
