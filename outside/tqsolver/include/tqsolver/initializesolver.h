#pragma once

#include <jni.h>

namespace vnsolver {

// Start-up hook of the solver library; the bridge calls it once per process. Registers the
// process-wide check of "blocksize": an int, default 1000.
__attribute__((visibility("default"))) void initializeSolver();

}  // namespace vnsolver

namespace solutil {

// Receives the Java solution factory; returns what the bridge hands back to Java (here the
// factory itself).
__attribute__((visibility("default"))) jobject getTempSolFactory(jobject factory);

}  // namespace solutil
