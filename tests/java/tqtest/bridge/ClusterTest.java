package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.cluster.Cluster;
import com.tolvex.nativejni.teststub.NativeProbe;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The twenty entries of the cluster channel against a cluster of one node. */
class ClusterTest extends NativeLayerTest {
    private static final int[] FIRST = {1, 2};
    private static final int[] SECOND = {3};

    // Every test starts with empty loopback queues and an empty log.
    @BeforeEach
    void drainQueuesAndClearLog() {
        while (Cluster.recvByteArray(0).length > 0) {}
        while (Cluster.recvCommandByteArray(0).length > 0) {}
        StubLog.clear();
    }

    private static Arguments call(String entry, Supplier<Object> run, Object result, String... calls) {
        return Arguments.of(entry, run, result, calls);
    }

    private static Supplier<Object> effect(Runnable run) {
        return () -> {
            run.run();
            return null;
        };
    }

    // One row per entry: what the entry returns and what reached the cluster library.
    static Stream<Arguments> entries() {
        return Stream.of(
                call("sendByteArray", effect(() -> Cluster.sendByteArray(new byte[] {1, 2, 3}, 7)), null,
                     "vncluster::sendJByteVec([3: 1 2 3], 7)"),
                call("recvByteArray", () -> Cluster.recvByteArray(5), new byte[0], "vncluster::recvJByteVec([0:], 5)"),
                call("sendCommandByteArray", effect(() -> Cluster.sendCommandByteArray(null, 2)), null,
                     "vncluster::sendCommandJByteVec([0:], 2)"),
                call("recvCommandByteArray", () -> Cluster.recvCommandByteArray(4), new byte[0],
                     "vncluster::recvCommandJByteVec([0:], 4)"),
                call("allGatherIntArray", () -> Cluster.allGatherIntArray(9), new int[] {9},
                     "vncluster::allGatherJIntVec([0:], 9)"),
                call("allGatherByteArray", () -> Cluster.allGatherByteArray(new byte[] {4, -5}, FIRST, SECOND),
                     new byte[] {4, -5}, "vncluster::allGatherJByteVec([0:], [2: 4 -5], [2: 1 2], [1: 3])"),
                call("waitForWorkSignalNative", effect(Cluster::waitForWorkSignalNative), null,
                     "vncluster::waitForJNIWork()"),
                call("getCommandType", Cluster::getCommandType, 0, "vncluster::getJNICommandType()"),
                call("sendWorkSignal", effect(Cluster::sendWorkSignal), null, "vncluster::sendJNIWorkSignal()"),
                call("sendCommandType", effect(() -> Cluster.sendCommandType(0)), null,
                     "vncluster::sendJNICommandType(0)"),
                call("getNodeID", Cluster::getNodeID, 0, "vncluster::getJNINodeNr()"),
                call("getNumberNodes", Cluster::getNumberNodes, 1, "vncluster::getJNINrNodes()"),
                call("pushLibComm", () -> Cluster.pushLibComm(-3), 1, "vncluster::pushJNILibComm(-3)"),
                call("popLibComm", effect(Cluster::popLibComm), null, "vncluster::popJNILibComm()"),
                call("initializeMPIIO", () -> Cluster.initializeMPIIO("io\u00e9\u20ac"), true,
                     "vncluster::initMPIIO(\"io\\u00E9\\u20AC\")", "vncluster::useMPIIO()"),
                call("setClusterRootOnlyOp", effect(() -> Cluster.setClusterRootOnlyOp(false)), null,
                     "vncluster::setClusterRootOnlyOpJNI(false)"),
                call("getClusterRootOnlyOp", Cluster::getClusterRootOnlyOp, false,
                     "vncluster::getClusterRootOnlyOpJNI()"),
                call("gatherErrorByteArray", () -> Cluster.gatherErrorByteArray(null, null, SECOND), new byte[0],
                     "vncluster::gatherErrorJByteVec([0:], [0:], [0:], [1: 3])"),
                call("gatherErrorIntArray", () -> Cluster.gatherErrorIntArray(-1), new int[] {-1},
                     "vncluster::gatherErrorJIntVec([0:], -1)"),
                call("gatherOutErrorByteArray",
                     effect(() -> Cluster.gatherOutErrorByteArray(new byte[] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})), null,
                     "vncluster::gatherOutErrorJByteVec([10: 0 1 2 3 4 5 6 7])"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entries")
    void entryPassesItsArgumentsAndHandsTheResultBack(String entry, Supplier<Object> run, Object result,
                                                      String[] calls) {
        Object answer = run.get();
        if (result instanceof byte[] bytes) {
            assertArrayEquals(bytes, (byte[]) answer);
        } else if (result instanceof int[] ints) {
            assertArrayEquals(ints, (int[]) answer);
        } else {
            assertEquals(result, answer);
        }
        assertArrayEquals(calls, StubLog.calls());
        assertArrayEquals(new int[] {1, 2}, FIRST);
        assertArrayEquals(new int[] {3}, SECOND);
        Cluster.popLibComm();  // leaves the stack of the cluster library empty again
    }

    @Test
    void sentBytesComeBackPerChannelInOrder() {
        Cluster.sendByteArray(new byte[] {1, 2, 3}, 0);
        Cluster.sendByteArray(new byte[] {4}, 0);
        Cluster.sendCommandByteArray(new byte[] {9}, 0);
        assertArrayEquals(new byte[] {9}, Cluster.recvCommandByteArray(0));
        assertArrayEquals(new byte[] {1, 2, 3}, Cluster.recvByteArray(0));
        assertArrayEquals(new byte[] {4}, Cluster.recvByteArray(0));
        assertArrayEquals(new byte[0], Cluster.recvByteArray(0));
        assertArrayEquals(new byte[0], Cluster.recvCommandByteArray(0));
    }

    @Test
    void storedStateIsReportedBack() {
        assertEquals(1, Cluster.pushLibComm(10));
        assertEquals(2, Cluster.pushLibComm(11));
        Cluster.popLibComm();
        Cluster.popLibComm();
        Cluster.popLibComm();
        assertEquals(1, Cluster.pushLibComm(12));
        Cluster.popLibComm();
        Cluster.sendCommandType(6);
        assertEquals(6, Cluster.getCommandType());
        Cluster.sendCommandType(0);
        Cluster.setClusterRootOnlyOp(true);
        assertTrue(Cluster.getClusterRootOnlyOp());
        Cluster.setClusterRootOnlyOp(false);
        assertFalse(Cluster.getClusterRootOnlyOp());
        assertFalse(Cluster.initializeMPIIO(""));
        assertFalse(Cluster.initializeMPIIO(null));
        Cluster.sendWorkSignal();
        Cluster.waitForWorkSignalNative();
        Cluster.waitForWorkSignalNative();
    }

    // One row per entry: the operation that fails in it and the line of the entry.
    static Stream<Arguments> failures() {
        return Stream.of(
                Arguments.of("vncluster::sendJByteVec", 44, effect(() -> Cluster.sendByteArray(new byte[1], 0))),
                Arguments.of("vncluster::recvJByteVec", 60, (Supplier<Object>) () -> Cluster.recvByteArray(0)),
                Arguments.of("vncluster::sendCommandJByteVec", 78, effect(() -> Cluster.sendCommandByteArray(null, 0))),
                Arguments.of("vncluster::recvCommandJByteVec", 95,
                             (Supplier<Object>) () -> Cluster.recvCommandByteArray(0)),
                Arguments.of("vncluster::gatherOutErrorJByteVec", 114,
                             effect(() -> Cluster.gatherOutErrorByteArray(null))),
                Arguments.of("vncluster::gatherErrorJIntVec", 131,
                             (Supplier<Object>) () -> Cluster.gatherErrorIntArray(0)),
                Arguments.of("vncluster::gatherErrorJByteVec", 154,
                             (Supplier<Object>) () -> Cluster.gatherErrorByteArray(null, null, null)),
                Arguments.of("vncluster::allGatherJIntVec", 171, (Supplier<Object>) () -> Cluster.allGatherIntArray(0)),
                Arguments.of("vncluster::allGatherJByteVec", 194,
                             (Supplier<Object>) () -> Cluster.allGatherByteArray(null, FIRST, SECOND)),
                Arguments.of("vncluster::waitForJNIWork", 211, effect(Cluster::waitForWorkSignalNative)),
                Arguments.of("vncluster::getJNICommandType", 225, (Supplier<Object>) Cluster::getCommandType),
                Arguments.of("vncluster::sendJNIWorkSignal", 241, effect(Cluster::sendWorkSignal)),
                Arguments.of("vncluster::sendJNICommandType", 256, effect(() -> Cluster.sendCommandType(0))),
                Arguments.of("vncluster::getJNINodeNr", 270, (Supplier<Object>) Cluster::getNodeID),
                Arguments.of("vncluster::getJNINrNodes", 285, (Supplier<Object>) Cluster::getNumberNodes),
                Arguments.of("vncluster::pushJNILibComm", 300, (Supplier<Object>) () -> Cluster.pushLibComm(0)),
                Arguments.of("vncluster::popJNILibComm", 316, effect(Cluster::popLibComm)),
                Arguments.of("vncluster::getClusterRootOnlyOpJNI", 330,
                             (Supplier<Object>) Cluster::getClusterRootOnlyOp),
                Arguments.of("vncluster::setClusterRootOnlyOpJNI", 345,
                             effect(() -> Cluster.setClusterRootOnlyOp(false))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failures")
    void failureArrivesWithTheEntrysLine(String op, int line, Supplier<Object> run) {
        StubLog.failOn(op, "std");
        assertFails("Internal_error_in_TOLVEX_Cluster", "Cluster", line, op, run::get);
        StubLog.failOn(op, "bad_alloc");
        assertFails("Out_of_memory_in_TOLVEX_Cluster", "Cluster", line, "", run::get);
        StubLog.failOn(op, "other");
        assertFails("Internal_error_in_TOLVEX_Cluster", "Cluster", line, "", run::get);
        StubLog.failOn(op, "vnbase");
        assertStubFailure(op, run::get);
    }

    @Test
    void mpiIOFailuresUseTheExtendedMeshKeys() {
        for (String op : new String[] {"vncluster::initMPIIO", "vncluster::useMPIIO"}) {
            StubLog.failOn(op, "std");
            assertFails("Internal_error_xmesh_processing", "Cluster", 356, op, () -> Cluster.initializeMPIIO("x"));
            StubLog.failOn(op, "bad_alloc");
            assertFails("Out_of_memory_xmesh_processing", "Cluster", 356, "", () -> Cluster.initializeMPIIO("x"));
        }
        Cluster.initializeMPIIO("");
    }

    @Test
    void failedEntriesReturnTheirFailureValues() {
        StubLog.failOn("vncluster::getJNINrNodes", "std");
        assertArrayEquals(new int[] {1, 1}, NativeProbe.callClusterEntry("getNumberNodes"));
        StubLog.failOn("vncluster::getJNINodeNr", "std");
        assertArrayEquals(new int[] {0, 1}, NativeProbe.callClusterEntry("getNodeID"));
        StubLog.failOn("vncluster::useMPIIO", "std");
        assertArrayEquals(new int[] {0, 1}, NativeProbe.callClusterEntry("initializeMPIIO"));
        Cluster.initializeMPIIO("");
    }
}
