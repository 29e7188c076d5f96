// Natives of com.tolvex.nativejni.BlockSerialization: a persistent object written as a stream of blocks.
#include "frame/serialjni.h"

#include "tqutil/blockserialization.h"

#include <jni.h>

namespace tqjni::blockserialization {

namespace {

constexpr const char* source = "blockserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define BLOCKSERIALIZATION_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_BlockSerialization_##name

SERIALJNI_BLOCK_SERIALIZATION(BLOCKSERIALIZATION_NATIVE, BlockSerialization, tqjni::serial::objectOf)

}  // namespace tqjni::blockserialization
