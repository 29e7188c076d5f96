package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDraw2DJNI;
import com.tolvex.nativejni.data.RenderDrawEdit2DJNI;
import com.tolvex.nativejni.geom.Geom2;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** The edges and vertices of a sketch carrier, read one by one, and the copy of one carrier into another. */
class RenderDrawEdit2DTest extends GeomTestBase {
    private static final String GRAPHICS = "Internal_error_graphics3d";
    private static final String SOURCE = "renderdrawedit2djni";
    private final List<CPointer> sketches = new ArrayList<>();

    @AfterEach
    void freeSketches() {
        sketches.forEach(RenderDrawEdit2DJNI::cleanupWS);
    }

    private CPointer sketch(int id) {
        CPointer h = new CPointer();
        RenderDrawEdit2DJNI.initWS(h, id, "sketch" + id);
        sketches.add(h);
        return h;
    }

    @Test
    void theSquareOfTheKernelIsReadEdgeByEdgeAndVertexByVertex() {
        CPointer h = sketch(1);
        Geom2.generateRenderDrawEdit(geometry(SQUARE), h);
        assertEquals(4, RenderDrawEdit2DJNI.getNEdges(h));
        assertEquals(4, RenderDrawEdit2DJNI.getNVertices(h));
        double[][] corners = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int v = 0; v < 4; ++v) {
            assertArrayEquals(corners[v], RenderDrawEdit2DJNI.getVertexData(h, v));
            assertFalse(RenderDrawEdit2DJNI.isVertexModified(h, v));
        }
        assertArrayEquals(new double[][] {{1, 0, 1}, {1, 1, 1}}, RenderDrawEdit2DJNI.getEdgeData(h, 1));
        assertEquals(1, RenderDrawEdit2DJNI.getEdgeDegree(h, 1));
    }

    @Test
    void aDeletedEdgeIsNotModifiedButKeepsItsDataAndAnEdgeWithoutPointsIsEmpty() {
        CPointer h = sketch(1);
        RenderFixture.fillEdit(h, 2);
        RenderDataFixture.addBareEdge(h, 3);
        assertFalse(RenderDrawEdit2DJNI.isEdgeModified(h, 0));
        assertFalse(RenderDrawEdit2DJNI.isEdgeModified(h, 1));
        assertArrayEquals(new double[][] {{1, 0, 1}, {2, 0.5, 0.25}}, RenderDrawEdit2DJNI.getEdgeData(h, 1));
        assertEquals(2, RenderDrawEdit2DJNI.getEdgeDegree(h, 1));
        assertEquals(0, RenderDrawEdit2DJNI.getEdgeData(h, 2).length);
        assertEquals(3, RenderDrawEdit2DJNI.getEdgeDegree(h, 2));
        assertTrue(RenderDrawEdit2DJNI.isVertexModified(h, 2));
    }

    @Test
    void indicesOutsideTheListsAreRefusedBeforeAnythingIsRead() {
        CPointer h = sketch(1);
        RenderFixture.fillEdit(h, 2);
        for (int index : new int[] {-1, 2}) {
            assertFails(GRAPHICS, SOURCE, null, "Edge " + index + " outside 0 .. 1",
                    () -> RenderDrawEdit2DJNI.getEdgeData(h, index));
            assertFails(GRAPHICS, SOURCE, null, "Edge " + index + " outside 0 .. 1",
                    () -> RenderDrawEdit2DJNI.isEdgeModified(h, index));
            assertFails(GRAPHICS, SOURCE, null, "Edge " + index + " outside 0 .. 1",
                    () -> RenderDrawEdit2DJNI.getEdgeDegree(h, index));
        }
        for (int index : new int[] {-1, 3}) {
            assertFails(GRAPHICS, SOURCE, null, "Vertex " + index + " outside 0 .. 2",
                    () -> RenderDrawEdit2DJNI.getVertexData(h, index));
            assertFails(GRAPHICS, SOURCE, null, "Vertex " + index + " outside 0 .. 2",
                    () -> RenderDrawEdit2DJNI.isVertexModified(h, index));
        }
    }

    @Test
    void copyFromReplacesTheTargetsContentAndACopyOntoItselfChangesNothing() {
        CPointer shorter = sketch(7);
        RenderFixture.fillEdit(shorter, 1);
        CPointer target = sketch(2);
        RenderFixture.fillEdit(target, 3);
        String before = RenderFixture.describe(target);
        RenderDrawEdit2DJNI.copyFrom(target, target);
        assertEquals(before, RenderFixture.describe(target));

        RenderDrawEdit2DJNI.copyFrom(target, shorter);
        assertEquals(RenderFixture.describe(shorter), RenderFixture.describe(target));
        assertEquals(1, RenderDrawEdit2DJNI.getNEdges(target));
        assertEquals(2, RenderDrawEdit2DJNI.getNVertices(target));
        RenderFixture.fillEdit(shorter, 2);
        assertEquals(1, RenderDrawEdit2DJNI.getNEdges(target));

        CPointer drawn = new CPointer();
        RenderDraw2DJNI.initWS(drawn);
        try {
            assertFails("Internal_error_JNI", SOURCE, null, "", () -> RenderDrawEdit2DJNI.copyFrom(target, drawn));
        } finally {
            RenderDraw2DJNI.cleanupWS(drawn);
        }
        assertEquals(1, RenderDrawEdit2DJNI.getNEdges(target));
    }

    @Test
    void connectNativeNeedsACarrierAndAHandleWorksAgainAfterCleanup() {
        CPointer h = sketch(3);
        RenderDrawEdit2DJNI.connectNative(h);
        assertEquals(0, RenderDrawEdit2DJNI.getNEdges(h));
        RenderDrawEdit2DJNI.cleanupWS(h);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDrawEdit2DJNI.connectNative(h));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderDrawEdit2DJNI.getNEdges(h));
        RenderDrawEdit2DJNI.initWS(h);
        RenderDrawEdit2DJNI.connectNative(h);
        assertEquals(0, RenderDrawEdit2DJNI.getNVertices(h));
    }
}
