package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The queries of a data set: counts, members, slices, extremes and the operations they pass on. */
class PostDataQueryTest extends PostTest {
    private static final double[][] P = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    private static final int[][] T = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}};
    private static final double[][] D = {{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}};

    private CPointer regular() {
        return set(P, T, D, new int[] {1, 1, 2}, new int[] {4, 2});
    }

    @Test
    void countsOfARegularSet() {
        CPointer data = regular();
        Map<String, Function<CPointer, Integer>> counts = Map.of("getSDim", PostData::getSDim, "getNPoints",
                PostData::getNPoints, "getNPointsD", PostData::getNPointsD, "getNElemsT", PostData::getNElemsT,
                "getNRowsT", PostData::getNRowsT, "getNData", PostData::getNData, "getNGroups", PostData::getNGroups);
        Map<String, Integer> expected = Map.of("getSDim", 2, "getNPoints", 4, "getNPointsD", 4, "getNElemsT", 4,
                "getNRowsT", 3, "getNData", 3, "getNGroups", 3);
        expected.forEach((name, value) -> assertEquals(value, counts.get(name).apply(data), name));
        StubLog.setResult("PostData::getNElemsT", "17");
        assertEquals(17, PostData.getNElemsT(data));
        StubLog.setResult("PostData::getElemVolume", "0.125");
        assertEquals(0.125, PostData.getElemVolume(data));
        assertEquals(List.of("PostData::getNElemsT", "PostData::getNElemsT", "PostData::getElemVolume"),
                lines().stream().skip(1).map(line -> line.substring(0, line.indexOf('('))).toList());
    }

    @Test
    void pointsComeFromTheDataWithoutCoordinateRows() {
        CPointer onlyData = set(null, null, new double[][] {{1, 2, 3, 4, 5, 6, 7}, {1}}, null, null);
        assertEquals(7, PostData.getNPoints(onlyData));
        assertEquals(0, PostData.getSDim(onlyData));
        CPointer emptyCoordinates = set(new double[][] {{}, {}}, null, new double[][] {{1, 2}}, null, null);
        assertEquals(0, PostData.getNPoints(emptyCoordinates));
        assertEquals(2, PostData.getNPointsD(emptyCoordinates));
        CPointer nothing = newSet(0, 0);
        assertEquals(0, PostData.getNPoints(nothing));
        assertEquals(0, PostData.getNPointsD(nothing));
        assertEquals(0, PostData.getNData(nothing));
        assertEquals(0, PostData.getNElemsT(nothing));
        assertEquals(0, PostData.getD(nothing, true).length);
        assertEquals(0, PostData.getD(nothing, new int[0]).length);
        assertEquals(0, PostData.getDColumn(nothing, 0).length);
    }

    @Test
    void wholeMembersKeepRowsOfDifferentLengths() {
        double[][] p = {{1, 2, 3}, {}, {4}};
        int[][] t = {{0}, {1, 2, 3, 4}};
        double[][] d = {{}, {5, 6}};
        CPointer data = set(p, t, d, new int[] {9, 8, 7}, new int[] {3});
        assertArrayEquals(p, PostData.getP(data));
        assertArrayEquals(t, PostData.getT(data));
        assertArrayEquals(d, PostData.getD(data, false));
        assertArrayEquals(new int[] {9, 8, 7}, PostData.getGrouping(data));
        assertArrayEquals(new int[] {3}, PostData.getElind(data));
        CPointer empty = newSet(0, 0);
        assertEquals(0, PostData.getP(empty).length);
        assertEquals(0, PostData.getGrouping(empty).length);
    }

    @Test
    void particleMembers() {
        CPointer data = newSet(0, 0);
        PostFixture.fillParticles(data, new double[] {0, 0.5, 1}, new double[][] {{1, 2}, {}, {3}},
                new double[] {1e-3, 0.25, 12.5}, 1000, new int[] {1, 0, 1});
        assertArrayEquals(new double[] {0, 0.5, 1}, PostData.getParttime(data));
        assertArrayEquals(new double[][] {{1, 2}, {}, {3}}, PostData.getPartvel(data));
        assertArrayEquals(new int[] {1, 0, 1}, PostData.getPartstill(data));
        assertEquals(1e-3, PostData.getParthstart(data));
        assertEquals(0.25, PostData.getParthmax(data));
        assertEquals(12.5, PostData.getParttend(data));
        assertEquals(1000, PostData.getPartmaxsteps(data));
        assertTrue(lines().size() == 1);
    }

    @ParameterizedTest(name = "[{0}, {1})")
    @CsvSource({"0, 4", "1, 3", "2, 2", "0, 0", "4, 4"})
    void slicesCopyTheColumnsOfEveryRow(int start, int end) {
        CPointer data = regular();
        double[][] p = PostData.getP(data, start, end);
        int[][] t = PostData.getT(data, start, end);
        double[][] d = PostData.getD3(data, start, end);
        assertEquals(2, p.length);
        assertEquals(3, t.length);
        assertEquals(3, d.length);
        for (int r = 0; r < 3; ++r) {
            if (r < 2) {
                assertArrayEquals(Arrays.copyOfRange(P[r], start, end), p[r]);
            }
            assertArrayEquals(Arrays.copyOfRange(D[r], start, end), d[r]);
            assertArrayEquals(Arrays.copyOfRange(T[r], start, end), t[r]);
        }
        CPointer empty = newSet(0, 0);
        assertEquals(0, PostData.getP(empty, start, end).length);
    }

    @Test
    void selectedAndTransposedData() {
        CPointer data = regular();
        assertArrayEquals(new double[][] {D[2], D[0], D[2]}, PostData.getD(data, new int[] {2, 0, 2}));
        assertEquals(0, PostData.getD(data, new int[0]).length);
        CPointer small = set(null, null, new double[][] {{1, 2, 3}, {4, 5, 6, 7}}, null, null);
        assertArrayEquals(new double[][] {{1, 4}, {2, 5}, {3, 6}}, PostData.getD(small, true));
        assertArrayEquals(new double[][] {{4, 5, 6}}, PostData.getD(small, new int[] {1}));
        assertArrayEquals(new double[] {3, 6}, PostData.getDColumn(small, 2));
        assertArrayEquals(new double[] {11, 21, 31}, PostData.getDColumn(data, 1));
        CPointer emptyFirst = set(null, null, new double[][] {{}, {1, 2}}, null, null);
        assertEquals(0, PostData.getD(emptyFirst, true).length);
        assertArrayEquals(new double[][] {{}, {}}, PostData.getD(emptyFirst, new int[] {1, 0}));
    }

    @ParameterizedTest(name = "[{0}]")
    @CsvSource({"'3, NaN, 1', 1, 3", "'NaN, 3, 1', NaN, NaN", "'-2', -2, -2", "'1, -0.0, 5, -7, 5', -7, 5",
            "'', 1.7976931348623157e308, -1.7976931348623157e308"})
    void extremesOfACoordinateRow(String row, double min, double max) {
        double[] values = row.isEmpty() ? new double[0]
                : Arrays.stream(row.split(", ")).mapToDouble(Double::parseDouble).toArray();
        CPointer data = set(new double[][] {{0}, values}, null, null, null, null);
        assertEquals(min, PostData.getPMin(data, 1));
        assertEquals(max, PostData.getPMax(data, 1));
        assertEquals(0, PostData.getPMin(data, 0));
    }

    @Test
    void operationsReceiveTheirArgumentsAndAnswerWithCannedResults() {
        CPointer data = regular();
        CPointer other = newSet(0, 0);
        String d = PostFixture.token(data);
        String o = PostFixture.token(other);
        StubLog.clear();
        assertEquals(0, PostData.getDataMaxNorm(data, new int[] {2, -1}));
        assertEquals(0, PostData.getDMinMax(data, 1, false).length);
        assertEquals(0, PostData.getPMinMaxNoNaN(data, null).length);
        assertFalse(PostData.isEqualMesh(data, other, 0.5));
        StubLog.setResult("PostData::maxDataNorm", "2.5");
        StubLog.setResult("PostData::getDMinMax", "1,-3.5");
        StubLog.setResult("PostData::getPMinMaxNoNaN", "0,1,4,7");
        StubLog.setResult("PostData::isEqualMesh", "true");
        assertEquals(2.5, PostData.getDataMaxNorm(data, new int[0]));
        assertArrayEquals(new double[] {1, -3.5}, PostData.getDMinMax(data, -4, true));
        assertArrayEquals(new double[] {0, 1, 4, 7}, PostData.getPMinMaxNoNaN(data, new int[] {0, 1}));
        assertTrue(PostData.isEqualMesh(other, data, 1e-9));
        assertEquals(List.of("PostData::maxDataNorm(" + d + ", [2: 2 -1])", "PostData::getDMinMax(" + d + ", 1, [0:], false)",
                "PostData::getPMinMaxNoNaN(" + d + ", [0:], [0:])", "PostData::isEqualMesh(" + d + ", " + o + ", 0.5)",
                "PostData::maxDataNorm(" + d + ", [0:])", "PostData::getDMinMax(" + d + ", -4, [2: 1 -3.5], true)",
                "PostData::getPMinMaxNoNaN(" + d + ", [2: 0 1], [4: 0 1 4 7])",
                "PostData::isEqualMesh(" + o + ", " + d + ", 1.0000000000000001e-09)"), lines());
    }

    @Test
    void aFailingOperationReachesJavaUnchanged() {
        CPointer data = regular();
        StubLog.failOn("PostData::getPMinMaxNoNaN", "vnbase");
        assertStubFailure("PostData::getPMinMaxNoNaN", () -> PostData.getPMinMaxNoNaN(data, new int[] {1}));
        StubLog.failOn("PostData::getDMinMax", "bad_alloc");
        assertFails("Out_of_memory_xmesh_processing", "postdatajni", null, "", () -> PostData.getDMinMax(data, 0, true));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = ';', value = {"getP(-1, 2)", "getP(2, 1)", "getP(0, 5)", "getT(3, 5)", "getT(0, 5)", "getD3(-2, -1)",
            "getD3(0, 5)", "getD rows 3", "getD rows -1", "getDColumn(-1)", "getDColumn(4)", "getPMin(2)", "getPMax(-1)",
            "ragged getD transposed", "ragged getD rows 1", "ragged getDColumn(2)", "ragged getD3(0, 3)"})
    void argumentsOutsideTheRangesAreRefused(String call) {
        CPointer data = regular();
        CPointer ragged = set(null, null, new double[][] {{1, 2, 3}, {4, 5}}, null, null);
        Map<String, Runnable> calls = Map.ofEntries(Map.entry("getP(-1, 2)", () -> PostData.getP(data, -1, 2)),
                Map.entry("getP(2, 1)", () -> PostData.getP(data, 2, 1)),
                Map.entry("getP(0, 5)", () -> PostData.getP(data, 0, 5)),
                Map.entry("getT(3, 5)", () -> PostData.getT(data, 3, 5)),
                Map.entry("getT(0, 5)", () -> PostData.getT(data, 0, 5)),
                Map.entry("getD3(-2, -1)", () -> PostData.getD3(data, -2, -1)),
                Map.entry("getD3(0, 5)", () -> PostData.getD3(data, 0, 5)),
                Map.entry("getD rows 3", () -> PostData.getD(data, new int[] {0, 3})),
                Map.entry("getD rows -1", () -> PostData.getD(data, new int[] {-1})),
                Map.entry("getDColumn(-1)", () -> PostData.getDColumn(data, -1)),
                Map.entry("getDColumn(4)", () -> PostData.getDColumn(data, 4)),
                Map.entry("getPMin(2)", () -> PostData.getPMin(data, 2)),
                Map.entry("getPMax(-1)", () -> PostData.getPMax(data, -1)),
                Map.entry("ragged getD transposed", () -> PostData.getD(ragged, true)),
                Map.entry("ragged getD rows 1", () -> PostData.getD(ragged, new int[] {0, 1})),
                Map.entry("ragged getDColumn(2)", () -> PostData.getDColumn(ragged, 2)),
                Map.entry("ragged getD3(0, 3)", () -> PostData.getD3(ragged, 0, 3)));
        VnNativeException.Level level = failure(calls.get(call)::run);
        assertEquals("Internal_error_xmesh_processing", level.message);
        assertEquals("postdatajni", level.file);
        String entry = call.replace("ragged ", "").split("[ (]")[0];
        assertTrue(level.detail.startsWith(entry + ":"), level.detail);
        assertTrue(level.detail.matches(".*-?\\d.*"), level.detail);
    }
}
