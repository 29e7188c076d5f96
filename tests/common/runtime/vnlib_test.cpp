#include "tqutil/vnlib.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using vnbase::VnLib;

namespace {

const char* const vnlibUserLib = "libtquserlib.so";

bool isLoaded(const char* name)
{
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace

TEST(VnLib, OpensByBareNameAndFindsSymbols)
{
    for (const bool global : {true, false}) {
        const VnLib lib(std::wstring(L"libtquserlib.so"), global);
        const auto answer = reinterpret_cast<long (*)()>(lib.getSymbolAddress("tq_answer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(lib.getName(), L"libtquserlib.so");
        EXPECT_EQ(lib.getPath(), L"" TQ_TESTLIBS_DIR "/libtquserlib.so");
    }
}

TEST(VnLib, NarrowNameIsKeptWide)
{
    const VnLib lib(std::string(vnlibUserLib), true);
    EXPECT_EQ(lib.getName(), L"libtquserlib.so");
}

TEST(VnLib, NameWithDirectoryIsAppendedToTheOrigin)
{
    const std::wstring name = L"" TQ_TESTLIBS_DIR "/libtquserlib.so";
    const VnLib lib(name, false);
    EXPECT_EQ(lib.getName(), name);
    EXPECT_EQ(lib.getPath(), L"" TQ_TESTLIBS_DIR "/" + name);
}

TEST(VnLib, LoaderFailure)
{
    for (const char* name : {"libtq_no_such_library.so", "/no/such/directory/libtquserlib.so"}) {
        const auto e = thrownBy([&] { VnLib(std::string(name), true); });
        ASSERT_TRUE(e.is("Failed_to_load_library")) << name;
        EXPECT_EQ(e.getFile(0), "vnlib");
        ASSERT_EQ(e.nParams(0), 2);
        EXPECT_EQ(e.getParamFirst(0, 0), "Library");
        EXPECT_EQ(e.getParamSecond(0, 0), name);
        EXPECT_EQ(e.getParamFirst(0, 1), "Error");
        EXPECT_NE(e.getParamSecond(0, 1).find(name), std::string::npos) << e.getParamSecond(0, 1);
        EXPECT_EQ(e.getDetail(0), "");
    }
}

TEST(VnLib, UnencodableNameNeverReachesTheLoader)
{
    // A lone surrogate, which no multibyte encoding represents.
    const std::wstring name = L"libtq" + std::wstring(1, wchar_t(0xD800)) + L".so";
    dlerror();
    const auto e = thrownBy([&] { VnLib(name, true); });
    EXPECT_TRUE(e.is("Cannot_open_file"));
    EXPECT_EQ(e.getDetail(0), "Unicode path not supported.");
    EXPECT_EQ(dlerror(), nullptr);
}

TEST(VnLib, InvalidNarrowNameFailsConversion)
{
    const auto e = thrownBy([] { VnLib(std::string("libtq\xff.so"), true); });
    EXPECT_TRUE(e.is("Cannot_convert_to_wstring"));
}

TEST(VnLib, MissingSymbolLeavesHandleUsable)
{
    const VnLib lib(std::string(vnlibUserLib), true);
    const auto e = thrownBy([&] { lib.getSymbolAddress("tq_no_such_function"); });
    ASSERT_TRUE(e.is("Symbol_not_found"));
    EXPECT_EQ(e.getFile(0), "vnlib");
    EXPECT_EQ(e.nParams(0), 0);
    EXPECT_NE(e.getDetail(0).find("tq_no_such_function"), std::string::npos) << e.getDetail(0);
    EXPECT_NE(lib.getSymbolAddress("tq_answer"), nullptr);
}

TEST(VnLib, LastCopyClosesTheLibraryOnce)
{
    // An outside reference shows whether the copies together dropped more than their own one.
    void* outside = dlopen(vnlibUserLib, RTLD_LAZY);
    ASSERT_NE(outside, nullptr);
    {
        auto original = std::make_unique<VnLib>(std::string(vnlibUserLib), true);
        const VnLib copy = *original;
        VnLib assigned(std::string(vnlibUserLib), false);
        assigned = copy;
        original.reset();
        EXPECT_NE(copy.getSymbolAddress("tq_answer"), nullptr);
    }
    EXPECT_TRUE(isLoaded(vnlibUserLib));
    dlclose(outside);
    EXPECT_FALSE(isLoaded(vnlibUserLib));
}

TEST(VnLib, SeparateHandlesHoldTheirOwnReference)
{
    auto first = std::make_unique<VnLib>(std::string(vnlibUserLib), true);
    const VnLib second(std::string(vnlibUserLib), true);
    first.reset();
    EXPECT_TRUE(isLoaded(vnlibUserLib));
    EXPECT_NE(second.getSymbolAddress("tq_answer"), nullptr);
}

TEST(VnLib, ConcurrentLookupsKeepTheirOwnErrors)
{
    const VnLib lib(std::string(vnlibUserLib), true);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const bool missing = (i + t) % 2 == 0;
                try {
                    const void* address = lib.getSymbolAddress(missing ? "tq_missing" : "tq_answer");
                    if (missing || !address) ++wrong;
                } catch (const vnbase::Exception&) {
                    if (!missing) ++wrong;
                }
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}
