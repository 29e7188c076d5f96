package com.tolvex.nativejni.geom;

/** The decompression function of the outside ODB++ library. */
public final class ODBppNativeUtil {
    private ODBppNativeUtil() {}

    public static native int unixDecompress(String first, String second);
}
