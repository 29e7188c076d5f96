package com.tolvex.nativejni.cluster;

/** The message channel between the nodes of a cluster run. */
public final class Cluster {
    private Cluster() {}

    public static native void sendByteArray(byte[] data, int n);

    public static native byte[] recvByteArray(int n);

    public static native void sendCommandByteArray(byte[] data, int n);

    public static native byte[] recvCommandByteArray(int n);

    public static native int[] allGatherIntArray(int value);

    public static native byte[] allGatherByteArray(byte[] data, int[] first, int[] second);

    public static native void waitForWorkSignalNative();

    public static native int getCommandType();

    public static native void sendWorkSignal();

    public static native void sendCommandType(int type);

    public static native int getNodeID();

    public static native int getNumberNodes();

    public static native int pushLibComm(int n);

    public static native void popLibComm();

    public static native boolean initializeMPIIO(String text);

    public static native void setClusterRootOnlyOp(boolean on);

    public static native boolean getClusterRootOnlyOp();

    public static native byte[] gatherErrorByteArray(byte[] data, int[] first, int[] second);

    public static native int[] gatherErrorIntArray(int value);

    public static native void gatherOutErrorByteArray(byte[] data);
}
