package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.VnNativeUtil;
import com.tolvex.nativejni.teststub.NativeProbe;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * A start-up whose hook fails: TQSTUB_FAIL="op:kind" of the CTest entry arms the failure. The hooks
 * after it never run, the VM is recorded only by the next call, which runs no hook.
 */
class StartupFailureTest {
    private static final List<String> HOOKS = List.of("vnpost::initializePost", "::initializeTolvexGeom",
            "vnsolver::initializeSolver", "vncluster::initializeCluster");

    @Test
    void failedStartupRunsNoHookAgain() {
        String armed = System.getenv("TQSTUB_FAIL");
        String op = armed.substring(0, armed.lastIndexOf(':'));
        String kind = armed.substring(armed.lastIndexOf(':') + 1);
        NativeLayerTest.loadLibraries();

        switch (kind) {
            case "vnbase" -> NativeLayerTest.assertStubFailure(op, VnNativeUtil::initNativeTOLVEX);
            case "std" -> NativeLayerTest.assertFails("Internal_error_initializing_Tolvex_Studio", "VnNativeUtil",
                    null, op, VnNativeUtil::initNativeTOLVEX);
            case "bad_alloc" -> NativeLayerTest.assertFails("Out_of_memory_initializing_Tolvex_Studio",
                    "VnNativeUtil", null, "", VnNativeUtil::initNativeTOLVEX);
            default -> throw new IllegalArgumentException(kind);
        }
        String[] called = HOOKS.subList(0, HOOKS.indexOf(op) + 1).stream().map(h -> h + "()").toArray(String[]::new);
        assertArrayEquals(called, StubLog.calls(), () -> Arrays.toString(StubLog.calls()));
        assertFalse(NativeProbe.isJavaVMRecorded());

        StubLog.clear();
        VnNativeUtil.initNativeTOLVEX();
        assertEquals(0, StubLog.calls().length);
        assertTrue(NativeProbe.isJavaVMRecorded());
    }
}
