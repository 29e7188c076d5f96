package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Manifold;
import com.tolvex.nativejni.geom.SelectionSerializable;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** Manifold handles: null manifolds, manifolds made by the kernel from a curve, and cleanup. */
class ManifoldHandleTest extends GeomTestBase {
    private static final String TO_MANIFOLD = "ITolvexGeomUtil::toManifold";
    private final CPointer result = new CPointer();

    @AfterEach
    void freeResult() {
        Manifold.cleanupWS(result);
    }

    @Test
    void aNullManifoldIsCleanedUpAndCleanupRepeats() {
        Manifold.createNullManifold(result);
        assertNotEquals(0, result.peer);
        assertEquals("null", GeomFrameFixture.manifoldToken(result));
        for (int k = 0; k < 2; ++k) {
            Manifold.cleanupWS(result);
            assertEquals(0, result.peer);
        }
        Manifold.cleanupWS(new CPointer());
    }

    @Test
    void theKernelMakesTheManifoldOnceFromTheSourceObject() {
        CPointer curve = curve(GeomFixture.LINE2);
        Manifold.createManifold(result, curve);
        String source = GeomFixture.curveToken(curve, 2);
        assertEquals(List.of(TO_MANIFOLD + "(" + source + ")"), lines());
        assertNotEquals(source, GeomFrameFixture.manifoldToken(result));
        assertArrayEquals(new double[] {3, 4}, GeomFrameFixture.manifoldEnd(result));
    }

    @Test
    void aResultHandleThatHoldsAManifoldKeepsIt() {
        CPointer curve = curve(GeomFixture.LINE2);
        Manifold.createManifold(result, curve);
        long peer = result.peer;
        String token = GeomFrameFixture.manifoldToken(result);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Manifold.createManifold(result, curve));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Manifold.createNullManifold(result));
        assertEquals(peer, result.peer);
        assertEquals(token, GeomFrameFixture.manifoldToken(result));
    }

    @Test
    void aSourceWithoutObjectOrOfAnotherKindIsRefused() {
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Manifold.createManifold(result, new CPointer()));
        CPointer selection = new CPointer();
        SelectionSerializable.initWS(selection);
        for (CPointer notAManifold : new CPointer[] {geometry(GeomFixture.SQUARE), selection}) {
            assertFails("Internal_error_JNI", "Manifold", null, "",
                    () -> Manifold.createManifold(result, notAManifold));
        }
        SelectionSerializable.cleanupWS(selection);
        CPointer curve = other(new CPointer(), "curve2");
        GeomFrameFixture.newEmptyCurve(curve);
        assertFails("Internal_geometry_error", "tolvexgeomutil", null, "Empty manifold",
                () -> Manifold.createManifold(result, curve));
        assertEquals(0, result.peer);
    }

    @Test
    void kernelFailuresPassThroughTheFrame() {
        CPointer curve = curve(GeomFixture.LINE2);
        StubLog.failOn(TO_MANIFOLD, "vnbase");
        assertStubFailure(TO_MANIFOLD, () -> Manifold.createManifold(result, curve));
        StubLog.failOn(TO_MANIFOLD, "bad_alloc");
        assertFails("Out_of_memory_geometry_processing", "Manifold", null, "",
                () -> Manifold.createManifold(result, curve));
        assertEquals(0, result.peer);
    }
}
