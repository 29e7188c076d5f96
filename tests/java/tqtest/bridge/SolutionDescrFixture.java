package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/**
 * The descriptions and settings of a solution and the items of reduced-order-model data, filled
 * and read past the bridge, and direct calls of the bridge's entries.
 */
final class SolutionDescrFixture {
    static {
        System.loadLibrary("tqxmeshfixture");
    }

    private SolutionDescrFixture() {}

    /** The data of the handle hold the item under the name, replaced when there is one. */
    static native void putItem(CPointer data, String name, boolean real, int m, int n, double[] re, double[] im);

    /** Gives the empty handle a workspace holding an empty data pointer. */
    static native void emptyData(CPointer data);

    static native void setUsedUtypes(CPointer solution, boolean[] flags);

    /** The bytes of the text member "tDescr", "transVar", "eigDescr" or "hasMpfParams". */
    static native byte[] textBytes(CPointer solution, String member);

    /**
     * Calls the bridge's export of "Class.method" of the package xmesh with a handle and a String
     * directly: {its result (1 for a non-null array), 1 if it left a Java exception pending}.
     * Result types "boolean", "int", "array".
     */
    static native long[] callNamedEntry(String method, String resultType, CPointer handle, String name);

    /** The same for a method taking a handle and an int, with a boolean result. */
    static native long[] callIndexedFlag(String method, CPointer handle, int index);
}
