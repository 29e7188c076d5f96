package tqtest.bridge;

import static java.util.concurrent.TimeUnit.SECONDS;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;

/** Runs pieces of work on threads of their own, started together. */
final class Together {
    private Together() {}

    /** Each piece on its own thread, all released at once; every thread ends within waitSeconds, without failure. */
    static void run(List<Runnable> work, long waitSeconds) throws InterruptedException {
        Queue<Throwable> failures = new ConcurrentLinkedQueue<>();
        CountDownLatch start = new CountDownLatch(1);
        List<Thread> threads = new ArrayList<>();
        for (Runnable w : work) {
            Thread thread = new Thread(() -> {
                try {
                    assertTrue(start.await(waitSeconds, SECONDS));
                    w.run();
                } catch (Throwable e) {
                    failures.add(e);
                }
            });
            thread.start();
            threads.add(thread);
        }
        start.countDown();
        for (Thread thread : threads) {
            thread.join(SECONDS.toMillis(waitSeconds));
            assertFalse(thread.isAlive());
        }
        assertTrue(failures.isEmpty(), () -> failures.peek().toString());
    }
}
