package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.DISK;
import static tqtest.bridge.GeomFixture.SQUARE;
import static tqtest.bridge.GeomFixture.TWO_SQUARES;
import static tqtest.bridge.GeomFixture.VIRTUAL_SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom2;
import com.tolvex.nativejni.util.Prop;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** The Geom2 entries on existing objects: edges, editing, partitioning and the virtual flag. */
class Geom2OperationTest extends GeomTestBase {
    private static final double U = 9;

    private static double[][][] filled(int n, int width) {
        double[][][] out = new double[2][n][width];
        for (double[][] plane : out) for (double[] row : plane) Arrays.fill(row, U);
        return out;
    }

    private static double[][][] points(double[] xs, double[] ys) {
        double[][][] p = new double[2][xs.length][];
        for (int i = 0; i < xs.length; i++) {
            p[0][i] = new double[] {xs[i], U};
            p[1][i] = new double[] {ys[i]};
        }
        return p;
    }

    private String token(CPointer handle) {
        return GeomFixture.propToken(handle);
    }

    @Test
    void edgeManifoldsAreNumberedWithoutAskingTheGeometry() {
        for (CPointer geom : List.of(new CPointer(), geometry(BLOCK), geometry(SQUARE))) {
            int[] mfd = {7, 7, 7, 7, 7};
            Geom2.getEdgMfd(geom, mfd);
            assertArrayEquals(new int[] {0, 1, 2, 3, 4}, mfd);
            Geom2.getEdgMfd(geom, new int[0]);
            Geom2.getEdgMfd(geom, null);
        }
    }

    @Test
    void derivativesFillOnlyTheSlotsOfTheOrder() {
        CPointer square = geometry(TWO_SQUARES);
        double[][][] zero = filled(2, 4);
        Geom2.edgeDeriv(square, new int[] {0, 0}, new double[] {0.25, 0.5, 7}, 0, zero);
        assertArrayEquals(new double[][][] {{{0.25, U, U, U}, {0.5, U, U, U}}, {{0, U, U, U}, {0, U, U, U}}}, zero);
        double[][][] two = filled(1, 4);
        Geom2.edgeDeriv(square, new int[] {0}, new double[] {0.5}, 2, two);
        assertArrayEquals(new double[][][] {{{0.5, 1, 0, U}}, {{0, 0, 0, U}}}, two);
        double[][][] five = filled(1, 6);
        Geom2.edgeDeriv(square, new int[] {0}, new double[] {0.5}, 5, five);
        assertArrayEquals(new double[][][] {{{0.5, 1, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0}}}, five);
        Geom2.edgeDeriv(square, new int[0], null, 1, null);
        assertEquals("Illegal_number_of_rows", failure(() -> Geom2.edgeDeriv(square, new int[] {0}, new double[] {0.5},
                Integer.MAX_VALUE, filled(1, 4))).message);
    }

    @Test
    void projectionReadsOnlyTheFirstElementOfEachPoint() {
        double[] params = {U, U, U};
        double[] dists = {U, U, U};
        Geom2.edgeProject(geometry(SQUARE), 0, points(new double[] {0.25, 0.75}, new double[] {-0.5, 0.25}), params,
                dists);
        assertArrayEquals(new double[] {0.25, 0.75, U}, params, 1e-12);
        assertArrayEquals(new double[] {0.5, 0.25, U}, dists, 1e-12);
    }

    @Test
    void misshapedArraysAreRefusedWithNothingWritten() {
        CPointer square = geometry(SQUARE);
        double[][][] out = filled(2, 2);
        double[] params = {U, U};
        double[] dists = {U, U};
        double[][][] ragged = points(new double[] {0.5, 0.5}, new double[] {0, 0});
        ragged[1] = new double[][] {{0}};
        double[][][] empty = points(new double[] {0.5}, new double[] {0});
        empty[1][0] = new double[0];
        List<Executable> refused = List.of(() -> Geom2.edgeDeriv(square, new int[] {0, 0}, new double[] {0}, 1, out),
                () -> Geom2.edgeDeriv(square, new int[] {0}, new double[] {0}, -1, out),
                () -> Geom2.edgeDeriv(square, new int[] {0}, new double[] {0}, 0, null),
                () -> Geom2.edgeDeriv(square, new int[] {0, 0, 0}, new double[] {0, 0, 0}, 0, out),
                () -> Geom2.edgeDeriv(square, new int[] {0}, new double[] {0}, 2, out),
                () -> Geom2.edgeDeriv(square, new int[] {0}, new double[] {0}, 0, new double[1][1][1]),
                () -> Geom2.edgeProject(square, 0, new double[1][1][1], params, dists),
                () -> Geom2.edgeProject(square, 0, ragged, params, dists),
                () -> Geom2.edgeProject(square, 0, empty, params, dists),
                () -> Geom2.edgeProject(square, 0, points(new double[3], new double[3]), params, dists),
                () -> Geom2.edgeProject(square, 0, points(new double[2], new double[2]), params, new double[1]));
        for (Executable run : refused) assertFails("Illegal_number_of_rows", "Geom2", null, "", run);
        assertArrayEquals(filled(2, 2), out);
        assertArrayEquals(new double[] {U, U}, params);
        assertArrayEquals(new double[] {U, U}, dists);
    }

