package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderPostDataJNI;
import org.junit.jupiter.api.Test;

/** The fields and render arrays of a post data object behind a handle. */
class RenderPostDataTest extends RenderTestBase {
    private static final String TRANSFER = "Internal_error_exch_processing";
    private static final String SOURCE = "renderpostdatajni";

    private CPointer post(int type, int[] dataTypes, int[] indices) {
        CPointer h = kept(new CPointer(), RenderPostDataJNI::cleanupWS);
        RenderPostDataJNI.initWS(h, type, dataTypes, indices, 4);
        return h;
    }

    @Test
    void everyTypeAndTheDataTypesComeBackInTheJavaNumbering() {
        for (int type = 0; type <= 36; ++type) {
            CPointer h = new CPointer();
            RenderPostDataJNI.initWS(h, type, null, null, 0);
            assertEquals(type, RenderPostDataJNI.getType(h));
            RenderPostDataJNI.cleanupWS(h);
        }
        CPointer h = post(2, new int[] {1, 22}, new int[] {0, 1});
        assertArrayEquals(new int[] {1, 22}, RenderPostDataJNI.getDataTypes(h));
        assertArrayEquals(new int[0], RenderPostDataJNI.getDataTypes(post(0, null, null)));
    }

    @Test
    void idsAndPropertiesAreStoredAndWideCharactersBecomeUnderscores() {
        CPointer h = post(0, null, null);
        assertEquals(4, RenderPostDataJNI.getObjectID(h));
        RenderPostDataJNI.setObjectID(h, -3);
        assertEquals(-3, RenderPostDataJNI.getObjectID(h));
        RenderPostDataJNI.setProperty(h, "unit\u0100", "m\u0100s");
        assertEquals("m_s", RenderPostDataJNI.getProperty(h, "unit_"));
        assertEquals("", RenderPostDataJNI.getProperty(h, "other"));
    }

    @Test
    void aGroupComesBackAsItsRenderArrays() {
        CPointer h = post(0, new int[] {0, 3}, new int[] {1, 0});
        assertEquals(0, RenderPostDataJNI.getSDim(h));
        RenderDataFixture.addBlock(h, 3, new int[] {2, 0});
        assertEquals(1, RenderPostDataJNI.getGroups(h));
        assertEquals(3, RenderPostDataJNI.getSDim(h));
        assertArrayEquals(new float[][] {{0, 1, 2}, {0, 0.5f, 1}, {0, -1, -2}}, RenderPostDataJNI.getVertices(h, 0));
        assertArrayEquals(new float[][] {{20, 0}, {21, 1}, {22, 2}}, RenderPostDataJNI.getNormals(h, 0));
        assertArrayEquals(new int[][] {{0, 1, 2}}, RenderPostDataJNI.getElementIndices(h, 0));
        assertArrayEquals(new int[][] {{0, 1}, {1, 2}}, RenderPostDataJNI.getBoundaryIndices(h, 0));
        assertArrayEquals(new int[] {3, 1}, RenderPostDataJNI.getVertexElements(h, 0));
        // Java data type 3 is native 7 at row 0, Java 0 native 0 at row 1.
        assertArrayEquals(new float[] {0.1f, 1.1f, 2.1f}, RenderPostDataJNI.getData(h, 3, 0));
        assertArrayEquals(new double[] {1.1, 3.1}, RenderPostDataJNI.getDataMinMax(h, 0, 0));
        assertArrayEquals(new float[] {0, 1, 2, 3, 4}, RenderPostDataJNI.getBoundingBox(h));

        RenderPostDataJNI.clear(h);
        assertEquals(0, RenderPostDataJNI.getGroups(h));
        assertEquals(0, RenderPostDataJNI.getBoundingBox(h).length);
    }

    @Test
    void withoutNormalsThereAreThreeEmptyRows() {
        CPointer h = post(0, null, null);
        RenderDataFixture.addBlock(h, 2, null);
        assertArrayEquals(new float[3][0], RenderPostDataJNI.getNormals(h, 0));
    }

    @Test
    void unknownDataTypesAndGroupsAreRefused() {
        CPointer h = post(0, new int[] {0}, new int[] {0});
        RenderDataFixture.addBlock(h, 2, null);
        for (int dataType : new int[] {24, -1}) {
            assertFails(TRANSFER, SOURCE, null, "Index " + dataType + " outside 0 .. 23",
                    () -> RenderPostDataJNI.getData(h, dataType, 0));
            assertFails(TRANSFER, SOURCE, null, "Index " + dataType + " outside 0 .. 23",
                    () -> RenderPostDataJNI.getDataMinMax(h, dataType, 0));
        }
        int groups = RenderPostDataJNI.getGroups(h);
        assertEquals("TOLVEX_assertion_failure", failure(() -> RenderPostDataJNI.getVertices(h, groups)).message);
        assertEquals("TOLVEX_assertion_failure", failure(() -> RenderPostDataJNI.getData(h, 0, -1)).message);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> RenderPostDataJNI.getGroups(new CPointer()));
    }

    @Test
    void aLargeGroupComesBackWhole() {
        int n = 100_000;
        CPointer h = post(0, new int[] {0}, new int[] {0});
        int[] indices = new int[n];
        for (int k = 0; k < n; ++k) {
            indices[k] = n - 1 - k;
        }
        RenderDataFixture.addBlock(h, n, indices);
        float[][] vertices = RenderPostDataJNI.getVertices(h, 0);
        float[][] normals = RenderPostDataJNI.getNormals(h, 0);
        float[] data = RenderPostDataJNI.getData(h, 0, 0);
        assertEquals(3, vertices.length);
        assertEquals(3, normals.length);
        for (int c = 0; c < 3; ++c) {
            assertEquals(n, vertices[c].length);
            assertEquals(n, normals[c].length);
        }
        assertEquals(n, data.length);
        assertEquals(n - 1, vertices[0][n - 1]);
        assertEquals(10f * (n - 1) + 2, normals[2][0]);
        assertEquals((float) (n - 1 + 0.1), data[n - 1]);
    }

    @Test
    void aProxySharesTheObject() {
        CPointer h = post(5, null, null);
        CPointer p = proxy();
        RenderPostDataJNI.initProxy(h, p);
        CPointer other = post(0, null, null);
        RenderPostDataJNI.updateFromProxy(other, p);
        RenderPostDataJNI.setObjectID(other, 77);
        assertEquals(77, RenderPostDataJNI.getObjectID(h));
        assertEquals(5, RenderPostDataJNI.getType(other));
    }
}
