package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.CIRCLE2;
import static tqtest.bridge.GeomFixture.DISK;
import static tqtest.bridge.GeomFixture.INTERVALS;
import static tqtest.bridge.GeomFixture.LINE2;
import static tqtest.bridge.GeomFixture.LINE3;
import static tqtest.bridge.GeomFixture.POINT;
import static tqtest.bridge.GeomFixture.SQUARE;
import static tqtest.bridge.GeomFixture.TWO_SQUARES;
import static tqtest.bridge.GeomFixture.VIRTUAL_SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The Geom entries on the kernel's parts: validity, edits, native curves and surfaces, entity data, lists. */
class GeomPartsTest extends GeomTestBase {
    private static final String CREATE_PART = "GeomPrim::createTolvexPart";

    private void edit(String name, CPointer geom, CPointer options, CPointer output) {
        if (name.equals("chamfer")) {
            Geom.chamfer(geom, options, output);
        } else {
            Geom.fillet(geom, options, output);
        }
    }

    /** The calls were the factory's line and the builder's with its leading arguments and the tolerance last. */
    private static void assertCalls(List<String> expected, double tol) {
        List<String> calls = lines();
        assertEquals(2, calls.size());
        assertEquals(expected.get(0), calls.get(0));
        String builder = calls.get(1);
        int last = builder.lastIndexOf(", ");
        assertEquals(expected.get(1), builder.substring(0, last));
        assertEquals(tol, Double.parseDouble(builder.substring(last + 2, builder.length() - 1)));
    }

    private CPointer[] fillHandles(int n, int curveKind) {
        return IntStream.range(0, n).mapToObj(i -> curve(curveKind)).toArray(CPointer[]::new);
    }

