package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDraw1DJNI;
import com.tolvex.nativejni.data.RenderDraw2DJNI;
import com.tolvex.nativejni.data.RenderDraw3DJNI;
import com.tolvex.nativejni.data.RenderDrawGeomJNI;
import com.tolvex.nativejni.data.RenderDrawProj2DJNI;
import com.tolvex.nativejni.data.RenderGeom1DJNI;
import com.tolvex.nativejni.data.RenderGeom2DJNI;
import com.tolvex.nativejni.data.RenderGeom3DJNI;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The boxes, snap coordinates and feature data of the drawn and geometry carriers, and 3D wireframes and copies. */
class RenderDrawHandlesTest extends RenderTestBase {

    private CPointer made(Consumer<CPointer> init, Consumer<CPointer> cleanup) {
        CPointer h = kept(new CPointer(), cleanup);
        init.accept(h);
        return h;
    }

    private CPointer drawn2D() {
        return made(RenderDraw2DJNI::initWS, RenderDraw2DJNI::cleanupWS);
    }

    private CPointer drawn3D() {
        return made(RenderDraw3DJNI::initWS, RenderDraw3DJNI::cleanupWS);
    }

    @Test
    void featureDataOfEveryKnownTypeAreStoredAndOthersKeepTheEarlierData() {
        CPointer h = drawn2D();
        RenderDraw2DJNI.setFeatureData(h, 10, new int[] {4, 7}, new double[] {0.5});
        String stored = "snap feature 10 [4 7] [0.5]";
        assertEquals(stored, RenderDataFixture.drawnData(h));
        for (int type : new int[] {11, -1}) {
            assertFails("Unknown FeatureDataType", "renderdraw2djni", null, "",
                    () -> RenderDraw2DJNI.setFeatureData(h, type, new int[] {1}, new double[] {2}));
            assertEquals(stored, RenderDataFixture.drawnData(h));
        }
        RenderDraw2DJNI.setFeatureData(h, 0, null, null);
        assertEquals("snap feature 0 [] []", RenderDataFixture.drawnData(h));
    }

    @Test
    void snapCoordinatesOf2DCarriersAreTwoRowsOfOneLength() {
        CPointer h = drawn2D();
        RenderDraw2DJNI.setSnapCoord(h, new double[][] {{1, 2}, {3, 4}});
        String stored = "snap [1 2] [3 4] feature 0 [] []";
        assertEquals(stored, RenderDataFixture.drawnData(h));
        assertFails("Illegal_number_of_rows", "vnjarray", null, "",
                () -> RenderDraw2DJNI.setSnapCoord(h, new double[][] {{1}, {2}, {3}}));
        assertFails("Irregular_number_of_columns", "vnjarray", null, "",
                () -> RenderDraw2DJNI.setSnapCoord(h, new double[][] {{1, 2}, {3, 4, 5}}));
        assertFails("Illegal_number_of_rows", "vnjarray", null, "", () -> RenderDraw2DJNI.setSnapCoord(h, null));
        assertEquals(stored, RenderDataFixture.drawnData(h));
        RenderDraw2DJNI.setSnapCoord(h, new double[][] {{}, {}});
        assertEquals("snap [] [] feature 0 [] []", RenderDataFixture.drawnData(h));
    }

    @Test
    void snapCoordinatesOf1DCarriersAreCopiedAndANullArrayIsRefused() {
        CPointer h = made(RenderDraw1DJNI::initWS, RenderDraw1DJNI::cleanupWS);
        RenderDraw1DJNI.setSnapCoord(h, new double[] {0.25, -1});
        assertEquals("snap [0.25 -1]", RenderDataFixture.drawnData(h));
        assertFails("Illegal_number_of_rows", "renderdraw1djni", null, "", () -> RenderDraw1DJNI.setSnapCoord(h, null));
        assertEquals("snap [0.25 -1]", RenderDataFixture.drawnData(h));
    }

    /** Each class with a box entry, its creation, cleanup, box entry and number of bounds. */
    static Stream<Arguments> boxes() {
        return Stream.of(
                box("RenderDraw1DJNI", RenderDraw1DJNI::initWS, RenderDraw1DJNI::cleanupWS,
                        RenderDraw1DJNI::getBoundingBox, 2),
                box("RenderDraw2DJNI", RenderDraw2DJNI::initWS, RenderDraw2DJNI::cleanupWS,
                        RenderDraw2DJNI::getBoundingBox, 4),
                box("RenderDrawProj2DJNI", RenderDrawProj2DJNI::initWS, RenderDrawProj2DJNI::cleanupWS,
                        RenderDrawProj2DJNI::getBoundingBox, 4),
                box("RenderGeom1DJNI", RenderGeom1DJNI::initWS, RenderGeom1DJNI::cleanupWS,
                        RenderGeom1DJNI::getBoundingBox, 2),
                box("RenderGeom2DJNI", RenderGeom2DJNI::initWS, RenderGeom2DJNI::cleanupWS,
                        RenderGeom2DJNI::getBoundingBox, 4));
    }

