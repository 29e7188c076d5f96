package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** The static part of a stored solution behind a handle, new or shared with a solution or a proxy. */
public final class SolutionStatic {
    private SolutionStatic() {}

    public static native void createSolutionStatic(CPointer part);

    public static native void getSolutionStatic(CPointer part, CPointer solution);

    public static native void cleanupWS(CPointer part);

    public static native void updateFromProxy(CPointer part, CPointer proxy);

    public static native void initProxy(CPointer part, CPointer proxy);
}
