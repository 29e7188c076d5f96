package com.tolvex.nativejni.xmesh;

/** Functions of user libraries, each named by a double handle. */
public final class ExternalLib {
    private ExternalLib() {}

    public static native int init(double handle, String text);

    public static native int setPath(double handle, String path);

    public static native int reset(double handle, int mode);

    public static native String getLastError(double handle);

    public static native int eval(double handle, double x);
}
