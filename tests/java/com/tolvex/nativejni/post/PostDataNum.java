package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** Numerics of post data sets. */
public final class PostDataNum {
    private PostDataNum() {}

    public static native void accumulate(CPointer data, CPointer[] sets, double[] weights, boolean[] flags, boolean f);

    public static native double[] integrate(CPointer data, int[] rows, boolean f);

    public static native double[] integrateSecondMoments(CPointer data, int[] rows);

    public static native double[] getNormalToPointCloud(CPointer data, int[] rows);

    public static native void preGaussIntegrate(CPointer data, CPointer source, int n);

    public static native double[] postGaussIntegrate(CPointer data, CPointer source, int[] rows, int n);

    public static native void spectrum(CPointer data, CPointer source, int n);
}
