package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.DrawEditManagerStateJNI;
import com.tolvex.nativejni.data.DrawEditManagerUpdateDataJNI;
import com.tolvex.nativejni.data.FreeDrawEditGenericRepJNI;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Update-record and generic-representation handles: kinds, selection fields, representation lists, proxies. */
class SketchRecordTest extends SketchTestBase {
    private static final String SOURCE = "draweditmanagerupdatedatajni";

    /** Every entry that reads a selection difference, on the handle. */
    private static Map<String, Executable> selectionReaders(CPointer handle) {
        return Map.of("getObjectID", () -> DrawEditManagerUpdateDataJNI.getObjectID(handle),
                "getEDim", () -> DrawEditManagerUpdateDataJNI.getEDim(handle),
                "getMarkingType", () -> DrawEditManagerUpdateDataJNI.getMarkingType(handle),
                "getDeselectEnt", () -> DrawEditManagerUpdateDataJNI.getDeselectEnt(handle),
                "getSelectEnt", () -> DrawEditManagerUpdateDataJNI.getSelectEnt(handle));
    }

    @Test
    void aFreshRecordIsAnUnstampedFreeDrawingRecordWithoutConstraints() {
        CPointer handle = record();
        assertFalse(DrawEditManagerUpdateDataJNI.isSelectionDiff(handle));
        assertEquals(0, DrawEditManagerUpdateDataJNI.getNumConstraintsToCreate(handle));
        for (int index : new int[] {-1, 0, 7, Integer.MAX_VALUE}) {
            assertEquals(0, DrawEditManagerUpdateDataJNI.getConstraintType(handle, index));
        }
        assertEquals(-1, SketchFixture.revisionOf(handle));
        assertArrayEquals(new int[0][], SketchFixture.featureObjects(handle));
        assertNull(SketchFixture.genericReps(handle, 1));
    }

    @Test
    void aSelectionDifferenceReplacesTheRecordOfTheHandleOnly() {
        CPointer state = state();
        CPointer handle = record();
        CPointer carrier = proxy();
        DrawEditManagerUpdateDataJNI.initProxy(handle, carrier);
        DrawEditManagerStateJNI.getSelectionDiffEventData(state, handle, 5, 1, 2, new int[] {1, 2}, new int[] {3}, true);
        assertTrue(DrawEditManagerUpdateDataJNI.isSelectionDiff(handle));
        assertEquals(5, DrawEditManagerUpdateDataJNI.getObjectID(handle));
        assertEquals(1, DrawEditManagerUpdateDataJNI.getEDim(handle));
        assertEquals(2, DrawEditManagerUpdateDataJNI.getMarkingType(handle));
        assertArrayEquals(new int[] {1, 2}, DrawEditManagerUpdateDataJNI.getSelectEnt(handle));
        assertArrayEquals(new int[] {3}, DrawEditManagerUpdateDataJNI.getDeselectEnt(handle));
        assertEquals(0, DrawEditManagerUpdateDataJNI.getNumConstraintsToCreate(handle));

        CPointer old = record();
        DrawEditManagerUpdateDataJNI.updateFromProxy(old, carrier);
        assertFalse(DrawEditManagerUpdateDataJNI.isSelectionDiff(old));
        assertEquals(-1, SketchFixture.revisionOf(old));

        int stamped = SketchFixture.revisionOf(handle);
        DrawEditManagerStateJNI.getSelectionDiffEventData(state, handle, 0, 0, 0, null, null, false);
        assertEquals(stamped + 1, SketchFixture.revisionOf(handle));
        assertArrayEquals(new int[0], DrawEditManagerUpdateDataJNI.getSelectEnt(handle));
        assertArrayEquals(new int[0], DrawEditManagerUpdateDataJNI.getDeselectEnt(handle));
    }

    @Test
    void entriesOfOneKindRefuseRecordsOfAnotherAndHandlesWithoutRecord() {
        CPointer free = record();
        selectionReaders(free).forEach((name, read) -> assertFails("Internal_error_JNI", SOURCE, null, "", read));
        CPointer selection = record();
        DrawEditManagerStateJNI.getSelectionDiffEventData(state(), selection, 5, 1, 2, null, null, false);
        assertFails("Internal_error_JNI", SOURCE, null, "",
                () -> DrawEditManagerUpdateDataJNI.setGenericRepVecSize(selection, 1, 1));

        CPointer none = emptied();
        assertFalse(DrawEditManagerUpdateDataJNI.isSelectionDiff(none));
        selectionReaders(none).forEach((name, read) -> assertFails("Internal_error_JNI", SOURCE, null, "", read));
        for (Executable refused : List.<Executable>of(() -> DrawEditManagerUpdateDataJNI.getNumConstraintsToCreate(none),
                     () -> DrawEditManagerUpdateDataJNI.getConstraintType(none, 0),
                     () -> DrawEditManagerUpdateDataJNI.setGenericRepVecSize(none, 1, 1))) {
            assertFails("Internal_error_JNI", SOURCE, null, "", refused);
        }
        assertNotEquals(0, none.peer);
    }