    private static Arguments box(String name, Consumer<CPointer> init, Consumer<CPointer> cleanup,
            BiConsumer<CPointer, float[]> getBox, int n) {
        return Arguments.of(name, init, cleanup, getBox, n);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("boxes")
    void theBoxIsWrittenPerAxisIntoTheStartOfALongEnoughArray(String name, Consumer<CPointer> init,
            Consumer<CPointer> cleanup, BiConsumer<CPointer, float[]> getBox, int n) {
        CPointer h = made(init, cleanup);
        RenderDataFixture.setBox(h, new double[] {1, 2, 3, 4});
        float[] out = {-9, -9, -9, -9, -9};
        getBox.accept(h, out);
        float[] expected = n == 2 ? new float[] {1, 2, -9, -9, -9} : new float[] {1, 2, 3, 4, -9};
        assertArrayEquals(expected, out);

        float[] shorter = new float[n - 1];
        String file = name.toLowerCase();
        assertFails("Illegal_number_of_rows", file, null, "", () -> getBox.accept(h, shorter));
        assertArrayEquals(new float[n - 1], shorter);
        assertFails("Illegal_number_of_rows", file, null, "", () -> getBox.accept(h, null));
    }

    @Test
    void theWireframeFillsATargetOfThisClassAndLeavesTheSourceAlone() {
        CPointer source = made(h -> RenderDraw3DJNI.initWS(h, 1, 9, "s"), RenderDraw3DJNI::cleanupWS);
        RenderDataFixture.fill3D(source, 2, 3, 1, null, null);
        CPointer target = drawn3D();
        RenderDraw3DJNI.getWireframe(source, target);
        assertArrayEquals(new int[] {0, 0, 3, 1}, RenderDataFixture.counts3D(target));
        assertEquals("RenderDraw3D 4 9 \"solid\"", RenderFixture.describe(target));
        assertArrayEquals(new int[] {0, 2, 3, 1}, RenderDataFixture.counts3D(source));

        CPointer flat = drawn2D();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDraw3DJNI.getWireframe(source, flat));
        CPointer geometry = made(RenderGeom3DJNI::initWS, RenderGeom3DJNI::cleanupWS);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDraw3DJNI.getWireframe(source, geometry));
        assertFails("Internal_error_JNI", "renderdraw3djni", null, "",
                () -> RenderDraw3DJNI.getWireframe(flat, target));
    }

    @Test
    void aDuplicateReplacesTheTargetsCarrierWhileOtherOwnersKeepTheOldOne() {
        CPointer h = made(hh -> RenderDraw3DJNI.initWS(hh, 2, 5, "old"), RenderDraw3DJNI::cleanupWS);
        CPointer p = proxy();
        RenderDrawGeomJNI.initProxy(h, p);
        RenderDraw3DJNI.duplicate(h, h);
        RenderDrawGeomJNI.setLabel(h, "copy");
        assertEquals("RenderDraw3D 5 5 \"copy\"", RenderFixture.describe(h));
        assertEquals("RenderDraw3D 5 5 \"old\"", RenderFixture.describe(p));
        assertEquals(1, RenderDataFixture.ownerCount(h));
        assertEquals(1, RenderDataFixture.ownerCount(p));

        CPointer target = drawn3D();
        RenderDraw3DJNI.duplicate(p, target);
        assertEquals("RenderDraw3D 5 5 \"old\"", RenderFixture.describe(target));
    }

    @Test
    void aDuplicateIntoAnEmptyHandleOrOfAnotherClassChangesNothing() {
        CPointer source = drawn3D();
        CPointer empty = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDraw3DJNI.duplicate(source, empty));
        assertEquals(0, empty.peer);

        CPointer geometry = made(h -> RenderGeom3DJNI.initWSId(h, 4), RenderGeom3DJNI::cleanupWS);
        CPointer target = made(h -> RenderDraw3DJNI.initWS(h, 0, 1, "kept"), RenderDraw3DJNI::cleanupWS);
        assertFails("Internal_error_mesh_processing", "renderdraw3djni", null, "Copy is no RenderDraw3D",
                () -> RenderDraw3DJNI.duplicate(geometry, target));
        assertEquals("RenderDraw3D 3 1 \"kept\"", RenderFixture.describe(target));
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1})
    void theDrawEntriesRefuseHandlesWithoutTheirCarrier(int withWorkspace) {
        CPointer h = withWorkspace == 0 ? new CPointer() : made(RenderDraw3DJNI::initWS, RenderDraw3DJNI::cleanupWS);
        String file = withWorkspace == 0 ? "vnjutil" : "renderdraw2djni";
        assertFails("Internal_error_JNI", file, null, "", () -> RenderDraw2DJNI.setFeatureData(h, 0, null, null));
        assertFails("Internal_error_JNI", file, null, "", () -> RenderDraw2DJNI.getBoundingBox(h, new float[4]));
    }
}
