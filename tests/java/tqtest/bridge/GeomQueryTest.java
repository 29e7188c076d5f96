package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.INTERVALS;
import static tqtest.bridge.GeomFixture.POINT;
import static tqtest.bridge.GeomFixture.TWO_SQUARES;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The Geom entries of counts, tolerances and entity queries, on a row of two unit squares. */
class GeomQueryTest extends GeomTestBase {
    @Test
    void countsOfTheRow() {
        CPointer row = geometry(TWO_SQUARES);
        assertAll(() -> assertEquals(6, Geom.getNumVtx(row)), () -> assertEquals(7, Geom.getNumEdg(row)),
                () -> assertEquals(2, Geom.getNumSub(row)), () -> assertEquals(7, Geom.getNPrimEnt(row)),
                () -> assertEquals(1, Geom.getNumParts(row)), () -> assertEquals(1, Geom.getNumConComp(row)),
                () -> assertFalse(Geom.isAssembly(row)),
                () -> assertArrayEquals(new int[] {6, 7, 2}, Geom.getNEntitiesMesh(row)));
    }

    @ParameterizedTest(name = "getNDom({0}) = {1}")
    @CsvSource({"-1, 0", "0, 6", "1, 7", "2, 2", "3, 0"})
    void entitiesByDimension(int dim, int count) {
        assertEquals(count, Geom.getNDom(geometry(TWO_SQUARES), dim));
    }

    @Test
    void tablesHaveOneRowPerPropertyAndOneColumnPerEntity() {
        CPointer row = geometry(TWO_SQUARES);
        double[][] coords = Geom.getVtxCoord(row);
        assertArrayEquals(new double[] {0, 1, 2, 0, 1, 2}, coords[0]);
        assertArrayEquals(new double[] {0, 0, 0, 1, 1, 1}, coords[1]);
        assertEquals(2, coords.length);
        assertArrayEquals(coords, Geom.getVtxCoordMesh(row));
        assertArrayEquals(new int[][] {{0, 1, 3, 4, 0, 1, 2}, {1, 2, 4, 5, 3, 4, 5}}, Geom.getEdgVtx(row));
        assertArrayEquals(new int[][] {{0, 0, 1, 2, 1, 2, 0}, {1, 2, 0, 0, 0, 1, 2}}, Geom.getUpDownExt(row));
        assertArrayEquals(new double[][] {{0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}}, Geom.getEdgParam(row));
        // The stand-in numbers a vertex that is not isolated 0.
        assertArrayEquals(new int[] {0, 0, 0, 0, 0, 0}, Geom.getVtxDom(row));
    }

    @Test
    void aPointObjectHasEmptyTablesAndAOneDimensionalObjectNoVertexDomains() {
        CPointer point = geometry(POINT);
        assertEquals(0, Geom.getVtxCoord(point).length);
        assertEquals(0, Geom.getVtxDom(point).length);
        assertEquals("Internal_geometry_error", failure(() -> Geom.getVtxDom(geometry(INTERVALS))).message);
    }

    @ParameterizedTest(name = "dim {0}")
    @ValueSource(ints = {-1, 0, 1, 2, 3})
    void aRealPartMapsNoEntityToTheMeshGeometry(int dim) {
        assertEquals(0, Geom.getGeomToMeshMapEncoded(geometry(TWO_SQUARES), dim).length);
    }

    @Test
    void toleranceAndScale() {
        CPointer row = geometry(TWO_SQUARES);
        assertEquals(GeomFixture.gtol(row), Geom.getGTol(row));
        assertEquals(2.0, Geom.getGScale(row));
        assertEquals(1.0, Geom.getGScale(geometry(POINT)));
    }

    @Test
    void aRefusedTypeLeavesTheStoredOne() {
        CPointer point = geometry(POINT);
        Geom.setType(point, -1);
        assertEquals(-1, Geom.getType(point));
        assertEquals("Internal_geometry_error", failure(() -> Geom.setType(point, 5)).message);
        assertEquals(-1, Geom.getType(point));
    }

    @Test
    void primitiveEntitiesOnlyOfA2DPart() {
        assertFails("Internal_geometry_error", "tolvex2part", null, "Tolvex2Part object expected",
                () -> Geom.getNPrimEnt(geometry(BLOCK)));
    }

    @Test
    void aRealPartIsItsOwnMeshGeometryBehindAUsableHandle() {
        CPointer row = geometry(TWO_SQUARES);
        CPointer mesh = fresh();
        Geom.getMeshGeom(mesh, row, null);
        assertEquals(GeomFixture.token(row), GeomFixture.token(mesh));
        assertEquals(6, Geom.getNumVtx(mesh));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.getMeshGeom(mesh, row, new int[][] {{1}}));
    }

    @Test
    void cleanupReleasesOnlyTheHandlesShare() {
        CPointer row = geometry(TWO_SQUARES);
        CPointer other = fresh();
        Geom.getMeshGeom(other, row, null);
        long shares = GeomFixture.useCount(other);
        Geom.cleanupWS(row);
        Geom.cleanupWS(row);
        assertEquals(0, row.peer);
        assertEquals(shares - 1, GeomFixture.useCount(other));
        assertEquals(7, Geom.getNumEdg(other));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.getNumEdg(row));
    }
}
