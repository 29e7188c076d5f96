package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The entries that hand their arguments to one operation of the data set: what each operation receives. */
class PostDataForwardingTest extends PostTest {
    private static final String SOURCE = "postdatajni";
    private static final int[] I = {-3, 0, 99};
    private static final int[] J = {2, -1};
    private static final double[][] M = {{1, 2}, null, {3}};

    /** The data set operated on, a source set and a list of handles, and the recorder's tokens of their sets. */
    record Sets(CPointer h, CPointer s, CPointer[] l, Map<String, String> tokens) {
        String line(String template) {
            String line = template;
            for (Map.Entry<String, String> token : tokens.entrySet()) {
                line = line.replace(token.getKey(), token.getValue());
            }
            return line;
        }
    }

    private Sets sets() {
        CPointer h = set(new double[][] {{0, 1}}, null, new double[][] {{4, 5}}, new int[] {1}, null);
        CPointer s = newSet(1, 1);
        CPointer a = newSet(2, 2);
        CPointer b = newSet(3, 3);
        CPointer[] l = {a, handle(), b};
        Map<String, String> tokens = Map.of("%h", PostFixture.token(h), "%s", PostFixture.token(s), "%a",
                PostFixture.token(a), "%b", PostFixture.token(b));
        StubLog.clear();
        return new Sets(h, s, l, tokens);
    }

    private static Arguments forwards(String expected, Consumer<Sets> call) {
        return Arguments.of(expected.substring(0, expected.indexOf('(')), call, expected);
    }

