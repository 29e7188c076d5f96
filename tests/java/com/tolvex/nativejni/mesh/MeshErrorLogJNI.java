package com.tolvex.nativejni.mesh;

import com.tolvex.nativejni.CPointer;

/** The errors and warnings of a mesh operation, read from a log that a property set handed over. */
public final class MeshErrorLogJNI {
    private MeshErrorLogJNI() {}

    public static native void initWS(CPointer log);

    public static native void cleanupWS(CPointer log);

    public static native int nErrors(CPointer log);

    public static native int nWarnings(CPointer log);

    public static native boolean hasProblems(CPointer log);

    public static native int errorDepth(CPointer log, int e);

    public static native String getErrorMessage(CPointer log, int e, int l);

    public static native String getErrorDetail(CPointer log, int e, int l);

    public static native String getErrorFile(CPointer log, int e, int l);

    public static native String getErrorLine(CPointer log, int e, int l);

    public static native int nErrorParams(CPointer log, int e, int l);

    public static native String getErrorParamFirst(CPointer log, int e, int l, int p);

    public static native String getErrorParamSecond(CPointer log, int e, int l, int p);

    public static native int warningDepth(CPointer log, int w);

    public static native String getWarningMessage(CPointer log, int w, int l);

    public static native String getWarningTag(CPointer log, int w, int l);

    public static native int getWarningEntIx(CPointer log, int w, int l);

    public static native int getWarningDim(CPointer log, int w, int l);
}
