package tqtest.bridge;

/** The entries of ExternalLib called from native code. */
final class ExternalLibFixture {
    static {
        System.loadLibrary("tqexternallibfixture");
    }

    private ExternalLibFixture() {}

    /**
     * init, setPath, reset, getLastError and eval called with the handle, null texts and 0: per call 1 if it
     * returned 0 or null, then 1 if it left a Java exception pending.
     */
    static native int[] resultsOfEach(double handle);
}
