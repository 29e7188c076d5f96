package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.data.RenderDraw2DJNI;
import com.tolvex.nativejni.data.RenderDrawEdit2DJNI;
import com.tolvex.nativejni.geom.Geom2;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** Geom2.generateRenderDrawEdit: the kernel part fills the sketch carrier of a render handle. */
class Geom2RenderEditTest extends GeomTestBase {
    private static final String SQUARE_SKETCH = "RenderDrawEdit2D 0 3 \"sketch\" v(0 0) v(1 0) v(1 1) v(0 1)"
            + " e1(0,0,1 1,0,1) e1(1,0,1 1,1,1) e1(1,1,1 0,1,1) e1(0,1,1 0,0,1)";
    private final List<CPointer> sketches = new ArrayList<>();

    @AfterEach
    void freeSketches() {
        sketches.forEach(RenderDrawEdit2DJNI::cleanupWS);
    }

    private CPointer sketch() {
        CPointer h = new CPointer();
        RenderDrawEdit2DJNI.initWS(h, 3, "sketch");
        sketches.add(h);
        return h;
    }

    @Test
    void aSquareFillsTheCarrierAnewEachTime() {
        CPointer square = geometry(SQUARE);
        CPointer carrier = sketch();
        RenderFixture.fillEdit(carrier, 2);
        Geom2.generateRenderDrawEdit(square, carrier);
        assertEquals(List.of("Tolvex2Part::createRenderDrawEdit(3)"), lines());
        assertEquals(SQUARE_SKETCH, RenderFixture.describe(carrier));
        Geom2.generateRenderDrawEdit(square, carrier);
        assertEquals(SQUARE_SKETCH, RenderFixture.describe(carrier));
        assertEquals(2, lines().size());
    }

    @Test
    void otherGeometryOrCarriersAreRefusedBeforeTheKernel() {
        CPointer carrier = sketch();
        RenderFixture.fillEdit(carrier, 1);
        String before = RenderFixture.describe(carrier);
        CPointer virtualSquare = fresh();
        Geom2.createVirtual(virtualSquare, 2);
        Geom2.initVirtual(virtualSquare, geometry(SQUARE));
        StubLog.clear();
        for (CPointer geom : List.of(virtualSquare, geometry(BLOCK))) {
            VnNativeException.Level level = failure(() -> Geom2.generateRenderDrawEdit(geom, carrier));
            assertEquals("Internal_geometry_error", level.message);
            assertEquals("Tolvex2Part object expected", level.detail);
        }
        CPointer drawn = new CPointer();
        RenderDraw2DJNI.initWS(drawn);
        try {
            CPointer square = geometry(SQUARE);
            assertFails("Internal_error_JNI", "Geom2", null, "", () -> Geom2.generateRenderDrawEdit(square, drawn));
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom2.generateRenderDrawEdit(square,
                    new CPointer()));
        } finally {
            RenderDraw2DJNI.cleanupWS(drawn);
        }
        assertEquals(before, RenderFixture.describe(carrier));
        assertEquals(List.of(), lines());
    }
}
