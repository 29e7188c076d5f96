package tqtest;

final class HarnessNatives {
    static {
        System.loadLibrary("tqharnessjni");
    }

    private HarnessNatives() {}

    static native String formatDouble(double value);
}
