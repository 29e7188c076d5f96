package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Geometry handles holding objects of the kernel stand-in's tables, and what the handles hold. */
final class GeomFixture {
    static final int POINT = 0;
    static final int SQUARE = 1;
    static final int TWO_SQUARES = 2;
    static final int BLOCK = 3;
    static final int EMPTY = 4;

    static {
        System.loadLibrary("tqgeomfixture");
    }

    private GeomFixture() {}

    /** Gives the fresh handle a holder of a new object of the kind (an empty holder for EMPTY). */
    static native void newGeometry(CPointer handle, int kind);

    static native void cleanup(CPointer handle);

    /** {space dimension, vertices, edges, domains}. */
    static native int[] counts(CPointer handle);

    /** The recorder's token of the object. */
    static native String token(CPointer handle);

    static native long useCount(CPointer handle);

    static native boolean holdsEmpty(CPointer handle);
}
