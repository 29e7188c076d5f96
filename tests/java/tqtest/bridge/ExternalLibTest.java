package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.ExternalLib;
import java.util.Arrays;
import java.util.List;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The user-library function entries, each passing its double handle first to one operation of ExternalLib. */
class ExternalLibTest extends NativeLayerTest {
    private static final String SOURCE = "externallibjni";

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    private static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }

    /** An entry: the line it records, the result canned for its operation (null: none), the call and what Java gets. */
    record Entry(String line, String canned, Supplier<Object> call, Object result) {
        String op() {
            return line.substring(0, line.indexOf('('));
        }

        public String toString() {
            return line;
        }
    }

    private static Entry entry(String line, String canned, Supplier<Object> call, Object result) {
        return new Entry("ExternalLib::" + line, canned, call, result);
    }

    static Stream<Entry> entries() {
        return Stream.of(
                entry("init(1.5, \"a\u00e9_\")", "-3", () -> ExternalLib.init(1.5, "a\u00e9\u0100"), -3),
                entry("init(2.5, \"\")", null, () -> ExternalLib.init(2.5, null), 0),
                entry("setPath(3.25, \"/lib/\u00e9_.so\")", "7", () -> ExternalLib.setPath(3.25, "/lib/\u00e9\u0101.so"), 7),
                entry("setPath(-1, \"\")", "0", () -> ExternalLib.setPath(-1, null), 0),
                entry("reset(1.5, -4)", "-1", () -> ExternalLib.reset(1.5, -4), -1),
                entry("eval(1.5, -2.25)", "12", () -> ExternalLib.eval(1.5, -2.25), 12),
                entry("eval(-0.5, 0)", null, () -> ExternalLib.eval(-0.5, 0), 0),
                entry("getLastError(9.5)", null, () -> ExternalLib.getLastError(9.5), "no library for handle 9.5"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void eachEntryCallsItsOperationWithTheHandleFirstAndReturnsItsResult(Entry entry) {
        if (entry.canned() != null) {
            StubLog.setResult(entry.op(), entry.canned());
        }
        Object result = entry.call().get();
        assertEquals(List.of(entry.line()), lines());
        assertEquals(entry.result(), result);
    }

    @Test
    void theLastErrorOfAHandleWithAPathIsItsTextAndEmptyIsAnEmptyString() {
        ExternalLib.setPath(4.5, "lib");
        assertEquals("", ExternalLib.getLastError(4.5));
        StubLog.setResult("ExternalLib::getLastError", "failed \u00e9");
        assertEquals("failed \u00e9", ExternalLib.getLastError(4.5));
        assertEquals("no library for handle 4.75", ExternalLib.getLastError(4.75));
        assertEquals("no library for handle -7", ExternalLib.getLastError(-7));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"bad_alloc, Out_of_memory_xmesh_processing, ''", "std, Internal_error_xmesh_processing, op",
            "other, Internal_error_xmesh_processing, ''"})
    void aFailingOperationGivesTheKeysOfTheSourceAndZeroOrNull(String kind, String key, String detail) {
        entries().forEach(entry -> {
            StubLog.failOn(entry.op(), kind);
            assertFails(key, SOURCE, null, detail.equals("op") ? entry.op() : "", () -> entry.call().get());
        });
        Stream.of("init", "setPath", "reset", "getLastError", "eval").forEach(op -> StubLog.failOn("ExternalLib::" + op, kind));
        assertArrayEquals(new int[] {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ExternalLibFixture.resultsOfEach(5.5));
    }

    @Test
    void anOperationsOwnFailureKeepsItsKey() {
        entries().forEach(entry -> {
            StubLog.failOn(entry.op(), "vnbase");
            assertStubFailure(entry.op(), () -> entry.call().get());
        });
    }
}
