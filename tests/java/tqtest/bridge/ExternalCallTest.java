package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.ExternalCall;
import java.util.Objects;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Functions of the test user library called with numbers, strings and arrays. */
class ExternalCallTest extends NativeLayerTest {
    static final String LIBRARY = "libtquserlib.so";

    private CPointer library;

    @BeforeEach
    void open() {
        library = new CPointer();
        ExternalCall.initWS(library, LIBRARY);
    }

    @AfterEach
    void cleanup() {
        ExternalCall.cleanupWS(library);
    }

    private long call(String function, int[] kinds, long[] longs, double[] doubles, Object... arguments) {
        return ExternalCall.externalMethodCall(library, function, false, kinds, longs, doubles, arguments);
    }

    /** function(array, n) with n the length of the array. */
    private long callOnArray(String function, int kind, Object array, int n) {
        return call(function, new int[] {kind, 1}, new long[] {0, n}, null, array, null);
    }

    @Test
    void numbersArePassedByPosition() {
        assertEquals(42, call("tq_answer", null, null, null));
        int[] middle = {2};
        assertEquals(123, call("tq_digits_dpd", new int[] {2, 9, 2}, null, new double[] {1, 0, 3}, null, middle, null));
    }

    @Test
    void everyArrayKindIsCopiedBack() {
        Object[][] cases = {
            {6, "tq_not_booleans", new boolean[] {true, false, true}, new boolean[] {false, true, false}, 2L},
            {7, "tq_twice_bytes", new byte[] {1, -2, 3}, new byte[] {2, -4, 6}, 2L},
            {8, "tq_twice_shorts", new short[] {1000, -2, 3}, new short[] {2000, -4, 6}, 1001L},
            {9, "tq_twice_ints", new int[] {1, -2, 3}, new int[] {2, -4, 6}, 2L},
            {11, "tq_twice_longs", new long[] {1L << 40, 1}, new long[] {1L << 41, 2}, (1L << 40) + 1},
            {13, "tq_twice_floats", new float[] {1.5f, -2}, new float[] {3, -4}, -1L},
            {15, "tq_twice_doubles", new double[] {0.25, 3}, new double[] {0.5, 6}, 3L},
        };
        for (Object[] c : cases) {
            Object array = c[2];
            long result = callOnArray((String) c[1], (Integer) c[0], array, java.lang.reflect.Array.getLength(array));
            assertTrue(Objects.deepEquals(c[3], array), "kind " + c[0]);
            assertEquals(c[4], result, "kind " + c[0]);
        }
    }

    @Test
    void rowsAreCopiedBackRowByRow() {
        int[][] ints = {{1, 2}, {}, null, {3}};
        int[] lengths = {2, 0, 0, 1};
        assertEquals(6, call("tq_twice_int_rows", new int[] {10, 1, 9}, new long[] {0, 4}, null, ints, null, lengths));
        assertArrayEquals(new int[][] {{2, 4}, {}, null, {6}}, ints);
        double[][] doubles = {{0.5}, {1, 2}};
        assertEquals(3, call("tq_twice_double_rows", new int[] {16, 1, 9}, new long[] {0, 2}, null, doubles, null,
                             new int[] {1, 2}));
        assertArrayEquals(new double[][] {{1}, {2, 4}}, doubles);
    }

    @Test
    void emptyAndNullArraysPassOnlyTheirGuard() {
        int[] empty = {};
        assertEquals(0, callOnArray("tq_twice_ints", 9, empty, 0));
        assertEquals(0, callOnArray("tq_twice_ints", 9, null, 0));
        assertEquals(0, call("tq_twice_int_rows", new int[] {10, 1, 9}, new long[] {0, 0}, null, null, null, null));
    }

    @Test
    void stringsInBothWidths() {
        assertEquals(3, call("tq_length", new int[] {4}, null, null, "abc"));
        assertEquals(0xE9 + '_', call("tq_code_sum", new int[] {4}, null, null, "\u00e9\u20ac"),
                     "8-bit: a character above U+00FF becomes '_'");
        assertEquals(0xE9 + 0x20AC, ExternalCall.externalMethodCall(library, "tq_wide_code_sum", true, new int[] {4},
                                                                    null, null, new Object[] {"\u00e9\u20ac"}));
    }

