package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** The blocks, static parts and initialisation of solutions, filled and read past the bridge. */
final class SolutionFixture {
    static {
        System.loadLibrary("tqxmeshfixture");
    }

    private SolutionFixture() {}

    /** Appends count new blocks, made with the flag true, to the solution's blocks. */
    static native void putBlocks(CPointer solution, int count);

    /** The address of entry index of the solution's blocks, 0 for an empty one. */
    static native long blockAddress(CPointer solution, int index);

    /** {entries, first, second} of the handle's static part. */
    static native long[] staticState(CPointer part);

    /** The key with which a second lock of the part's mutex, while it is held, fails; "" when it succeeds. */
    static native String nestedLockFailure(CPointer part);

    /** The slots that the solution's latest init received, null for an empty one. */
    static native int[][] initSlots(CPointer solution);

    /** The flags that the solution's latest init received. */
    static native int[] initFlags(CPointer solution);
}
