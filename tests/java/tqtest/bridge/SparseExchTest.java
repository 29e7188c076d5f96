package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.SparseExch;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** One sparse matrix built from triplets, stored into property sets and read back. */
class SparseExchTest extends PropSetTest {
    private static final String OUT_OF_BOUNDS = "Index_out_of_bounds_exch_processing";

    /** The 3 by 4 matrix [0 6 0 0; 0 0 0 3+5i; 1 0 7i 0]. */
    private CPointer matrix;

    @BeforeEach
    void buildMatrix() {
        matrix = new CPointer();
        SparseExch.initWSDim(matrix, 3, 4, 5, true);
        SparseExch.addSparseMatrixVals(matrix, new int[] {2, 0, 1, 0}, new int[] {0, 1, 3, 1}, new double[] {1, 2, 3, 4},
                                       true);
        assertTrue(SparseExch.isReal(matrix));
        SparseExch.addSparseMatrixVals(matrix, new int[] {1, 2}, new int[] {3, 2}, new double[] {5, 7}, false);
    }

    @AfterEach
    void freeMatrix() {
        SparseExch.cleanupSparseExch(matrix);
    }

    private static int[][] indices(CPointer handle) {
        int[][] idx = new int[2][(int) SparseExch.getNnz(handle)];
        SparseExch.getIdx(handle, idx);
        return idx;
    }

    private static double[] reals(CPointer handle) {
        double[] out = new double[(int) SparseExch.getNnz(handle)];
        SparseExch.getReal(handle, out);
        return out;
    }

    private static double[] imags(CPointer handle) {
        double[] out = new double[(int) SparseExch.getNnz(handle)];
        SparseExch.getImag(handle, out);
        return out;
    }

    @Test
    void entriesWholeAndInBlocks() {
        assertFalse(SparseExch.isReal(matrix));
        assertEquals(3, SparseExch.getM(matrix));
        assertEquals(4, SparseExch.getN(matrix));
        assertEquals(4, SparseExch.getNnz(matrix));
        assertArrayEquals(new int[][] {{2, 0, 2, 1}, {0, 1, 2, 3}}, indices(matrix));
        assertArrayEquals(new double[] {1, 6, 0, 3}, reals(matrix));
        assertArrayEquals(new double[] {0, 0, 7, 5}, imags(matrix));

        int[][] pairs = {{-1, -1, -1}, {-1, -1, -1}};
        SparseExch.getIdxBlock(matrix, pairs, 2, 2);
        assertArrayEquals(new int[][] {{0, 2, -1}, {1, 2, -1}}, pairs);
        double[] parts = new double[2];
        SparseExch.getRealBlock(matrix, parts, 3, 2);
        assertArrayEquals(new double[] {0, 3}, parts);
        SparseExch.getImagBlock(matrix, parts, 3, 2);
        assertArrayEquals(new double[] {7, 5}, parts);
    }

    @Test
    void storageThroughItsAddresses() {
        assertArrayEquals(new long[] {0, 1, 2, 3, 4}, PropFixture.countsAt(SparseExch.getColPtr(matrix), 5));
        assertArrayEquals(new long[] {2, 0, 2, 1}, PropFixture.countsAt(SparseExch.getRow(matrix), 4));
        assertArrayEquals(new double[] {1, 0, 6, 0, 0, 7, 3, 5}, PropFixture.doublesAt(SparseExch.getAdr(matrix), 8));
        CPointer real = new CPointer();
        SparseExch.initWSDim(real, 2, 2, 0, true);
        SparseExch.addSparseMatrixVals(real, new int[] {1}, new int[] {0}, new double[] {4}, true);
        assertArrayEquals(new double[] {4}, PropFixture.doublesAt(SparseExch.getAdr(real), 1));
        SparseExch.cleanupSparseExch(real);
    }

    @Test
    void storedAndOpenedAgainAtOnce() {
        SparseExch.toProp(matrix, prop, "tqsparse");
        CPointer again = new CPointer();
        SparseExch.initWSProp(again, prop, "tqsparse");
        assertEquals(SparseExch.getM(matrix), SparseExch.getM(again));
        assertEquals(SparseExch.getN(matrix), SparseExch.getN(again));
        assertEquals(SparseExch.getNnz(matrix), SparseExch.getNnz(again));
        assertArrayEquals(imags(matrix), imags(again));
        SparseExch.addSparseMatrixVals(matrix, new int[] {0}, new int[] {0}, new double[] {9}, true);
        assertEquals(4, SparseExch.getNnz(again), "the stored copy keeps its entries");
        SparseExch.cleanupSparseExch(again);
        SparseExch.cleanupSparseExch(again);
    }

