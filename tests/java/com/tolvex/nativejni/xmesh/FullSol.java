package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** A full solution of the solver library, its values as pairs of solution vectors, behind a handle. */
public final class FullSol {
    private FullSol() {}

    public static native void createFullSol(CPointer fullSol);

    public static native void init(CPointer fullSol, int first, int second, boolean flag);

    /** The length of the first vector pair, 0 without one. */
    public static native long size(CPointer fullSol);

    public static native void getExch(CPointer fullSol, CPointer props);

    public static native void cleanupWS(CPointer fullSol);
}
