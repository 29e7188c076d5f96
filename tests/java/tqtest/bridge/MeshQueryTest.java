package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** Read-only queries on the fixture mesh: edges, triangles (one incomplete) and tetrahedra (two incomplete). */
class MeshQueryTest extends MeshTest {
    private static CPointer mesh;

    @BeforeEach
    void makeMesh() {
        mesh = MeshFixture.fixtureMesh();
        StubLog.clear();
    }

    @AfterEach
    void freeMesh() {
        Mesh.cleanupWS(mesh);
    }

    @ParameterizedTest(name = "type {0}")
    @CsvSource({"0, 3, 3, 2, 1", "1, 3, 2, 3, 2", "2, 3, 1, 4, 3"})
    void elementPropertiesPerType(int type, int all, int complete, int vertices, int edim) {
        assertEquals(complete, Mesh.getNumElem(mesh, type));
        assertEquals(List.of("Mesh::getNumAllElem", "Mesh::getNumIncompleteElem"), ops());
        assertEquals(vertices, Mesh.getNumVertices(mesh, type));
        assertEquals(vertices, Mesh.getNumNodes(mesh, type));
        assertEquals(edim, Mesh.getEDim(mesh, type));
        assertEquals(1, Mesh.getElemOrder(mesh, type));
        assertTrue(Mesh.isSimplexElem(mesh, type));
        assertFalse(Mesh.isBlockElem(mesh, type));
        assertFalse(Mesh.isPrismElem(mesh, type));
        assertEquals(all, Mesh.getNumElem(mesh, type, new int[] {-1, 0, 1, 2}));
    }

    @Test
    void countsOfTheWholeMesh() {
        String token = tokenOf(mesh);
        assertEquals(3, Mesh.getSdim(mesh));
        assertEquals(3, Mesh.getNumTypes(mesh));
        assertEquals(6, Mesh.getNumMeshVtx(mesh));
        assertEquals(1, Mesh.getNumConComp(mesh));
        StubLog.setResult("Mesh::getNumConComp", "4");
        assertEquals(4, Mesh.getNumConComp(mesh));
        assertEquals(2, Mesh.getNumEntity(mesh, 1));
        assertEquals(3, Mesh.getNumEntity(mesh, 3));
        assertEquals(2, Mesh.getNumEntityType(mesh, 3));
        assertEquals(0, Mesh.getNumEntityType(mesh, 0));
        assertEquals(2, Mesh.getNumElem(mesh, 1, new int[] {1, 2}));
        assertEquals(0, Mesh.getNumElem(mesh, 1, null));
        assertEquals(1, Mesh.getNumElem(mesh, 2, new int[] {-1}));
        assertEquals(3, Mesh.getNumMeshVtxSel(mesh, 2, new int[] {0}));
        assertEquals(3, Mesh.getNumMeshVtxSel(mesh, 3, new int[] {2}));
        assertEquals(0, Mesh.getNumMeshVtxSel(mesh, 2, null));
        assertTrue(lines().contains("Mesh::getNumMeshVtxSel(" + token + ", 2, [0:])"));
        assertEquals("Internal_mesh_error", failure(() -> Mesh.getNumVertices(mesh, 3)).message);
    }

    @Test
    void typesBoundsAndScale() {
        assertArrayEquals(new String[] {"edg", "tri", "tet"}, Mesh.getTypes(mesh));
        CPointer empty = newMesh(2);
        assertArrayEquals(new String[0], Mesh.getTypes(empty));
        assertEquals(0, Mesh.getNumTypes(empty));
        Mesh.cleanupWS(empty);
        double[] bounds = new double[7];
        Arrays.fill(bounds, 9);
        Mesh.getBounds(mesh, bounds);
        assertArrayEquals(new double[] {-1, 2, 0, 3, 0, 2, 9}, bounds);
        assertEquals(3.0, Mesh.getGScale(mesh));
        assertTrue(lines().stream().anyMatch(line -> line.matches("Mesh::getBounds\\(#\\d+, false\\)")));
        assertTrue(lines().stream().anyMatch(line -> line.matches("Mesh::getGScale\\(#\\d+, 0\\)")));
    }

