package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom0;
import com.tolvex.nativejni.geom.Geom1;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The Geom0 and Geom1 entries: point objects, 1D parts and 1D assemblies. */
class GeomPointLineTest extends GeomTestBase {
    private static final String PART = "GeomPrim::createGeom1Part";
    private static final double[] COORDS = {0.0, 1.0, 2.0};
    private static final int[][] UP_DOWN = {{1, 2, 0}, {0, 1, 2}};

    @ParameterizedTest(name = "points {0}")
    @CsvSource({"0, 0", "1, 1", "7, 1", "-3, 1"})
    void aPointObjectHasAPointForAnyNonZeroValue(int points, int vertices) {
        CPointer result = fresh();
        Geom0.createGeom0(result, 0, points);
        assertArrayEquals(new int[] {0, vertices, 0, vertices}, GeomFixture.counts(result));
    }

    @Test
    void pointTolerancesAreTheDefaultOrTheGivenOne() {
        CPointer plain = fresh();
        Geom0.createGeom0(plain, 0, 1);
        CPointer given = fresh();
        Geom0.createGeom0f(given, 0, 1, 0.5);
        assertEquals(1e-10, GeomFixture.gtol(plain));
        assertEquals(0.5, GeomFixture.gtol(given));
    }

    @Test
    void eachCreationRefusesAHeldResultAndKeepsItsWorkspace() {
        CPointer held = geometry(GeomFixture.SQUARE);
        String token = GeomFixture.token(held);
        List<Executable> creations = List.of(() -> Geom0.createGeom0(held, 0, 1),
                () -> Geom0.createGeom0f(held, 0, 1, 0.5), () -> Geom1.createGeom1s(held, 0, COORDS),
                () -> Geom1.createGeom1(held, 1, COORDS, UP_DOWN), () -> Geom1.createGeom1f(held, -1, COORDS, UP_DOWN, 0.1),
                () -> Geom1.createAssembly1(held, 0));
        for (Executable creation : creations) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", creation);
            assertEquals(token, GeomFixture.token(held));
        }
    }

    @Test
    void eachPartCreationReachesItsOwnOverload() {
        CPointer s = fresh();
        Geom1.createGeom1s(s, 1, COORDS);
        CPointer plain = fresh();
        Geom1.createGeom1(plain, -1, COORDS, UP_DOWN);
        CPointer tol = fresh();
        Geom1.createGeom1f(tol, 1, COORDS, UP_DOWN, 0.25);
        assertEquals(List.of(PART + "(1, 3)", PART + "(-1, 3, \"2x3\")", PART + "(1, 3, \"2x3\", 0.25)"), lines());
        assertArrayEquals(new int[] {1, 3, 0, 2}, GeomFixture.counts(s));
        assertArrayEquals(new int[] {1, 3, 0, 2}, GeomFixture.counts(plain));
        assertEquals(0.25, GeomFixture.gtol(tol));
    }

    @Test
    void emptyCoordinatesAndANullMatrixPassNoData() {
        CPointer empty = fresh();
        Geom1.createGeom1s(empty, 0, new double[0]);
        CPointer noRows = fresh();
        Geom1.createGeom1(noRows, 1, COORDS, null);
        CPointer nothing = fresh();
        Geom1.createGeom1f(nothing, 1, null, null, 0.5);
        assertEquals(List.of(PART + "(0, 0)", PART + "(1, 3, \"0x0\")", PART + "(1, 0, \"0x0\", 0.5)"), lines());
        assertArrayEquals(new int[] {1, 0, 0, 0}, GeomFixture.counts(empty));
        assertArrayEquals(new int[] {1, 3, 0, 2}, GeomFixture.counts(noRows));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"three rows, Illegal_number_of_rows", "rows of lengths 2 and 3, Irregular_number_of_columns",
            "a null row, JNI_exception"})
    void aMisshapedMatrixFailsBeforeTheFactory(String shape, String key) {
        int[][] matrix = shape.startsWith("three") ? new int[][] {{1, 0}, {0, 1}, {1, 1}}
                : shape.startsWith("rows") ? new int[][] {{1, 0}, {0, 1, 1}} : new int[][] {{1, 0}, null};
        CPointer result = fresh();
        assertFails(key, "vnjarray", null, "", () -> Geom1.createGeom1(result, 0, new double[] {0, 1}, matrix));
        assertFails(key, "vnjarray", null, "", () -> Geom1.createGeom1f(result, 0, new double[] {0, 1}, matrix, 1));
        assertEquals(List.of(), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void rowsShorterThanTheCoordinatesAreRefusedByTheFactory() {
        CPointer result = fresh();
        assertFails("Irregular_number_of_columns", "geomprim", null, "",
                () -> Geom1.createGeom1(result, 0, COORDS, new int[][] {{1, 0}, {0, 1}}));
        assertEquals(List.of(PART + "(0, 3, \"2x2\")"), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void anAssemblyComesFromTheFactoryOfDimensionOne() {
        CPointer result = fresh();
        Geom1.createAssembly1(result, 2);
        assertEquals(List.of("GeomPrim::createGeomAssembly(1, 2)"), lines());
        assertTrue(Geom.isAssembly(result));
        assertArrayEquals(new int[] {1, 0, 0, 0}, GeomFixture.counts(result));
    }
}
