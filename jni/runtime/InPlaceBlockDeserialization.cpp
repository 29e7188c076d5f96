// Natives of com.tolvex.nativejni.InPlaceBlockDeserialization: an in-place object filled from a
// stream of blocks, its buffers written as they lie in memory.
#include "frame/serialjni.h"

#include "tqutil/inplaceblockserialization.h"

#include <jni.h>

namespace tqjni::inplaceblockdeserialization {

namespace {

constexpr const char* source = "inplaceblockdeserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define INPLACEBLOCKDESERIALIZATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_InPlaceBlockDeserialization_##name

SERIALJNI_BLOCK_DESERIALIZATION(INPLACEBLOCKDESERIALIZATION_NATIVE, InPlaceBlockDeserialization, tqjni::serial::inPlaceObjectOf)

}  // namespace tqjni::inplaceblockdeserialization
