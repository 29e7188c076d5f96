package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The Geom3 entries that make new 3D objects: empty objects, kernel arrays, primitives and sweeps. */
class Geom3CreationTest extends GeomTestBase {
    private static final String PART55 = "GeomPrim::createTolvex3Part55";
    private static final String PART31 = "GeomPrim::createTolvex3Part31";
    private static final String TEN_EMPTY = "\"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", "
            + "\"0x0\", \"0x0\"";

    private static void part55(CPointer result, double[][] r1, CPointer[] curves3, CPointer options) {
        Geom3.createGeom3Part55(result, 4, true, r1, null, null, null, null, null, null, null, null, null, curves3,
                null, null, options);
    }

    private static void part31(CPointer result, double[][] a1, int[][] a8, CPointer[] curves2, CPointer[] mfds) {
        Geom3.createGeom3Part31(result, 2, false, a1, new int[6], new int[2][4], new double[2][1], new int[1][2],
                new int[3][2], new int[5][3], a8, curves2, mfds, 0.25);
    }

    @Test
    void emptyPartsAndAssembliesOfDimensionThree() {
        CPointer part = fresh();
        Geom3.createGeom3(part, 2);
        CPointer assembly = fresh();
        Geom3.createAssembly3(assembly, 1);
        assertEquals(List.of("GeomPrim::createTolvexPart(3, 2)", "GeomPrim::createGeomAssembly(3, 1)"), lines());
        assertEquals(3, GeomFixture.counts(part)[0]);
        assertEquals(3, GeomFixture.counts(assembly)[0]);
        assertFalse(Geom.isAssembly(part));
        assertTrue(Geom.isAssembly(assembly));
    }

    @Test
    void virtualGeometryStartsEmptyAndPresentsTheRealGeometryGiven() {
        CPointer v = fresh();
        Geom3.createVirtual(v, 3);
        assertEquals(List.of("GeomPrim::createVirtual3D(3)"), lines());
        assertArrayEquals(new int[] {3, 1}, GeomFixture.kind(v));
        assertEquals(3, Geom.getType(v));
        CPointer block = geometry(GeomFixture.BLOCK);
        Geom3.initVirtual(v, block);
        assertArrayEquals(GeomFixture.counts(block), GeomFixture.counts(v));
        assertEquals(Geom.getType(block), Geom.getType(v));
    }

