package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** An evaluator of constant expressions and parameters on a model, behind a handle. */
public final class XEvalConstNative {
    private XEvalConstNative() {}

    public static native void create(CPointer evaluator, CPointer model, CPointer parent, String name);

    public static native void constEval(CPointer evaluator, String expression, CPointer first, CPointer second);

    public static native void removeParameter(CPointer evaluator, String name);

    /** Always 0. */
    public static native int addFunctions(CPointer evaluator, String[] names, String[] bodies);

    public static native void removeFunctions(CPointer evaluator, String[] names);

    public static native String[][] addParameter(CPointer evaluator, String name, String expression);

    public static native long getRevision(CPointer evaluator);

    public static native void addErrorFunction(CPointer evaluator, String name, String body);

    public static native void cleanupWS(CPointer evaluator);
}