    @Test
    void vertexCoordinatesFillTheRowsFromTheStart() {
        double[][] rows = new double[3][7];
        for (double[] row : rows) {
            Arrays.fill(row, 9);
        }
        Mesh.getVtxCoord(mesh, rows);
        assertArrayEquals(new double[][] {{0, 1, 0, 0, 2, -1, 9}, {0, 0, 1, 0, 2, 3, 9}, {0, 0, 0, 1, 2, 0.5, 9}}, rows);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"Illegal_number_of_rows, 2", "Irregular_number_of_columns, 3", "JNI_exception, 0"})
    void badCoordinateRowsFailBeforeTheMeshIsAsked(String key, int shape) {
        double[][] rows = switch (shape) {
            case 2 -> new double[2][6];
            case 3 -> new double[][] {new double[6], new double[6], new double[5]};
            default -> new double[][] {new double[6], null, new double[6]};
        };
        assertEquals(key, failure(() -> Mesh.getVtxCoord(mesh, rows)).message);
        assertEquals(List.of("Mesh::getSDim"), ops());
    }

    @Test
    void geometricEntitiesOfADimension() {
        int[] entities = {7, 7, 7, 7};
        Mesh.getGeomEntities(mesh, entities, 0);
        assertArrayEquals(new int[] {7, 7, 7, 7}, entities);
        Mesh.getGeomEntities(mesh, null, 0);
        Mesh.getGeomEntities(mesh, entities, 2);
        assertArrayEquals(new int[] {0, 2, 1, 7}, entities);
        assertEquals("Internal_mesh_error", failure(() -> Mesh.getGeomEntities(mesh, entities, 4)).message);
    }

    @ParameterizedTest(name = "dim {0}, n {1}")
    @CsvSource({"2, 3, '1, 1, 1'", "3, 3, '1, 0, 0'", "3, 2, '1, 0'", "1, 2, '1, 1'"})
    void meshedEntitiesZeroTheIncompleteDomainsOfTheSpaceDimension(int dim, int n, String expected) {
        int[] out = new int[n];
        Arrays.fill(out, 7);
        Mesh.meshedEntities(mesh, dim, n, out);
        assertArrayEquals(Arrays.stream(expected.split(", ")).mapToInt(Integer::parseInt).toArray(), out);
    }

    @Test
    void incompleteDomainsAndRanks() {
        assertTrue(Mesh.hasIncompleteDomains(mesh));
        assertArrayEquals(new int[] {0, 3}, Mesh.getIncompleteDomains(mesh));
        assertArrayEquals(new int[0], Mesh.getEntityRank(mesh, 2));
        StubLog.setResult("Mesh::getEntityRank", "4,5");
        assertArrayEquals(new int[] {4, 5}, Mesh.getEntityRank(mesh, 2));
        CPointer complete = newMesh(3);
        assertFalse(Mesh.hasIncompleteDomains(complete));
        assertArrayEquals(new int[0], Mesh.getIncompleteDomains(complete));
        Mesh.cleanupWS(complete);
    }

    static Stream<Arguments> shortArrays() {
        double[] bounds = {9, 9, 9, 9, 9};
        double[][] rows = {{9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}};
        int[] entities = {7, 7};
        int[] meshed = {7, 7, 7};
        return Stream.of(
                Arguments.of("getBounds", (Executable) () -> Mesh.getBounds(mesh, bounds), bounds.clone(), (Object) bounds),
                Arguments.of("getBounds null", (Executable) () -> Mesh.getBounds(mesh, null), null, null),
                Arguments.of("getVtxCoord", (Executable) () -> Mesh.getVtxCoord(mesh, rows), cloneRows(rows), rows),
                Arguments.of("getGeomEntities", (Executable) () -> Mesh.getGeomEntities(mesh, entities, 2),
                        entities.clone(), entities),
                Arguments.of("getGeomEntities null", (Executable) () -> Mesh.getGeomEntities(mesh, null, 1), null, null),
                Arguments.of("meshedEntities", (Executable) () -> Mesh.meshedEntities(mesh, 3, 4, meshed),
                        meshed.clone(), meshed),
                Arguments.of("meshedEntities null", (Executable) () -> Mesh.meshedEntities(mesh, 3, 1, null), null, null));
    }

    private static double[][] cloneRows(double[][] rows) {
        return Arrays.stream(rows).map(double[]::clone).toArray(double[][]::new);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("shortArrays")
    void shortArraysAreRefusedUnchanged(String name, Executable entry, Object before, Object array) {
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", entry);
        if (array instanceof double[][] rows) {
            assertArrayEquals((double[][]) before, rows);
        } else if (array instanceof double[] values) {
            assertArrayEquals((double[]) before, values);
        } else if (array instanceof int[] values) {
            assertArrayEquals((int[]) before, values);
        }
    }

    @Test
    void emptyTargetsAreAcceptedWhereNothingIsWritten() {
        CPointer point = newMesh(0);
        Mesh.getBounds(point, null);
        Mesh.getVtxCoord(point, null);
        Mesh.meshedEntities(point, 0, 0, null);
        Mesh.cleanupWS(point);
    }
}
