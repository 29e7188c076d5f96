// The path and message conversions of wide text (each four input bytes one character) and of
// narrow text, in the user's multibyte encoding.
#include "fuzztarget.h"
#include "tqutil/multibyte.h"

#include <cstring>
#include <string>

TQ_FUZZ_TARGET(multibyte)
{
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    tqfuzz::refusing([&] { vn::MultiByteString path(wide); });
    tqfuzz::refusing([&] { vn::UTF8String message(wide); });
    tqfuzz::refusing([&] { vn::MultiByteString narrow(tqfuzz::text(data, size)); });
    return 0;
}
