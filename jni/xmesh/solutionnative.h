#pragma once

// The export of a native of com.tolvex.nativejni.xmesh.Solution, whose entries several sources share.
#include <jni.h>

#define SOLUTION_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_Solution_##name
