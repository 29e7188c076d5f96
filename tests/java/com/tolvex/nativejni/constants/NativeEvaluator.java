package com.tolvex.nativejni.constants;

import com.tolvex.nativejni.CPointer;

/** Constant expressions evaluated by a native evaluator behind a handle. */
public final class NativeEvaluator {
    private NativeEvaluator() {}

    public static native void init(CPointer handle, String[] definitions);

    public static native double eval(CPointer handle, String expression);

    public static native void evalComplex(CPointer handle, String expression, double[] out);

    public static native void cleanupWS(CPointer handle);
}
