package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Geometries for the graph entries, and an entry called with a boolean Java cannot pass. */
final class ManagerFixture {
    static {
        System.loadLibrary("tqgeomfixture");
    }

    private ManagerFixture() {}

    /** A fresh geometry handle of the unit square seen through a virtual topology, counting its switches. */
    static native void newCountingVirtual(CPointer handle);

    /** The switches of a counting virtual geometry so far: 1 to the full mesh geometry, 0 back. */
    static native int[] switches(CPointer handle);

    /** A fresh geometry handle of a unit block standing for the CAD body; linkFrom the candidate
     * positions its link history names (null: no link history). */
    static native void newCadBlock(CPointer handle, String bodyId, int[] linkFrom);

    /** GeomManagerJNI.mapObjects with the raw value all of its boolean. */
    static native int[] mapObjectsRaw(CPointer manager, int[][] fromIds, int[][] stopIds, int[][] toIds, int all);
}
