// Natives of com.tolvex.nativejni.BlockDeserialization: a persistent object filled from a stream of blocks.
#include "frame/serialjni.h"

#include "tqutil/blockserialization.h"

#include <jni.h>

namespace tqjni::blockdeserialization {

namespace {

constexpr const char* source = "blockdeserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define BLOCKDESERIALIZATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_BlockDeserialization_##name

SERIALJNI_BLOCK_DESERIALIZATION(BLOCKDESERIALIZATION_NATIVE, BlockDeserialization, tqjni::serial::objectOf)

}  // namespace tqjni::blockdeserialization
