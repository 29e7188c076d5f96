package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.XmeshModelTest.newModel;
import static tqtest.bridge.XmeshModelTest.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.solver.OptimRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.Xmesh;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;

/** Drivers started on one model from several threads at once, beside shared entries. */
class VnSolverThreadsTest extends NativeLayerTest {
    private static final long WAIT_SECONDS = 240;
    private static final int ROUNDS = 150;

    // Runs every driver in turn; each call runs or is refused at once.
    private static void driveInLoops(CPointer model, AtomicInteger ran) {
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        CPointer solution = SolutionTest.newSolution();
        for (int i = 0; i < ROUNDS; i++) {
            VnSolverTest.Driver driver = VnSolverTest.DRIVERS.get(i % VnSolverTest.DRIVERS.size());
            try {
                driver.entry().call(new Object(), run, model, newProp(), newProp(), solution);
                ran.incrementAndGet();
            } catch (VnNativeException e) {
                assertEquals("Only_one_thread_allowed", e.getLevels().get(0).message);
            }
        }
        Solution.cleanupWS(solution);
        VnRunnable.cleanupWS(run);
        StubLog.calls();
    }

    @Test
    void driversRunOneAtATimeBesideSharedEntries() throws Exception {
        CPointer model = newModel();
        XmeshFixture.resetExclusiveCount();
        StubLog.clear();
        AtomicInteger ran = new AtomicInteger();
        List<Runnable> work = new ArrayList<>();
        for (int t = 0; t < 3; t++) {
            work.add(() -> driveInLoops(model, ran));
        }
        work.add(() -> {
            for (int i = 0; i < ROUNDS; i++) {
                Xmesh.getNDofs(model, i);
            }
            StubLog.calls();
        });
        work.add(() -> {
            CPointer first = newProp();
            CPointer second = newProp();
            for (int i = 0; i < ROUNDS; i++) {
                OptimRunnable.paramOptimSolver(first, second);
            }
            StubLog.calls();
        });
        Together.run(work, WAIT_SECONDS);
        StubLog.calls();
        assertTrue(ran.get() > 0);
        assertEquals(1, XmeshFixture.mostExclusiveAtOnce());
        Xmesh.cleanupWS(model);
        StubLog.clear();
    }
}