    @Test
    void stringTablesTakeWhatTheFunctionWrote() {
        for (boolean wide : new boolean[] {false, true}) {
            String function = wide ? "tq_upper_wide_texts" : "tq_upper_texts";
            String same = "KEPT";
            String[] texts = {"ab\u00e9", null, same};
            assertEquals(1, ExternalCall.externalMethodCall(library, function, wide, new int[] {12, 1, 1},
                                                            new long[] {0, 3, 0}, null, new Object[] {texts, null, null}));
            assertArrayEquals(new String[] {"AB\u00e9", null, "KEPT"}, texts, "a null entry left null");
            assertSame(same, texts[2], "an unchanged text keeps its element");
            ExternalCall.externalMethodCall(library, function, wide, new int[] {12, 1, 1}, new long[] {0, 3, 1}, null,
                                            new Object[] {texts, null, null});
            assertArrayEquals(new String[] {"AB\u00e9", "filled", "KEPT"}, texts, "the function's own text");
            assertEquals(0, ExternalCall.externalMethodCall(library, function, wide, new int[] {12, 1, 1},
                                                            new long[] {0, 0, 0}, null, new Object[] {null, null, null}));
        }
    }

    @Test
    void refusedCallsCallNothingAndChangeNoArray() {
        int[] values = {1};
        int[] seven = {9, 1, 0, 0, 0, 0, 0};
        Object[][] cases = {
            {"Too_many_arguments_in_function_call", null,
             (Executable) () -> call("tq_twice_ints", seven, new long[] {0, 1, 0, 0, 0, 0, 0}, null, values, null, null,
                                     null, null, null, null)},
            {"Error_in_external_function", "91",
             (Executable) () -> call("tq_twice_ints", new int[] {9, 1, 0}, new long[] {0, 1}, null, values, null)},
            {"Error_in_external_function", "226",
             (Executable) () -> call("tq_twice_ints", new int[] {9, 5}, new long[] {0, 1}, null, values, new int[] {1})},
            {"Error_in_external_function", null,
             (Executable) () -> call("tq_twice_ints", new int[] {9, 1}, new long[] {0}, null, values, null)},
            {"Error_in_external_function", null,
             (Executable) () -> call("tq_digits_dpd", new int[] {2, 9, 2}, null, new double[] {1, 0}, null, values, null)},
            {"Error_in_external_function", null,
             (Executable) () -> call("tq_twice_ints", new int[] {9, 1}, new long[] {0, 1}, null, new double[] {1}, null)},
            {"Error_in_external_function", null,
             (Executable) () -> call("tq_twice_ints", new int[] {9, 4}, new long[] {0, 1}, null, values, new int[] {1})},
            {"Symbol_not_found", null, (Executable) () -> call("tq_no_such_function", null, null, null)},
        };
        for (Object[] c : cases) {
            var level = failure((Executable) c[2]);
            assertEquals(c[0], level.message);
            if (c[1] != null) {
                assertEquals("externalcalljni", level.file);
                assertEquals(c[1], level.line);
            }
            assertArrayEquals(new int[] {1}, values, (String) c[0]);
        }
    }

    @Test
    void handlesOpenCloseAndCleanUp() {
        assertEquals("Internal_error_JNI", failure(() -> ExternalCall.initWS(library, LIBRARY)).message);
        assertEquals(42, call("tq_answer", null, null, null), "the first library stays");
        ExternalCall.close(library);
        ExternalCall.close(library);
        assertEquals("Error_in_external_function", failure(() -> call("tq_answer", null, null, null)).message);
        ExternalCall.cleanupWS(library);
        ExternalCall.cleanupWS(library);
        assertEquals(0, library.peer);
        assertEquals("Internal_error_JNI", failure(() -> ExternalCall.close(library)).message);
        assertEquals("Failed_to_load_library", failure(() -> ExternalCall.initWS(library, "libtq_missing.so")).message);
        assertEquals(0, library.peer);
    }
}
