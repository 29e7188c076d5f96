package com.tolvex.nativejni;

/** Switches of the native error log. */
public final class ErrorLog {
    private ErrorLog() {}

    public static native void nSetActive(boolean active);

    /** 1 error ... 6 mouse_debug; any other number none. */
    public static native void nSetReportLevel(int level);

    public static native void nFlushAfterEachMessage(boolean flush);

    public static native boolean nSetOutputFile(String path);
}