    @Test
    void aRepresentationListIsReplacedWholeAndANegativeCountKeepsIt() {
        CPointer handle = record();
        DrawEditManagerUpdateDataJNI.setGenericRepVecSize(handle, 4, 3);
        assertArrayEquals(new int[] {0, 0, 0}, SketchFixture.genericReps(handle, 4));
        DrawEditManagerUpdateDataJNI.setGenericRepVecSize(handle, 4, 1);
        assertArrayEquals(new int[] {0}, SketchFixture.genericReps(handle, 4));
        assertFails("Out_of_memory_geometry_processing", SOURCE, null, "",
                () -> DrawEditManagerUpdateDataJNI.setGenericRepVecSize(handle, 4, -1));
        assertArrayEquals(new int[] {0}, SketchFixture.genericReps(handle, 4));
        assertFails("Out_of_memory_geometry_processing", SOURCE, null, "",
                () -> DrawEditManagerUpdateDataJNI.setGenericRepVecSize(handle, 8, -2));
        assertArrayEquals(new int[0], SketchFixture.genericReps(handle, 8));
        DrawEditManagerUpdateDataJNI.setGenericRepVecSize(handle, 4, 0);
        assertArrayEquals(new int[0], SketchFixture.genericReps(handle, 4));
    }

    @Test
    void aProxySharesOneRecordBetweenTwoHandlesAndRefusesOtherObjects() {
        CPointer first = record();
        CPointer second = record();
        CPointer carrier = proxy();
        DrawEditManagerUpdateDataJNI.initProxy(first, carrier);
        DrawEditManagerUpdateDataJNI.updateFromProxy(second, carrier);
        DrawEditManagerUpdateDataJNI.setGenericRepVecSize(first, 2, 2);
        assertArrayEquals(new int[] {0, 0}, SketchFixture.genericReps(second, 2));
        CPointer state = state();
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{1, 3}}, null);
        assertEquals(-1, DrawEditManagerStateJNI.getEventData(state, first));
        assertArrayEquals(new int[][] {{1, 3}}, SketchFixture.featureObjects(second));
        assertEquals(SketchFixture.revisionOf(first), SketchFixture.revisionOf(second));

        CPointer holdingRep = proxy();
        FreeDrawEditGenericRepJNI.initProxy(rep(), holdingRep);
        for (CPointer refused : new CPointer[] {proxy(), holdingRep}) {
            assertFails("Internal_error_JNI", SOURCE, null, "",
                    () -> DrawEditManagerUpdateDataJNI.updateFromProxy(second, refused));
        }
        assertArrayEquals(new int[] {0, 0}, SketchFixture.genericReps(second, 2));
    }

    @Test
    void recordHandlesFollowTheCreateAndCleanupConventions() {
        CPointer handle = record();
        long peer = handle.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> DrawEditManagerUpdateDataJNI.create(handle));
        assertEquals(peer, handle.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> DrawEditManagerUpdateDataJNI.isSelectionDiff(new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> DrawEditManagerUpdateDataJNI.getNumConstraintsToCreate(state()));
        for (int k = 0; k < 2; ++k) {
            DrawEditManagerUpdateDataJNI.cleanupWS(handle);
            assertEquals(0, handle.peer);
        }
    }

    @Test
    void representationHandlesShareThroughProxiesAndCleanUp() {
        CPointer first = rep();
        long peer = first.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> FreeDrawEditGenericRepJNI.create(first));
        assertEquals(peer, first.peer);

        CPointer second = rep();
        assertFalse(SketchFixture.sameRep(first, second));
        CPointer carrier = proxy();
        FreeDrawEditGenericRepJNI.initProxy(first, carrier);
        FreeDrawEditGenericRepJNI.updateFromProxy(second, carrier);
        assertTrue(SketchFixture.sameRep(first, second));
        CPointer holdingRecord = proxy();
        DrawEditManagerUpdateDataJNI.initProxy(record(), holdingRecord);
        for (CPointer refused : new CPointer[] {proxy(), holdingRecord}) {
            assertFails("Internal_error_JNI", "freedraweditgenericrepjni", null, "",
                    () -> FreeDrawEditGenericRepJNI.updateFromProxy(second, refused));
        }
        assertTrue(SketchFixture.sameRep(first, second));

        for (int k = 0; k < 2; ++k) {
            FreeDrawEditGenericRepJNI.cleanupWS(first);
            assertEquals(0, first.peer);
        }
        FreeDrawEditGenericRepJNI.cleanupWS(new CPointer());
    }
}
