package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.geom.Manifold;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Manifold handles and bodies while no kernel utilities are installed (the kernel is not started). */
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

    @Test
    void manifoldBodiesNeedTheCadUtility() {
        CPointer block = new CPointer();
        GeomFixture.newGeometry(block, GeomFixture.BLOCK);
        NativeLayerTest.assertFails("Internal_geometry_error", "icadgeomutil", null, "CadGeomUtil not available",
                () -> Geom3.makeManifoldBodies(block));
        Geom.cleanupWS(block);
    }
}
