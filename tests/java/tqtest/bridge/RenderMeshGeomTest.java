package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderGeom3DJNI;
import com.tolvex.nativejni.data.RenderMeshCollectionJNI;
import com.tolvex.nativejni.util.Prop;
import org.junit.jupiter.api.Test;

/** Mesh collections shared with proxies, and the unmeshed entities of 3D geometry carriers. */
class RenderMeshGeomTest extends RenderTestBase {
    private CPointer collection(int sdim) {
        CPointer h = kept(new CPointer(), RenderMeshCollectionJNI::cleanupWS);
        RenderMeshCollectionJNI.initWS(h, sdim);
        return h;
    }

    @Test
    void collectionsAreSharedWithProxiesByOwnership() {
        CPointer a = collection(3);
        assertEquals(3, RenderMeshCollectionJNI.getSDim(a));
        CPointer b = collection(1);
        CPointer formerOfB = proxy();
        RenderMeshCollectionJNI.initProxy(b, formerOfB);
        assertEquals(2, RenderDataFixture.ownerCount(b));

        CPointer p = proxy();
        RenderMeshCollectionJNI.initProxy(a, p);
        RenderMeshCollectionJNI.updateFromProxy(b, p);
        assertEquals(3, RenderMeshCollectionJNI.getSDim(b));
        assertEquals(3, RenderDataFixture.ownerCount(a));
        assertEquals(1, RenderDataFixture.ownerCount(formerOfB));
        RenderMeshCollectionJNI.updateFromProxy(b, p);
        assertEquals(3, RenderDataFixture.ownerCount(a));

        RenderMeshCollectionJNI.cleanupWS(a);
        assertEquals(3, RenderMeshCollectionJNI.getSDim(b));
        assertEquals(2, RenderDataFixture.ownerCount(b));
        RenderMeshCollectionJNI.cleanupWS(b);
        assertEquals(1, RenderDataFixture.ownerCount(p));
        assertEquals("RenderMeshCollection 3", RenderFixture.describe(p));
    }

    @Test
    void theCollectionEntriesRefuseHandlesWithoutOne() {
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderMeshCollectionJNI.getSDim(none));
        CPointer a = collection(2);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderMeshCollectionJNI.initProxy(a, none));
        CPointer emptyProxy = proxy();
        assertFails("Internal_error_JNI", "rendermeshcollectionjni", null, "",
                () -> RenderMeshCollectionJNI.getSDim(emptyProxy));
        assertEquals(2, RenderMeshCollectionJNI.getSDim(a));
    }

    @Test
    void unmeshedFacesAndEdgesReplaceTheTargetProperty() {
        CPointer geometry = kept(new CPointer(), RenderGeom3DJNI::cleanupWS);
        RenderGeom3DJNI.initWSId(geometry, 2);
        RenderDataFixture.fill3D(geometry, 4, 3, 0, new int[] {0, 2}, new int[] {1});
        CPointer props = new CPointer();
        Prop.constructProp(props);
        try {
            RenderGeom3DJNI.getUnmeshedFaces(geometry, props);
            assertArrayEquals(new int[] {0, 2}, Prop.getVectorInt(props, "target"));
            RenderGeom3DJNI.getUnmeshedEdges(geometry, props);
            assertArrayEquals(new int[] {1}, Prop.getVectorInt(props, "target"));

            CPointer bare = kept(new CPointer(), RenderGeom3DJNI::cleanupWS);
            RenderGeom3DJNI.initWS(bare);
            RenderGeom3DJNI.getUnmeshedFaces(bare, props);
            assertArrayEquals(new int[0], Prop.getVectorInt(props, "target"));
            assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> RenderGeom3DJNI.getUnmeshedEdges(geometry, new CPointer()));
        } finally {
            Prop.cleanupProp(props);
        }
    }
}
