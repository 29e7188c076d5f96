package com.tolvex.nativejni.server;

import com.tolvex.nativejni.CPointer;

/** A progress level that Java code opens on a run. */
public final class VnRunLog {
    private VnRunLog() {}

    public static native void createNativeRunLog(CPointer handle, CPointer runHandle, Object runnable,
                                                 String description, boolean stoppable);

    public static native void setParam(CPointer handle, String name, double value);

    public static native void setProgress(CPointer handle, double progress);

    public static native void setProgressScale(CPointer handle, double scale);

    public static native void setDescription(CPointer handle, String description);

    public static native void addMessage(CPointer handle, String message);

    public static native void addGUIMessage(CPointer handle, String message);

    public static native void addWarning(CPointer handle, String message);

    public static native boolean isStopped(CPointer handle);

    public static native void cleanupWS(CPointer handle);
}
