package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeDeserialization;
import com.tolvex.nativejni.VnNativeSerialization;
import com.tolvex.nativejni.data.RenderDraw1DJNI;
import com.tolvex.nativejni.data.RenderDraw2DJNI;
import com.tolvex.nativejni.data.RenderDraw3DJNI;
import com.tolvex.nativejni.data.RenderDrawEdit2DJNI;
import com.tolvex.nativejni.data.RenderDrawGeomJNI;
import com.tolvex.nativejni.data.RenderDrawProj2DJNI;
import com.tolvex.nativejni.data.RenderGeom1DJNI;
import com.tolvex.nativejni.data.RenderGeom2DJNI;
import com.tolvex.nativejni.data.RenderGeom3DJNI;
import com.tolvex.nativejni.data.RenderMeshCollectionJNI;
import com.tolvex.nativejni.data.RenderPostDataJNI;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The workspaces of the render classes, their proxies and the common entries of every carrier. */
class RenderHandleTest extends RenderTestBase {
    private static final String SOURCE = "renderdrawgeomjni";

    @ParameterizedTest(name = "type {0} is Java kind {1}")
    @CsvSource({"3, 0", "0, -3", "1, -2", "2, -1", "6, 3", "7, 4", "11, 8", "12, 0", "-1, 0"})
    void getTypeMapsTheKindCode(int type, int kind) {
        CPointer h = carrier(RenderFixture.PLAIN);
        RenderFixture.setType(h, type);
        assertEquals(kind, RenderDrawGeomJNI.getType(h));
    }

    @Test
    void idsAndLabelsComeBackAndWideCharactersBecomeUnderscores() {
        CPointer h = carrier(RenderFixture.PLAIN);
        assertEquals("", RenderDrawGeomJNI.getLabel(h));
        RenderDrawGeomJNI.setLabel(h, "Fl\u00e4che \u0100\u4e00");
        assertEquals("Fl\u00e4che __", RenderDrawGeomJNI.getLabel(h));
        RenderDrawGeomJNI.setLabel(h, null);
        assertEquals("", RenderDrawGeomJNI.getLabel(h));
        RenderDrawGeomJNI.setId(h, -7);
        assertEquals(-7, RenderDrawGeomJNI.getId(h));
        assertTrue(RenderDrawGeomJNI.getSizeInMemory(h) > 0);
    }

    @Test
    void handlesWithoutCarrierOrOfAnotherKindAreRefused() {
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDrawGeomJNI.getId(none));
        assertEquals(-1, RenderFixture.idAfterFailure(none));

