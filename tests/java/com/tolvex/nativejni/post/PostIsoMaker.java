package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** A maker of iso-surfaces and filled iso regions over a post data set. */
public final class PostIsoMaker {
    private PostIsoMaker() {}

    public static native void initWS(CPointer maker, CPointer data);

    public static native void makeIso(CPointer maker, CPointer data, int n, int[] i, boolean f, CPointer props,
            Object runnable, CPointer run);

    public static native void makeIsoFilled(CPointer maker, CPointer data, int n, int[] i, boolean f, CPointer props,
            Object runnable, CPointer run);

    public static native void clear(CPointer maker);

    public static native void cleanupWS(CPointer maker);
}
