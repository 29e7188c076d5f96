package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Entries on the geometry entry frame that fail on request, and the frame's handle arrays. */
final class GeomFrameFixture {
    static {
        System.loadLibrary("tqgeomfixture");
    }

    private GeomFrameFixture() {}

    /** Fails under the class row by kind: "bad_alloc", "std" (text "x"), "cancel" or "other". */
    static native int failInt(String row, String kind);

    static native boolean failBoolean(String row, String kind);

    static native double failDouble(String row, String kind);

    static native Object[] failArray(String row, String kind);

    /** Per element of the handles read as geometries: whether it is empty. */
    static native boolean[] emptyElements(CPointer[] handles);

    /** Fills the first n handles with new unit blocks. */
    static native void fillBlocks(CPointer[] handles, int n);

    /** A new array of n blocks ("Geom3", "const Geom3") or of the texts "0" .. (kind "String"). */
    static native Object[] newArray(int n, String kind);

    /** Gives the fresh handle an empty holder of a 2D curve. */
    static native void newEmptyCurve(CPointer handle);

    /** The recorder's token of the manifold behind a manifold handle. */
    static native String manifoldToken(CPointer handle);

    /** The end point of the 2D curve behind a manifold handle. */
    static native double[] manifoldEnd(CPointer handle);

    /** The proxy shares the persistent object behind the handle. */
    static native void shareWithProxy(CPointer handle, CPointer proxy);
}
