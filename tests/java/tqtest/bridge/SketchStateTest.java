package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.BlockDeserialization;
import com.tolvex.nativejni.BlockSerialization;
import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.DrawEditManagerStateJNI;
import com.tolvex.nativejni.data.DrawEditManagerUpdateDataJNI;
import org.junit.jupiter.api.Test;

/** Sketch-state handles: visible objects, feature bytes, revisions and the handler's branches. */
class SketchStateTest extends SketchTestBase {
    private static final String STATE = "draweditmanagerstate";
    private static final String ENTRY = "draweditmanagerstatejni";

    @Test
    void featureBytesAreStoredAsGivenAndReadWithoutAddingEntries() {
        CPointer state = state();
        assertArrayEquals(new byte[0], DrawEditManagerStateJNI.getFeatureByteData(state, 9));
        DrawEditManagerStateJNI.setFeatureByteData(state, 1, new byte[] {-1, 0, 127});
        DrawEditManagerStateJNI.setFeatureByteData(state, 2, new byte[0]);
        DrawEditManagerStateJNI.setFeatureByteData(state, 3, null);
        DrawEditManagerStateJNI.setFeatureByteData(state, 4, new byte[] {1});
        DrawEditManagerStateJNI.setFeatureByteData(state, 4, new byte[] {2, 3});
        assertArrayEquals(new byte[] {-1, 0, 127}, DrawEditManagerStateJNI.getFeatureByteData(state, 1));
        assertArrayEquals(new byte[0], DrawEditManagerStateJNI.getFeatureByteData(state, 2));
        DrawEditManagerStateJNI.featureDeleteUnused(state, new int[] {1});
        DrawEditManagerStateJNI.featureDeleteUnused(state, null);
        assertArrayEquals(new int[][] {{1, 255, 0, 127}, {2}, {3}, {4, 2, 3}}, SketchFixture.featureBytes(event(state)));
    }

