#include "tqmesh/nastranreader.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* nastranReaderSource = "nastranreader";

// A card as its fields, split at commas and stripped of blanks, and its line number.
struct NastranCard {
    std::vector<std::string> fields;
    int line;
};

// An element's card name, corner count and dimension.
struct NastranElementKind {
    std::string_view name;
    std::size_t corners;
    int dim;
};

constexpr std::array<NastranElementKind, 7> nastranElementKinds{{{"CROD", 2, 1},
                                                                 {"CBAR", 2, 1},
                                                                 {"CTRIA3", 3, 2},
                                                                 {"CQUAD4", 4, 2},
                                                                 {"CTETRA", 4, 3},
                                                                 {"CPENTA", 6, 3},
                                                                 {"CHEXA", 8, 3}}};

const NastranElementKind* elementKindOf(const std::string& name)
{
    for (const auto& kind : nastranElementKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

std::string_view strippedNastran(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool nastranStartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

[[noreturn]] void failCard(int line, const std::string& detail)
{
    throw vnbase::Exception(nastranReaderSource, __LINE__, "Error_parsing_file", "Line_number", line, detail);
}

NastranCard splitCard(std::string_view row, int line)
{
    NastranCard card{{}, line};
    std::string_view text = row;
    for (;;) {
        const auto comma = text.find(',');
        card.fields.emplace_back(strippedNastran(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    const std::string& name = card.fields.front();
    if (card.fields.size() < 2 || name.empty() || name.find_first_of(" \t") != std::string::npos)
        failCard(line, "Not a free-field card: " + std::string(row));
    return card;
}

// The bulk-data cards of the text in file order.
std::vector<NastranCard> bulkCards(std::string_view text)
{
    const bool hasBegin = text.find("BEGIN BULK") != std::string_view::npos;
    bool inBulk = !hasBegin;
    std::vector<NastranCard> cards;
    int line = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view row = strippedNastran(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line;
        if (!inBulk) {
            inBulk = nastranStartsWith(row, "BEGIN BULK");
            continue;
        }
        if (nastranStartsWith(row, "ENDDATA")) break;
        if (row.empty() || row.front() == '$') continue;
        cards.push_back(splitCard(row, line));
    }
    return cards;
}

// Field k (0-based, the name field 0) as an int; an empty or absent field is 0.
int nastranIntField(const NastranCard& card, std::size_t k)
{
    if (k >= card.fields.size() || card.fields[k].empty()) return 0;
    const std::string& text = card.fields[k];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        failCard(card.line, "Integer expected, found \"" + text + "\"");
    return value;
}

// The model's elements of one dimension: their property ids in file order.
struct NastranModel {
    std::array<std::vector<int>, 4> propertyIds;

    void add(const NastranCard& card, const NastranElementKind& kind)
    {
        if (card.fields.size() < 3 + kind.corners) failCard(card.line, "Too few grids for " + card.fields[0]);
        for (std::size_t k = 0; k < kind.corners; ++k) nastranIntField(card, 3 + k);
        nastranIntField(card, 1);
        propertyIds[static_cast<std::size_t>(kind.dim)].push_back(nastranIntField(card, 2));
    }

    // The elements of property pid, of the first such element's dimension.
    void selectFor(vnmesh::NastranEntry& entry, int pid) const
    {
        for (int dim = 1; dim <= 3; ++dim) {
            std::vector<int> selected;
            const auto& ids = propertyIds[static_cast<std::size_t>(dim)];
            for (std::size_t e = 0; e < ids.size(); ++e)
                if (ids[e] == pid) selected.push_back(static_cast<int>(e));
            if (!selected.empty()) return entry.select(dim, std::move(selected));
        }
    }
};

// Field 2 as the entry's id: 0 when empty or not an int.
int nastranEntryId(const NastranCard& card)
{
    const std::string& text = card.fields[1];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

namespace vnmesh {

NastranReader::NastranReader(const std::wstring& path)
{
    tqstub::record("vnmesh::NastranReader::NastranReader", this, path);
    const std::string text = tqmesh::readWholeFile(path, nastranReaderSource, __LINE__);
    const std::vector<NastranCard> cards = bulkCards(text);
    NastranModel model;
    std::vector<const NastranCard*> others;
    for (const NastranCard& card : cards) {
        const std::string& name = card.fields[0];
        if (name == "GRID") {
            nastranIntField(card, 1);
        } else if (const auto* kind = elementKindOf(name)) {
            model.add(card, *kind);
        } else {
            others.push_back(&card);
        }
    }
    entries.reserve(others.size());
    for (const NastranCard* card : others) {
        const std::vector<std::string> fields(card->fields.begin() + 2, card->fields.end());
        auto entry = std::make_shared<NastranEntry>(card->fields[0], nastranEntryId(*card), fields);
        if (card->fields[0].front() == 'P') model.selectFor(*entry, entry->getId());
        entries.push_back(std::move(entry));
    }
}

NastranReader::~NastranReader() = default;

std::vector<std::shared_ptr<NastranEntry>>& NastranReader::getEntries()
{
    tqstub::record("vnmesh::NastranReader::getEntries", this);
    return entries;
}

}  // namespace vnmesh
