package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** A maker of streamlines over a post data set. */
public final class PostFlowMaker {
    private PostFlowMaker() {}

    public static native void initWS1(CPointer maker, CPointer data);

    public static native void initWS2(CPointer maker, CPointer data, CPointer field, Object runnable, CPointer run);

    public static native void makeFlow(CPointer maker, CPointer props, CPointer data, Object runnable, CPointer run);

    public static native void cleanupWS(CPointer maker);
}