    @Test
    void visibleObjectListsReplaceTheEarlierOnesWhole() {
        CPointer state = state();
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{1, 10, 11}, {2}, {1, 12}}, new int[] {7});
        assertArrayEquals(new int[][] {{1, 12}, {2}}, SketchFixture.featureObjects(event(state)));
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{3, 4}}, null);
        assertArrayEquals(new int[][] {{3, 4}}, SketchFixture.featureObjects(event(state)));
        for (int[] inner : new int[][] {{}, null}) {
            assertFails("TOLVEX_assertion_failure", STATE, null, "",
                    () -> DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{5, 6}, inner}, null));
        }
        assertArrayEquals(new int[][] {{3, 4}}, SketchFixture.featureObjects(event(state)));
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, null, null);
        assertArrayEquals(new int[0][], SketchFixture.featureObjects(event(state)));
    }

    @Test
    void onlyTheNewestStampedRecordComesBack() {
        CPointer state = state();
        DrawEditManagerStateJNI.setFeatureByteData(state, 1, new byte[] {1});
        CPointer first = event(state);
        DrawEditManagerStateJNI.setFeatureByteData(state, 2, new byte[] {2});
        CPointer second = event(state);
        assertEquals(SketchFixture.revisionOf(first) + 1, SketchFixture.revisionOf(second));
        DrawEditManagerStateJNI.setFeatureByteData(state, 3, new byte[] {3});

        assertFalse(DrawEditManagerStateJNI.applyEventData(state, first));
        assertFalse(DrawEditManagerStateJNI.applyEventData(state, record()));
        assertArrayEquals(new byte[] {3}, DrawEditManagerStateJNI.getFeatureByteData(state, 3));
        for (int k = 0; k < 2; ++k) {
            assertTrue(DrawEditManagerStateJNI.applyEventData(state, second));
        }
        assertArrayEquals(new byte[0], DrawEditManagerStateJNI.getFeatureByteData(state, 3));
        assertArrayEquals(new byte[] {2}, DrawEditManagerStateJNI.getFeatureByteData(state, 2));

        DrawEditManagerStateJNI.setRevision(state, first);
        assertEquals(SketchFixture.revisionOf(second) + 1, SketchFixture.revisionOf(first));
        assertTrue(DrawEditManagerStateJNI.applyEventData(state, first));
    }

    @Test
    void twoStatesShareOneRevisionCounter() {
        CPointer one = state();
        CPointer other = state();
        CPointer latest = event(one);
        CPointer stamped = event(other);
        assertEquals(SketchFixture.revisionOf(latest) + 1, SketchFixture.revisionOf(stamped));
        assertFalse(DrawEditManagerStateJNI.applyEventData(one, latest));
        assertTrue(DrawEditManagerStateJNI.applyEventData(one, stamped));
        DrawEditManagerStateJNI.getSelectionDiffEventData(other, record(), 1, 0, 0, null, null, false);
        assertFalse(DrawEditManagerStateJNI.applyEventData(one, stamped));
    }

    @Test
    void clearingTheFreeDrawingStateKeepsTheVisibleObjects() {
        CPointer state = state();
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{1, 5}}, null);
        DrawEditManagerStateJNI.setFeatureByteData(state, 1, new byte[] {9});
        DrawEditManagerStateJNI.clearFreeDrawEditState(state);
        CPointer handle = event(state);
        assertArrayEquals(new int[0][], SketchFixture.featureBytes(handle));
        assertArrayEquals(new int[][] {{1, 5}}, SketchFixture.featureObjects(handle));
    }

    @Test
    void withoutHandlerOnlyFreeDrawingRecordsAreFilledOrTakenBack() {
        CPointer state = state();
        CPointer selection = record();
        DrawEditManagerStateJNI.getSelectionDiffEventData(state, selection, 1, 0, 0, null, null, false);
        int stamped = SketchFixture.revisionOf(selection);
        assertFails("TOLVEX_assertion_failure", STATE, null, "",
                () -> DrawEditManagerStateJNI.getEventData(state, selection));
        assertFails("TOLVEX_assertion_failure", STATE, null, "",
                () -> DrawEditManagerStateJNI.applyEventData(state, selection));
        assertEquals(stamped, SketchFixture.revisionOf(selection));
        assertTrue(DrawEditManagerUpdateDataJNI.isSelectionDiff(selection));
    }

    @Test
    void aRecordSentInBlocksKeepsItsRevisionAndIsStillAccepted() {
        CPointer state = state();
        DrawEditManagerStateJNI.setFeatureByteData(state, 6, new byte[] {4, 5});
        CPointer source = event(state);
        CPointer carrier = proxy();
        DrawEditManagerUpdateDataJNI.initProxy(source, carrier);
        CPointer stream = new CPointer();
        BlockSerialization.createWS(stream, carrier);
        BlockSerialization.init(stream);
        CPointer copy = record();
        CPointer sink = new CPointer();
        BlockDeserialization.createWS(sink, copy);
        for (byte[] block = BlockSerialization.getBlock(stream, 8); block.length > 0;
                block = BlockSerialization.getBlock(stream, 8)) {
            BlockDeserialization.putBlock(sink, block);
        }
        BlockDeserialization.done(sink);
        BlockSerialization.cleanupWS(stream);
        BlockDeserialization.cleanupWS(sink);

        assertEquals(SketchFixture.revisionOf(source), SketchFixture.revisionOf(copy));
        DrawEditManagerStateJNI.clearFreeDrawEditState(state);
        assertTrue(DrawEditManagerStateJNI.applyEventData(state, copy));
        assertArrayEquals(new byte[] {4, 5}, DrawEditManagerStateJNI.getFeatureByteData(state, 6));
    }

    @Test
    void stateHandlesFollowTheCreateAndCleanupConventions() {
        CPointer handle = state();
        long peer = handle.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> DrawEditManagerStateJNI.create(handle));
        assertEquals(peer, handle.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> DrawEditManagerStateJNI.getFeatureByteData(new CPointer(), 1));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> DrawEditManagerStateJNI.getEventData(handle, handle));
        for (int k = 0; k < 2; ++k) {
            DrawEditManagerStateJNI.cleanupWS(handle);
            assertEquals(0, handle.peer);
        }
    }

    @Test
    void aHandlerWithoutRecordEmptiesTheHandleAndLeaves() {
        CPointer state = state();
        SketchFixture.installHandler(state, "none");
        CPointer handle = record();
        long peer = handle.peer;
        assertEquals(-1, DrawEditManagerStateJNI.getEventData(state, handle));
        assertEquals(peer, handle.peer);
        assertFails("Internal_error_JNI", ENTRY, null, "", () -> DrawEditManagerStateJNI.setRevision(state, handle));
        assertFails("Internal_error_JNI", ENTRY, null, "",
                () -> DrawEditManagerStateJNI.applyEventData(state, handle));
        assertFails("TOLVEX_assertion_failure", STATE, null, "",
                () -> DrawEditManagerStateJNI.getEventData(state, handle));
        DrawEditManagerStateJNI.setVisibleObjectIDs(state, new int[][] {{2, 3}}, null);
        assertArrayEquals(new int[][] {{2, 3}}, SketchFixture.featureObjects(event(state)));

        SketchFixture.installHandler(state, "status4");
        assertEquals(4, DrawEditManagerStateJNI.getEventData(state, record()));
        assertEquals(-1, DrawEditManagerStateJNI.getEventData(state, record()));
    }

    @Test
    void aHandlerFailureKeepsTheRecordOfTheHandle() {
        CPointer state = state();
        CPointer handle = event(state);
        int stamped = SketchFixture.revisionOf(handle);
        SketchFixture.installHandler(state, "fail");
        assertFails("Handler_failure", "sketchfixture", null, "", () -> DrawEditManagerStateJNI.getEventData(state, handle));
        assertEquals(stamped, SketchFixture.revisionOf(handle));
        assertFalse(DrawEditManagerUpdateDataJNI.isSelectionDiff(handle));
    }

    @Test
    void aHandlerProducesAndTakesTheRecords() {
        CPointer state = state();
        SketchFixture.installHandler(state, "selection");
        CPointer stale = event(state);
        CPointer handle = event(state);
        assertEquals(SketchFixture.revisionOf(stale) + 1, SketchFixture.revisionOf(handle));
        assertEquals(9, DrawEditManagerUpdateDataJNI.getObjectID(handle));
        assertFalse(DrawEditManagerStateJNI.applyEventData(state, stale));
        assertTrue(DrawEditManagerStateJNI.applyEventData(state, handle));
        assertArrayEquals(new int[] {SketchFixture.revisionOf(handle)}, SketchFixture.takenRevisions(state));

        DrawEditManagerStateJNI.clearCGHandlerState(state);
        CPointer free = event(state);
        assertFalse(DrawEditManagerUpdateDataJNI.isSelectionDiff(free));
        assertEquals(SketchFixture.revisionOf(handle) + 1, SketchFixture.revisionOf(free));
    }
}