    static Stream<Arguments> forwardingEntries() {
        return Stream.of(forwards("PostData::setNPoints(%h, -7)", c -> PostData.setNPoints(c.h(), -7)),
                forwards("PostData::setD(%h, [3: [2: 1 2] [0:] [1: 3]], [3: -3 0 99], true)",
                        c -> PostData.setD(c.h(), M, I, true)),
                forwards("PostData::setDConditional(%h, -2.25, 4, [2: 2 -1], [0:], false)",
                        c -> PostData.setDConditional(c.h(), -2.25, 4, J, null, false)),
                forwards("PostData::setNData(%h, 0)", c -> PostData.setNData(c.h(), 0)),
                forwards("PostData::setDataProj(%h, [2: 0.5 -1])", c -> PostData.setDataProj(c.h(), new double[] {0.5, -1})),
                forwards("PostData::addPoint(%h, [3: 1 2 3], [0:], -1)",
                        c -> PostData.addPoint(c.h(), new double[] {1, 2, 3}, null, -1)),
                forwards("PostData::removeNaNInfElems(%h, true, false)", c -> PostData.removeNaNInfElems(c.h(), true, false)),
                forwards("PostData::removeOutsideBox(%h, [2: -1 1.5])", c -> PostData.removeOutsideBox(c.h(), new double[] {-1, 1.5})),
                forwards("PostData::filterElems(%h, 3, 0.5)", c -> PostData.filterElems(c.h(), 3, 0.5)),
                forwards("PostData::filterElemsThreshold(%h, %s, -2, [3: -3 0 99], 0.25)",
                        c -> PostData.filterElemsThreshold(c.h(), c.s(), -2, I, 0.25)),
                forwards("PostData::filterPoints(%h, [3: -3 0 99])", c -> PostData.filterPoints(c.h(), I)),
                forwards("PostData::filterPoints(%h, 5, [0:])", c -> PostData.filterPoints2(c.h(), 5, null)),
                forwards("PostData::filterPointsRandom(%h, 10, 0.75)", c -> PostData.filterPointsRandom(c.h(), 10, 0.75)),
                forwards("PostData::filterPoints(%h, 1, -0.5, 2.5)", c -> PostData.filterPoints4(c.h(), 1, -0.5, 2.5)),
                forwards("PostData::filterPoints(%h, \"101\")", c -> PostData.filterPoints5(c.h(), new boolean[] {true, false, true})),
                forwards("PostData::filterData(%h, 1, 2, -4)", c -> PostData.filterData(c.h(), 1, 2, -4)),
                forwards("PostData::filterDataRows(%h, [2: 2 -1])", c -> PostData.filterDataRows(c.h(), J)),
                forwards("PostData::filterParticles(%h, 0.125)", c -> PostData.filterParticles(c.h(), 0.125)),
                forwards("PostData::sortByCoordinate(%h, 2)", c -> PostData.sortByCoordinate(c.h(), 2)),
                forwards("PostData::sortByData(%h, -1)", c -> PostData.sortByData(c.h(), -1)),
                forwards("PostData::decomposeEdgeChains(%h)", c -> PostData.decomposeEdgeChains(c.h())),
                forwards("PostData::delaunay(%h)", c -> PostData.delaunay(c.h())),
                forwards("PostData::createRibbon(%h, 4, 6)", c -> PostData.createRibbon(c.h(), 4, 6)),
                forwards("PostData::generatePointPartition(%h, %s, 3, [2: 2 -1])",
                        c -> PostData.generatePointPartition(c.h(), c.s(), 3, J)),
                forwards("PostData::invertElements(%h)", c -> PostData.invertElements(c.h())),
                forwards("PostData::invertInvertedElements(%h)", c -> PostData.invertInvertedElements(c.h())),
                forwards("PostData::pack(%h, true, false, true, false, [3: -3 0 99])",
                        c -> PostData.pack(c.h(), true, false, true, false, I)),
                forwards("PostData::smoothData(%h, [3: -3 0 99], [0:], true, 0.5)",
                        c -> PostData.smoothData(c.h(), I, null, true, 0.5)),
                forwards("PostData::groupSplit(%h, [3: %a null %b])", c -> PostData.splitByGroup(c.h(), c.l())),
                forwards("PostData::boundary(%h, %s, false, true, false, true)",
                        c -> PostData.boundary(c.h(), c.s(), false, true, false, true)),
                forwards("PostData::scaleElems(%h, %s, -2.25)", c -> PostData.scaleElems(c.h(), c.s(), -2.25)),
                forwards("PostData::scalePoints(%h, 0.5)", c -> PostData.scalePoints(c.h(), 0.5)),
                forwards("PostData::scalePoints(%h, [3: 1 2 -3])", c -> PostData.scalePoints2(c.h(), new double[] {1, 2, -3})),
                forwards("PostData::scaleData(%h, 4)", c -> PostData.scaleData(c.h(), 4)),
                forwards("PostData::scaleData(%h, 1.5, [3: -3 0 99])", c -> PostData.scaleData(c.h(), I, 1.5)),
                forwards("PostData::shiftData(%h, -0.75)", c -> PostData.shiftData(c.h(), -0.75)),
                forwards("PostData::concatSolNum(%h, [2: -1 -1], 3, -4, true, [3: [2: 1 2] [0:] [1: 3]], 9)",
                        c -> PostData.concatSolNum(c.h(), new double[] {5, 6}, 3, -4, true, M, 17, 9)),
                forwards("PostData::concat(%h, [3: %a null %b], false)", c -> PostData.concat(c.h(), c.l(), false)),
                forwards("PostData::concat(%h, 7)", c -> PostData.concat(c.h(), 7)),
                forwards("PostData::embed(%h, 3)", c -> PostData.embed(c.h(), 3)),
                forwards("PostData::affineTransform(%h, [2: [2: 1 2] [2: 3 4]], [2: 0.5 -1])",
                        c -> PostData.affineTransform(c.h(), new double[][] {{1, 2}, {3, 4}}, new double[] {0.5, -1})),
                forwards("PostData::affineTransformD(%h, [0:], [0:], [3: -3 0 99], [2: 2 -1])",
                        c -> PostData.affineTransformD(c.h(), null, null, I, J)),
                forwards("PostData::copyD(%h, %s)", c -> PostData.copyD(c.h(), c.s())),
                forwards("PostData::copyD(%h, %s, [3: -3 0 99])", c -> PostData.copyD(c.h(), c.s(), I)),
                forwards("PostData::copyD(%h, %s, [3: -3 0 99], [0:])", c -> PostData.copyD(c.h(), c.s(), I, null)),
                forwards("PostData::copyD(%h, %s, 1, -2, 3)", c -> PostData.copyD(c.h(), c.s(), 1, -2, 3)),
                forwards("PostData::copyD(%h, [3: %a null %b], %s, 4)", c -> PostData.copyD(c.h(), c.l(), c.s(), 4)),
                forwards("PostData::copyD(%h, [0:], %s, 0)", c -> PostData.copyD(c.h(), null, c.s(), 0)),
                forwards("PostData::copyNormalsToD(%h, 2)", c -> PostData.copyNormalsToD(c.h(), 2)),
                forwards("PostData::copyPtoD(%h, %s, [2: 2 -1])", c -> PostData.copyPtoD(c.h(), c.s(), J)),
                forwards("PostData::copyDtoP(%h, %s, [0:])", c -> PostData.copyDtoP(c.h(), c.s(), null)),
                forwards("PostData::copyP(%h, %s, -1, 5)", c -> PostData.copyP(c.h(), c.s(), -1, 5)),
                forwards("PostData::copyT(%h, %s)", c -> PostData.copyT(c.h(), c.s())),
                forwards("PostData::transposeD(%h, %s)", c -> PostData.transposeD(c.h(), c.s())),
                forwards("PostData::autoFocusRays(%h, [2: -1 -1], [0:], 6, [0:])",
                        c -> PostData.autoFocusRays(c.h(), new double[] {1, 2}, null, 6)),
                forwards("PostData::cylProjection(%h, [1: 1], [2: 0 0.5], 2.5, -0.25, [1: [3: 1 0 0]])",
                        c -> PostData.cylProjection(c.h(), new double[] {1}, new double[] {0, 0.5}, 2.5, -0.25,
                                new double[][] {{1, 0, 0}})),
                forwards("PostData::dataProjection(%h, [2: 2 -1], [3: -3 0 99], false)",
                        c -> PostData.dataProjection(c.h(), J, I, false)));
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("forwardingEntries")
    void eachEntryHandsItsArgumentsToItsOperation(String operation, Consumer<Sets> call, String expected) {
        Sets sets = sets();
        call.accept(sets);
        assertEquals(List.of(sets.line(expected)), lines());
    }

    @ParameterizedTest(name = "flag {0}")
    @CsvSource({"0, false", "1, true", "2, true", "255, true"})
    void aBooleanIsTrueForEveryNonZeroValue(int flag, String expected) {
        Sets sets = sets();
        PostFixture.callWithFlag(PostData.class, sets.h(), sets.s(), sets.l(), flag);
        List<String> templates = List.of("PostData::setD(%h, [0:], [0:], %f)",
                "PostData::setDConditional(%h, 0.5, 1, [0:], [0:], %f)", "PostData::removeNaNInfElems(%h, %f, %f)",
                "PostData::pack(%h, %f, %f, %f, %f, [0:])", "PostData::smoothData(%h, [0:], [0:], %f, 0.5)",
                "PostData::boundary(%h, %s, %f, %f, %f, %f)", "PostData::concatSolNum(%h, [0:], 1, 2, %f, [0:], 3)",
                "PostData::concat(%h, [3: %a null %b], %f)", "PostData::dataProjection(%h, [0:], [0:], %f)");
        assertEquals(templates.stream().map(t -> sets.line(t).replace("%f", expected)).toList(), lines());
    }

    @Test
    void resultsAndEffectsOfTheOperations() {
        Sets sets = sets();
        assertEquals(0, PostData.addPoint(sets.h(), null, null, 0));
        StubLog.setResult("PostData::addPoint", "-12");
        assertEquals(-12, PostData.addPoint(sets.h(), null, null, 0));
        PostData.setNData(sets.h(), 3);
        assertArrayEquals(new double[][] {{4, 5}, {}, {}}, PostData.getD(sets.h(), false));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, stubkit, ''", "bad_alloc, Out_of_memory_xmesh_processing, postdatajni, ''",
            "std, Internal_error_xmesh_processing, postdatajni, PostData::setDConditional"})
    void aFailingOperationReachesJavaWithItsKey(String kind, String key, String file, String detail) {
        Sets sets = sets();
        StubLog.failOn("PostData::setDConditional", kind);
        assertFails(key, file, null, detail, () -> PostData.setDConditional(sets.h(), 1, 2, null, null, true));
        StubLog.setResult("PostData::addPoint", "5");
        StubLog.setResult("PostData::autoFocusRays", "1,2");
        assertArrayEquals(new double[] {0, 1, 1, 1}, PostFixture.failedForwards(PostData.class, sets.h(), kind));
    }

