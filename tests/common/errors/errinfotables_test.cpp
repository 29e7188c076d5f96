/*
 * Pins the contents of the ErrInfo message and tag tables, two maps keyed by short codes. Row
 * counts and hashes of the flattened rows guard the whole tables, while later tests spell out the
 * fatal codes, the permitted characters and some sample lookups. A deliberate change to a row
 * therefore also needs a new fingerprint here. The last test checks that the builder functions
 * return copies which can be altered freely.
 */
#include "tqutil/errinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// FNV-1a over every row, "code\tfatal\tkey\n" or "tag\tname\n", in map order.
std::uint64_t fingerprint(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Reading the text as unsigned char keeps a byte above 0x7F from being sign-extended into the
    // upper bits of the hash. The product wraps modulo 2^64.
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

std::string rowsText(const ErrInfo::MessageTable& table)
{
    std::string text;
    for (const auto& [code, entry] : table) text += code + "\t" + (entry.first ? "1" : "0") + "\t" + entry.second + "\n";
    return text;
}

std::string rowsText(const ErrInfo::TagTable& table)
{
    std::string text;
    // Without the tab, tag ab with name c and tag a with name bc would both give abc.
    for (const auto& [tag, name] : table) text += tag + "\t" + name + "\n";
    return text;
}

bool onlyChars(const std::string& text, const std::string& allowed)
{
    // Empty text fails too; find_first_not_of alone would accept it.
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

TEST(ErrInfoTables, HoldExactlyTheListedRows)
{
    ASSERT_EQ(ErrInfo::messages.size(), 216u);
    ASSERT_EQ(ErrInfo::tags.size(), 26u);
    EXPECT_EQ(fingerprint(rowsText(ErrInfo::messages)), 0x5c4035f289e1c82fULL);
    EXPECT_EQ(fingerprint(rowsText(ErrInfo::tags)), 0x218c2b8ace52cecdULL);

    std::set<std::string> fatal;
    for (const auto& [code, entry] : ErrInfo::messages)
        if (entry.first) fatal.insert(code);
    // Both sides are sets, so the order of this list is free. It names 25 of the 216 codes.
    const std::set<std::string> expectedFatal = {
        "vardiff",     "opdiff",      "opnargs",     "opillarg",   "opillcont",     "testeval",   "evalillcont",
        "funeval",     "testcoljac",  "solspec",     "solref",     "atsolref",      "withsoltype",
        "withsolnonint", "atsoltype", "circvar",     "circfun",    "substsyntax",   "elstrsynt",  "shellcomp",
        "geomsorder",  "shinfoobj",   "dupvarname",  "unknownfield", "undef_func"};
    EXPECT_EQ(fatal, expectedFatal);
}

TEST(ErrInfoTables, SpellingConventions)
{
    int keysWithHyphenOrStop = 0;
    for (const auto& [code, entry] : ErrInfo::messages) {
        EXPECT_TRUE(onlyChars(code, "abcdefghijklmnopqrstuvwxyz0123456789_")) << code;
        // This entry's text holds a hash sign and spaces, which the next check would reject.
        if (code == "custom") continue;
        EXPECT_TRUE(onlyChars(entry.second, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-."))
            << code << ": " << entry.second;
        if (entry.second.find_first_of("-.") != std::string::npos) ++keysWithHyphenOrStop;
    }
    EXPECT_EQ(keysWithHyphenOrStop, 9);
    for (const auto& [tag, name] : ErrInfo::tags) EXPECT_TRUE(onlyChars(tag, "abcdefghijklmnopqrstuvwxyz")) << tag;
}

TEST(ErrInfoTables, LookupIsExact)
{
    const auto& m = ErrInfo::messages;
    EXPECT_EQ(m.at("opeval"), std::make_pair(false, std::string("Failed_to_evaluate_operator")));
    // Case, a trailing space and a shortened code each make a different key. count() is used
    // because at() would throw on an absent key.
    for (const char* absent : {"Opeval", "opeval ", "opev", "NaN", "NAN", "Nan", "", "message"})
        EXPECT_EQ(m.count(absent), 0u) << absent;
    EXPECT_EQ(m.at("nan").second, "Unexpected_NaN");

    // Two codes can share a text and differ in the fatal flag.
    EXPECT_EQ(m.at("opillcont"), std::make_pair(true, std::string("Illegal_operator_context")));
    EXPECT_EQ(m.at("xdopillcont"), std::make_pair(false, std::string("Illegal_operator_context")));
    EXPECT_EQ(m.at("custom"), std::make_pair(false, std::string("#Use custom error message")));

    const auto& t = ErrInfo::tags;
    EXPECT_EQ(t.at("customerr"), "#Custom error message");
    EXPECT_EQ(t.at("sdim"), "");
    EXPECT_EQ(t.at("meshint"), "");
    EXPECT_EQ(t.at("failed"), "Destination_coordinates");
    for (const char* absent : {"message", "details", "Var", "var "}) EXPECT_EQ(t.count(absent), 0u) << absent;

    EXPECT_EQ(ErrInfo::ERRINFO_USE_CUSTOM_ERROR_MESSAGE, "#Use custom error message");
    EXPECT_EQ(ErrInfo::ERRINFO_CUSTOM_ERROR_MESSAGE, "#Custom error message");
}

TEST(ErrInfoTables, BuildersReturnIndependentCopies)
{
    ErrInfo::MessageTable first = ErrInfo::initMessages();
    const ErrInfo::MessageTable second = ErrInfo::initMessages();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, ErrInfo::messages);
    // Shared storage between the copies or with the global table would show up in the three checks
    // after these edits.
    first["opeval"].second = "Changed";
    first.erase("nan");
    EXPECT_EQ(second.at("opeval").second, "Failed_to_evaluate_operator");
    EXPECT_EQ(ErrInfo::messages.at("opeval").second, "Failed_to_evaluate_operator");
    EXPECT_EQ(ErrInfo::messages.count("nan"), 1u);

    ErrInfo::TagTable tags = ErrInfo::initTags();
    EXPECT_EQ(tags, ErrInfo::tags);
    tags.clear();
    EXPECT_EQ(ErrInfo::tags.size(), 26u);
}