    @Test
    void anEdgeOutsideThePartIsRefusedWithNothingWritten() {
        CPointer square = geometry(SQUARE);
        double[][][] out = filled(1, 1);
        double[] params = {U};
        assertEquals("Edge_index_not_valid",
                failure(() -> Geom2.edgeDeriv(square, new int[] {-1}, new double[] {0}, 0, out)).message);
        assertEquals("Edge_index_not_valid", failure(
                () -> Geom2.edgeProject(square, -1, points(new double[] {0}, new double[] {0}), params, params)).message);
        assertArrayEquals(filled(1, 1), out);
        assertArrayEquals(new double[] {U}, params);
    }

    @Test
    void entriesOnA2DObjectRefuseABox() {
        CPointer box = geometry(BLOCK);
        CPointer update = other(new CPointer(), "update");
        GeomFixture.newUpdateData(update, 1, 1);
        List<Executable> refused = List.of(() -> Geom2.edgeDeriv(box, new int[] {0}, new double[] {0}, 0, filled(1, 1)),
                () -> Geom2.edgeProject(box, 0, points(new double[] {0}, new double[] {0}), new double[1], new double[1]),
                () -> Geom2.getCircularEdgeData(box, 0, prop()), () -> Geom2.getCopyMapping(box, prop(), prop(), false),
                () -> Geom2.generateDrawEditRep(box, update, 1, 0), () -> Geom2.partitionEdges(box, null, prop()));
        for (Executable run : refused)
            assertFails("Internal_geometry_error", "geom2", null, "Geom2 object expected", run);
    }

    @Test
    void aDiskEdgeGivesItsCircle() {
        CPointer output = prop();
        Geom2.getCircularEdgeData(geometry(DISK), 0, output);
        assertArrayEquals(new double[] {0, 0}, Prop.getVectorDouble(output, "center"), 1e-12);
        assertEquals(1, Prop.getDouble(output, "radius"), 1e-12);
    }

    @Test
    void embeddingStoresANew3DObject() {
        CPointer square = geometry(SQUARE);
        CPointer options = prop();
        CPointer result = fresh();
        Geom2.embed(square, result, options);
        assertEquals(List.of("ITolvexGeomUtil::embed2DIn3D(" + GeomFixture.token(square) + ", " + token(options) + ")"),
                lines());
        assertEquals(3, GeomFixture.counts(result)[0]);
        assertFails("Internal_geometry_error", "geom2", null, "Geom2 object expected",
                () -> Geom2.embed(geometry(BLOCK), fresh(), options));
    }

    @Test
    void kernelPartOperationsRecordTheirArguments() {
        CPointer square = geometry(SQUARE);
        CPointer other = geometry(TWO_SQUARES);
        CPointer options = prop();
        CPointer output = prop();
        Geom2.calcTangent(square, null, new double[] {1, 2}, options, output);
        Geom2.calcTangent(square, null, null, options, output);
        Geom2.calcTangent(square, other, new double[] {1, 2}, options, output);
        Geom2.editObject(square, options, output);
        Geom2.removeVertices(square, 0.125);
        String props = token(options) + ", " + token(output) + ")";
        assertEquals(List.of("Tolvex2Part::calcTangent(null, [2: 1 2], " + props,
                "Tolvex2Part::calcTangent(null, [0:], " + props,
                "Tolvex2Part::calcTangent(" + GeomFixture.token(other) + ", [0:], " + props,
                "Tolvex2Part::editObject(" + props, "Tolvex2Part::removeVertices(0.125)"), lines());
        for (Executable run : List.<Executable>of(() -> Geom2.editObject(geometry(BLOCK), prop(), prop()),
                () -> Geom2.removeVertices(geometry(BLOCK), 1)))
            assertFails("Internal_geometry_error", "tolvex2part", null, "Tolvex2Part object expected", run);
    }

