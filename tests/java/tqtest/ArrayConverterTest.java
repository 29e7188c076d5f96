package tqtest;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static tqtest.NativeFailures.assertFails;
import static tqtest.NativeFailures.assertFailsWithPending;

import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

// Every native here runs under a frame that fails the call when a conversion leaves a local
// reference or a pin behind, or calls into the VM with an exception pending.
class ArrayConverterTest {
    private static final String RAGGED = "Irregular_number_of_columns";
    private static final String TOO_SMALL = "Incorrect_size_of_input_argument";
    private static final String FILE = "jniarrayutil";

    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(ArrayConverterTest.class.getClassLoader());
    }

    @Test
    void theFrameNoticesWhatIsLeftBehind() {
        String[][] expected = {{"References", "1"}, {"Pins", "0"}, {"CallsWhilePending", "0"}};
        for (int what = 0; what < 3; what++) {
            int w = what;
            List<VnNativeException.Level> levels =
                    assertThrows(VnNativeException.class, () -> ConverterNatives.leaveBehind(w, new int[1])).getLevels();
            assertEquals("Converter_left_something_behind", levels.get(0).message);
            for (int p = 0; p < 3; p++) {
                assertEquals(expected[p][0], levels.get(0).parameters.get(p)[0]);
                assertEquals(p == what ? "1" : "0", levels.get(0).parameters.get(p)[1], "case " + what);
            }
        }
    }

    static Stream<Arguments> flatInputs() {
        return Stream.of(Arguments.of(new int[] {1, 2, 3}, 5), Arguments.of(new int[] {-1}, 0),
                Arguments.of(new int[0], 2), Arguments.of(null, 2));
    }

    @ParameterizedTest
    @MethodSource("flatInputs")
    void flatArraysComeBackExactly(int[] ints, int before) {
        int[] expected = ints == null ? new int[0] : ints;
        double[] doubles = new double[expected.length];
        for (int i = 0; i < expected.length; i++) doubles[i] = expected[i] + 0.5;
        for (boolean viaArray : new boolean[] {false, true}) {
            assertArrayEquals(expected, ConverterNatives.intsRoundTrip(ints, before, viaArray));
            assertArrayEquals(doubles, ConverterNatives.doublesRoundTrip(ints == null ? null : doubles, before,
                    viaArray));
        }
    }

    @Test
    void everyElementTypeKeepsItsBits() {
        assertAll(
                () -> assertArrayEquals(new float[] {1.5f, -0f, Float.NaN},
                        ConverterNatives.floatsRoundTrip(new float[] {1.5f, -0f, Float.NaN}, 4)),
                () -> assertArrayEquals(new long[] {Long.MIN_VALUE, 1L << 40, Long.MAX_VALUE},
                        ConverterNatives.longsRoundTrip(new long[] {Long.MIN_VALUE, 1L << 40, Long.MAX_VALUE}, 1)),
                () -> assertArrayEquals(new byte[] {-128, 0, 127},
                        ConverterNatives.bytesRoundTrip(new byte[] {-128, 0, 127}, 0)),
                () -> assertArrayEquals(new char[] {0, 'a', 65535},
                        ConverterNatives.charsRoundTrip(new char[] {0, 'a', 65535}, 9)),
                () -> assertArrayEquals(new int[] {-32768, 32767},
                        ConverterNatives.shortsRead(new short[] {-32768, 32767}, 3)),
                () -> assertArrayEquals(new int[] {1, 0}, ConverterNatives.booleansRead(new boolean[] {true, false}, 3)),
                () -> assertArrayEquals(new int[0], ConverterNatives.booleansRead(null, 3)),
                () -> assertArrayEquals(new char[0], ConverterNatives.charsRoundTrip(new char[0], 2)));
    }

    @Test
    void javaRowsSpreadOverColumnMajorStorage() {
        assertArrayEquals(new double[] {2, 3, 1, 4, 2, 5, 3, 6},
                ConverterNatives.doubleStorageOf(new double[][] {{1, 2, 3}, {4, 5, 6}}, 2));
        assertArrayEquals(new int[] {2, 1, 7, 8}, ConverterNatives.intStorageOf(new int[][] {{7}, {8}}, 2));
        double[][][] cube = new double[2][3][4];
        int[][][] intCube = new int[2][3][4];
        double[] storage = new double[3 + 24];
        int[] intStorage = new int[3 + 24];
        storage[0] = intStorage[0] = 2;
        storage[1] = intStorage[1] = 3;
        storage[2] = intStorage[2] = 4;
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 3; j++)
                for (int k = 0; k < 4; k++) {
                    intCube[i][j][k] = 100 * i + 10 * j + k;
                    cube[i][j][k] = intCube[i][j][k];
                    storage[3 + i + 2 * j + 6 * k] = intStorage[3 + i + 2 * j + 6 * k] = intCube[i][j][k];
                }
        assertArrayEquals(storage, ConverterNatives.doubleStorageOf(cube, 3));
        assertArrayEquals(intStorage, ConverterNatives.intStorageOf(intCube, 3));
        assertArrayEquals(cube, ConverterNatives.doubleCubeRoundTrip(cube));
        assertArrayEquals(intCube, ConverterNatives.intCubeRoundTrip(intCube));
    }

    static Stream<Arguments> matrices() {
        return Stream.of(
                // Java input, prefilled rows and columns of 9, result
                Arguments.of(new double[][] {{1, 2}, {3, 4}, {5, 6}}, 0, 0, new double[][] {{1, 2}, {3, 4}, {5, 6}}),
                Arguments.of(null, 2, 2, new double[0][]),
                Arguments.of(new double[0][], 2, 2, new double[0][]),
                Arguments.of(new double[][] {null, null}, 0, 0, new double[][] {{}, {}}),
                Arguments.of(new double[][] {{}, null, {}}, 0, 0, new double[][] {{}, {}, {}}),
                Arguments.of(new double[][] {{1, 2}, null, {5, 6}}, 3, 2, new double[][] {{1, 2}, {9, 9}, {5, 6}}),
                Arguments.of(new double[][] {{1, 2}, {}, {5, 6}}, 3, 2, new double[][] {{1, 2}, {9, 9}, {5, 6}}));
    }

    @ParameterizedTest
    @MethodSource("matrices")
    void matricesComeBackRowByRow(double[][] input, int e1, int e2, double[][] expected) {
        double[][] doubles = ConverterNatives.doubleMatrixRoundTrip(input, e1, e2, 9);
        assertArrayEquals(expected, doubles);
        assertEquals(double[][].class, doubles.getClass());
        int[][] ints = ConverterNatives.intMatrixRoundTrip(toInts(input), e1, e2, 9);
        assertArrayEquals(toInts(expected), ints);
        assertEquals(int[][].class, ints.getClass());
    }

    @Test
    void raggedInputIsRefused() {
        assertAll(
                () -> assertFails(RAGGED, FILE, 690, () -> ConverterNatives.doubleStorageOf(new double[][] {{1, 2}, {3}}, 2)),
                () -> assertFails(RAGGED, FILE, 690, () -> ConverterNatives.intStorageOf(new int[][] {{1}, {2, 3}}, 2)),
                () -> assertFails(RAGGED, FILE, 700,
                        () -> ConverterNatives.doubleStorageOf(new double[][][] {{{1}}, null}, 3)),
                () -> assertFails(RAGGED, FILE, 700,
                        () -> ConverterNatives.intStorageOf(new int[][][] {{{1}, {2}}, {{3}}}, 3)),
                () -> assertFails(RAGGED, FILE, 700,
                        () -> ConverterNatives.doubleStorageOf(new double[][][] {{{1}}, {{2}, {3}}}, 3)),
                () -> assertFails(RAGGED, FILE, 690,
                        () -> ConverterNatives.doubleStorageOf(new double[][][] {{{1}}, {{2, 3}}}, 3)));
        // Rows after a null or empty first row must be null or empty too.
        Object[][] raggedAfterEmpty = {
                {new double[][] {null, {1, 2, 3}}, 2, 690}, {new double[][] {{}, {1, 2, 3}}, 2, 690},
                {new double[][] {{}, {}, {4}}, 2, 690}, {new double[][][] {null, {{1}}}, 3, 700},
                {new double[][][] {{}, {{1}}}, 3, 700}, {new double[][][] {{null, {1}}}, 3, 690},
                {new double[][][] {{{}}, {{1}}}, 3, 690}};
        for (Object[] c : raggedAfterEmpty) {
            Object[] input = (Object[]) c[0];
            int dims = (Integer) c[1];
            int line = (Integer) c[2];
            assertFails(RAGGED, FILE, line, () -> ConverterNatives.doubleStorageOf(input, dims));
            assertFails(RAGGED, FILE, line, () -> ConverterNatives.intStorageOf(toIntsDeep(input), dims));
        }
        // Null and empty innermost rows are skipped.
        assertArrayEquals(new double[][][] {{{1, 2}}, {{0, 0}}},
                ConverterNatives.doubleCubeRoundTrip(new double[][][] {{{1, 2}}, {null}}));
        assertArrayEquals(new double[][][] {{{}, {}}}, ConverterNatives.doubleCubeRoundTrip(new double[][][] {{null, {}}}));
        assertArrayEquals(new double[][][] {{}, {}}, ConverterNatives.doubleCubeRoundTrip(new double[][][] {null, {}}));
        assertArrayEquals(new double[0][][], ConverterNatives.doubleCubeRoundTrip(null));
    }

    @Test
    void arraysBuildFromTheirStorage() {
        assertArrayEquals(new double[][] {{1, 3, 5}, {2, 4, 6}},
                ConverterNatives.doubleMatrixFromStorage(2, 3, new double[] {1, 2, 3, 4, 5, 6}));
        assertArrayEquals(new int[][] {{1, 3, 5}, {2, 4, 6}},
                ConverterNatives.intMatrixFromStorage(2, 3, new int[] {1, 2, 3, 4, 5, 6}));
        assertArrayEquals(new int[0][], ConverterNatives.intMatrixFromStorage(0, 3, new int[0]));
        assertArrayEquals(new int[][] {{}, {}}, ConverterNatives.intMatrixFromStorage(2, 0, new int[0]));
        double[] storage = new double[12];
        for (int n = 0; n < 12; n++) storage[n] = n;
        double[][][] cube = ConverterNatives.doubleCubeFromStorage(2, 3, 2, storage);
        assertEquals(double[][][].class, cube.getClass());
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 3; j++) assertArrayEquals(new double[] {i + 2 * j, i + 2 * j + 6}, cube[i][j]);
        assertArrayEquals(new double[][][] {{{}, {}}}, ConverterNatives.doubleCubeFromStorage(1, 2, 0, new double[0]));
    }

    @Test
    void rowsKeepTheirOwnLengths() {
        int[][] rows = {{1, 2}, {3}, {}};
        assertAll(
                () -> assertArrayEquals(rows, ConverterNatives.intRowsRoundTrip(rows)),
                () -> assertArrayEquals(new int[][] {{1}, {}}, ConverterNatives.intRowsRoundTrip(new int[][] {{1}, null})),
                () -> assertArrayEquals(new int[0][], ConverterNatives.intRowsRoundTrip(null)),
                () -> assertArrayEquals(new double[][] {{1.5}, {}, {2, 3, 4, 5, 6}},
                        ConverterNatives.doubleRowsRoundTrip(new double[][] {{1.5}, {}, {2, 3, 4, 5, 6}})),
                () -> assertArrayEquals(new float[][] {{}, {}, {}},
                        ConverterNatives.floatRowsRoundTrip(new float[][] {{}, {}, {}})),
                () -> assertEquals(float[][].class, ConverterNatives.floatRowsRoundTrip(new float[0][]).getClass()),
                () -> assertArrayEquals(rows, ConverterNatives.sharedIntRows(rows)),
                () -> assertArrayEquals(new double[][] {{}, {2}}, ConverterNatives.sharedDoubleRows(new double[][] {{}, {2}})),
                () -> assertArrayEquals(rows, ConverterNatives.arrayRows(rows)));
        int[][][] matrices = {{{1, 2}, {3, 4}}, {{5}}, {}};
        int[][][] built = ConverterNatives.arrayMatrices(matrices);
        assertArrayEquals(matrices, built);
        assertEquals(int[][][].class, built.getClass());
    }

    @Test
    void stringArraysReadNullElementsAsEmpty() {
        for (boolean wide : new boolean[] {false, true}) {
            assertArrayEquals(new String[] {"a", "", "Grüße"},
                    ConverterNatives.stringsRoundTrip(new String[] {"a", null, "Grüße"}, wide));
            String[][] table = ConverterNatives.stringTableRoundTrip(new String[][] {{"a"}, null, {"b", null}}, wide);
            assertArrayEquals(new String[][] {{"a"}, {}, {"b", ""}}, table);
            assertEquals(String[][].class, table.getClass());
            assertArrayEquals(new String[0], ConverterNatives.stringsRoundTrip(null, wide));
        }
        assertArrayEquals(new String[] {"€"}, ConverterNatives.stringsRoundTrip(new String[] {"€"}, true));
        assertArrayEquals(new String[] {"_"}, ConverterNatives.stringsRoundTrip(new String[] {"€"}, false));
    }

    @Test
    void elementClassesAreNamedBySignature() {
        assertArrayEquals(new String[] {"Z", "B", "S", "C", "I", "J", "F", "D", "java/lang/String", "java/lang/String"},
                ConverterNatives.classSignatures());
        for (int n : new int[] {0, 2}) {
            assertFailsWithPending("java.lang.NoClassDefFoundError", "JNI_exception", FILE, 820,
                    () -> ConverterNatives.missingRows(n));
            assertFailsWithPending("java.lang.NoClassDefFoundError", "JNI_exception", FILE, 736,
                    () -> ConverterNatives.missingTable(n));
        }
    }

    @Test
    void nestedArraysStartWithNullElementsOfTheNamedClass() {
        Object[][] cases = {{1, "java/lang/String", String[][].class}, {1, "I", int[][].class},
                {2, "D", double[][][].class}, {1, "Ljava", null}};
        for (Object[] c : cases) {
            if (c[2] == null) {
                assertFailsWithPending("java.lang.NoClassDefFoundError", "JNI_exception", FILE, 736,
                        () -> ConverterNatives.nestedNullArray((int) c[0], 2, (String) c[1]));
                continue;
            }
            Object[] made = ConverterNatives.nestedNullArray((int) c[0], 3, (String) c[1]);
            assertEquals(c[2], made.getClass());
            assertArrayEquals(new Object[3], made);
        }
        assertEquals(0, ConverterNatives.nestedNullArray(1, 0, "I").length);
    }

    @Test
    void textListsKeepTheirOrderAndOneCharacterPerByte() {
        String[][] lists = ConverterNatives.textListsOfBytes(new byte[][][] {{{'a'}, {'b'}}, {}});
        assertArrayEquals(new String[][] {{"a", "b"}, {}}, lists);
        assertEquals(String[][].class, lists.getClass());
        assertArrayEquals(new String[][] {{"\u00e9"}},
                ConverterNatives.textListsOfBytes(new byte[][][] {{{(byte) 233}}}));
        assertEquals(0, ConverterNatives.textListsOfBytes(new byte[0][][]).length);
    }

    @Test
    void flatValuesGoToTheStartOfExistingArrays() {
        double[] parts = {9, 9, 9, 9};
        ConverterNatives.complexInto(1.5, -2, parts);
        assertArrayEquals(new double[] {1.5, -2, 9, 9}, parts);
        assertFails(TOO_SMALL, FILE, 850, () -> ConverterNatives.complexInto(1, 2, new double[1]));
        assertFails(TOO_SMALL, FILE, 850, () -> ConverterNatives.complexInto(1, 2, null));
        for (boolean viaArray : new boolean[] {false, true}) {
            int[] ints = {9, 9, 9};
            ConverterNatives.intsInto(new int[] {1, 2}, viaArray, ints);
            assertArrayEquals(new int[] {1, 2, 9}, ints);
            double[] doubles = {9, 9};
            ConverterNatives.doublesInto(new double[] {1, 2}, viaArray, doubles);
            assertArrayEquals(new double[] {1, 2}, doubles);
            assertFails(TOO_SMALL, FILE, 850, () -> ConverterNatives.intsInto(new int[] {1, 2}, viaArray, new int[1]));
            assertFails(TOO_SMALL, FILE, 850,
                    () -> ConverterNatives.doublesInto(new double[] {1, 2}, viaArray, null));
        }
        assertEquals(0, ConverterNatives.callsToWriteEmpty(null, null, null));
    }

    private static double[][] nines(int rows, int columns) {
        double[][] m = new double[rows][columns];
        for (double[] row : m) java.util.Arrays.fill(row, 9);
        return m;
    }

    @Test
    void nestedValuesGoToTheStartOfExistingRows() {
        for (boolean viaArray : new boolean[] {false, true}) {
            double[][] target = nines(3, 3);
            ConverterNatives.doubleMatrixInto(new double[][] {{1, 2}, {3, 4}}, viaArray, target);
            assertArrayEquals(new double[][] {{1, 2, 9}, {3, 4, 9}, {9, 9, 9}}, target);
            double[][] values = {{1, 2}, {3, 4}};
            assertAll(
                    () -> assertFails(TOO_SMALL, FILE, 860,
                            () -> ConverterNatives.doubleMatrixInto(values, viaArray, nines(1, 2))),
                    () -> assertFails(TOO_SMALL, FILE, 860, () -> ConverterNatives.doubleMatrixInto(values, viaArray, null)),
                    () -> assertFails(TOO_SMALL, FILE, 850,
                            () -> ConverterNatives.doubleMatrixInto(values, viaArray, new double[][] {{9, 9}, {9}})),
                    () -> assertFails(TOO_SMALL, FILE, 850,
                            () -> ConverterNatives.doubleMatrixInto(values, viaArray, new double[][] {{9, 9}, null})));
        }
        double[][] ragged = nines(2, 2);
        ConverterNatives.doubleMatrixInto(new double[][] {{1}, {2, 3}}, false, ragged);
        assertArrayEquals(new double[][] {{1, 9}, {2, 3}}, ragged);
        float[][] floats = {{9, 9}, {9}, null};
        ConverterNatives.floatRowsInto(new float[][] {{1}, {2}, {}}, floats);
        assertArrayEquals(new float[][] {{1, 9}, {2}, null}, floats);
        int[][] ints = {{9}, {9, 9}};
        ConverterNatives.intRowsInto(new int[][] {{}, {1, 2}}, ints);
        assertArrayEquals(new int[][] {{9}, {1, 2}}, ints);
        assertFails(TOO_SMALL, FILE, 850, () -> ConverterNatives.intRowsInto(new int[][] {{1, 2}}, new int[][] {{9}}));
    }

    @Test
    void cubesGoIntoExistingCubes() {
        double[][][] target = {nines(2, 3), nines(2, 3)};
        ConverterNatives.doubleCubeInto(new double[][][] {{{1, 2}}, {{3, 4}}}, target);
        assertArrayEquals(new double[][][] {{{1, 2, 9}, {9, 9, 9}}, {{3, 4, 9}, {9, 9, 9}}}, target);
        double[][][] values = {{{1, 2}, {3, 4}}};
        assertAll(
                () -> assertFails(TOO_SMALL, FILE, 860,
                        () -> ConverterNatives.doubleCubeInto(values, new double[][][] {nines(1, 2)})),
                () -> assertFails(TOO_SMALL, FILE, 850,
                        () -> ConverterNatives.doubleCubeInto(values, new double[][][] {nines(2, 1)})),
                () -> assertFails(TOO_SMALL, FILE, 860, () -> ConverterNatives.doubleCubeInto(values, new double[1][][])));
    }

    // double[][] or double[][][] as int arrays of the same shape, nulls kept.
    private static Object[] toIntsDeep(Object[] a) {
        if (a instanceof double[][] m) return toInts(m);
        double[][][] cube = (double[][][]) a;
        int[][][] out = new int[cube.length][][];
        for (int i = 0; i < cube.length; i++) out[i] = toInts(cube[i]);
        return out;
    }

    private static int[][] toInts(double[][] m) {
        if (m == null) return null;
        int[][] out = new int[m.length][];
        for (int i = 0; i < m.length; i++) {
            if (m[i] == null) continue;
            out[i] = new int[m[i].length];
            for (int j = 0; j < m[i].length; j++) out[i][j] = (int) m[i][j];
        }
        return out;
    }
}
