package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** One solution of the solver library behind a handle: its values, sizes, names, t-list and tags. */
public final class Solution {
    private Solution() {}

    public static native void createSolution(CPointer solution, Object javaSolution);

    public static native void cleanupWS(CPointer solution);

    public static native void initProxy(CPointer solution, CPointer proxy);

    public static native void updateFromProxy(CPointer solution, CPointer proxy);

    public static native boolean isInitialized(CPointer solution);

    public static native void setFinished(CPointer solution, boolean finished);

    public static native void getClearedSolution(CPointer solution, CPointer target);

    public static native void getSolutionMeta(CPointer solution, CPointer target);

    public static native void copySolutionMetaTo(CPointer solution, CPointer target);

    public static native int getMCase(CPointer solution);

    public static native void setMCase(CPointer solution, int mcase);

    public static native boolean isComplex(CPointer solution);

    public static native int getType(CPointer solution);

    public static native void getU(CPointer solution, CPointer fullSol);

    public static native void getU(CPointer solution, CPointer fullSol, int number);

    public static native long getNU(CPointer solution, int field);

    public static native long getNGdofFull(CPointer solution);

    public static native void getSize(CPointer solution, CPointer props);

    /** -1 on failure. */
    public static native int getSolSize(CPointer solution);

    public static native void getExch(CPointer solution, CPointer props);

    public static native void setExch(CPointer solution, CPointer props);

    public static native String[] getPName(CPointer solution);

    public static native String[] getPUnit(CPointer solution);

    public static native void setPName(CPointer solution, String[] names);

    public static native void setPUnit(CPointer solution, String[] units);

    public static native long sizeTList(CPointer solution);

    /** The real parts of the values of every t-list entry, one entry after another. */
    public static native double[] getTListRe(CPointer solution);

    public static native double[] getTListIm(CPointer solution);

    public static native double[] getTagListRe(CPointer solution, int kind, int index);

    public static native void setTagListRe(CPointer solution, int kind, int index, double value);
}