    static Stream<Arguments> refusedTriplets() {
        return Stream.of(
                Arguments.of("row equal to M", new int[] {3}, new int[] {0}, new double[] {1}, "Invalid_values_in_row_vector"),
                Arguments.of("row of -1", new int[] {-1}, new int[] {0}, new double[] {1}, "Invalid_values_in_row_vector"),
                Arguments.of("bad row and bad column", new int[] {0, 5}, new int[] {9, 0}, new double[] {1, 1},
                             "Invalid_values_in_row_vector"),
                Arguments.of("column equal to N", new int[] {0}, new int[] {4}, new double[] {1},
                             "Invalid_values_in_column_vector"),
                Arguments.of("null rows", null, new int[] {0}, new double[] {1}, OUT_OF_BOUNDS),
                Arguments.of("null columns", new int[] {0}, null, new double[] {1}, OUT_OF_BOUNDS),
                Arguments.of("null values", new int[] {0}, new int[] {0}, null, OUT_OF_BOUNDS),
                Arguments.of("fewer columns", new int[] {0, 1}, new int[] {0}, new double[] {1, 1}, OUT_OF_BOUNDS),
                Arguments.of("more values, bad row", new int[] {7}, new int[] {0}, new double[] {1, 1}, OUT_OF_BOUNDS));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusedTriplets")
    void refusedTripletsLeaveTheMatrix(String what, int[] rows, int[] cols, double[] vals, String key) {
        assertFails(key, "SparseExch", null, "", () -> SparseExch.addSparseMatrixVals(matrix, rows, cols, vals, true));
        assertArrayEquals(new double[] {1, 6, 0, 3}, reals(matrix));
        assertArrayEquals(new int[][] {{2, 0, 2, 1}, {0, 1, 2, 3}}, indices(matrix));
    }

    @Test
    void emptyTripletsChangeNothing() {
        SparseExch.addSparseMatrixVals(matrix, new int[0], new int[0], new double[0], true);
        assertArrayEquals(new double[] {1, 6, 0, 3}, reals(matrix));
        assertFalse(SparseExch.isReal(matrix));
    }

    interface Read {
        void run(CPointer matrix);
    }

    static Stream<Arguments> refusedTables() {
        return Stream.of(
                Arguments.of("three rows", (Read) m -> SparseExch.getIdx(m, new int[3][4]), "Illegal_number_of_rows"),
                Arguments.of("rows of k and k + 1", (Read) m -> SparseExch.getIdx(m, new int[][] {new int[4], new int[5]}),
                             "Irregular_number_of_columns"),
                Arguments.of("null table", (Read) m -> SparseExch.getIdx(m, null), OUT_OF_BOUNDS),
                Arguments.of("rows shorter than nnz", (Read) m -> SparseExch.getIdx(m, new int[2][3]), OUT_OF_BOUNDS),
                Arguments.of("rows shorter than the block", (Read) m -> SparseExch.getIdxBlock(m, new int[2][1], 1, 2),
                             OUT_OF_BOUNDS),
                Arguments.of("negative block", (Read) m -> SparseExch.getIdxBlock(m, new int[2][1], 1, -1), OUT_OF_BOUNDS),
                Arguments.of("null out", (Read) m -> SparseExch.getReal(m, null), OUT_OF_BOUNDS),
                Arguments.of("out shorter than nnz", (Read) m -> SparseExch.getImag(m, new double[3]), OUT_OF_BOUNDS),
                Arguments.of("out shorter than the block", (Read) m -> SparseExch.getRealBlock(m, new double[1], 2, 2),
                             OUT_OF_BOUNDS),
                Arguments.of("block past the stored entries", (Read) m -> SparseExch.getImagBlock(m, new double[9], 4, 2),
                             "Internal_error_exch_processing"),
                Arguments.of("block at 0", (Read) m -> SparseExch.getIdxBlock(m, new int[2][2], 0, 1),
                             "Internal_error_exch_processing"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusedTables")
    void tablesAndArraysAreCheckedBeforeTheLibraryWrites(String what, Read read, String key) {
        assertEquals(key, failure(() -> read.run(matrix)).message);
    }

    @Test
    void handlesAndProperties() {
        assertEquals("Internal_error_JNI", failure(() -> SparseExch.initWSDim(matrix, 1, 1, 0, true)).message);
        assertEquals(3, SparseExch.getM(matrix));
        Prop.set(prop, "n", 5);
        CPointer other = new CPointer();
        assertFails("Internal_error_property_processing", "prop", null,
                    "get<>: Property \"n\" does not have type Sparse", () -> SparseExch.initWSProp(other, prop, "n"));
        assertEquals(0, other.peer);
        assertEquals("Property_not_given", failure(() -> SparseExch.initWSProp(other, prop, "absent")).message);
        for (int[] size : new int[][] {{-1, 2, 0}, {2, -1, 0}, {2, 2, -1}}) {
            assertEquals("Internal_error_exch_processing",
                         failure(() -> SparseExch.initWSDim(other, size[0], size[1], size[2], true)).message);
            assertEquals(0, other.peer);
        }
        SparseExch.cleanupSparseExch(other);
        for (Executable call : new Executable[] {() -> SparseExch.getColPtr(other), () -> SparseExch.getNnz(other),
                                                 () -> SparseExch.toProp(other, prop, "x")}) {
            assertEquals("Internal_error_JNI", failure(call).message);
        }
    }
}
