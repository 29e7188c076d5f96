package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** A constraint-geometry handler for sketch states, and what records and representations hold. */
final class SketchFixture {
    static {
        System.loadLibrary("tqgeomfixture");
    }

    private SketchFixture() {}

    /**
     * Installs a new handler into the state: "none" gives no record, "status4" none with status 4,
     * "fail" fails with "Handler_failure", "selection" a selection difference of object 9.
     */
    static native void installHandler(CPointer state, String mode);

    /** The revisions of the records the state's handler took, in order. */
    static native int[] takenRevisions(CPointer state);

    static native int revisionOf(CPointer record);

    /** Per feature of a free-drawing record: its ID, then its object IDs. */
    static native int[][] featureObjects(CPointer record);

    /** Per feature of a free-drawing record: its ID, then its bytes. */
    static native int[][] featureBytes(CPointer record);

    /** Per generic representation of the feature the vertices and edges it has; null without entry. */
    static native int[] genericReps(CPointer record, int feature);

    /** Whether both representation handles hold one object. */
    static native boolean sameRep(CPointer first, CPointer second);
}
