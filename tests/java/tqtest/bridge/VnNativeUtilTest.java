package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.VnNativeUtil;
import com.tolvex.nativejni.teststub.NativeProbe;
import com.tolvex.nativejni.teststub.StubLog;
import java.lang.management.ManagementFactory;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Start-up, environment, CPU time, the heap stubs and the cluster shutdown entries. */
class VnNativeUtilTest extends NativeLayerTest {
    private static String[] startupCalls;

    @BeforeAll
    static void keepStartupCalls() {
        startupCalls = StubLog.calls();
    }

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    @Test
    void startupRunsTheFourHooksOnceInOrderAndRecordsTheVM() {
        assertArrayEquals(new String[] {"vnpost::initializePost()", "::initializeTolvexGeom()",
                                        "vnsolver::initializeSolver()", "vncluster::initializeCluster()"},
                          startupCalls);
        assertTrue(NativeProbe.isJavaVMRecorded());
        VnNativeUtil.initNativeTOLVEX();
        assertArrayEquals(new String[0], StubLog.calls());
        assertTrue(NativeProbe.isJavaVMRecorded());
    }

    // The CTest entry sets TQ_TEST_EMPTY to "", TQ_TEST_LATIN1 to the byte 0xE9, TQ_TEST_UTF8 to
    // the bytes 0xC3 0xA9 and TQ_TEST_WIDE_NAME to "wide".
    static Stream<Arguments> environment() {
        return Stream.of(Arguments.of("TQ_TEST_UNSET_VARIABLE", null), Arguments.of("TQ_TEST_EMPTY", ""),
                Arguments.of("TQ_TEST_LATIN1", "\u00e9"), Arguments.of("TQ_TEST_UTF8", "\u00c3\u00a9"),
                Arguments.of("TQ_TEST_WIDE\u0100NAME", "wide"), Arguments.of("TQ_TEST_EMPTY=", null),
                Arguments.of(null, null));
    }

    @ParameterizedTest
    @MethodSource("environment")
    void getEnvReadsTheVariableByteForByte(String name, String expected) {
        assertEquals(expected, VnNativeUtil.getEnv(name));
    }

    @Test
    void cpuTimeFollowsTheProcessUserAndSystemTime() {
        var os = (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();
        var thread = ManagementFactory.getThreadMXBean();
        double before = VnNativeUtil.getCpuTime();
        double process = os.getProcessCpuTime() * 1e-9;
        long spinUntil = thread.getCurrentThreadCpuTime() + 200_000_000L;
        while (thread.getCurrentThreadCpuTime() < spinUntil) {
            Thread.onSpinWait();
        }
        double after = VnNativeUtil.getCpuTime();
        assertTrue(before > 0.0);
        assertTrue(Math.abs(process - before) < 0.5, () -> "getrusage " + before + " against " + process);
        assertTrue(after >= before + 0.19, () -> before + " then " + after);
    }

    @ParameterizedTest
    @ValueSource(ints = {0, -1, 42})
    void heapStubsGiveFixedAnswers(int ignored) {
        assertEquals(0, VnNativeUtil.heapCount(ignored));
        assertEquals(1, VnNativeUtil.heapAllocationReport(ignored));
        assertEquals(1, VnNativeUtil.heapFindLeaksOnExitJNI(ignored));
        VnNativeUtil.heapDump(ignored);
        assertArrayEquals(new String[0], StubLog.calls());
    }

    @Test
    void solutionFactoryGoesToTheSolverLibraryAndItsResultBack() {
        Object factory = new Object();
        assertSame(factory, VnNativeUtil.attachSolutionFactory(factory));
        assertSame(factory, VnNativeUtil.attachSolutionFactory(factory));
        assertNull(VnNativeUtil.attachSolutionFactory(null));
        String[] calls = StubLog.calls();
        assertEquals(3, calls.length);
        assertTrue(calls[0].matches("solutil::getTempSolFactory\\(#\\d+\\)"), calls[0]);
        assertEquals(calls[0], calls[1]);
        assertEquals("solutil::getTempSolFactory(null)", calls[2]);
    }

    @Test
    void clusterShutdownEntriesReachTheClusterLibrary() {
        VnNativeUtil.finalizeNativeCluster();
        VnNativeUtil.abortNativeCluster();
        assertArrayEquals(new String[] {"vncluster::finalizeCluster()", "vncluster::abortCluster()"},
                          StubLog.calls());
    }

    static Stream<Arguments> shutdownFailures() {
        Runnable finalize = VnNativeUtil::finalizeNativeCluster;
        Runnable abort = VnNativeUtil::abortNativeCluster;
        return Stream.of(
                Arguments.of("vncluster::finalizeCluster", "std", finalize,
                             "Internal_error_finalizing_Tolvex_Studio", "vncluster::finalizeCluster"),
                Arguments.of("vncluster::finalizeCluster", "bad_alloc", finalize,
                             "Out_of_memory_finalizing_Tolvex_Studio", ""),
                Arguments.of("vncluster::abortCluster", "std", abort, "Internal_error_aborting_Tolvex_Studio",
                             "vncluster::abortCluster"),
                Arguments.of("vncluster::abortCluster", "other", abort, "Internal_error_aborting_Tolvex_Studio", ""),
                Arguments.of("vncluster::abortCluster", "bad_alloc", abort, "Out_of_memory_aborting_Tolvex_Studio",
                             ""));
    }

    @ParameterizedTest
    @MethodSource("shutdownFailures")
    void shutdownFailuresArriveUnderTheirOwnKeys(String op, String kind, Runnable entry, String key, String detail) {
        StubLog.failOn(op, kind);
        assertFails(key, "VnNativeUtil", null, detail, entry::run);
    }

    @Test
    void shutdownSystemFailurePassesUnchanged() {
        StubLog.failOn("vncluster::finalizeCluster", "vnbase");
        assertStubFailure("vncluster::finalizeCluster", VnNativeUtil::finalizeNativeCluster);
    }
}
