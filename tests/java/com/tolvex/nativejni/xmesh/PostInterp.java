package com.tolvex.nativejni.xmesh;

import com.tolvex.nativejni.CPointer;

/** An interpolator of post data on an extended-mesh model behind a handle. */
public final class PostInterp {
    private PostInterp() {}

    public static native void createPostInterp(CPointer interp, CPointer model, CPointer props, double[][] points,
                                               int rows, int columns);

    public static native void setPoints(CPointer interp, CPointer post);

    public static native void setVar(CPointer interp, String name, CPointer post);

    public static native void eval(CPointer interp, String[] names, CPointer props, CPointer post, Object runnable,
                                   CPointer run);

    public static native void evalJac(CPointer interp, String[] names, CPointer first, CPointer second);

    public static native void evalJac2(CPointer interp, String[] names, CPointer first, CPointer second);

    public static native void cleanupWS(CPointer interp);
}
