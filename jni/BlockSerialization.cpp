// Natives of com.tolvex.nativejni.BlockSerialization: a persistent object written as a stream of blocks.
#include "serialjni.h"

#include "blockserialization.h"

#include <jni.h>

namespace {

constexpr const char* source = "blockserializationjni";

constexpr vnbase::JniSite site(int line) { return tqjni::serial::exchangeSite(source, line); }

}  // namespace

#define NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_BlockSerialization_##name

SERIALJNI_BLOCK_SERIALIZATION(NATIVE, BlockSerialization, tqjni::serial::objectOf)
