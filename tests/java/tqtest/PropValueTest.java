package tqtest;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.NativeFailures.assertFails;

import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

// Value kinds of the natives: 1-3 one Array<double, N>, 11-13 a vector of `count` of them (array i
// with every extent grown by i and values from 100 i), 0 empty, 20 a string, 21 an Array<int, 1>,
// 22 an empty pointer. Values count up in storage order.
class PropValueTest {
    private static final String NOT_ACCEPTED = "Internal_error_array_processing";

    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(PropValueTest.class.getClassLoader());
    }

    private static double[] countingFrom(int start, int n) {
        return IntStream.range(start, start + n).asDoubleStream().toArray();
    }

    static Stream<Arguments> heldArrays() {
        return Stream.of(
                // kind, extents, count, index, expected extents
                Arguments.of(2, new long[] {3, 2}, 0, -1, new int[] {3, 2}),
                Arguments.of(1, new long[] {0}, 0, -1, new int[] {0}),
                Arguments.of(3, new long[] {2, 3, 4}, 0, -1, new int[] {2, 3, 4}),
                Arguments.of(13, new long[] {1, 2, 3}, 2, 1, new int[] {2, 3, 4}),
                Arguments.of(11, new long[] {4}, 1, 0, new int[] {4}),
                Arguments.of(12, new long[] {1, 1}, 3, 2, new int[] {3, 3}));
    }

    @ParameterizedTest
    @MethodSource("heldArrays")
    void arraysGiveTheirShapeValuesAndAddress(int kind, long[] extents, int count, int index, int[] dims) {
        boolean indexed = index >= 0;
        int n = IntStream.of(dims).reduce(1, (a, b) -> a * b);
        assertArrayEquals(dims, ConverterNatives.heldDims(kind, extents, count, indexed, index));
        assertArrayEquals(countingFrom(indexed ? 100 * index : 0, n),
                ConverterNatives.heldValues(kind, extents, count, indexed, index));
        assertTrue(ConverterNatives.heldAddressIsData(kind, extents, count, indexed, index));
    }

    @Test
    void vectorsGiveTheirLength() {
        assertEquals(2, ConverterNatives.heldCount(13, new long[] {1, 1, 1}, 2));
        assertEquals(0, ConverterNatives.heldCount(11, new long[] {1}, 0));
        assertFails(NOT_ACCEPTED, "vnjarray", 486, () -> ConverterNatives.heldCount(2, new long[] {1, 1}, 0));
    }

    @Test
    void otherValuesAreRefusedAtTheLineOfTheQuestion() {
        long[] e = {1, 1, 1};
        for (int kind : new int[] {0, 20, 21, 22, 11}) {
            assertFails(NOT_ACCEPTED, "vnjarray", 501, () -> ConverterNatives.heldDims(kind, e, 1, false, 0));
            assertFails(NOT_ACCEPTED, "vnjarray", 517, () -> ConverterNatives.heldValues(kind, e, 1, false, 0));
            assertFails(NOT_ACCEPTED, "vnjarray", 533, () -> ConverterNatives.heldAddressIsData(kind, e, 1, false, 0));
        }
        for (int[] kindAndIndex : new int[][] {{0, 0}, {20, 0}, {2, 0}, {12, 1}, {12, -1}}) {
            int kind = kindAndIndex[0];
            int index = kindAndIndex[1];
            assertFails(NOT_ACCEPTED, "vnjarray", 429, () -> ConverterNatives.heldDims(kind, e, 1, true, index));
            assertFails(NOT_ACCEPTED, "vnjarray", 448, () -> ConverterNatives.heldValues(kind, e, 1, true, index));
            assertFails(NOT_ACCEPTED, "vnjarray", 467,
                    () -> ConverterNatives.heldAddressIsData(kind, e, 1, true, index));
        }
    }

    @Test
    void extentsBeyondJavaArraysAreRefused() {
        long[] huge = {2147483648L, 0};
        assertFails("Matrix_too_large_for_JNI_interface", "vnjarray", 489,
                () -> ConverterNatives.heldDims(2, huge, 0, false, 0));
        assertFails("Matrix_too_large_for_JNI_interface", "vnjarray", 489,
                () -> ConverterNatives.heldDims(12, huge, 1, true, 0));
        assertArrayEquals(new double[0], ConverterNatives.heldValues(2, huge, 0, false, 0));
        assertTrue(ConverterNatives.heldAddressIsData(2, huge, 0, false, 0));
    }
}
