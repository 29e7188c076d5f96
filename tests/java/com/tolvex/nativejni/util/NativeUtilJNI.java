package com.tolvex.nativejni.util;

/** Small dense numerics, the normal quantile and a multibyte test. */
public final class NativeUtilJNI {
    private NativeUtilJNI() {}

    public static native void eigSymmetric(double[] matrix, double[] eigenvalues, double[][] eigenvectors);

    public static native void invert(double[][] matrix, double[][] inverse);

    public static native void invert2(double[][] realParts, double[][] imaginaryParts, double[][] inverseReal,
                                      double[][] inverseImaginary);

    public static native double invNormalCDF(double[] probability);

    public static native int rank(double[][] matrix);

    public static native boolean hasMultiByteRepr(String text);
}
