package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.alive;
import static tqtest.bridge.MeshFixture.watch;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Mesh handles, their exchange with proxies, whole-mesh operations and the entry frame. */
class MeshHandleTest extends MeshTest {
    @ParameterizedTest(name = "initWS1({0})")
    @CsvSource({"-1, '', 0", "0, ', 0', 0", "3, ', 3', 3", "4, '', 0"})
    void initWS1MakesTheMeshOfItsDimension(int n, String argument, int sdim) {
        CPointer mesh = newMesh(n);
        List<String> lines = lines();
        assertEquals(1, lines.size());
        assertTrue(lines.get(0).matches("Mesh::Mesh\\(#\\d+" + argument + "\\)"), lines.get(0));
        assertEquals(sdim, MeshFixture.sdim(mesh));
        Mesh.cleanupWS(mesh);
    }

    @Test
    void aHandleKeepsItsFirstMeshAndCleansUpTwice() {
        CPointer mesh = new CPointer();
        Mesh.initWS(mesh);
        long peer = mesh.peer;
        int first = watch(mesh);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.initWS(mesh));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.initWS1(mesh, 2));
        assertEquals(peer, mesh.peer);
        assertTrue(alive(first));
        Mesh.cleanupWS(mesh);
        assertEquals(0, mesh.peer);
        assertFalse(alive(first));
        Mesh.cleanupWS(mesh);
        assertEquals(0, mesh.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.getSdim(mesh));
    }

    @Test
    void aFailingConstructionLeavesTheHandleEmpty() {
        CPointer mesh = new CPointer();
        StubLog.failOn("Mesh::Mesh", "bad_alloc");
        assertFails("Out_of_memory_mesh_processing", "Mesh", null, "", () -> Mesh.initWS1(mesh, 2));
        assertEquals(0, mesh.peer);
        Mesh.initWS(mesh);
        assertEquals(0, MeshFixture.sdim(mesh));
        Mesh.cleanupWS(mesh);
    }

    @Test
    void aMeshTravelsThroughAProxy() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        CPointer a = newMesh(2);
        int shared = watch(a);
        String token = tokenOf(a);
        Mesh.initProxy(a, proxy);
        Mesh.cleanupWS(a);
        assertTrue(alive(shared));
        CPointer b = new CPointer();
        Mesh.initWS(b);
        int former = watch(b);
        Mesh.updateFromProxy(b, proxy);
        assertFalse(alive(former));
        assertEquals(token, tokenOf(b));
        SerializableProxy.cleanupWS(proxy);
        assertTrue(alive(shared));
        Mesh.cleanupWS(b);
        assertFalse(alive(shared));
    }

    @Test
    void aProxyWithoutAMeshIsRefused() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        CPointer mesh = newMesh(1);
        int held = watch(mesh);
        long peer = mesh.peer;
        assertFails("Internal_error_JNI", "Mesh", null, "", () -> Mesh.updateFromProxy(mesh, proxy));
        MeshFixture.putInterpolationMatrix(proxy);
        assertFails("Internal_error_JNI", "Mesh", null, "", () -> Mesh.updateFromProxy(mesh, proxy));
        assertEquals(peer, mesh.peer);
        assertTrue(alive(held));
        assertEquals(1, MeshFixture.sdim(mesh));
        SerializableProxy.cleanupWS(proxy);
        Mesh.cleanupWS(mesh);
    }

    @Test
    void duplicateCopiesAndMergeAppends() {
        CPointer a = MeshFixture.fixtureMesh();
        CPointer b = newMesh(1);
        Mesh.duplicate(a, b);
        assertArrayEquals(MeshFixture.vertices(a), MeshFixture.vertices(b));
        assertArrayEquals(MeshFixture.domains(a), MeshFixture.domains(b));
        assertArrayEquals(MeshFixture.block(a, "tet"), MeshFixture.block(b, "tet"));
        Mesh.merge(a, b);
        assertEquals(List.of("Mesh::duplicate", "Mesh::merge"), ops().subList(ops().size() - 2, ops().size()));
        assertArrayEquals(new double[] {0, 1, 0, 0, 2, -1, 0, 1, 0, 0, 2, -1}, MeshFixture.vertices(a)[0]);
        assertArrayEquals(new int[] {0, 1, 2, 0, 1, 3, 1, 2, -1, 6, 7, 8, 6, 7, 9, 7, 8, -1}, MeshFixture.block(a, "tri"));
        assertArrayEquals(new int[][] {{}, {0, 1, 1, 0, 1, 1}, {0, 2, 1, 0, 2, 1}, {0, 2, -1, 0, 2, -1}},
                MeshFixture.domains(a));
        assertArrayEquals(new int[] {0, 1, 2, 0, 1, 3, 1, 2, -1}, MeshFixture.block(b, "tri"));
        assertEquals(6, MeshFixture.vertices(b)[0].length);
        CPointer plane = newMesh(2);
        assertEquals("Internal_mesh_error", failure(() -> Mesh.merge(a, plane)).message);
        assertEquals(12, Mesh.getNumMeshVtx(a));
        for (CPointer mesh : new CPointer[] {a, b, plane}) {
            Mesh.cleanupWS(mesh);
        }
    }

    @Test
    void wholeMeshValuesPassUnchanged() {
        CPointer mesh = MeshFixture.fixtureMesh();
        StubLog.clear();
        assertEquals(8 * 18 + 4 * 36, Mesh.getSizeInMemory(mesh));
        StubLog.setResult("Mesh::getSizeInMemory", "9007199254740993");
        assertEquals(9007199254740993L, Mesh.getSizeInMemory(mesh));
        CPointer empty = newMesh(-1);
        assertEquals(0xf942775cda7cd084L, Mesh.calculateCheckSum(empty));
        assertFalse(Mesh.needResave(mesh));
        StubLog.setResult("Mesh::hasUpdatedHighOrderData", "true");
        assertTrue(Mesh.needResave(mesh));
        assertArrayEquals(new int[0], Mesh.storedHighOrderDataOrders(mesh));
        StubLog.setResult("Mesh::storedHighOrderDataOrders", "1,2");
        assertArrayEquals(new int[] {1, 2}, Mesh.storedHighOrderDataOrders(mesh));
        Mesh.initOriginIndices(mesh);
        assertEquals(List.of("Mesh::getSizeInMemory", "Mesh::getSizeInMemory", "Mesh::Mesh", "Mesh::calculateCheckSum",
                "Mesh::hasUpdatedHighOrderData", "Mesh::hasUpdatedHighOrderData", "Mesh::storedHighOrderDataOrders",
                "Mesh::storedHighOrderDataOrders", "Mesh::initOriginIndices"), ops());
        Mesh.cleanupWS(mesh);
        Mesh.cleanupWS(empty);
    }

    @Test
    void operationDefaultsWithoutGeometryPassNull() {
        CPointer mesh = newMesh(3);
        String token = tokenOf(mesh);
        CPointer props1 = new CPointer();
        CPointer props2 = new CPointer();
        Prop.constructProp(props1);
        Prop.constructProp(props2);
        for (CPointer geometry : new CPointer[] {null, new CPointer()}) {
            StubLog.clear();
            Mesh.getOperationDefaults(mesh, geometry, props1, props2);
            List<String> lines = lines();
            assertEquals(1, lines.size());
            assertTrue(lines.get(0).matches("Mesh::getOperationDefaults\\(" + token + ", null, #\\d+, #\\d+\\)"),
                    lines.get(0));
        }
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Mesh.getOperationDefaults(mesh, null, props1, new CPointer()));
        Prop.cleanupProp(props1);
        Prop.cleanupProp(props2);
        Mesh.cleanupWS(mesh);
    }

    @Test
    void renumberVersionReachesTheLibrary() {
        Mesh.setRenumberElemVersion(5);
        assertEquals(5, MeshFixture.renumberElemVersion());
        Mesh.setRenumberElemVersion(0);
        assertEquals(0, MeshFixture.renumberElemVersion());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"bad_alloc, Out_of_memory_mesh_processing, ''", "std, Internal_error_mesh_processing, Mesh::getNumTypes",
                "other, Internal_error_mesh_processing, ''"})
    void theFrameConvertsEveryFailure(String kind, String key, String detail) {
        CPointer mesh = MeshFixture.fixtureMesh();
        StubLog.failOn("Mesh::getNumTypes", kind);
        assertFails(key, "Mesh", null, detail, () -> Mesh.getNumTypes(mesh));
        assertEquals(3, Mesh.getNumTypes(mesh));
        Mesh.cleanupWS(mesh);
    }

    @Test
    void aLibraryExceptionPassesUnchanged() {
        CPointer mesh = MeshFixture.fixtureMesh();
        StubLog.failOn("Mesh::getGScale", "vnbase");
        assertStubFailure("Mesh::getGScale", () -> Mesh.getGScale(mesh));
        StubLog.failOn("Mesh::getGScale", "vnbase");
        assertEquals("stubkit", failure(() -> Mesh.getGScale(mesh)).file);
        Mesh.cleanupWS(mesh);
    }

    @Test
    void failedEntriesReturnTheirDefaults() {
        CPointer mesh = MeshFixture.fixtureMesh();
        for (String op : new String[] {"Mesh::getNumTypes", "Mesh::getGScale", "Mesh::getTypes"}) {
            StubLog.failOn(op, "std");
        }
        assertArrayEquals(new double[] {0, 1, 0.0, 1, 1, 1}, MeshFixture.callEntries(mesh));
        assertArrayEquals(new double[] {3, 0, 3.0, 0, 0, 0}, MeshFixture.callEntries(mesh));
        Mesh.cleanupWS(mesh);
    }
}
