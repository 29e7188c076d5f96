package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.MatrixExch;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.VMatrixExch;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Dense matrices of property sets moved to and from Java arrays. */
class MatrixExchTest extends PropSetTest {
    private CPointer matrix;

    @BeforeEach
    void makeMatrix() {
        matrix = new CPointer();
        MatrixExch.initWSDim(matrix, new int[] {2, 3}, true);
        MatrixExch.setVal(matrix, new double[] {1, 2, 3, 4, 5, 6});
    }

    @AfterEach
    void freeMatrix() {
        MatrixExch.cleanupWS(matrix);
    }

    private static double[] values(CPointer handle, int n) {
        double[] out = new double[n];
        MatrixExch.getVal(handle, out);
        return out;
    }

    @Test
    void matrixFromDimensions() {
        assertArrayEquals(new int[] {2, 3}, MatrixExch.getDim(matrix));
        assertTrue(MatrixExch.isReal(matrix));
        CPointer zeros = new CPointer();
        MatrixExch.initWSDim(zeros, new int[] {4}, true);
        assertArrayEquals(new double[4], values(zeros, 4));
        MatrixExch.cleanupWS(zeros);
        assertEquals("Internal_error_exch_processing",
                     failure(() -> MatrixExch.initWSDim(new CPointer(), new int[] {1, 2, 3, 4}, true)).message);
    }

    @Test
    void blocksAndWholeTransfers() {
        double[] block = new double[6];
        MatrixExch.getValBlock(matrix, block, 1);
        assertArrayEquals(values(matrix, 6), block);
        double[] tail = new double[2];
        MatrixExch.getValBlock(matrix, tail, 5);
        assertArrayEquals(new double[] {5, 6}, tail);
        MatrixExch.setVal(matrix, new double[] {7, 8});
        MatrixExch.setValBlock(matrix, new double[] {9}, 6);
        assertArrayEquals(new double[] {7, 8, 3, 4, 5, 9}, values(matrix, 6));
        double[] head = {0, 0, 0};
        MatrixExch.getVal(matrix, head);
        assertArrayEquals(new double[] {7, 8, 3}, head);
        MatrixExch.setValBlock(matrix, new double[] {1, 2}, 1);
        assertArrayEquals(new double[] {1, 2, 3, 4, 5, 9}, values(matrix, 6));
    }

    @Test
    void nullAndEmptyArraysMoveNothingWhateverTheStart() {
        MatrixExch.getVal(matrix, null);
        MatrixExch.setVal(matrix, new double[0]);
        MatrixExch.getValBlock(matrix, null, -5);
        MatrixExch.setValBlock(matrix, new double[0], 100);
        MatrixExch.copy(matrix, matrix, 0);
        assertArrayEquals(new double[] {1, 2, 3, 4, 5, 6}, values(matrix, 6));
    }

    static Stream<Arguments> outsideTheStorage() {
        return Stream.of(
                Arguments.of("getVal longer than the storage", (Transfer) (m, a) -> MatrixExch.getVal(m, a), 7),
                Arguments.of("setVal longer than the storage", (Transfer) (m, a) -> MatrixExch.setVal(m, a), 7),
                Arguments.of("block at 0", (Transfer) (m, a) -> MatrixExch.getValBlock(m, a, 0), 1),
                Arguments.of("block past the end", (Transfer) (m, a) -> MatrixExch.getValBlock(m, a, 6), 2),
                Arguments.of("write past the end", (Transfer) (m, a) -> MatrixExch.setValBlock(m, a, 7), 1),
                Arguments.of("copy of -1", (Transfer) (m, a) -> MatrixExch.copy(m, m, -1), 1),
                Arguments.of("copy of 7", (Transfer) (m, a) -> MatrixExch.copy(m, m, 7), 1));
    }

    interface Transfer {
        void run(CPointer matrix, double[] vals);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("outsideTheStorage")
    void runsOutsideTheStorageAreRefusedBeforeAnythingMoves(String what, Transfer transfer, int length) {
        double[] vals = new double[length];
        Arrays.fill(vals, 42);
        assertFails("Index_out_of_bounds_exch_processing", "MatrixExch", null, "", () -> transfer.run(matrix, vals));
        assertArrayEquals(new double[] {1, 2, 3, 4, 5, 6}, values(matrix, 6));
        double[] untouched = new double[length];
        Arrays.fill(untouched, 42);
        assertArrayEquals(untouched, vals);
    }

    @Test
    void copyBetweenHandlesAndOntoItself() {
        CPointer other = new CPointer();
        MatrixExch.initWSDim(other, new int[] {3}, true);
        MatrixExch.copy(other, matrix, 2);
        assertArrayEquals(new double[] {1, 2, 0}, values(other, 3));
        MatrixExch.copy(matrix, matrix, 6);
        assertArrayEquals(new double[] {1, 2, 3, 4, 5, 6}, values(matrix, 6));
        assertEquals("Index_out_of_bounds_exch_processing", failure(() -> MatrixExch.copy(other, matrix, 4)).message);
        MatrixExch.cleanupWS(other);
    }

    @Test
    void complexMatricesMoveInterleavedDoubles() {
        CPointer complex = new CPointer();
        MatrixExch.initWSDim(complex, new int[] {2}, false);
        assertFalse(MatrixExch.isReal(complex));
        MatrixExch.setVal(complex, new double[] {1, 2, 3, 4});
        assertEquals("Index_out_of_bounds_exch_processing", failure(() -> values(complex, 5)).message);
        MatrixExch.toProp(complex, prop, "c");
        assertEquals("Array<complex,1> 2: (1,2) (3,4)", PropFixture.stored(prop, "c"));
        MatrixExch.cleanupWS(complex);
    }

