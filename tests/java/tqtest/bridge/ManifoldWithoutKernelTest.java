package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Manifold;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Manifold handles while no kernel utilities are installed (the kernel is not started). */
class ManifoldWithoutKernelTest {
    @BeforeAll
    static void loadOnly() {
        NativeLayerTest.loadLibraries();
    }

    @Test
    void makingAManifoldNeedsTheKernelUtilities() {
        CPointer curve = new CPointer();
        CPointer result = new CPointer();
        GeomFixture.newCurve(curve, GeomFixture.LINE2);
        NativeLayerTest.assertFails("Internal_geometry_error", "itolvexgeomutil", null,
                "TolvexGeomUtil not available", () -> Manifold.createManifold(result, curve));
        assertEquals(0, result.peer);
        GeomFixture.cleanupOther(curve, "curve2");
    }
}
