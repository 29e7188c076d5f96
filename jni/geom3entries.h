#pragma once

// What the source files of com.tolvex.nativejni.geom.Geom3 share: their export names.
#include "geomframe.h"

#include <jni.h>

#define GEOM3_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_geom_Geom3_##name
