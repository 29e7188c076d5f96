package com.tolvex.nativejni.solver;

import com.tolvex.nativejni.CPointer;

/** The parametric optimisation solver. */
public final class OptimRunnable {
    private OptimRunnable() {}

    public static native void paramOptimSolver(CPointer options, CPointer second);
}