    @Test
    void virtualGeometryIsRefusedBeforeTheKernel() {
        CPointer square = geometry(SQUARE);
        CPointer virtual = geometry(VIRTUAL_SQUARE);
        List<Executable> refused = List.of(() -> Geom2.calcTangent(virtual, null, null, prop(), prop()),
                () -> Geom2.calcTangent(square, virtual, null, prop(), prop()),
                () -> Geom2.editObject(virtual, prop(), prop()));
        for (Executable run : refused)
            assertFails("Unsupported_operation_on_virtual_geometry", "Geom2", null, "", run);
        assertEquals(List.of(), lines());
    }

    @Test
    void theVirtualFlagIsTheGeometrys() {
        assertFalse(Geom2.isVirtual(geometry(SQUARE)));
        assertTrue(Geom2.isVirtual(geometry(VIRTUAL_SQUARE)));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> assertFalse(Geom2.isVirtual(new CPointer())));
    }

    @Test
    void partitioningCurvesFromVerticesAreOnePerPair() {
        CPointer square = geometry(SQUARE);
        CPointer options = prop();
        Geom2[] none = Geom2.createPartitioningCurvesFromVtx(null, null, null, null, options);
        Geom2[] three = Geom2.createPartitioningCurvesFromVtx(new CPointer[] {square}, new int[][] {{1}},
                new CPointer[] {square, new CPointer()}, new int[][] {{0, 1, 2}, {3, 0, 1}}, options);
        Arrays.stream(three).forEach(g -> kept(g.getCPointer()));
        assertEquals(0, none.length);
        assertEquals(3, three.length);
        for (Geom2 g : three) assertEquals(2, GeomFixture.counts(g.getCPointer())[0]);
        String t = GeomFixture.token(square);
        assertEquals(List.of("Tolvex2Part::createPartitioningCurvesFromVtx([0:], [0:], [0:], [0:], " + token(options) + ")",
                "Tolvex2Part::createPartitioningCurvesFromVtx([1: " + t + "], [1: [1: 1]], [2: " + t + " null], "
                        + "[2: [3: 0 1 2] [3: 3 0 1]], " + token(options) + ")"),
                lines());
    }

    @Test
    void partitioningCurvesFromEdgesCarryTheEdgeLines() {
        CPointer square = geometry(SQUARE);
        CPointer options = prop();
        Prop.set(options, "partitionwith", "edges");
        Geom2[] curves = Geom2.createPartitioningCurvesFromEdg(new CPointer[] {square}, new int[][] {{1}},
                new CPointer[] {geometry(TWO_SQUARES)}, new int[][] {{0}}, options);
        Arrays.stream(curves).forEach(g -> kept(g.getCPointer()));
        assertEquals(1, curves.length);
        assertEquals(0, Geom2.createPartitioningCurvesFromEdg(null, null, null, null, options).length);
        assertFails("Internal_geometry_error", "geom2", null, "Geom2 object expected",
                () -> Geom2.createPartitioningCurvesFromEdg(null, null, new CPointer[] {geometry(BLOCK)}, null, options));
    }

    @Test
    void theSketchRepresentationGoesIntoAnExistingSlot() {
        CPointer square = geometry(SQUARE);
        CPointer update = other(new CPointer(), "update");
        GeomFixture.newUpdateData(update, 3, 2);
        Geom2.generateDrawEditRep(square, update, 3, 1);
        assertArrayEquals(new int[] {0, 4}, GeomFixture.repVertexCounts(update, 3));
        CPointer cleared = other(new CPointer(), "update");
        GeomFixture.newUpdateData(cleared, 3, -1);
        for (Object[] c : new Object[][] {{update, 4, 0}, {update, 3, 2}, {update, 3, -1}, {cleared, 3, 0}})
            assertFails("Internal_error_JNI", "Geom2", null, "",
                    () -> Geom2.generateDrawEditRep(square, (CPointer) c[0], (int) c[1], (int) c[2]));
        assertArrayEquals(new int[] {0, 4}, GeomFixture.repVertexCounts(update, 3));
    }
}
