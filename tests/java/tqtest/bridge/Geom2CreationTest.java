package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom2;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The Geom2 entries that make new 2D objects. */
class Geom2CreationTest extends GeomTestBase {
    private static final String PART23 = "GeomPrim::createTolvex2Part23";
    private static final String PART31 = "GeomPrim::createTolvex2Part31";

    private static double[][] reals(int rows) {
        return new double[rows][3];
    }

    private static int[][] ints(int rows) {
        return new int[rows][3];
    }

    private static void part23(CPointer result, double[][] points, int[][] a2, Object a6) {
        Geom2.createGeom2Part23(result, 5, true, points, a2, ints(2), ints(3), ints(4), a6, reals(2), reals(3),
                reals(4), ints(1), ints(2), ints(2), ints(2));
    }

    private static void part31(CPointer result, int[] a2, CPointer[] curves) {
        Geom2.createGeom2Part31(result, 1, false, reals(2), a2, ints(2), new double[2][1], new int[4], new int[2][5],
                curves, 0.5);
    }

    @Test
    void aPartAndAnAssemblyComeFromTheFactoriesOfDimensionTwo() {
        CPointer part = fresh();
        Geom2.createGeom2(part, 1);
        CPointer assembly = fresh();
        Geom2.createAssembly2(assembly, 2);
        assertEquals(List.of("GeomPrim::createTolvexPart(2, 1)", "GeomPrim::createGeomAssembly(2, 2)"), lines());
        assertTrue(Geom.isAssembly(assembly));
        assertEquals(2, GeomFixture.counts(part)[0]);
        assertEquals(2, GeomFixture.counts(assembly)[0]);
    }

    @Test
    void part23PassesItsGroupsByPositionWithTheRealTableZeroEmpty() {
        String groups = "[4: \"1x3\" \"2x3\" \"3x3\" \"4x3\"], [4: \"0x0\" \"2x3\" \"3x3\" \"4x3\"], "
                + "[4: \"1x3\" \"2x3\" \"2x3\" \"2x3\"])";
        part23(fresh(), reals(2), ints(1), null);
        part23(fresh(), reals(2), ints(1), new double[7][2]);
        part23(fresh(), null, ints(1), "unread");
        String full = PART23 + "(5, true, \"2x3\", " + groups;
        assertEquals(List.of(full, full, PART23 + "(5, true, \"0x0\", " + groups), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"two rows of A2, Illegal_number_of_rows", "rows of unequal length, Irregular_number_of_columns",
            "a null row, JNI_exception"})
    void part23RefusesAMisshapedTableBeforeTheFactory(String shape, String key) {
        int[][] a2 = shape.startsWith("two") ? ints(2) : null;
        double[][] points = shape.startsWith("rows") ? new double[][] {{1, 2}, {3}}
                : shape.startsWith("a null") ? new double[][] {{1}, null} : reals(2);
        CPointer result = fresh();
        assertFails(key, "vnjarray", null, "", () -> part23(result, points, a2, null));
        assertEquals(List.of(), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void part31PassesANullVectorAsLengthZeroAndStillPinsTheRest() {
        part31(fresh(), new int[3], null);
        part31(fresh(), null, new CPointer[0]);
        assertEquals(List.of(PART31 + "(1, false, \"2x3\", 3, \"2x3\", \"2x1\", 4, \"2x5\", [0:], 0.5)",
                PART31 + "(1, false, \"2x3\", 0, \"2x3\", \"2x1\", 4, \"2x5\", [0:], 0.5)"), lines());
        CPointer result = fresh();
        assertFails("Illegal_number_of_rows", "vnjarray", null, "",
                () -> Geom2.createGeom2Part31(result, 1, false, reals(2), null, ints(2), reals(2), null, ints(3),
                        null, 0));
        assertEquals(0, result.peer);
    }

    @Test
    void theTableFormatsPassTheirCurves() {
        CPointer line = curve(GeomFixture.LINE2);
        part31(fresh(), null, new CPointer[] {line});
        CPointer options = prop();
        Geom2.createGeom2Part32(fresh(), 3, true, reals(2), ints(4), new double[0][0], null,
                new CPointer[] {new CPointer(), new CPointer(), new CPointer()}, options);
        assertEquals(List.of(
                PART31 + "(1, false, \"2x3\", 0, \"2x3\", \"2x1\", 4, \"2x5\", [1: " + GeomFixture.curveToken(line, 2)
                        + "], 0.5)",
                "GeomPrim::createTolvex2Part32(3, true, \"2x3\", \"4x3\", \"0x0\", \"0x0\", [3: null null null], "
                        + GeomFixture.propToken(options) + ")"),
                lines());
        assertFails("JNI_exception", "vnjarray", null, "", () -> part31(fresh(), null, new CPointer[] {line, null}));
        assertEquals(2, lines().size());
    }

    @Test
    void aRectangleHasFourVerticesAtItsCornerAndSides() {
        CPointer rect = fresh();
        Geom2.createNativeRect(rect, 1, "a\u0100b", 1, 2, 3, 4);
        assertEquals(List.of("GeomPrim::createRect(1, \"a_b\", 1, 2, 3, 4)"), lines());
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(rect));
        assertArrayEquals(new double[][] {{1, 4, 4, 1}, {2, 2, 6, 6}}, Geom.getVtxCoord(rect));
    }

    @Test
    void theOtherPrimitivesPassTheirArgumentsInTheFactorysOrder() {
        Geom2.createNativeEllip(fresh(), 2, "e", 1, 2, 3, 4, 0.5);
        Geom2.createNativeCircularArc(fresh(), true, false, 1, 2, 3, 4, 5);
        CPointer options = prop();
        CPointer curve = fresh();
        Geom2.createInterpolationCurve(curve, options);
        assertEquals(List.of("GeomPrim::createEllip(2, \"e\", 1, 2, 3, 4, 0.5)",
                "GeomPrim::createCircularArc(1, 2, 3, 4, 5, true, false)",
                "GeomPrim::createInterpolationCurve2D(" + GeomFixture.propToken(options) + ")"), lines());
        assertEquals(2, GeomFixture.counts(curve)[0]);
    }

    @Test
    void aHeldResultIsRefusedAfterTheFactoryRan() {
        CPointer held = geometry(GeomFixture.SQUARE);
        String token = GeomFixture.token(held);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom2.createNativeRect(held, 1, "r", 0, 0, 1, 1));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom2.createGeom2(held, 1));
        assertEquals(List.of("GeomPrim::createRect(1, \"r\", 0, 0, 1, 1)", "GeomPrim::createTolvexPart(2, 1)"),
                lines());
        assertEquals(token, GeomFixture.token(held));
    }

    @Test
    void aFactoryFailureLeavesTheResultFresh() {
        StubLog.failOn("GeomPrim::createEllip", "vnbase");
        CPointer result = fresh();
        assertStubFailure("GeomPrim::createEllip", () -> Geom2.createNativeEllip(result, 1, "e", 0, 0, 1, 1, 0));
        assertEquals(0, result.peer);
    }
}