    @Test
    void nothingIsCalledAfterAFailedRead() {
        Sets sets = sets();
        CPointer noWorkspace = handle();
        CPointer emptied = newSet(0, 0);
        PostData.cleanupWSPtr(emptied);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostData.setNPoints(noWorkspace, 1));
        assertFails("Internal_error_JNI", "postdatajni", null, "", () -> PostData.addPoint(emptied, null, null, 1));
        assertEquals(List.of(), lines());
        assertEquals(1, PostData.getNData(sets.h()));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"seventy, 70", "empty, 0", "null, -1"})
    void filterPoints5PassesEveryFlag(String name, int length) {
        Sets sets = sets();
        boolean[] keep = length < 0 ? null : new boolean[length];
        StringBuilder flags = new StringBuilder();
        for (int k = 0; k < Math.max(length, 0); ++k) {
            keep[k] = k % 3 == 0 || k == 64 || k == 69;
            flags.append(keep[k] ? '1' : '0');
        }
        PostData.filterPoints5(sets.h(), keep);
        assertEquals(List.of(sets.line("PostData::filterPoints(%h, \"" + flags + "\")")), lines());
    }

    @Test
    void splitByGroupFillsTheSetsOfTheHandles() {
        CPointer h = set(new double[][] {{0, 1}}, null, null, new int[] {5, 6}, null);
        CPointer first = handle();
        CPointer second = handle();
        PostData.initWSCopy(first, h);
        PostData.initWSCopy(second, h);
        CPointer none = handle();
        List<String> tokens = List.of(PostFixture.token(first), PostFixture.token(second));
        StubLog.clear();
        PostData.splitByGroup(h, null);
        PostData.splitByGroup(h, new CPointer[] {first, none, second});
        String split = PostFixture.token(h);
        assertEquals(List.of("PostData::groupSplit(" + split + ", [0:])",
                "PostData::groupSplit(" + split + ", [3: " + tokens.get(0) + " null " + tokens.get(1) + "])"), lines());
        assertEquals(tokens, List.of(PostFixture.token(first), PostFixture.token(second)));
        assertArrayEquals(new int[] {0}, PostData.getGrouping(first));
        assertArrayEquals(new int[] {2}, PostData.getGrouping(second));
        assertArrayEquals(new int[] {5, 6}, PostData.getGrouping(h));
        assertArrayEquals(new double[][] {{0, 1}}, PostData.getP(first));
        assertEquals(0, none.peer);
    }

    private static Arguments twoHandles(String name, BiConsumer<CPointer, CPointer> call) {
        return Arguments.of(name, call);
    }

    static Stream<Arguments> twoHandleEntries() {
        return Stream.of(twoHandles("filterElemsThreshold", (h, s) -> PostData.filterElemsThreshold(h, s, 1, I, 0.5)),
                twoHandles("generatePointPartition", (h, s) -> PostData.generatePointPartition(h, s, 1, I)),
                twoHandles("boundary", (h, s) -> PostData.boundary(h, s, true, true, true, true)),
                twoHandles("scaleElems", (h, s) -> PostData.scaleElems(h, s, 2)),
                twoHandles("copyD", (h, s) -> PostData.copyD(h, s)), twoHandles("copyD rows", (h, s) -> PostData.copyD(h, s, I)),
                twoHandles("copyD rows to rows", (h, s) -> PostData.copyD(h, s, I, J)),
                twoHandles("copyD numbers", (h, s) -> PostData.copyD(h, s, 1, 2, 3)),
                twoHandles("copyD list", (h, s) -> PostData.copyD(h, new CPointer[0], s, 1)),
                twoHandles("copyPtoD", (h, s) -> PostData.copyPtoD(h, s, I)), twoHandles("copyDtoP", (h, s) -> PostData.copyDtoP(h, s, J)),
                twoHandles("copyP", (h, s) -> PostData.copyP(h, s, 0, 1)), twoHandles("copyT", (h, s) -> PostData.copyT(h, s)),
                twoHandles("transposeD", (h, s) -> PostData.transposeD(h, s)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("twoHandleEntries")
    void theHandleOfTheSetIsReadBeforeTheSource(String name, BiConsumer<CPointer, CPointer> call) {
        Sets sets = sets();
        CPointer noWorkspace = handle();
        CPointer emptied = newSet(0, 0);
        PostData.cleanupWSPtr(emptied);
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(noWorkspace, emptied));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> call.accept(emptied, noWorkspace));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> call.accept(sets.h(), emptied));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(sets.h(), noWorkspace));
        assertEquals(List.of(), lines());
    }

    @Test
    void aNullElementOfAListFailsBeforeTheCall() {
        Sets sets = sets();
        CPointer[] withNull = {sets.s(), null};
        assertFails("JNI_exception", "vnjarray", null, "", () -> PostData.splitByGroup(sets.h(), withNull));
        assertFails("JNI_exception", "vnjarray", null, "", () -> PostData.concat(sets.h(), withNull, true));
        assertFails("JNI_exception", "vnjarray", null, "", () -> PostData.copyD(sets.h(), withNull, handle(), 1));
        assertEquals(List.of(), lines());
    }

    @Test
    void javaArraysStayAsTheyWereAndTheFocusComesBack() {
        Sets sets = sets();
        double[] values = {5, 6};
        double[] first = {1, 2, 3};
        double[] second = {4};
        PostData.concatSolNum(sets.h(), values, 1, 2, false, null, Integer.MIN_VALUE, 3);
        PostData.concatSolNum(sets.h(), values, 1, 2, false, null, 0, 3);
        assertEquals(lines().get(0), lines().get(1));
        assertArrayEquals(new double[0], PostData.autoFocusRays(sets.h(), first, second, 2));
        StubLog.setResult("PostData::autoFocusRays", "1.5,2");
        assertArrayEquals(new double[] {1.5, 2}, PostData.autoFocusRays(sets.h(), first, second, 2));
        assertEquals(sets.line("PostData::autoFocusRays(%h, [3: -1 -1 -1], [1: -1], 2, [2: 1.5 2])"), lines().get(3));
        assertArrayEquals(new double[] {5, 6}, values);
        assertArrayEquals(new double[] {1, 2, 3}, first);
        assertArrayEquals(new double[] {4}, second);
    }
}
