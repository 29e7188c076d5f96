// Natives of com.tolvex.nativejni.InPlaceBlockSerialization: an in-place object written as a
// stream of blocks, its buffers read as they lie in memory.
#include "frame/serialjni.h"

#include "tqutil/inplaceblockserialization.h"

#include <jni.h>

namespace tqjni::inplaceblockserialization {

namespace {

constexpr const char* source = "inplaceblockserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define INPLACEBLOCKSERIALIZATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_InPlaceBlockSerialization_##name

SERIALJNI_BLOCK_SERIALIZATION(INPLACEBLOCKSERIALIZATION_NATIVE, InPlaceBlockSerialization, tqjni::serial::inPlaceObjectOf)

}  // namespace tqjni::inplaceblockserialization
