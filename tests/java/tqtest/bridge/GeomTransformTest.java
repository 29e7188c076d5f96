package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.SQUARE;
import static tqtest.bridge.GeomFixture.TWO_SQUARES;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.util.Prop;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The Geom entries of adjacency and placement. */
class GeomTransformTest extends GeomTestBase {
    private static final double[][] UNIT_SQUARE = {{0, 1, 1, 0}, {0, 0, 1, 1}};
    private static final double[][] SHIFT = {{1, 0, 5}, {0, 1, -2}, {0, 0, 1}};

    // The kernel keeps the pairs with the lower dimension first.
    @Test
    void verticesToEdgesAreThreeRowsOrderedByVertexThenEdge() {
        int[][] rows = Geom.adj(geometry(TWO_SQUARES), new int[][] {{0}, {1}}, false);
        assertEquals(3, rows.length);
        assertArrayEquals(new int[] {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5}, rows[0]);
        assertArrayEquals(new int[] {0, 4, 0, 1, 5, 1, 6, 2, 4, 2, 3, 5, 3, 6}, rows[1]);
        assertEquals(14, rows[2].length);
    }

    @Test
    void pairsTwoApartHaveNoThirdRowAndOnePairThreeRows() {
        CPointer row = geometry(TWO_SQUARES);
        int[][] rows = Geom.adj(row, new int[][] {{0, 1}, {2, 2}}, false);
        assertEquals(6, rows.length);
        assertEquals(rows[0].length, rows[1].length);
        assertTrue(rows[0].length > 0);
        assertEquals(0, rows[2].length);
        assertEquals(rows[3].length, rows[5].length);
        assertEquals(0, Geom.adj(row, null, false).length);
        assertArrayEquals(rows, Geom.adj(row, new int[][] {{0, 1}, {2, 2}}, true));
    }

    @Test
    void aPairTheAdjacencyLacksAndBadPairsAreRefused() {
        CPointer row = geometry(TWO_SQUARES);
        assertEquals("Internal_geometry_error", failure(() -> Geom.adj(row, new int[][] {{1}, {0}}, false)).message);
        assertEquals("Illegal_number_of_rows", failure(() -> Geom.adj(row, new int[][] {{1}}, false)).message);
        assertEquals("Irregular_number_of_columns",
                failure(() -> Geom.adj(row, new int[][] {{1, 0}, {0}}, false)).message);
    }

    @Test
    void adjSparseWritesTheAdjacencyIntoTheOutput() {
        CPointer output = prop();
        Geom.adjSparse(geometry(TWO_SQUARES), new int[][] {{0}, {1}}, output);
        assertTrue(Prop.got(output, "adj"));
    }

    static Stream<Arguments> placements() {
        double q = Math.PI / 2;
        return Stream.of(
                Arguments.of("move", (Placement) (g, o, r) -> Geom.move(g, new double[] {1, 2}, o, r),
                        new double[][] {{1, 2, 2, 1}, {2, 2, 3, 3}}),
                Arguments.of("scale", (Placement) (g, o, r) -> Geom.scale(g, new double[] {2, 3}, new double[] {1, 0}, o, r),
                        new double[][] {{-1, 1, 1, -1}, {0, 0, 3, 3}}),
                Arguments.of("mirror", (Placement) (g, o, r) -> Geom.mirror(g, new double[] {0, 0}, new double[] {1, 0}, o, r),
                        new double[][] {{0, -1, -1, 0}, {0, 0, 1, 1}}),
                Arguments.of("quarter turn", (Placement) (g, o, r) -> Geom.rotate(g, new double[] {0, 0}, null, o, r, q),
                        new double[][] {{0, 0, -1, -1}, {0, 1, 1, 0}}),
                Arguments.of("zero angle", (Placement) (g, o, r) -> Geom.rotate(g, new double[] {0, 0}, null, o, r, 0),
                        UNIT_SQUARE),
                Arguments.of("matrix", (Placement) (g, o, r) -> Geom.transform(g, SHIFT, o, r),
                        new double[][] {{5, 6, 6, 5}, {-2, -2, -1, -1}}),
                Arguments.of("equal systems", (Placement) (g, o, r) -> Geom.transform(g, SHIFT, SHIFT, o, r),
                        UNIT_SQUARE));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("placements")
    void placementsMoveTheVertices(String name, Placement placement, double[][] expected) {
        CPointer square = geometry(SQUARE);
        placement.place(square, prop(), prop());
        double[][] coords = Geom.getVtxCoord(square);
        for (int i = 0; i < expected.length; ++i) {
            assertArrayEquals(expected[i], coords[i], 1e-12, name);
        }
    }

    @Test
    void placementHandlesAreReadBeforeTheArrays() {
        CPointer square = geometry(SQUARE);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Geom.move(square, new double[] {1, 2}, prop(), new CPointer()));
        assertArrayEquals(UNIT_SQUARE[0], Geom.getVtxCoord(square)[0]);
        assertEquals("Bad_transformation_inputs",
                failure(() -> Geom.move(square, new double[] {1, 2, 3, 4}, prop(), prop())).message);
    }

    @FunctionalInterface
    interface Placement {
        void place(CPointer geom, CPointer options, CPointer output);
    }
}
