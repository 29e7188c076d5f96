package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.post.PostDataTransformation;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The transformations that compute the result set of their first handle from other sets and numbers. */
class PostDataTransformationTest extends PostTest {
    private static final String SOURCE = "postdatatransformationjni";
    private static final String OP = "PostDataTransformation::";
    private static final int[] I = {-3, 0, 99};
    private static final int[] J = {2, -1};
    private static final double[] U = {0.5, -1};
    private static final double[] V = {1, 2, 3};
    private static final double[][] A = {{1, 2}, {3, 4}};

    /** The result set h, sources s and t and a list l, with the recorder's tokens. */
    record Sets(CPointer h, CPointer s, CPointer t, CPointer[] l, Map<String, String> tokens) {
        String line(String template) {
            return withTokens(OP + template, tokens);
        }

        Sets with(CPointer result, CPointer[] list) {
            return new Sets(result, s, t, list, tokens);
        }
    }

    private Sets sets() {
        CPointer h = newSet(1, 1);
        CPointer s = newSet(2, 2);
        CPointer t = newSet(3, 3);
        CPointer a = newSet(4, 4);
        CPointer b = newSet(5, 5);
        Map<String, String> tokens = Map.of("%h", PostFixture.token(h), "%s", PostFixture.token(s), "%t",
                PostFixture.token(t), "%a", PostFixture.token(a), "%b", PostFixture.token(b));
        StubLog.clear();
        return new Sets(h, s, t, new CPointer[] {a, handle(), b}, tokens);
    }

    private static Arguments entry(String expected, Consumer<Sets> call) {
        return Arguments.of(expected.substring(0, expected.indexOf('(')), call, expected);
    }

