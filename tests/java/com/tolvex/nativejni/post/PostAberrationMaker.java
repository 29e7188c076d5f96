package com.tolvex.nativejni.post;

import com.tolvex.nativejni.CPointer;

/** A maker of Zernike coefficients of optical aberrations and their interpolation. */
public final class PostAberrationMaker {
    private PostAberrationMaker() {}

    public static native void initWS(CPointer maker, CPointer data);

    public static native void zernikeCoeffs(CPointer maker, int n, int m, double[] u, double[] v);

    public static native void zernikeInterp(CPointer maker, CPointer data, int n, int m, boolean[] b, double[] u);

    public static native void copyZernikeCoeffs(CPointer maker, CPointer data);

    public static native void cleanupWS(CPointer maker);
}
