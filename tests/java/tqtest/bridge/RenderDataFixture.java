package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Boxes, 3D entities and post data blocks in the carriers of handles, and what they hold. */
final class RenderDataFixture {
    static {
        System.loadLibrary("tqrenderfixture");
    }

    private RenderDataFixture() {}

    /** {minX, maxX} of a 1D carrier, {minX, maxX, minY, maxY} of a 2D or projection carrier. */
    static native void setBox(CPointer handle, double[] bounds);

    /** "snap [..]" of a 1D carrier, "snap [..] [..] feature t [ids] [values]" of a 2D one. */
    static native String drawnData(CPointer handle);

    /** Kind 4, label "solid", the entities with render data but the unmeshed ones listed. */
    static native void fill3D(CPointer handle, int sheets, int curves, int points, int[] unmeshedSheets,
            int[] unmeshedCurves);

    /** {solids, sheets, curves, points}. */
    static native int[] counts3D(CPointer handle);

    static native int ownerCount(CPointer handle);

    /**
     * A block of n vertices (k, k / 2, -k); data row r holds k + r + 0.1; elements {{0, 1, 2}}, boundary
     * {{0, 1}, {1, 2}}, vertex elements {3, 1}; with normal indices normal k is (10 k, 10 k + 1, 10 k + 2).
     * The bounds become {{0, 1}, {2, 3, 4}}.
     */
    static native void addBlock(CPointer handle, int n, int[] normalIndices);

    /** Appends to the sketch carrier an edge of the degree without control points. */
    static native void addBareEdge(CPointer handle, int degree);
}