    static Stream<Arguments> entries() {
        return Stream.of(
                entry("boundaryGrid(%h, %s, 3, -4, true)", c -> PostDataTransformation.boundaryGrid(c.h(), c.s(), 3, -4, true)),
                entry("extrude(%h, [3: %a null %b], [2: 0.5 -1], 6, false)",
                        c -> PostDataTransformation.extrude(c.h(), c.l(), U, 6, false)),
                entry("grid(%h, [2: 0.5 -1], [0:], 2, [3: -3 0 99], [3: [2: 1 2] [0:] [1: 7]])",
                        c -> PostDataTransformation.grid(c.h(), U, null, 2, I, new double[][] {{1, 2}, null, {7}})),
                entry("histogram(%h, %s, 10, [3: 1 2 3], true)", c -> PostDataTransformation.histogram(c.h(), c.s(), 10, V, true)),
                entry("histogram2D(%h, %s, -1, [2: [2: 1 2] [2: 3 4]], false)",
                        c -> PostDataTransformation.histogram2D(c.h(), c.s(), -1, A, false)),
                entry("mirror(%h, %s, %t, [2: 0.5 -1], [3: 1 2 3], [3: -3 0 99], [2: 2 -1], true, false)",
                        c -> PostDataTransformation.mirror(c.h(), c.s(), c.t(), U, V, I, J, true, false)),
                entry("mirrorField(%h, [0:], 4, [2: 2 -1], [0:], true)",
                        c -> PostDataTransformation.mirrorField(c.h(), null, 4, J, null, true)),
                entry("mirrorProjection(%h, [3: 1 2 3], [2: 0.5 -1])", c -> PostDataTransformation.mirrorProjection(c.h(), V, U)),
                entry("revolve(%h, [3: %a null %b], 0.25, -90, [2: 0.5 -1], [3: 1 2 3], [2: [2: 1 2] [2: 3 4]], true)",
                        c -> PostDataTransformation.revolve(c.h(), c.l(), 0.25, -90, U, V, A, true)),
                entry("revolveCaps(%h, %s, %t, 1.5, 2.5, [0:], [2: 0.5 -1], [0:])",
                        c -> PostDataTransformation.revolveCaps(c.h(), c.s(), c.t(), 1.5, 2.5, null, U, null)),
                entry("sector(%h, [3: %a null %b], 5, 6, false, [3: 1 2 3], [2: [2: 1 2] [2: 3 4]], [3: -3 0 99], [2: 2 -1])",
                        c -> PostDataTransformation.sector(c.h(), c.l(), 5, 6, false, V, A, I, J)),
                entry("sectorField(%h, 7, true, [2: 0.5 -1], [0:], -8, [0:], [3: -3 0 99])",
                        c -> PostDataTransformation.sectorField(c.h(), 7, true, U, null, -8, null, I)));
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("entries")
    void eachEntryHandsItsArgumentsToItsOperation(String operation, Consumer<Sets> call, String expected) {
        Sets sets = sets();
        call.accept(sets);
        assertEquals(List.of(sets.line(expected)), lines());
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("entries")
    void aBadHandleOrListFailsBeforeTheOperation(String operation, Consumer<Sets> call, String expected) {
        Sets sets = sets();
        CPointer emptied = newSet(0, 0);
        PostData.cleanupWSPtr(emptied);
        StubLog.clear();
        CPointer[] withNull = {sets.s(), null};
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(sets.with(handle(), withNull)));
        assertFails("Internal_error_JNI", SOURCE, null, "", () -> call.accept(sets.with(emptied, withNull)));
        if (expected.contains("null")) {
            assertFails("JNI_exception", "vnjarray", null, "", () -> call.accept(sets.with(sets.h(), withNull)));
        }
        assertEquals(List.of(), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, stubkit, ''", "bad_alloc, Out_of_memory_xmesh_processing, " + SOURCE + ", ''",
            "std, Internal_error_xmesh_processing, " + SOURCE + ", op"})
    void aFailingOperationReachesJavaWithItsKey(String kind, String key, String file, String detail) {
        entries().forEach(arguments -> {
            String operation = OP + arguments.get()[0];
            @SuppressWarnings("unchecked")
            Consumer<Sets> call = (Consumer<Sets>) arguments.get()[1];
            Sets sets = sets();
            StubLog.failOn(operation, kind);
            assertFails(key, file, null, detail.equals("op") ? operation : "", () -> call.accept(sets));
        });
    }

    @Test
    void gridLeavesTheJavaArraysAsTheyWere() {
        Sets sets = sets();
        int[] indices = {4, 5};
        double[][] rows = {{1.5}, {2.5, 3.5}};
        PostDataTransformation.grid(sets.h(), null, null, 0, indices, rows);
        PostDataTransformation.grid(sets.h(), null, null, 0, indices, rows);
        assertArrayEquals(new int[] {4, 5}, indices);
        assertArrayEquals(new double[][] {{1.5}, {2.5, 3.5}}, rows);
        String line = sets.line("grid(%h, [0:], [0:], 0, [2: 4 5], [2: [1: 1.5] [2: 2.5 3.5]])");
        assertEquals(List.of(line, line), lines());
    }

    @Test
    void interpolateRunsOnTheHandlesRunOrOnAFreshOne() {
        Sets sets = sets();
        CPointer none = new CPointer();
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        try {
            String runToken = PostFixture.objectOf(run, "run");
            Object runnable = new Object();
            PostDataTransformation.interpolate(sets.h(), sets.s(), null, null);
            PostDataTransformation.interpolate(sets.h(), sets.s(), null, none);
            PostDataTransformation.interpolate(sets.h(), sets.s(), runnable, run);
            List<String> calls = lines();
            assertEquals(3, calls.size());
            String prefix = sets.line("interpolate(%h, %s, ");
            for (String call : calls) {
                assertTrue(call.startsWith(prefix), call);
            }
            assertTrue(!calls.get(0).equals(prefix + runToken + ")") && !calls.get(1).equals(prefix + runToken + ")"));
            assertEquals(prefix + runToken + ")", calls.get(2));
            VnRunnable.initRun(run, false, false);
            VnRunnable.cancel(run);
            StubLog.clear();
            assertFails("Stub_cancelled", "postdatatransformation", null, "",
                    () -> PostDataTransformation.interpolate(sets.h(), sets.s(), runnable, run));
            assertEquals(List.of(prefix + runToken + ")"), lines());
            StubLog.clear();
            assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> PostDataTransformation.interpolate(sets.h(), none, runnable, run));
            assertEquals(List.of(), lines());
        } finally {
            VnRunnable.initRun(run, false, false);
            VnRunnable.cleanupWS(run);
        }
    }
}