        CPointer empty = kept(new CPointer());
        RenderDrawGeomJNI.initWS(empty);
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.getId(empty));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.getBoundingBox(empty));

        CPointer geometry = kept(new CPointer(), RenderFixture::freeGeometry);
        RenderFixture.newGeometry(geometry);
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.getLabel(geometry));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.setId(geometry, 1));
    }

    /** Handles of three classes, each with id 5 and label "x". */
    static Stream<Arguments> classHandles() {
        return Stream.of(
                Arguments.of("RenderDraw3DJNI", (Consumer<CPointer>) h -> RenderDraw3DJNI.initWS(h, 2, 5, "x"),
                        (Consumer<CPointer>) RenderDraw3DJNI::cleanupWS, 2),
                Arguments.of("RenderGeom2DJNI", (Consumer<CPointer>) h -> {
                    RenderGeom2DJNI.initWSId(h, 5);
                    RenderDrawGeomJNI.setLabel(h, "x");
                }, (Consumer<CPointer>) RenderGeom2DJNI::cleanupWS, -3),
                Arguments.of("RenderDrawEdit2DJNI", (Consumer<CPointer>) h -> RenderDrawEdit2DJNI.initWS(h, 5, "x"),
                        (Consumer<CPointer>) RenderDrawEdit2DJNI::cleanupWS, -3));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("classHandles")
    void theCommonEntriesAnswerOnTheHandlesOfEveryClass(String name, Consumer<CPointer> init,
            Consumer<CPointer> cleanup, int kind) {
        CPointer h = kept(new CPointer(), cleanup);
        init.accept(h);
        assertEquals(5, RenderDrawGeomJNI.getId(h));
        assertEquals("x", RenderDrawGeomJNI.getLabel(h));
        assertEquals(kind, RenderDrawGeomJNI.getType(h));
        RenderDrawGeomJNI.setId(h, 6);
        assertEquals(6, RenderDrawGeomJNI.getId(h));
        assertArrayEquals(new float[0], RenderDrawGeomJNI.getBoundingBox(h));
    }

    @Test
    void bothBoxesReachTheCarrierAndANullListIsEmpty() {
        CPointer h = carrier(RenderFixture.ECHO);
        assertArrayEquals(new float[] {1, 2, 3, 4}, RenderDrawGeomJNI.getBoundingBox(h));
        assertArrayEquals(new double[] {2, 0}, RenderDrawGeomJNI.getBoundingBox(h, 2, null));
        assertArrayEquals(new double[] {1, 2, 4, -5}, RenderDrawGeomJNI.getBoundingBox(h, 1, new int[] {4, -5}));
    }

    /** Each creating entry with the object it makes, as RenderFixture.describe gives it. */
    static Stream<Arguments> creations() {
        return Stream.of(
                creation(RenderDrawGeomJNI::initWS, RenderDraw1DJNI::cleanupWS, "none"),
                creation(h -> RenderDraw1DJNI.initWS(h, 8, 4, "a"), RenderDraw1DJNI::cleanupWS,
                        "RenderDraw1D 11 4 \"a\""),
                creation(h -> RenderDraw1DJNI.initWS(h, 3, 4, null), RenderDraw1DJNI::cleanupWS,
                        "RenderDraw1D 10 4 \"\""),
                creation(RenderDraw1DJNI::initWS, RenderDraw1DJNI::cleanupWS, "RenderDraw1D 0 0 \"\""),
                creation(h -> RenderDraw2DJNI.initWS(h, 5, 2, "b"), RenderDraw2DJNI::cleanupWS,
                        "RenderDraw2D 8 2 \"b\""),
                creation(h -> RenderDraw2DJNI.initWS(h, 0, 2, "b"), RenderDraw2DJNI::cleanupWS,
                        "RenderDraw2D 7 2 \"b\""),
                creation(RenderDraw2DJNI::initWS, RenderDraw2DJNI::cleanupWS, "RenderDraw2D 0 0 \"\""),
                creation(h -> RenderDraw3DJNI.initWS(h, 7, 1, "c"), RenderDraw3DJNI::cleanupWS,
                        "RenderDraw3D 3 1 \"c\""),
                creation(h -> RenderDraw3DJNI.initWS(h, 3, 1, "c"), RenderDraw3DJNI::cleanupWS,
                        "RenderDraw3D 6 1 \"c\""),
                creation(RenderDraw3DJNI::initWS, RenderDraw3DJNI::cleanupWS, "RenderDraw3D 0 0 \"\""),
                creation(h -> RenderDrawProj2DJNI.initWS(h, 3, "p"), RenderDrawProj2DJNI::cleanupWS,
                        "RenderDrawProj2D 0 3 \"p\""),
                creation(RenderDrawProj2DJNI::initWS, RenderDrawProj2DJNI::cleanupWS, "RenderDrawProj2D 0 0 \"\""),
                creation(h -> RenderDrawEdit2DJNI.initWS(h, 4, "s"), RenderDrawEdit2DJNI::cleanupWS,
                        "RenderDrawEdit2D 0 4 \"s\""),
                creation(RenderDrawEdit2DJNI::initWS, RenderDrawEdit2DJNI::cleanupWS, "RenderDrawEdit2D 0 0 \"\""),
                creation(h -> RenderMeshCollectionJNI.initWS(h, 2), RenderMeshCollectionJNI::cleanupWS,
                        "RenderMeshCollection 2"),
                creation(RenderMeshCollectionJNI::initWSDefault, RenderMeshCollectionJNI::cleanupWS,
                        "RenderMeshCollection 0"),
                creation(h -> RenderGeom1DJNI.initWSId(h, 6), RenderGeom1DJNI::cleanupWS, "RenderGeom1D 0 6 \"\""),
                creation(RenderGeom1DJNI::initWS, RenderGeom1DJNI::cleanupWS, "RenderGeom1D 0 0 \"\""),
                creation(h -> RenderGeom2DJNI.initWSId(h, 6), RenderGeom2DJNI::cleanupWS, "RenderGeom2D 0 6 \"\""),
                creation(RenderGeom2DJNI::initWS, RenderGeom2DJNI::cleanupWS, "RenderGeom2D 0 0 \"\""),
                creation(h -> RenderGeom3DJNI.initWSId(h, 6), RenderGeom3DJNI::cleanupWS, "RenderGeom3D 0 6 \"\""),
                creation(RenderGeom3DJNI::initWS, RenderGeom3DJNI::cleanupWS, "RenderGeom3D 0 0 \"\""),
                creation(h -> RenderPostDataJNI.initWS(h, 2, new int[] {1, 22}, new int[] {0, 1}, 9),
                        RenderPostDataJNI::cleanupWS, "PostDataObject 26 9 [ 5:0 1:1 ] 0"),
                creation(h -> RenderPostDataJNI.initWS(h, 36, null, null, -1), RenderPostDataJNI::cleanupWS,
                        "PostDataObject 30 -1 [ ] 0"));
    }

    private static Arguments creation(Consumer<CPointer> init, Consumer<CPointer> cleanup, String made) {
        return Arguments.of(made, init, cleanup);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("creations")
    void everyCreatingEntryMakesItsClassOnceAndCleanupIsHarmlessTwice(String made, Consumer<CPointer> init,
            Consumer<CPointer> cleanup) {
        CPointer h = new CPointer();
        init.accept(h);
        assertEquals(made, RenderFixture.describe(h));
        long peer = h.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> init.accept(h));
        assertEquals(peer, h.peer);
        assertEquals(made, RenderFixture.describe(h));
        cleanup.accept(h);
        assertEquals(0, h.peer);
        cleanup.accept(h);
        assertEquals(0, h.peer);
    }

    @Test
    void postDataRefusesUnknownNumberingsAndUnequalListsBeforeMakingAnything() {
        CPointer h = new CPointer();
        String key = "Internal_error_exch_processing";
        String file = "renderpostdatajni";
        for (int type : new int[] {37, -1}) {
            assertEquals(key, failure(() -> RenderPostDataJNI.initWS(h, type, null, null, 0)).message);
        }
        assertEquals(key, failure(() -> RenderPostDataJNI.initWS(h, 0, new int[] {1, 2}, new int[] {0, 1, 2},
                0)).message);
        assertEquals(file, failure(() -> RenderPostDataJNI.initWS(h, 0, new int[] {24}, new int[] {0}, 0)).file);
        assertEquals(0, h.peer);
    }

    @Test
    void aProxySharesTheCarrierBetweenHandles() {
        CPointer h = carrier(RenderFixture.SQUARES);
        CPointer p = proxy();
        RenderDrawGeomJNI.initProxy(h, p);
        CPointer g = kept(new CPointer());
        RenderDrawGeomJNI.initWS(g);
        RenderDrawGeomJNI.updateFromProxy(g, p);
        RenderDrawGeomJNI.setId(g, 42);
        assertEquals(42, RenderDrawGeomJNI.getId(h));

        // A handle of a carrier class takes only carriers of its class.
        CPointer flat = kept(new CPointer(), RenderDraw3DJNI::cleanupWS);
        RenderDraw3DJNI.initWS(flat, 0, 3, "mine");
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDrawGeomJNI.updateFromProxy(flat, p));
        assertEquals("mine", RenderDrawGeomJNI.getLabel(flat));
        CPointer drawn = kept(new CPointer(), RenderDraw2DJNI::cleanupWS);
        RenderDraw2DJNI.initWS(drawn);
        RenderDrawGeomJNI.updateFromProxy(drawn, p);
        assertEquals(42, RenderDrawGeomJNI.getId(drawn));
    }

    @Test
    void aProxyOfAnotherObjectIsRefusedAndAnEmptyOneEmptiesTheHandle() {
        CPointer g = carrier(RenderFixture.LINE);
        CPointer other = proxy();
        RenderFixture.proxyOfSelection(other);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDrawGeomJNI.updateFromProxy(g, other));
        assertEquals(1, RenderDrawGeomJNI.getId(g));

        RenderDrawGeomJNI.updateFromProxy(g, proxy());
        assertEquals("none", RenderFixture.describe(g));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.getId(g));
        CPointer p = proxy();
        RenderDrawGeomJNI.initProxy(g, p);
        assertEquals("none", RenderFixture.describe(p));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawGeomJNI.updateFromProxy(new CPointer(), p));
    }

    /** Handles of each class with their fields set. */
    static Stream<Arguments> filledHandles() {
        return Stream.of(
                filled(h -> RenderDraw1DJNI.initWS(h, 8, 1, "one"), RenderDraw1DJNI::cleanupWS),
                filled(h -> RenderDraw2DJNI.initWS(h, 6, 2, "two"), RenderDraw2DJNI::cleanupWS),
                filled(h -> RenderDraw3DJNI.initWS(h, 1, 3, "three"), RenderDraw3DJNI::cleanupWS),
                filled(h -> RenderDrawProj2DJNI.initWS(h, 4, "proj"), RenderDrawProj2DJNI::cleanupWS),
                filled(h -> {
                    RenderDrawEdit2DJNI.initWS(h, 5, "sketch");
                    RenderFixture.fillEdit(h, 2);
                }, RenderDrawEdit2DJNI::cleanupWS),
                filled(h -> RenderGeom1DJNI.initWSId(h, 6), RenderGeom1DJNI::cleanupWS),
                filled(h -> RenderGeom2DJNI.initWSId(h, 7), RenderGeom2DJNI::cleanupWS),
                filled(h -> RenderGeom3DJNI.initWSId(h, 8), RenderGeom3DJNI::cleanupWS),
                filled(h -> RenderMeshCollectionJNI.initWS(h, 3), RenderMeshCollectionJNI::cleanupWS),
                filled(h -> RenderPostDataJNI.initWS(h, 5, new int[] {7}, new int[] {2}, 11),
                        RenderPostDataJNI::cleanupWS));
    }

    private static Arguments filled(Consumer<CPointer> init, Consumer<CPointer> cleanup) {
        return Arguments.of(init, cleanup);
    }

    @ParameterizedTest
    @MethodSource("filledHandles")
    void everyCarrierSurvivesSerializationThroughItsProxy(Consumer<CPointer> init, Consumer<CPointer> cleanup) {
        CPointer h = kept(new CPointer(), cleanup);
        init.accept(h);
        String fields = RenderFixture.describe(h);
        CPointer out = new CPointer();
        VnNativeSerialization.createSerialization(out, h);
        int size = VnNativeSerialization.getSize(out);
        CPointer in = new CPointer();
        VnNativeDeserialization.createDeserialization(in, size);
        VnNativeDeserialization.setBlock(in, VnNativeSerialization.getBlock(out, 0, size), 0);
        VnNativeSerialization.cleanupWS(out);
        CPointer p = proxy();
        VnNativeDeserialization.getSerializable(in, p);
        VnNativeDeserialization.cleanupWS(in);
        assertEquals(fields, RenderFixture.describe(p));
        if (fields.startsWith("RenderDrawEdit2D")) {
            assertTrue(fields.contains(" e2("), fields);
        }
    }
}
