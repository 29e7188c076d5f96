package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Vertex, element and entity blocks moved through pinned Java arrays. */
class MeshBlockTest extends MeshTest {
    @Test
    void blocksRoundTripFromAFirstIndexAboveZero() {
        CPointer mesh = newMesh(3);
        Mesh.setMeshVertexBlk(mesh, new double[][] {{1, 2}, {3, 4}, {5, 6}}, 2);
        double[][] vertices = {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
        Mesh.getMeshVertexBlk(mesh, vertices, 1);
        assertArrayEquals(new double[][] {{0, 1, 2, 9}, {0, 3, 4, 9}, {0, 5, 6, 9}}, vertices);

        Mesh.setElemBlk(mesh, "tri", new int[][] {{0, 1}, {1, 2}, {2, 3}}, 1);
        assertArrayEquals(new int[] {-1, -1, -1, 0, 1, 2, 1, 2, 3}, MeshFixture.block(mesh, "tri"));
        int[][] elements = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
        Mesh.getElemBlk(mesh, "tri", elements, 1);
        assertArrayEquals(new int[][] {{0, 1, 7}, {1, 2, 7}, {2, 3, 7}}, elements);

        Mesh.setElemEntityBlk(mesh, "tri", new int[] {5, 6}, 1);
        int[] entities = {7, 7, 7, 7};
        Mesh.getElemEntityBlk(mesh, "tri", entities, 0);
        assertArrayEquals(new int[] {-1, 5, 6, 7}, entities);
        assertEquals("Internal_mesh_error", failure(() -> Mesh.setElemEntityBlk(mesh, "tri", new int[] {1, 2}, 2)).message);
        Mesh.cleanupWS(mesh);
    }

    @Test
    void theLibrarySeesTheViewsOfTheArrays() {
        CPointer point = newMesh(0);
        CPointer mesh = newMesh(3);
        String p = tokenOf(point);
        String m = tokenOf(mesh);
        Mesh.setMeshVertexBlk(point, new double[0][], 0);
        Mesh.setMeshVertexBlk(mesh, new double[][] {{}, {}, {}}, 4);
        Mesh.setElemBlk(mesh, "edg", new int[][] {{0, 1, 2}, {1, 2, 3}}, 0);
        Mesh.setElemEntityBlk(mesh, "edg", new int[0], 3);
        Mesh.getElemEntityBlk(mesh, "edg", null, 0);
        assertEquals(List.of("Mesh::setMeshVertexBlk(" + p + ", 0, [0:])",
                "Mesh::setMeshVertexBlk(" + m + ", 4, [3: 0 0 0])",
                "Mesh::setElemBlk(" + m + ", \"edg\", 0, [2: 3 3])",
                "Mesh::setElemEntityBlk(" + m + ", \"edg\", 3, 0)",
                "Mesh::getElemEntityBlk(" + m + ", \"edg\", 0, 0)"), lines());
        assertEquals(4, Mesh.getNumMeshVtx(mesh));
        Mesh.cleanupWS(point);
        Mesh.cleanupWS(mesh);
    }

    @Test
    void invalidTypeNamesReachTheLibraryConverted() {
        CPointer mesh = newMesh(2);
        StubLog.clear();
        assertEquals("Internal_mesh_error", failure(() -> Mesh.setElemBlk(mesh, null, new int[][] {{0}}, 0)).message);
        assertEquals("Internal_mesh_error", failure(() -> Mesh.setElemBlk(mesh, "tri\u0100", null, 0)).message);
        assertEquals(List.of("Mesh::setElemBlk(" + tokenOfLine(0) + ", \"\", 0, [1: 1])",
                "Mesh::setElemBlk(" + tokenOfLine(0) + ", \"tri_\", 0, [0:])"), lines());
        Mesh.cleanupWS(mesh);
    }

    private static String tokenOfLine(int i) {
        String line = lines().get(i);
        return line.substring(line.indexOf('(') + 1, line.indexOf(','));
    }

    @Test
    void anUnknownElementTypeFailsBeforeAnythingIsPinned() {
        CPointer mesh = MeshFixture.fixtureMesh();
        StubLog.clear();
        int[][] rows = {{4, 4}, {4, 4}};
        assertEquals("Internal_mesh_error", failure(() -> Mesh.getElemBlk(mesh, "pent", rows, 0)).message);
        assertEquals("Internal_mesh_error", failure(() -> Mesh.getElemBlk(mesh, null, rows, 0)).message);
        assertArrayEquals(new int[][] {{4, 4}, {4, 4}}, rows);
        assertEquals(List.of("BMType::make(\"pent\")", "BMType::make(\"\")"), lines());
        Mesh.cleanupWS(mesh);
    }

    static Stream<Arguments> failingGets() {
        double[][] vertices = new double[3][2];
        int[][] elements = new int[3][2];
        int[] entities = new int[2];
        return Stream.of(
                Arguments.of("Mesh::getMeshVertexBlk", (Executable) () -> Mesh.getMeshVertexBlk(mesh, vertices, 4),
                        (Runnable) () -> assertArrayEquals(new double[][] {{2, -1}, {2, 3}, {2, 0.5}}, vertices)),
                Arguments.of("Mesh::getElemBlk", (Executable) () -> Mesh.getElemBlk(mesh, "tri", elements, 1),
                        (Runnable) () -> assertArrayEquals(new int[][] {{0, 1}, {1, 2}, {3, -1}}, elements)),
                Arguments.of("Mesh::getElemEntityBlk", (Executable) () -> Mesh.getElemEntityBlk(mesh, "tet", entities, 1),
                        (Runnable) () -> assertArrayEquals(new int[] {2, -1}, entities)));
    }

    private static CPointer mesh;

    @ParameterizedTest(name = "{0}")
    @MethodSource("failingGets")
    void aGetThatFailsAfterWritingLeavesTheValues(String op, Executable get, Runnable check) {
        mesh = MeshFixture.fixtureMesh();
        StubLog.failOn(op, "vnbase");
        assertStubFailure(op, get);
        check.run();
        Mesh.cleanupWS(mesh);
    }

    @Test
    void aNullRowIsRefusedAfterTheRowsBeforeIt() {
        CPointer mesh = newMesh(3);
        StubLog.clear();
        assertEquals("JNI_exception",
                failure(() -> Mesh.setMeshVertexBlk(mesh, new double[][] {{1}, null, {2}}, 0)).message);
        assertEquals("JNI_exception", failure(() -> Mesh.getElemBlk(mesh, "edg", new int[][] {{1}, null}, 0)).message);
        assertEquals(List.of("BMType::make(\"edg\")"), lines());
        assertEquals(0, Mesh.getNumMeshVtx(mesh));
        Mesh.cleanupWS(mesh);
    }
}
