package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom2;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The Geom2 entries that make virtual 2D geometry, give it its real geometry and hand that back. */
class Geom2VirtualTest extends GeomTestBase {
    private CPointer virtualOver(CPointer real) {
        CPointer v = fresh();
        Geom2.createVirtual(v, 2);
        Geom2.initVirtual(v, real);
        return v;
    }

    @Test
    void aNewVirtualGeometryPresentsTheRealGeometryGiven() {
        CPointer v = fresh();
        Geom2.createVirtual(v, 2);
        assertEquals(List.of("GeomPrim::createVirtual2D(2)"), lines());
        assertTrue(Geom2.isVirtual(v));
        assertArrayEquals(new int[] {2, 1}, GeomFixture.kind(v));
        CPointer square = geometry(GeomFixture.TWO_SQUARES);
        Geom2.initVirtual(v, square);
        assertArrayEquals(GeomFixture.counts(square), GeomFixture.counts(v));
        assertEquals(Geom.getType(square), Geom.getType(v));
    }

    @Test
    void theRealGeometryComesBackSharedInAnArrayOfOne() {
        CPointer v = fresh();
        Geom2.createVirtual(v, 2);
        assertFails("Internal_error_JNI", "Geom2", null, "", () -> Geom2.getGeomReal(v));
        CPointer square = geometry(GeomFixture.SQUARE);
        Geom2.initVirtual(v, square);
        Geom2[] reals = Geom2.getGeomReal(v);
        assertEquals(1, reals.length);
        CPointer handle = kept(reals[0].getCPointer());
        assertEquals(GeomFixture.token(square), GeomFixture.token(handle));
        assertEquals("Geom2Virtual object expected", failure(() -> Geom2.getGeomReal(square)).detail);
    }

    @Test
    void initVirtualTakesOnlyRealTwoDimensionalGeometry() {
        CPointer square = geometry(GeomFixture.SQUARE);
        CPointer v = virtualOver(geometry(GeomFixture.TWO_SQUARES));
        int[] before = GeomFixture.counts(v);
        for (CPointer real : new CPointer[] {virtualOver(square), geometry(GeomFixture.BLOCK)}) {
            assertEquals("Geom2Real object expected", failure(() -> Geom2.initVirtual(v, real)).detail);
        }
        assertArrayEquals(before, GeomFixture.counts(v));
        assertEquals("Geom2Virtual object expected", failure(() -> Geom2.initVirtual(square, square)).detail);
    }

    @Test
    void virtualizeNeedsVirtualGeometry() {
        CPointer options = prop();
        CPointer output = prop();
        assertEquals("Geom2Virtual object expected",
                failure(() -> Geom2.virtualize(geometry(GeomFixture.SQUARE), options, output)).detail);
    }
}
