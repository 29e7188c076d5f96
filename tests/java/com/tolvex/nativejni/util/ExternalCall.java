package com.tolvex.nativejni.util;

import com.tolvex.nativejni.CPointer;

/**
 * Calls of functions of a user's shared library by name. Kind codes: 1 a long value, 2 a double
 * value, 4 a String, 6 boolean[], 7 byte[], 8 short[], 9 int[], 10 int[][], 11 long[], 12
 * String[], 13 float[], 15 double[], 16 double[][]; other codes below 4 pass 0.
 */
public final class ExternalCall {
    private ExternalCall() {}

    public static native void initWS(CPointer handle, String path);

    public static native long externalMethodCall(CPointer handle, String function, boolean wide, int[] kinds,
                                                 long[] longs, double[] doubles, Object[] arguments);

    public static native void close(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