    @Test
    void aHeldResultIsRefusedAndKeepsItsObject() {
        CPointer held = geometry(GeomFixture.BLOCK);
        String token = GeomFixture.token(held);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom3.createGeom3(held, 1));
        assertEquals(token, GeomFixture.token(held));
    }

    @Test
    void part55PassesItsMatricesAndListsInTheFactorysOrder() {
        CPointer options = prop();
        part55(fresh(), null, null, options);
        part55(fresh(), new double[2][5], new CPointer[] {new CPointer()}, options);
        CPointer line = curve(GeomFixture.LINE3);
        CPointer surface = other(new CPointer(), "surface");
        GeomFixture.newSurface(surface);
        CPointer square = curve(GeomFixture.LINE2);
        Geom3.createGeom3Part55(fresh(), 1, false, null, new int[3][2], null, null, null, null, null, null,
                new double[1][4], null, new CPointer[] {line}, new CPointer[] {surface}, new CPointer[] {square},
                options);
        String prop = GeomFixture.propToken(options);
        assertEquals(List.of(PART55 + "(4, true, " + TEN_EMPTY + ", [0:], [0:], [0:], " + prop + ")",
                PART55 + "(4, true, \"2x5\", " + TEN_EMPTY.substring(7) + ", [1: null], [0:], [0:], " + prop + ")",
                PART55 + "(1, false, \"0x0\", \"3x2\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"0x0\", \"1x4\", "
                        + "\"0x0\", [1: " + GeomFixture.curveToken(line, 3) + "], [1: "
                        + GeomFixture.surfaceToken(surface) + "], [1: " + GeomFixture.curveToken(square, 2) + "], "
                        + prop + ")"),
                lines());
    }

    @Test
    void part55RefusalsComeBeforeTheFactory() {
        CPointer result = fresh();
        assertFails("JNI_exception", "vnjarray", null, "",
                () -> part55(result, null, new CPointer[] {new CPointer(), null}, prop()));
        assertEquals("Internal_error_JNI", failure(() -> part55(result, new double[2][2], null, new CPointer())).message);
        assertEquals(List.of(), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void part32TakesManifoldsBeforeTheTwoDimensionalCurves() {
        CPointer options = prop();
        Geom3.createGeom3Part32(fresh(), 3, true, null, null, null, null, null, null, null, null, null, null,
                new CPointer[] {new CPointer(), new CPointer()}, null, options);
        assertEquals(List.of("GeomPrim::createTolvex3Part32(3, true, " + TEN_EMPTY + ", [2: null null], [0:], "
                + GeomFixture.propToken(options) + ")"), lines());
    }

    @Test
    void part31PinsItsTablesAndPassesTheDoubleLast() {
        CPointer line = curve(GeomFixture.LINE2);
        part31(fresh(), new double[3][4], null, new CPointer[] {line}, new CPointer[] {new CPointer()});
        assertEquals(List.of(PART31 + "(2, false, \"3x4\", 6, \"2x4\", \"2x1\", \"1x2\", \"3x2\", \"5x3\", \"0x0\", "
                + "[1: " + GeomFixture.curveToken(line, 2) + "], [1: null], 0.25)"), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"two rows, Illegal_number_of_rows", "rows of four and five, Irregular_number_of_columns"})
    void part31RefusesAMisshapedTable(String shape, String key) {
        double[][] a1 = shape.startsWith("two") ? new double[2][4] : new double[][] {new double[4], new double[5],
                new double[4]};
        CPointer result = fresh();
        assertFails(key, "vnjarray", null, "", () -> part31(result, a1, null, null, null));
        assertEquals(List.of(), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void aBlockHasTheGivenSidesAndItsTextIsConverted() {
        CPointer block = fresh();
        Geom3.createNativeBlock(block, 1, "a\u0100b", 1, 2, 3);
        Geom3.createNativeBlock(fresh(), 1, null, 1, 1, 1);
        assertEquals(List.of("GeomPrim::createBlock(1, \"a_b\", 1, 2, 3)", "GeomPrim::createBlock(1, \"\", 1, 1, 1)"),
                lines());
        assertArrayEquals(new int[] {3, 8, 12, 1}, GeomFixture.counts(block));
        double[][] coords = Geom.getVtxCoord(block);
        double[] extents = new double[3];
        for (int k = 0; k < 3; ++k) {
            for (double x : coords[k]) {
                extents[k] = Math.max(extents[k], x);
            }
        }
        assertArrayEquals(new double[] {1, 2, 3}, extents);
    }

    @Test
    void theOtherPrimitivesPassTheirArgumentsInTheKernelsOrder() {
        CPointer profile = geometry(GeomFixture.SQUARE);
        String token = GeomFixture.token(profile);
        CPointer options = prop();
        Geom3.createNativeSphere(fresh(), 1, null);
        Geom3.createNativeTorus(fresh(), 2, "t", 1, 2, 3);
        Geom3.createNativeCone(fresh(), 3, "c", profile, 0.5, 1.5);
        Geom3.createNativeCone2(fresh(), 4, 1, 2, 3);
        CPointer curve = fresh();
        Geom3.createInterpolationCurve(curve, options);
        assertEquals(List.of("GeomPrim::createSphere(1, \"\")", "GeomPrim::createTorus(2, \"t\", 1, 2, 3)",
                "GeomPrim::createCone(3, \"c\", " + token + ", 0.5, 1.5)", "GeomPrim::createCone(4, 1, 2, 3)",
                "GeomPrim::createInterpolationCurve3D(" + GeomFixture.propToken(options) + ")"), lines());
        assertEquals(token, GeomFixture.token(profile));
        assertEquals(3, GeomFixture.counts(curve)[0]);
        assertFails("Internal_geometry_error", "tolvex2part", null, "Tolvex2Part object expected",
                () -> Geom3.createNativeCone(fresh(), 3, "c", geometry(GeomFixture.BLOCK), 0.5, 1.5));
    }

    @Test
    void theHelixSweepRunsOnThePartAndWritesNoHandle() {
        CPointer block = geometry(GeomFixture.BLOCK);
        String token = GeomFixture.token(block);
        CPointer options = prop();
        Geom3.createNativeHelix(block, options);
        assertEquals(List.of("Tolvex3Part::helixSweep(" + token + ", " + GeomFixture.propToken(options) + ")"),
                lines());
        assertEquals(token, GeomFixture.token(block));
        assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected",
                () -> Geom3.createNativeHelix(geometry(GeomFixture.SQUARE), options));
    }

    @Test
    void theCurveSweepNarrowsEachHandleInTurn() {
        CPointer[] blocks = {geometry(GeomFixture.BLOCK), geometry(GeomFixture.BLOCK), geometry(GeomFixture.BLOCK),
                geometry(GeomFixture.BLOCK)};
        CPointer options = prop();
        CPointer swept = fresh();
        Geom3.createNativeSweep(swept, blocks[0], blocks[1], blocks[2], blocks[3], options);
        StringBuilder expected = new StringBuilder("Tolvex3Part::curveSweep(");
        for (CPointer b : blocks) {
            expected.append(GeomFixture.token(b)).append(", ");
        }
        assertEquals(List.of(expected + GeomFixture.propToken(options) + ")"), lines());
        assertEquals(3, GeomFixture.counts(swept)[0]);

        CPointer result = fresh();
        assertFails("Unsupported_operation_on_virtual_geometry", "Geom3", null, "",
                () -> Geom3.createNativeSweep(result, blocks[0], blocks[1], geometry(GeomFixture.VIRTUAL_BLOCK),
                        new CPointer(), new CPointer()));
        CPointer assembly = fresh();
        Geom3.createAssembly3(assembly, 3);
        assertFails("Internal_geometry_error", "geom3part", null, "Geom3Part object expected",
                () -> Geom3.createNativeSweep(result, assembly, blocks[1], blocks[2], blocks[3], options));
        assertEquals(2, lines().size());
        assertEquals(0, result.peer);
    }

    @Test
    void extractEdgesGivesOneValuePerEdgeList() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer other = geometry(GeomFixture.BLOCK);
        assertArrayEquals(new double[] {2, 0, 3},
                Geom3.extractEdges(block, new CPointer[] {other}, new int[][] {{1, 2}, null, {0, 4, 5}}, true, 0.5));
        assertArrayEquals(new double[0], Geom3.extractEdges(block, null, null, false, 0));
        assertEquals(List.of("Tolvex3Part::extractEdgesFrom(" + GeomFixture.token(block) + ", [1: "
                + GeomFixture.token(other) + "], [3: [2: 1 2] [0:] [3: 0 4 5]], 0.5, true)",
                "Tolvex3Part::extractEdgesFrom(" + GeomFixture.token(block) + ", [0:], [0:], 0, false)"), lines());
        assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected",
                () -> Geom3.extractEdges(block, new CPointer[] {geometry(GeomFixture.SQUARE)}, null, false, 0));
    }
}
