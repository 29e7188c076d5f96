package tqtest;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static tqtest.NativeFailures.assertFails;

import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

// The readers' natives describe the caller's vectors after the call: the counts the reader
// returned (-1 where it returns none), each slot's row read through its pointer, and "!key@line"
// when the reader failed. The slots start as `before` empty ones.
class PinnedArrayTest {
    private static final int SHORTEST = 0;
    private static final int COUNTED = 1;
    private static final int GIVEN = 2;

    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(PinnedArrayTest.class.getClassLoader());
    }

    static Stream<Arguments> doubleReadings() {
        double[][] two = {{1, 2, 3}, {4, 5, 6}};
        double[][] ragged = {{1, 2}, {3}};
        double[][] nullRow = {{1}, null};
        return Stream.of(
                Arguments.of(two, GIVEN, 2, 0, "rows=-1 cols=3 slots=2 [1,2,3] [4,5,6]"),
                Arguments.of(new double[0][], GIVEN, 0, 0, "rows=-1 cols=0 slots=0"),
                Arguments.of(new double[0][], GIVEN, 2, 0, "rows=-1 cols=0 slots=2 [-] [-] !Illegal_number_of_rows@185"),
                Arguments.of(null, GIVEN, 2, 3, "rows=-1 cols=0 slots=3 [-] [-] [-]"),
                Arguments.of(new double[][] {{7}}, GIVEN, 1, 5, "rows=-1 cols=1 slots=1 [7]"),
                Arguments.of(ragged, GIVEN, 2, 0, "rows=-1 cols=2 slots=2 [1,2] [-] !Irregular_number_of_columns@196"),
                Arguments.of(nullRow, GIVEN, 2, 0, "rows=-1 cols=1 slots=2 [1] [-] !JNI_exception@191"),
                Arguments.of(two, COUNTED, 0, 0, "rows=2 cols=3 slots=2 [1,2,3] [4,5,6]"),
                Arguments.of(null, COUNTED, 0, 3, "rows=0 cols=0 slots=3 [-] [-] [-]"),
                Arguments.of(ragged, COUNTED, 0, 0, "rows=2 cols=2 slots=2 [1,2] [-] !Irregular_number_of_columns@254"),
                Arguments.of(nullRow, COUNTED, 0, 0, "rows=2 cols=1 slots=2 [1] [-] !JNI_exception@249"),
                Arguments.of(ragged, SHORTEST, 0, 0, "rows=-1 cols=-1 slots=2 [1,2] [3]"),
                Arguments.of(null, SHORTEST, 0, 3, "rows=-1 cols=-1 slots=0"),
                Arguments.of(nullRow, SHORTEST, 0, 0, "rows=-1 cols=-1 slots=2 [1] [-] !JNI_exception@222"));
    }

    @ParameterizedTest
    @MethodSource("doubleReadings")
    void doubleMatricesArePinnedRowByRow(double[][] m, int form, int nRows, int before, String expected) {
        assertEquals(expected, ConverterNatives.readDoubleRows(m, form, nRows, before));
    }

    static Stream<Arguments> intReadings() {
        int[][] ragged = {{1, 2}, {3}};
        return Stream.of(
                Arguments.of(new int[][] {{1, 2}}, 0, 1, "rows=-1 cols=2 lengths= slots=1 [1,2]"),
                Arguments.of(new int[][] {{1}}, 0, 2, "rows=-1 cols=0 lengths= slots=2 [-] [-] !Illegal_number_of_rows@334"),
                Arguments.of(new int[][] {null}, 0, 1, "rows=-1 cols=0 lengths= slots=1 [-] !JNI_exception@340"),
                Arguments.of(ragged, 0, 2, "rows=-1 cols=2 lengths= slots=2 [1,2] [-] !Irregular_number_of_columns@345"),
                Arguments.of(new int[][] {{1}, {2}}, 1, 0, "rows=2 cols=1 lengths= slots=2 [1] [2]"),
                Arguments.of(new int[][] {null}, 1, 0, "rows=1 cols=0 lengths= slots=1 [-] !JNI_exception@372"),
                Arguments.of(ragged, 1, 0, "rows=2 cols=2 lengths= slots=2 [1,2] [-] !Irregular_number_of_columns@377"),
                Arguments.of(new int[][] {{1, 2, 3}, {4}}, 2, 2, "rows=-1 cols=-1 lengths=3,1 slots=2 [1,2,3] [4]"),
                Arguments.of(new int[][] {{1}}, 2, 2, "rows=-1 cols=-1 lengths=0,0 slots=2 [-] [-] !Illegal_number_of_rows@398"),
                Arguments.of(new int[][] {{1}, null}, 2, 2, "rows=-1 cols=-1 lengths=1,0 slots=2 [1] [-] !JNI_exception@404"),
                Arguments.of(null, 2, 2, "rows=-1 cols=-1 lengths= slots=0"));
    }

    @ParameterizedTest
    @MethodSource("intReadings")
    void intMatricesArePinnedRowByRow(int[][] m, int form, int nRows, String expected) {
        assertEquals(expected, ConverterNatives.readIntRows(m, form, nRows, 0));
    }

    @Test
    void floatMatricesArePinnedRowByRow() {
        assertEquals("cols=2 slots=1 [1.5,2]", ConverterNatives.readFloatRows(new float[][] {{1.5f, 2}}, 1, 0));
        assertEquals("cols=0 slots=2 [-] [-] !Illegal_number_of_rows@303",
                ConverterNatives.readFloatRows(new float[][] {{1}}, 2, 0));
        assertEquals("cols=0 slots=1 [-] !JNI_exception@309", ConverterNatives.readFloatRows(new float[][] {null}, 1, 0));
        assertEquals("cols=1 slots=2 [1] [-] !Irregular_number_of_columns@314",
                ConverterNatives.readFloatRows(new float[][] {{1}, {2, 3}}, 2, 0));
    }

    static Stream<Arguments> sliceReadings() {
        double[][][] two = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
        return Stream.of(
                Arguments.of(two, 2, 2, "cols=2 slices=2 {slots=2 [1,2] [3,4]} {slots=2 [5,6] [7,8]}"),
                Arguments.of(null, 2, 2, "cols=0 slices=1 {slots=0}"),
                Arguments.of(two, 3, 2, "cols=0 slices=3 {slots=0} {slots=0} {slots=0} !Illegal_number_of_rows@274"),
                Arguments.of(new double[][][] {{{1}}, null}, 2, 1,
                        "cols=1 slices=2 {slots=1 [1]} {slots=0} !JNI_exception@280"),
                Arguments.of(new double[][][] {{{1}}, {{2}, {3}}}, 2, 1,
                        "cols=1 slices=2 {slots=1 [1]} {slots=0} !Illegal_number_of_columns@284"),
                Arguments.of(new double[][][] {{{1, 2}}, {{3}}}, 2, 1,
                        "cols=1 slices=2 {slots=1 [1,2]} {slots=1 [3]} !Irregular_number_of_columns@288"),
                Arguments.of(new double[][][] {{{1, 2}, {3}}}, 1, 2,
                        "cols=2 slices=1 {slots=2 [1,2] [-]} !Irregular_number_of_columns@196"));
    }

    @ParameterizedTest
    @MethodSource("sliceReadings")
    void slicesAreReadAsMatricesOfOneShape(double[][][] m, int nSlices, int nRows, String expected) {
        assertEquals(expected, ConverterNatives.readSlices(m, nSlices, nRows, 1));
    }

    @Test
    void matrixShapesAreChecked() {
        ConverterNatives.checkSize(new double[][] {{1, 2}, {3, 4}, {5, 6}}, 3);
        ConverterNatives.checkSize(null, 0);
        assertFails("Illegal_number_of_rows", "vnjarray", 553,
                () -> ConverterNatives.checkSize(new double[][] {{1, 2}, {3, 4}, {5, 6}}, 2));
        assertFails("Illegal_number_of_rows", "vnjarray", 553, () -> ConverterNatives.checkSize(null, 1));
        assertFails("Irregular_number_of_columns", "vnjarray", 562,
                () -> ConverterNatives.checkSize(new double[][] {{1, 2}, {3}}, 2));
        assertFails("JNI_exception", "vnjarray", 558, () -> ConverterNatives.checkSize(new double[][] {{1}, null}, 2));
    }

    @Test
    void aDoubleArrayBecomesAColumn() {
        assertEquals("3x1 1,2,3", ConverterNatives.toColumn(new double[] {1, 2, 3}));
        assertEquals("0x1 ", ConverterNatives.toColumn(new double[0]));
        assertEquals("0x0 ", ConverterNatives.toColumn(null));
    }

    @Test
    void holdersWithModeZeroWriteBack() {
        double[] doubles = {1, 2, 3};
        ConverterNatives.fillDoubles(doubles, 0, 2.5);
        assertArrayEquals(new double[] {2.5, 2.5, 2.5}, doubles);
        float[] floats = {1, 2};
        ConverterNatives.fillFloats(floats, 0, -1.5f);
        assertArrayEquals(new float[] {-1.5f, -1.5f}, floats);
        int[] ints = {1, 2};
        ConverterNatives.fillInts(ints, 0, 7);
        assertArrayEquals(new int[] {7, 7}, ints);
        byte[] bytes = {1, 2, 3, 4};
        ConverterNatives.fillBytes(bytes, 0, (byte) -128);
        assertArrayEquals(new byte[] {-128, -128, -128, -128}, bytes);
    }

    @Test
    void optionalHoldersTakeNullArraysWithoutJniCalls() {
        assertEquals("len=3 sum=6 calls=4", ConverterNatives.sumOptionalDoubles(new double[] {1, 2, 3}));
        assertEquals("len=0 null calls=0", ConverterNatives.sumOptionalDoubles(null));
        assertEquals("len=2 sum=-1 calls=4", ConverterNatives.sumOptionalInts(new int[] {1, -2}));
        assertEquals("len=0 null calls=0", ConverterNatives.sumOptionalInts(null));
    }
}