    @Test
    void validityChecksPassOnAGoodPartAndAPointObject() {
        Geom.checkValidity(geometry(TWO_SQUARES));
        Geom.checkValidity(geometry(POINT));
        Geom.checkValidity(geometry(BLOCK));
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"chamfer", "fillet"})
    void editsReachThe2DPartWithTheirPropertySets(String name) {
        CPointer square = geometry(SQUARE);
        CPointer options = prop();
        CPointer output = prop();
        edit(name, square, options, output);
        assertEquals(List.of("Tolvex2Part::" + name + "(" + GeomFixture.propToken(options) + ", "
                + GeomFixture.propToken(output) + ")"), lines());
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(square));
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"chamfer", "fillet"})
    void editsRefuseVirtualGeometryFirstAndOtherObjectsInTheCast(String name) {
        assertFails("Unsupported_operation_on_virtual_geometry", "Geom", null, "",
                () -> edit(name, geometry(VIRTUAL_SQUARE), new CPointer(), new CPointer()));
        assertFails("Internal_geometry_error", "tolvex2part", null, "Tolvex2Part object expected",
                () -> edit(name, geometry(BLOCK), prop(), prop()));
        assertEquals(List.of(), lines());
    }

    @ParameterizedTest(name = "sdim {0}, curve {1}")
    @CsvSource({"2, 0, 'Tolvex2Part', 2, 2", "2, 1, 'Tolvex2Part', 2, 1", "3, 2, 'Tolvex3Part', 3, 2",
            "7, 2, 'Tolvex3Part', 3, 2"})
    void aNativeCurveBecomesAOneEdgePart(int sdim, int kind, String part, int partSdim, int vertices) {
        CPointer curve = curve(kind);
        CPointer result = fresh();
        Geom.createNativeCurve(result, sdim, curve);
        assertArrayEquals(new int[] {partSdim, vertices, 1, 0}, GeomFixture.counts(result));
        assertCalls(List.of(CREATE_PART + "(" + sdim + ", 1)",
                part + "::createNativeCurve(" + GeomFixture.curveToken(curve, partSdim)), 1e-10);
        assertEquals(1, Geom.getType(result));
    }

    @Test
    void aCurveHandleWithoutCurveIsRefusedAfterThePartWasMade() {
        CPointer result = fresh();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.createNativeCurve(result, 2, new CPointer()));
        assertEquals(0, result.peer);
        assertEquals(List.of(CREATE_PART + "(2, 1)"), lines());
    }

    @ParameterizedTest(name = "tol {0}")
    @CsvSource({"0, 1e-10", "-1, 1e-10", "NaN, 1e-10", "1e-10, 1e-10", "1e-3, 1e-3"})
    void theSurfaceToleranceIsRaisedToTheLeastOne(double tol, double passed) {
        CPointer surface = other(new CPointer(), "surface");
        GeomFixture.newSurface(surface);
        CPointer result = fresh();
        Geom.createNativeSurface(result, surface, tol);
        assertCalls(List.of(CREATE_PART + "(3, 2)", "Tolvex3Part::createNativeSurf(" + GeomFixture.surfaceToken(surface)),
                passed);
        assertArrayEquals(new int[] {3, 0, 0, 0}, GeomFixture.counts(result));
    }

    @Test
    void aSurfaceHandleWithoutSurfaceIsRefusedBeforeAnythingIsMade() {
        CPointer result = fresh();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.createNativeSurface(result, new CPointer(), 1));
        assertEquals(List.of(), lines());
        assertEquals(0, result.peer);
    }

    @Test
    void entityDataOfA2DPart() {
        CPointer row = geometry(TWO_SQUARES);
        assertArrayEquals(new int[][] {{0, 0, 0, 0, 0, 0}}, Geom.getVtxInt(row));
        assertArrayEquals(Geom.getVtxCoord(row), Geom.getVtxDbl(row));
        assertArrayEquals(new int[][] {{0, 1, 3, 4, 0, 1, 2}, {1, 2, 4, 5, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6}},
                Geom.getEdgInt(row));
        assertArrayEquals(Geom.getEdgParam(row), Geom.getEdgDbl(row));
        assertArrayEquals(Collections.nCopies(7, "line").toArray(), Geom.getMfdTypes(row));
    }

    @Test
    void edgesOnOneCurveShareItsEntryOfTheCurveList() {
        CPointer disk = geometry(DISK);
        assertArrayEquals(new int[] {0, 0}, Geom.getEdgInt(disk)[2]);
        assertArrayEquals(new String[] {"arc"}, Geom.getMfdTypes(disk));
        assertArrayEquals(new double[][] {{0, Math.PI}, {Math.PI, 2 * Math.PI}}, Geom.getEdgDbl(disk));
        assertEquals(1, Geom.getNrCurves(disk));
    }

    @Test
    void manifoldTypesOfA3DPartListCurvesThenSurfaces() {
        String[] types = Geom.getMfdTypes(geometry(BLOCK));
        assertEquals(18, types.length);
        assertEquals(Collections.nCopies(12, "line"), Arrays.asList(types).subList(0, 12));
        assertEquals(Collections.nCopies(6, "TolvexPlane"), Arrays.asList(types).subList(12, 18));
        CPointer surface = other(new CPointer(), "surface");
        GeomFixture.newSurface(surface);
        CPointer empty = fresh();
        Geom.createNativeSurface(empty, surface, 0);
        assertEquals(0, Geom.getMfdTypes(empty).length);
    }

    @Test
    void entityDataOfA1DPartAndRefusals() {
        CPointer intervals = geometry(INTERVALS);
        int[][] vtxInt = Geom.getVtxInt(intervals);
        assertEquals(2, vtxInt.length);
        assertEquals(3, vtxInt[0].length);
        assertArrayEquals(new double[][] {{0, 1, 2}}, Geom.getVtxDbl(intervals));
        assertEquals("Internal_geometry_error", failure(() -> Geom.getEdgInt(intervals)).message);
        assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected",
                () -> Geom.getVtxInt(geometry(POINT)));
    }

    @Test
    void getCurvesMakesTheHandlesShareThePartsCurves() {
        CPointer square = geometry(SQUARE);
        CPointer[] handles = fillHandles(4, LINE2);
        Geom.getCurves(square, handles);
        String[] expected = GeomFixture.partCurveTokens(square);
        for (int i = 0; i < 4; ++i) {
            assertEquals(expected[i], GeomFixture.curveToken(handles[i], 2));
        }
    }

    @Test
    void getCurvesWithAShortArrayAssignsNothing() {
        CPointer[] handles = fillHandles(3, LINE2);
        String before = GeomFixture.curveToken(handles[0], 2);
        assertFails("JNI_exception", "vnjarray", null, "", () -> Geom.getCurves(geometry(SQUARE), handles));
        assertEquals(before, GeomFixture.curveToken(handles[0], 2));
    }

    @Test
    void getCurvesStopsAtAnElementWithoutWorkspace() {
        CPointer square = geometry(SQUARE);
        CPointer[] handles = fillHandles(4, LINE2);
        handles[2] = new CPointer();
        String last = GeomFixture.curveToken(handles[3], 2);
        assertEquals("Internal_error_JNI", failure(() -> Geom.getCurves(square, handles)).message);
        String[] expected = GeomFixture.partCurveTokens(square);
        assertEquals(expected[1], GeomFixture.curveToken(handles[1], 2));
        assertEquals(last, GeomFixture.curveToken(handles[3], 2));
    }

    @Test
    void curvesOfA3DPart() {
        CPointer[] handles = fillHandles(12, LINE3);
        CPointer block = geometry(BLOCK);
        String before = GeomFixture.curveToken(handles[0], 3);
        Geom.getCurves(block, handles);
        assertNotEquals(before, GeomFixture.curveToken(handles[0], 3));
    }

    @Test
    void curveAndSurfaceCounts() {
        assertEquals(0, Geom.getNrCurves(geometry(POINT)));
        assertEquals(0, Geom.getNrCurves(geometry(INTERVALS)));
        assertEquals(4, Geom.getNrCurves(geometry(SQUARE)));
        assertEquals(12, Geom.getNrCurves(geometry(BLOCK)));
        assertEquals(0, Geom.getNrSurfaces(geometry(SQUARE)));
        assertEquals(6, Geom.getNrSurfaces(geometry(BLOCK)));
    }

    @Test
    void surfacesReachTheHandlesOfA3DPartOnly() {
        CPointer[] fresh = {new CPointer(), new CPointer()};
        Geom.getSurfaces(geometry(SQUARE), fresh);
        assertEquals(0, fresh[0].peer);
        CPointer[] handles = IntStream.range(0, 6).mapToObj(i -> {
            CPointer h = other(new CPointer(), "surface");
            GeomFixture.newSurface(h);
            return h;
        }).toArray(CPointer[]::new);
        String before = GeomFixture.surfaceToken(handles[0]);
        assertFails("JNI_exception", "vnjarray", null, "",
                () -> Geom.getSurfaces(geometry(BLOCK), Arrays.copyOf(handles, 5)));
        assertEquals(before, GeomFixture.surfaceToken(handles[0]));
        Geom.getSurfaces(geometry(BLOCK), handles);
        assertEquals(6, Arrays.stream(handles).map(GeomFixture::surfaceToken).distinct().count());
        assertNotEquals(before, GeomFixture.surfaceToken(handles[0]));
    }
}
