package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.SolutionTest.callsOf;
import static tqtest.bridge.SolutionTest.newSolution;
import static tqtest.bridge.XmeshModelTest.newProxy;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.xmesh.Solution;
import com.tolvex.nativejni.xmesh.SolutionBlock;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** Threads take handles on one block of a solution in every way there is and clean them up. */
class SolutionBlockThreadsTest extends NativeLayerTest {
    private static final long WAIT_SECONDS = 120;
    private static final int THREADS = 4;
    private static final int ROUNDS = 200;

    // Each round: a handle from the solution, one from the kept handle's workspace, one from the
    // shared proxy, and one from the thread's own proxy; all on the block, all cleaned up.
    private static void takeAndRelease(CPointer solution, CPointer kept, CPointer shared, long block) {
        CPointer own = newProxy();
        for (int i = 0; i < ROUNDS; i++) {
            CPointer taken = new CPointer();
            SolutionBlock.getSolutionBlock(taken, solution, 0);
            CPointer fromPeer = new CPointer();
            SolutionBlock.getSolutionBlock2(fromPeer, kept.peer);
            SolutionBlock.updateFromProxy(fromPeer, shared);
            SolutionBlock.initProxy(taken, own);
            CPointer fromOwn = new CPointer();
            SolutionBlock.getSolutionBlock2(fromOwn, fromPeer.peer);
            SolutionBlock.updateFromProxy(fromOwn, own);
            for (CPointer handle : List.of(taken, fromPeer, fromOwn)) {
                assertEquals(block, XmeshFixture.address(handle, "block"));
                SolutionBlock.cleanupWS(handle);
            }
        }
        SerializableProxy.cleanupWS(own);
        // A recorded call last, so that the recorder's lock orders this thread's work before the
        // main thread's cleanup in native code too.
        StubLog.calls();
    }

    @Test
    void handlesOfManyThreadsShareOneBlockWhichDiesOnceAfterItsLastOwner() throws Exception {
        CPointer solution = newSolution();
        SolutionFixture.putBlocks(solution, 1);
        CPointer kept = new CPointer();
        SolutionBlock.getSolutionBlock(kept, solution, 0);
        CPointer shared = newProxy();
        SolutionBlock.initProxy(kept, shared);
        long block = XmeshFixture.address(kept, "block");
        String token = XmeshFixture.token(kept, "block");
        int watched = XmeshFixture.watch(kept, "block");
        StubLog.clear();
        List<Runnable> work = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) {
            work.add(() -> {
                // The recorder's lock, taken by clear above and here, orders the set-up before the work.
                StubLog.calls();
                takeAndRelease(solution, kept, shared, block);
            });
        }
        Together.run(work, WAIT_SECONDS);
        StubLog.calls();
        String destroyed = "SolutionBlockData::~SolutionBlockData(" + token + ")";
        assertEquals(3, XmeshFixture.owners(kept, "block"));
        SolutionBlock.cleanupWS(kept);
        SerializableProxy.cleanupWS(shared);
        assertTrue(XmeshFixture.alive(watched));
        assertFalse(List.of(StubLog.calls()).contains(destroyed));
        Solution.cleanupWS(solution);
        assertFalse(XmeshFixture.alive(watched));
        assertEquals(List.of(destroyed), callsOf("SolutionBlockData::~SolutionBlockData"));
        StubLog.clear();
    }
}
