// Entries of com.tolvex.nativejni.geom.ODBppNativeUtil: the decompression function of the outside
// ODB++ library, opened by name at the first call that finds it and kept open.
#include "frame/geomframe.h"

#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnlib.h"

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>

namespace tqjni::odbppnativeutil {

using Decompress = int (*)(const char*, const char*);

// The library, opened once; a failed open leaves the slot empty, so that a later call retries.
inline std::shared_ptr<vnbase::VnLib> odbppLibrary()
{
    static std::mutex lock;
    static std::shared_ptr<vnbase::VnLib> slot;
    const std::lock_guard<std::mutex> hold(lock);
    if (!slot) slot = std::make_shared<vnbase::VnLib>(std::string("libtqodbpp.so"), true);
    return slot;
}

// The text in the locale's multibyte encoding; empty where the encoding cannot hold it.
inline std::string multibyteOrEmpty(const std::wstring& text)
{
    try {
        return *vn::MultiByteString(text);
    } catch (const vnbase::Exception&) {
        return {};
    }
}

}  // namespace tqjni::odbppnativeutil

// The function's value for the two texts (null strings as empty ones), unread.
extern "C" JNIEXPORT jint JNICALL Java_com_tolvex_nativejni_geom_ODBppNativeUtil_unixDecompress(JNIEnv* env, jclass,
                                                                                              jstring first,
                                                                                              jstring second)
{
    namespace odbpp = tqjni::odbppnativeutil;
    return tqjni::geomframe::odbppClass.entry<jint>(env, __LINE__, [&] {
        std::wstring firstText;
        std::wstring secondText;
        toCpp(env, first, firstText);
        toCpp(env, second, secondText);
        const std::shared_ptr<vnbase::VnLib> library = odbpp::odbppLibrary();
        odbpp::Decompress decompress = nullptr;
        library->resolve(decompress, "tqodbpp_unix_uncompress");
        const std::string a = odbpp::multibyteOrEmpty(firstText);
        const std::string b = odbpp::multibyteOrEmpty(secondText);
        return static_cast<jint>(decompress(a.c_str(), b.c_str()));
    });
}
