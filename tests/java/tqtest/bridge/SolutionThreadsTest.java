package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Solution;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** Threads share one solution through handles of their own, made from proxies, and read it. */
class SolutionThreadsTest extends NativeLayerTest {
    private static final long WAIT_SECONDS = 120;
    private static final int THREADS = 4;
    private static final int ROUNDS = 200;

    // Each round: a handle taken from the shared proxy, shared on through the thread's own proxy
    // into a second handle; both read the t-list and the names, and both are cleaned up.
    private static void shareAndRead(CPointer shared, String[] names) {
        CPointer own = newProxy();
        for (int i = 0; i < ROUNDS; i++) {
            CPointer taken = newSolution();
            Solution.updateFromProxy(taken, shared);
            Solution.initProxy(taken, own);
            CPointer again = newSolution();
            Solution.updateFromProxy(again, own);
            for (CPointer handle : List.of(taken, again)) {
                assertArrayEquals(new double[] {1, 2, 3}, Solution.getTListRe(handle));
                assertArrayEquals(new double[] {-1, -2, -3}, Solution.getTListIm(handle));
                assertArrayEquals(names, Solution.getPName(handle));
            }
            Solution.cleanupWS(taken);
            Solution.cleanupWS(again);
        }
        SerializableProxy.cleanupWS(own);
        // A recorded call last, so that the recorder's lock orders this thread's work before the
        // main thread's cleanup in native code too.
        StubLog.calls();
    }

    @Test
    void handlesOfManyThreadsShareOneSolution() throws Exception {
        StubLog.setResult("Solution::getTList", "1,-1;2,-2,3,-3");
        CPointer first = newSolution();
        String[] names = {"a", "b"};
        Solution.setPName(first, names);
        CPointer shared = newProxy();
        Solution.initProxy(first, shared);
        int watched = XmeshFixture.watch(first, "solution");
        // The recorder's lock, taken here and first thing on each thread, orders the set-up before
        // the threads in native code.
        StubLog.calls();
        List<Runnable> work = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) {
            work.add(() -> {
                StubLog.calls();
                shareAndRead(shared, names);
            });
        }
        Together.run(work, WAIT_SECONDS);
        StubLog.calls();
        assertEquals(2, XmeshFixture.owners(first, "solution"));
        Solution.cleanupWS(first);
        assertTrue(XmeshFixture.alive(watched));
        SerializableProxy.cleanupWS(shared);
        assertFalse(XmeshFixture.alive(watched));
        StubLog.clear();
    }
}
