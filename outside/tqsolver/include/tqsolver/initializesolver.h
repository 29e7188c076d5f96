#pragma once

#include <jni.h>

namespace vnsolver {

// Start-up hook of the solver library; the bridge calls it once per process. Registers the
// process-wide checks of the options: "blocksize" an int, default 1000; "tol" a real and
// "maxiter" an int, both without default; "assemtol" a real, default 1e-12; "cachepattern",
// "complexfun", "complex", "matherr" and "assempara" one of "on" and "off", defaults "on", "off",
// "off", "off" and "on"; "hashsize" an int, default 0; "domwise" and "solcomp" lists of strings,
// "gmap", "mcase" and "mcasesrc" lists of ints, all without default.
__attribute__((visibility("default"))) void initializeSolver();

}  // namespace vnsolver

namespace solutil {

// Receives the Java solution factory; returns what the bridge hands back to Java (here the
// factory itself).
__attribute__((visibility("default"))) jobject getTempSolFactory(jobject factory);

}  // namespace solutil
