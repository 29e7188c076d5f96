package com.tolvex.nativejni.teststub;

/** Reads state of the native layer that no bridge entry reports. */
public final class NativeProbe {
    static {
        System.loadLibrary("tqstubctl");
    }

    private NativeProbe() {}

    public static native boolean isJavaVMRecorded();

    /**
     * Calls the native of the Cluster method (getNumberNodes, getNodeID, or initializeMPIIO with "x")
     * directly: {its result, 1 if it left a Java exception pending}; the exception is cleared.
     */
    public static native int[] callClusterEntry(String method);
}
