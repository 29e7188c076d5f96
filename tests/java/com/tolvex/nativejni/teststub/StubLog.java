package com.tolvex.nativejni.teststub;

/** The call recorder of the stand-ins: what reached them, canned results and armed failures. */
public final class StubLog {
    static {
        System.loadLibrary("tqstubctl");
    }

    private StubLog() {}

    public static native String[] calls();

    public static native void clear();

    public static native void setResult(String op, String value);

    /** Kinds: "vnbase", "bad_alloc", "std", "other". */
    public static native void failOn(String op, String kind);
}
