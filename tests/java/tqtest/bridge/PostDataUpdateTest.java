package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Direct writes of the members of a data set and the edits of one data row. */
class PostDataUpdateTest extends PostTest {
    private static final double[][] P = {{0, 1}, {2, 3}};
    private static final int[][] T = {{0, 1}};
    private static final double[][] D = {{9, 8}, {7}};
    private static final int[] GROUPING = {1, 2};

    private CPointer filled() {
        return set(P, T, D, GROUPING, null);
    }

    private static List<Object> members(CPointer data) {
        return List.of(PostData.getP(data), PostData.getT(data), PostData.getD(data, false), PostData.getGrouping(data));
    }

    private static void assertMember(Object expected, Object actual, String what) {
        assertTrue(Arrays.deepEquals(new Object[] {expected}, new Object[] {actual}), what);
    }

    static Stream<Arguments> directWrites() {
        return Stream.of(
                Arguments.of("setP", 0, (BiConsumer<CPointer, Object>) (h, v) -> PostData.setP(h, (double[][]) v),
                        new double[][] {{1, 2, 3}, null, {4}}, new double[][] {{1, 2, 3}, {}, {4}}, new double[0][]),
                Arguments.of("setT", 1, (BiConsumer<CPointer, Object>) (h, v) -> PostData.setT(h, (int[][]) v),
                        new int[][] {{0}, {1, 2, 3, 4}, null}, new int[][] {{0}, {1, 2, 3, 4}, {}}, new int[0][]),
                Arguments.of("setD", 2, (BiConsumer<CPointer, Object>) (h, v) -> PostData.setD(h, (double[][]) v),
                        new double[][] {null, {5, 6}, {-1, 0, 1}}, new double[][] {{}, {5, 6}, {-1, 0, 1}}, new double[0][]),
                Arguments.of("setGrouping", 3, (BiConsumer<CPointer, Object>) (h, v) -> PostData.setGrouping(h, (int[]) v),
                        new int[] {7, -1, 0}, new int[] {7, -1, 0}, new int[0]));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("directWrites")
    void directWritesReplaceOneMemberAndCallNothing(String name, int member, BiConsumer<CPointer, Object> write,
            Object given, Object expected, Object empty) {
        CPointer data = filled();
        List<Object> before = members(data);
        StubLog.clear();
        for (Object value : Arrays.asList(given, null)) {
            write.accept(data, value);
            List<Object> after = members(data);
            for (int m = 0; m < 4; ++m) {
                assertMember(m == member ? (value == null ? empty : expected) : before.get(m), after.get(m), name + " member " + m);
            }
        }
        assertEquals(List.of(), lines());
    }

    static Stream<Arguments> rowWrites() {
        return Stream.of(Arguments.of(new double[][] {{1, 2}}, new double[] {3}, 1, new double[][] {{1, 2}, {3}}),
                Arguments.of(new double[][] {{1, 2}}, new double[] {3, 4}, 3, new double[][] {{1, 2}, {}, {}, {3, 4}}),
                Arguments.of(new double[][] {{1, 2}, {5}}, null, 1, new double[][] {{1, 2}, {}}),
                Arguments.of(new double[][] {{1}}, new double[0], 2, new double[][] {{1}, {}, {}}),
                Arguments.of(new double[][] {{1, 2, 3}, {4}}, new double[] {9}, 0, new double[][] {{9}, {4}}),
                Arguments.of(new double[][] {{1}, {4}}, new double[] {7, 8, 9}, 1, new double[][] {{1}, {7, 8, 9}}),
                Arguments.of(new double[0][], new double[] {-1}, 0, new double[][] {{-1}}));
    }

    @ParameterizedTest(name = "[{index}] row {2}")
    @MethodSource("rowWrites")
    void setDRowMakesTheRowHoldTheValues(double[][] data, double[] values, int row, double[][] expected) {
        CPointer set = set(P, null, data, null, null);
        StubLog.clear();
        PostData.setDRow(set, values, row);
        assertArrayEquals(expected, PostData.getD(set, false));
        assertArrayEquals(P, PostData.getP(set));
        assertEquals(List.of(), lines());
    }

    @Test
    void setDRow2FillsOneRow() {
        CPointer set = set(null, null, new double[][] {{}, {1, 2, 3}, {4}}, null, null);
        PostData.setDRow2(set, 0, 5);
        PostData.setDRow2(set, 1, -2.5);
        assertArrayEquals(new double[][] {{}, {-2.5, -2.5, -2.5}, {4}}, PostData.getD(set, false));
    }

    @Test
    void rowsThatCannotBeWrittenAreRefusedWithDataUnchanged() {
        CPointer set = set(null, null, new double[][] {{1, 2}, {3}}, null, null);
        CPointer empty = newSet(0, 0);
        List<Runnable> refused = new ArrayList<>(List.of(() -> PostData.setDRow(set, new double[] {1}, -1),
                () -> PostData.setDRow(set, null, Integer.MIN_VALUE), () -> PostData.setDRow2(set, -1, 0),
                () -> PostData.setDRow2(set, 2, 0), () -> PostData.setDRow2(empty, 0, 1)));
        List<String> indices = List.of("-1", "-2147483648", "-1", "2", "0");
        for (int k = 0; k < refused.size(); ++k) {
            VnNativeException.Level level = failure(refused.get(k)::run);
            assertEquals("Internal_error_xmesh_processing", level.message);
            assertEquals("postdatajni", level.file);
            assertTrue(level.detail.contains(" " + indices.get(k) + " "), level.detail);
        }
        assertArrayEquals(new double[][] {{1, 2}, {3}}, PostData.getD(set, false));
        assertEquals(0, PostData.getNData(empty));
        CPointer noWorkspace = handle();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.setDRow(noWorkspace, null, 0));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.setP(noWorkspace, null));
        PostData.cleanupWSPtr(empty);
        assertFails("Internal_error_JNI", "postdatajni", null, "", () -> PostData.setGrouping(empty, new int[] {1}));
    }
}
