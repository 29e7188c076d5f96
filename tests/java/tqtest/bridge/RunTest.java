package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.server.VnRunLog;
import com.tolvex.nativejni.server.VnRunnable;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** Base of the tests that give each case a new run, started with convergence data on. */
abstract class RunTest extends NativeLayerTest {
    final Object runnable = new Object();
    CPointer run;

    @BeforeEach
    void startRun() {
        run = new CPointer();
        VnRunnable.createRunInfo(run);
        VnRunnable.initRun(run, true, false);
    }

    @AfterEach
    void freeRun() {
        VnRunnable.cleanupWS(run);
    }

    /** A stoppable level opened from Java on the run. */
    CPointer runLog(String description) {
        CPointer log = new CPointer();
        VnRunLog.createNativeRunLog(log, run, runnable, description, true);
        return log;
    }
}
