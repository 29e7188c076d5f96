package tqtest.bridge;

import static java.util.concurrent.TimeUnit.SECONDS;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import org.junit.jupiter.api.Test;

/** Geometry queries from several Java threads at once, each round on fresh handles. */
class GeomThreadsTest extends GeomTestBase {
    private static final int THREADS = 8;
    private static final int ROUNDS = 400;
    private static final long WAIT_SECONDS = 120;

    /** A fresh block, a virtual geometry over another fresh block and two copies of it that share that block. */
    private CPointer[] freshRound() {
        CPointer virtual = fresh();
        Geom3.createVirtual(virtual, 3);
        Geom3.initVirtual(virtual, geometry(GeomFixture.BLOCK));
        CPointer first = fresh();
        CPointer second = fresh();
        Geom.duplicateVirtual(virtual, first);
        Geom.duplicateVirtual(virtual, second);
        return new CPointer[] {geometry(GeomFixture.BLOCK), virtual, first, second};
    }

    @Test
    void scalesOfFreshRealAndVirtualBlocksFromEightThreads() throws InterruptedException {
        double alone = Geom.getGScale(freshRound()[0]);
        CPointer[][] rounds = new CPointer[ROUNDS][];
        for (int r = 0; r < ROUNDS; ++r) rounds[r] = freshRound();
        double[][][] seen = new double[THREADS][ROUNDS][];
        // Every round starts on all threads at once; half the threads ask the fresh block first, the
        // others the virtual geometry, whose copies share its block.
        CyclicBarrier nextRound = new CyclicBarrier(THREADS);
        List<Runnable> work = new ArrayList<>();
        for (int t = 0; t < THREADS; ++t) {
            int self = t;
            work.add(() -> {
                for (int r = 0; r < ROUNDS; ++r) {
                    try {
                        nextRound.await(WAIT_SECONDS, SECONDS);
                    } catch (Exception e) {
                        throw new AssertionError(e);
                    }
                    CPointer[] handles = rounds[r];
                    double[] scales = new double[handles.length];
                    for (int k = 0; k < handles.length; ++k) {
                        int g = (self % 2 + k) % handles.length;
                        scales[g] = Geom.getGScale(handles[g]);
                    }
                    seen[self][r] = scales;
                }
            });
        }
        Together.run(work, WAIT_SECONDS);
        for (int t = 0; t < THREADS; ++t)
            for (int r = 0; r < ROUNDS; ++r)
                for (int g = 0; g < seen[t][r].length; ++g)
                    assertEquals(alone, seen[t][r][g], "thread " + t + " round " + r + " handle " + g);
    }
}
