package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.post.PostData;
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

/** The entries that hand their arguments to one operation of the data set: what each operation receives. */
class PostDataForwardingTest extends PostTest {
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
                        c -> PostData.addPoint(c.h(), new double[] {1, 2, 3}, null, -1)));
    }

    @ParameterizedTest(name = "{0}")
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
                "PostData::setDConditional(%h, 0.5, 1, [0:], [0:], %f)");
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
        assertArrayEquals(new double[] {0, 1}, PostFixture.failedForwards(PostData.class, sets.h(), kind));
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
}