    @Test
    void initFromAPropertyTakesExactCheckedNamesOfAnyType() {
        Prop.set(prop, "m", new double[][] {{1, 2}, {3, 4}});
        Prop.set(prop, "s", "text");
        Prop.init(prop, "tqint", new double[][] {{1}});
        CPointer fromProp = new CPointer();
        MatrixExch.initWSProp(fromProp, prop, "m");
        assertArrayEquals(new int[] {2, 2}, MatrixExch.getDim(fromProp));
        assertArrayEquals(new double[] {1, 3, 2, 4}, values(fromProp, 4));
        MatrixExch.setVal(fromProp, new double[] {9});
        assertArrayEquals(new double[][] {{9, 2}, {3, 4}}, Prop.getArray2DDouble(prop, "m"));
        for (String name : new String[] {"M", "tqint"}) {
            assertEquals("Property_not_given", failure(() -> MatrixExch.initWSProp(new CPointer(), prop, name)).message);
        }
        assertEquals("Property_not_given", failure(() -> MatrixExch.initWSProp(fromProp, prop, "absent")).message);
        assertEquals("Internal_error_JNI", failure(() -> MatrixExch.initWSProp(fromProp, prop, "s")).message);
        CPointer text = new CPointer();
        MatrixExch.initWSProp(text, prop, "s");
        assertFails("Internal_error_exch_processing", "MatrixExch", null, "not a matrix value",
                    () -> MatrixExch.getDim(text));
        MatrixExch.cleanupWS(text);
        MatrixExch.cleanupWS(fromProp);
    }

    @Test
    void toPropTwiceLeavesOneCheckedEntrySharingTheNumbers() {
        MatrixExch.toProp(matrix, prop, "out");
        MatrixExch.toProp(matrix, prop, "out");
        assertArrayEquals(new String[] {"out"}, Prop.getPropNames(prop));
        assertTrue(Prop.isArray2DDouble(prop, "out"));
        MatrixExch.setVal(matrix, new double[] {0});
        assertEquals(0.0, Prop.getArray2DDouble(prop, "out")[0][0]);
    }

    @Test
    void addressAndEmptyHandles() {
        MatrixExch.toProp(matrix, prop, "out");
        assertEquals(PropFixture.address(prop, "out"), Double.doubleToRawLongBits(MatrixExch.getAdr(matrix)));
        CPointer empty = new CPointer();
        MatrixExch.cleanupWS(empty);
        MatrixExch.cleanupWS(empty);
        assertEquals(0, empty.peer);
        for (Executable call : new Executable[] {() -> MatrixExch.getAdr(empty), () -> MatrixExch.getVal(empty, null),
                                                 () -> MatrixExch.toProp(empty, prop, "x")}) {
            assertEquals("Internal_error_JNI", failure(call).message);
        }
    }

    @Test
    void vectorOfMatricesNumberedFromZero() {
        CPointer vector = new CPointer();
        VMatrixExch.initWSLen(vector, 2, 7);
        assertEquals(2, VMatrixExch.getLen(vector));
        assertArrayEquals(new int[] {0, 0}, VMatrixExch.getDim(vector, 0));
        assertTrue(VMatrixExch.isReal(vector, 0));
        VMatrixExch.setDim(vector, new int[] {3}, false, 1);
        assertArrayEquals(new int[] {3}, VMatrixExch.getDim(vector, 1));
        assertFalse(VMatrixExch.isReal(vector, 1));
        VMatrixExch.setVal(vector, new double[] {1, 2, 3, 4, 5, 6}, 1);
        double[] block = new double[2];
        VMatrixExch.getValBlock(vector, block, 1, 3);
        assertArrayEquals(new double[] {3, 4}, block);
        VMatrixExch.setVal(vector, new double[] {9, 9, 9, 9, 9, 9}, 1);
        VMatrixExch.setVal(vector, matrix, 1, 2);
        double[] all = new double[6];
        VMatrixExch.getVal(vector, all, 1);
        assertArrayEquals(new double[] {1, 2, 9, 9, 9, 9}, all);
        assertEquals("Index_out_of_bounds_exch_processing", failure(() -> VMatrixExch.setVal(vector, matrix, 0, 1)).message);
        assertEquals("Index_out_of_bounds_exch_processing",
                     failure(() -> VMatrixExch.getValBlock(vector, new double[1], 1, 7)).message);
        for (int number : new int[] {-1, 2}) {
            VnNativeException.Level level = failure(() -> VMatrixExch.getDim(vector, number));
            assertEquals("Internal_error_exch_processing", level.message);
            assertEquals("matrix index", level.detail);
        }
        assertTrue(Double.doubleToRawLongBits(VMatrixExch.getAdr(vector, 1)) != 0);
        VMatrixExch.toProp(vector, prop, "v");
        CPointer again = new CPointer();
        VMatrixExch.initWSProp(again, prop, "v");
        assertEquals(2, VMatrixExch.getLen(again));
        VMatrixExch.cleanupWS(again);
        VMatrixExch.cleanupWS(vector);
        assertEquals("Internal_error_JNI", failure(() -> VMatrixExch.getLen(vector)).message);
    }
}
