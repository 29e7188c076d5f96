package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDrawGeomJNI;
import java.util.Arrays;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The flat and per-entity render arrays of the carriers of each space dimension. */
class RenderArraysTest extends RenderTestBase {
    private static final int UNSET = -9;

    /** Rows of the lengths, filled with UNSET. */
    private static int[][] rows(int... lengths) {
        int[][] rows = new int[lengths.length][];
        for (int i = 0; i < lengths.length; ++i) {
            rows[i] = new int[lengths[i]];
            Arrays.fill(rows[i], UNSET);
        }
        return rows;
    }

    /** Rows as getMLRenderData needs them on h, each longer by extra. */
    private static int[][] rowsFor(CPointer h, int count, int extra) {
        int vtx = RenderDrawGeomJNI.getMLRenderVtxSize(h);
        int edg = RenderDrawGeomJNI.getMLRenderEdgSize(h);
        int tri = RenderDrawGeomJNI.getMLRenderTriSize(h);
        int[] lengths = new int[count];
        for (int i = 0; i < count; ++i) {
            lengths[i] = (i < 2 ? vtx : i < 5 ? edg : tri) + extra;
        }
        return rows(lengths);
    }

    @Test
    void aCarrierOfNoServedDimensionGivesNothing() {
        for (int shape : new int[] {RenderFixture.PLAIN, RenderFixture.PROJECTION}) {
            CPointer h = carrier(shape);
            assertEquals(0, RenderDrawGeomJNI.getMLRenderVtxSize(h));
            assertEquals(0, RenderDrawGeomJNI.getMLRenderEdgSize(h));
            assertEquals(0, RenderDrawGeomJNI.getMLRenderTriSize(h));
            int[][] given = rows(2, 2);
            assertEquals(0, RenderDrawGeomJNI.getMLRenderData(h, given).length);
            assertArrayEquals(rows(2, 2), given);
            assertEquals(0, RenderDrawGeomJNI.getMLRenderData(h, null).length);
            assertEquals(0, RenderDrawGeomJNI.getRenderVertices(h, 0, new int[] {1}).length);
            assertEquals(0, RenderDrawGeomJNI.getRenderElements(h, 1, new int[] {1}).length);
        }
    }

    @ParameterizedTest(name = "shape {0}")
    @CsvSource({"1, 1, 5", "2, 2, 9", "3, 3, 9"})
    void theFlatArraysFillTheRowsOfTheDimensionAndKeepWhatFollows(int shape, int coordinates, int indexRows) {
        CPointer h = carrier(shape);
        int vtx = RenderDrawGeomJNI.getMLRenderVtxSize(h);
        int[][] given = rowsFor(h, indexRows, 2);
        float[][] xyz = RenderDrawGeomJNI.getMLRenderData(h, given);
        assertEquals(coordinates, xyz.length);
        assertArrayEquals(IntStream.rangeClosed(1, vtx).toArray(), Arrays.copyOf(given[1], vtx));
        for (int[] row : given) {
            assertEquals(UNSET, row[row.length - 1]);
            assertEquals(UNSET, row[row.length - 2]);
        }
        for (int i = 2; i < 5; ++i) {
            assertEquals(RenderDrawGeomJNI.getMLRenderEdgSize(h) == 0, given[i][0] == UNSET, "row " + i);
        }
    }

    @Test
    void shortOrMissingIndexRowsAreRefusedWithNothingWritten() {
        CPointer squares = carrier(RenderFixture.SQUARES);
        int[][] fewRows = rowsFor(squares, 8, 0);
        assertFails("Illegal_number_of_rows", "renderdrawgeomjni", null, "",
                () -> RenderDrawGeomJNI.getMLRenderData(squares, fewRows));
        assertArrayEquals(rowsFor(squares, 8, 0), fewRows);
        int[][] shortRow = rowsFor(squares, 9, 0);
        shortRow[6] = rows(RenderDrawGeomJNI.getMLRenderTriSize(squares) - 1)[0];
        assertFails("Illegal_number_of_rows", "renderdrawgeomjni", null, "",
                () -> RenderDrawGeomJNI.getMLRenderData(squares, shortRow));
        assertEquals(UNSET, shortRow[0][0]);
        CPointer line = carrier(RenderFixture.LINE);
        assertFails("Illegal_number_of_rows", "renderdrawgeomjni", null, "",
                () -> RenderDrawGeomJNI.getMLRenderData(line, null));
    }

    @Test
    void aLargeCarrierFillsItsArraysInOneCall() {
        CPointer h = carrier(RenderFixture.BIG_SPHERE);
        int tri = RenderDrawGeomJNI.getMLRenderTriSize(h);
        assertEquals(20448, tri);
        int[][] given = rowsFor(h, 9, 0);
        float[][] xyz = RenderDrawGeomJNI.getMLRenderData(h, given);
        assertEquals(3, xyz.length);
        assertEquals(2 + 71 * 144, xyz[0].length);
        assertEquals(1, given[8][tri - 1]);
        assertEquals(tri, Arrays.stream(given[5]).filter(v -> v != UNSET).count());
    }

    @Test
    void perEntityRowsFollowTheListFromOne() {
        CPointer squares = carrier(RenderFixture.SQUARES);
        assertArrayEquals(new float[][] {{1, 0}, {0, 0}}, RenderDrawGeomJNI.getRenderVertices(squares, 0,
                new int[] {2, 1}));
        assertArrayEquals(new int[][] {{0, 1}}, RenderDrawGeomJNI.getRenderElements(squares, 1, new int[] {1}));
        assertEquals(0, RenderDrawGeomJNI.getRenderVertices(squares, 1, null).length);
        for (int outside : new int[] {0, 9, Integer.MIN_VALUE}) {
            assertEquals("Invalid_function_argument",
                    failure(() -> RenderDrawGeomJNI.getRenderVertices(squares, 0, new int[] {outside})).message);
            assertEquals("Invalid_function_argument",
                    failure(() -> RenderDrawGeomJNI.getRenderElements(squares, 0, new int[] {outside})).message);
        }
        CPointer line = carrier(RenderFixture.LINE);
        assertArrayEquals(new float[][] {{3}}, RenderDrawGeomJNI.getRenderVertices(line, 0, new int[] {3}));
        assertArrayEquals(new int[][] {{0}}, RenderDrawGeomJNI.getRenderElements(line, 0, new int[] {3}));
        assertFails("Invalid_function_argument", "renderdrawgeomjni", null, "",
                () -> RenderDrawGeomJNI.getRenderElements(line, 0, new int[] {4}));
        assertEquals("Unsupported_dimension", failure(() -> RenderDrawGeomJNI.getRenderVertices(line, 1,
                new int[] {1})).message);
    }

    @Test
    void normalsComeFromThreeDimensionalCarriersOnly() {
        assertEquals(0, RenderDrawGeomJNI.getRenderNormals(carrier(RenderFixture.SQUARES), new int[] {1}).length);
        CPointer sphere = carrier(RenderFixture.SPHERE);
        float[][] normals = RenderDrawGeomJNI.getRenderNormals(sphere, new int[] {1});
        assertEquals(1, normals.length);
        assertEquals(RenderDrawGeomJNI.getRenderVertices(sphere, 2, new int[] {1})[0].length, normals[0].length);
        assertArrayEquals(new float[] {0, 0, 1}, Arrays.copyOf(normals[0], 3));
        assertEquals("Invalid_function_argument",
                failure(() -> RenderDrawGeomJNI.getRenderNormals(sphere, new int[] {2})).message);
    }
}
