#include "tqutil/externalcall.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using vnbase::ExternalCall;

namespace {

constexpr double unread = NAN;
int digits[] = {0, 1, 2, 3, 4, 5, 6};

void* digit(int d) { return &digits[d]; }

ExternalCall externalcallUserLib() { return ExternalCall(L"libtquserlib.so"); }

}  // namespace

TEST(ExternalCall, CallsEveryArgumentForm)
{
    const char* const text = "hello";
    const struct {
        const char* function;
        std::vector<int> codes;
        std::vector<double> doubles;
        std::vector<void*> pointers;
        long expected;
    } cases[] = {
        {"tq_answer", {}, {}, {}, 42},
        {"tq_length", {1}, {}, {const_cast<char*>(text)}, 5},
        {"tq_digits_dpd", {2, 0, 2}, {1, unread, 3}, {nullptr, digit(2)}, 123},
        {"tq_digits_d6", {2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6}, {}, 123456},
        // Every code but 2 passes an address.
        {"tq_digits_p6",
         {0, 1, 3, 4, 5, -1},
         {},
         {digit(1), digit(2), digit(3), digit(4), digit(5), digit(6)},
         123456},
        {"tq_digits_pdpddp",
         {0, 2, 0, 2, 2, 0},
         {unread, 2, unread, 4, 5},
         {digit(1), nullptr, digit(3), nullptr, nullptr, digit(6)},
         123456},
    };
    auto call = externalcallUserLib();
    for (const auto& c : cases)
        EXPECT_EQ(call.invoke(c.function, c.codes, c.doubles, c.pointers), c.expected) << c.function;
}

TEST(ExternalCall, ReadsEachPositionFromItsOwnVector)
{
    // Position 0 from the doubles, position 1 from the addresses; the other vector may be
    // shorter than the codes.
    double out = 0;
    auto call = externalcallUserLib();
    EXPECT_EQ(call.invoke("tq_store_scaled", {2, 0}, {1.5}, {nullptr, &out}), 1);
    EXPECT_EQ(out, 3.0);
}

TEST(ExternalCall, ReturnsNarrowAndPointerResults)
{
    auto call = externalcallUserLib();
    EXPECT_EQ(static_cast<int>(call.invoke("tq_minus_five", {}, {}, {})), -5);
    int target = 0;
    EXPECT_EQ(call.invoke("tq_identity", {0}, {}, {&target}), reinterpret_cast<long>(&target));
}

TEST(ExternalCall, RefusedCallsCallNothing)
{
    double out = 0;
    const std::vector<double> sevenDoubles(7, 1.0);
    const std::vector<void*> sevenAddresses(7, &out);
    const struct {
        const char* function;
        std::vector<int> codes;
        std::vector<double> doubles;
        std::vector<void*> pointers;
        const char* key;
        int position;
    } cases[] = {
        {"tq_store_scaled", {2, 0, 0, 0, 0, 0, 2}, sevenDoubles, sevenAddresses,
         "Too_many_arguments_in_function_call", -1},
        {"tq_store_scaled", {2, 0, 0, 0, 0, 0, 0, 0}, sevenDoubles, sevenAddresses,
         "Too_many_arguments_in_function_call", -1},
        // The lookup comes first.
        {"tq_missing", {2, 0, 0, 0, 0, 0, 0}, sevenDoubles, sevenAddresses, "Symbol_not_found", -1},
        // Vectors shorter than the codes.
        {"tq_store_scaled", {2, 0}, {}, {nullptr, &out}, "Missing_argument_in_function_call", 0},
        {"tq_store_scaled", {2, 0}, {1.0}, {&out}, "Missing_argument_in_function_call", 1},
        {"tq_length", {1}, {1.0}, {}, "Missing_argument_in_function_call", 0},
    };
    auto call = externalcallUserLib();
    for (const auto& c : cases) {
        const auto e = thrownBy([&] { call.invoke(c.function, c.codes, c.doubles, c.pointers); });
        ASSERT_TRUE(e.is(c.key)) << c.function << " " << c.codes.size() << ": " << e;
        if (c.position >= 0) {
            ASSERT_EQ(e.nParams(0), 1);
            EXPECT_EQ(e.getParamFirst(0, 0), "Position");
            EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.position));
        } else if (!e.is("Symbol_not_found")) {
            EXPECT_EQ(e.nParams(0), 0);
            EXPECT_EQ(e.getDetail(0), "");
        }
    }
    EXPECT_EQ(out, 0.0);
}

TEST(ExternalCall, LibraryFailuresPassOut)
{
    EXPECT_TRUE(thrownBy([] { ExternalCall(L"libtq_no_such_library.so"); }).is("Failed_to_load_library"));
    const std::wstring unencodable(1, wchar_t(0xD800));
    EXPECT_TRUE(thrownBy([&] { ExternalCall{unencodable}; }).is("Cannot_open_file"));
}
