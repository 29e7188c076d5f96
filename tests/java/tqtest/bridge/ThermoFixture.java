package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** The component behind a thermodynamics handle, seen past the bridge, and native-side calls of its entries. */
final class ThermoFixture {
    static {
        System.loadLibrary("tqthermofixture");
    }

    private ThermoFixture() {}

    /** create with its boolean set to the byte flag. */
    static native void createWithFlag(CPointer thermo, int flag);

    /** The recorder's token of the handle's component. */
    static native String token(CPointer thermo);

    /** The owners of the result that the member op last returned, the component's own share included. */
    static native long resultShares(CPointer thermo, String op);

    /**
     * getNManagers, isCapeOpenManager, getManagerData, getLog, checkCalculator and getTDepProperyLimits called
     * on the handle: per call 1 if it returned 0, false or null, then 1 if it left a Java exception pending.
     */
    static native int[] resultsOfOnePerKind(CPointer thermo);
}
