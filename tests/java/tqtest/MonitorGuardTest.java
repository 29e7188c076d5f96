package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class MonitorGuardTest {
    @BeforeAll
    static void recordVm() {
        MonitorNatives.recordJavaVM();
    }

    @Test
    void nestedGuardsHoldTheMonitorUntilTheOuterOneEnds() {
        assertEquals("1110", MonitorNatives.nestedGuards(new Object()));
    }

    // The levels of a run change only under the runnable's monitor, which the reader holds.
    @Test
    void runLevelsChangeUnderTheMonitorTheReaderHolds() throws Exception {
        Object runnable = new Object();
        AtomicBoolean done = new AtomicBoolean();
        Set<Integer> seen = ConcurrentHashMap.newKeySet();
        Thread reader = new Thread(() -> {
            do {
                synchronized (runnable) {
                    seen.add(MonitorNatives.readRun(runnable));
                }
            } while (!done.get());
        });
        reader.start();
        try {
            MonitorNatives.recordLevels(runnable, 2000);
        } finally {
            done.set(true);
            reader.join();
        }
        // Never a half-changed run: no level count outside the two nested levels, no disagreement.
        assertFalse(seen.isEmpty());
        assertTrue(Set.of(-1, 0, 1, 2).containsAll(seen), seen::toString);
    }

    @Test
    void nativeThreadIsAttachedByTheGuardAndStaysAttached() {
        assertEquals("01100", MonitorNatives.nativeThreadGuard(new Object()));
    }

    // The guard's thread blocks while a Java thread is inside a block synchronized on the object,
    // and runs its action only after that block was left.
    @ParameterizedTest
    @ValueSource(booleans = {false, true})
    void guardWaitsForAJavaSynchronizedBlock(boolean fromAnyThread) throws Exception {
        Object lock = new Object();
        CountDownLatch inside = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        AtomicBoolean left = new AtomicBoolean();
        Thread holder = new Thread(() -> {
            synchronized (lock) {
                inside.countDown();
                awaitQuietly(release);
                left.set(true);
            }
        });
        holder.start();
        inside.await();

        AtomicBoolean ranAfterBlock = new AtomicBoolean();
        Thread guard = new Thread(() -> MonitorNatives.guardAndRun(lock, fromAnyThread,
                                                                  () -> ranAfterBlock.set(left.get())));
        guard.start();
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (guard.getState() != Thread.State.BLOCKED && guard.getState() != Thread.State.TERMINATED
               && System.nanoTime() < deadline) {
            Thread.onSpinWait();
        }
        Thread.State seen = guard.getState();
        release.countDown();
        guard.join();
        holder.join();
        assertEquals(Thread.State.BLOCKED, seen);
        assertTrue(ranAfterBlock.get());
    }

    private static void awaitQuietly(CountDownLatch latch) {
        try {
            latch.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
