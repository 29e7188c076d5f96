// Natives of com.tolvex.nativejni.BlockDeserialization: a persistent object filled from a stream of blocks.
#include "serialjni.h"

#include "blockserialization.h"

#include <jni.h>

namespace {

constexpr const char* source = "blockdeserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_BlockDeserialization_##name

SERIALJNI_BLOCK_DESERIALIZATION(NATIVE, BlockDeserialization, tqjni::serial::objectOf)
