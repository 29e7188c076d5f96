package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Geometry handles holding objects of the kernel stand-in's tables, and what the handles hold. */
final class GeomFixture {
    static final int POINT = 0;
    static final int SQUARE = 1;
    static final int TWO_SQUARES = 2;
    static final int BLOCK = 3;
    static final int EMPTY = 4;
    static final int INTERVALS = 5;
    static final int NO_POINTS = 6;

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

    /** The object's relative geometric tolerance as the kernel holds it. */
    static native double gtol(CPointer handle);

    /** Gives the object a history whose entries come from the parents. */
    static native void setParents(CPointer handle, int[] parents);

    /** The parent indices of the object's history. */
    static native int[] parents(CPointer handle);
}
