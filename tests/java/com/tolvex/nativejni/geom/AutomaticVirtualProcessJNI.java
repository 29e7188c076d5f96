package com.tolvex.nativejni.geom;

import com.tolvex.nativejni.CPointer;

/** A native automatic remove-details process and the render carrier it fills. */
public final class AutomaticVirtualProcessJNI {
    private AutomaticVirtualProcessJNI() {}

    public static native void init(CPointer result);

    public static native void initWithGeomProp(CPointer result, CPointer geom, CPointer meshGeom, CPointer options);

    public static native int getNextRenderLevel(CPointer process);

    public static native void setRenderGeom(CPointer process, CPointer carrier, int level);

    public static native double getMaxRelSize(CPointer process);

    public static native double getMaxAbsSize(CPointer process);

    public static native boolean anyDetailFound(CPointer process);

    public static native String[][] getRemovedDetailsInfo(CPointer process);

    public static native void cleanupWS(CPointer process);
}
