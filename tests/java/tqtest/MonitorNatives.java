package tqtest;

final class MonitorNatives {
    static {
        System.loadLibrary("tqutil");
        System.loadLibrary("tqmonitorjni");
    }

    private MonitorNatives() {}

    static native void recordJavaVM();

    static native String nestedGuards(Object obj);

    static native void guardAndRun(Object obj, boolean fromAnyThread, Runnable action);

    static native String nativeThreadGuard(Object obj);

    static native int readRun(Object runnable);

    static native void recordLevels(Object runnable, int rounds);
}
