package com.tolvex.nativejni;

/** Start-up and shutdown of the native layer. */
public final class VnNativeUtil {
    private VnNativeUtil() {}

    public static native void initNativeTOLVEX();

    public static native void initIDs();

    public static native void initImageLib(String path);

    public static native void setCallbackLoader(ClassLoader loader);

    public static native Object attachSolutionFactory(Object factory);

    public static native String getEnv(String name);

    public static native double getCpuTime();

    public static native int heapAllocationReport(int ignored);

    public static native int heapCount(int ignored);

    public static native void heapDump(int ignored);

    public static native int heapFindLeaksOnExitJNI(int ignored);

    public static native void finalizeNativeCluster();

    public static native void abortNativeCluster();
}
