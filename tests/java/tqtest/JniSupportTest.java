package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class JniSupportTest {
    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(JniSupportTest.class.getClassLoader());
        SupportNatives.initIDs();
    }

    private static VnNativeException.Level only(VnNativeException e) {
        assertEquals(1, e.getLevels().size());
        return e.getLevels().get(0);
    }

    private static void assertLevel(VnNativeException.Level level, String key, String file, String line, String detail) {
        assertEquals(key, level.message);
        assertEquals(file, level.file);
        assertEquals(line, level.line);
        assertEquals(detail, level.detail);
    }

    @Test
    void handlesHoldSharesOfNativeObjects() {
        int before = SupportNatives.liveObjects();
        CPointer a = new CPointer();
        CPointer b = new CPointer();
        SupportNatives.create(a, 7);
        assertNotEquals(0, a.peer);
        SupportNatives.share(a, b);
        assertEquals(7, SupportNatives.value(b));
        assertEquals(before + 1, SupportNatives.liveObjects());

        VnNativeException twice = assertThrows(VnNativeException.class, () -> SupportNatives.create(a, 8));
        assertLevel(only(twice), "Internal_error_JNI", "vnjutil", "93", "");
        assertEquals(7, SupportNatives.value(a));
        assertEquals(before + 1, SupportNatives.liveObjects());

        SupportNatives.cleanup(a);
        SupportNatives.cleanup(a);
        assertTrue(SupportNatives.isNullWorkspace(a));
        assertEquals(before + 1, SupportNatives.liveObjects());
        SupportNatives.cleanup(b);
        assertEquals(before, SupportNatives.liveObjects());

        VnNativeException gone = assertThrows(VnNativeException.class, () -> SupportNatives.value(a));
        assertLevel(only(gone), "Internal_error_JNI", "vnjutil", "116", "");
        assertTrue(SupportNatives.isNullWorkspace(null));
    }

    @Test
    void nullWorkspaceIsRefused() {
        CPointer handle = new CPointer();
        VnNativeException e = assertThrows(VnNativeException.class, () -> SupportNatives.setNullAddress(handle));
        assertLevel(only(e), "Internal_error_JNI", "vnjutil", "98", "");
        assertEquals(0, handle.peer);
    }

    @Test
    void classesComeFromTheRegisteredLoader() {
        assertTrue(SupportNatives.findClass("java/lang/String"));
        assertTrue(SupportNatives.findClass("com/tolvex/nativejni/CPointer"));
        assertFalse(SupportNatives.findClass("no/such/Clazz"));
        IllegalStateException pending =
                assertThrows(IllegalStateException.class, () -> SupportNatives.findClassWhilePending("java/lang/String"));
        assertEquals("pending", pending.getMessage());

        VnCallbackManager.setCallbackLoader(null);
        try {
            assertFalse(SupportNatives.findClass("java/lang/String"));
            // Without a loader a failure still reaches Java, by its outermost key.
            RuntimeException lost = assertThrows(RuntimeException.class, () -> SupportNatives.fail(0));
            assertEquals(RuntimeException.class, lost.getClass());
            assertEquals("Outer_key", lost.getMessage());
            assertEquals("Out_of_memory_test",
                    assertThrows(RuntimeException.class, () -> SupportNatives.fail(1)).getMessage());
        } finally {
            registerLoader();
        }
    }

    @Test
    void everyLevelReachesJava() {
        VnNativeException e = assertThrows(VnNativeException.class, () -> SupportNatives.fail(0));
        assertEquals("Outer_key", e.getMessage());
        List<VnNativeException.Level> levels = e.getLevels();
        assertEquals(2, levels.size());
        assertLevel(levels.get(0), "Outer_key", "outer.cpp", "34", "");
        assertEquals(2, levels.get(0).parameters.size());
        assertEquals(List.of("Filename", "b"), List.of(levels.get(0).parameters.get(0)));
        assertEquals(List.of("Line", "7"), List.of(levels.get(0).parameters.get(1)));
        assertLevel(levels.get(1), "Inner_key", "inner.cpp", "12", "inner detail");
        assertEquals(List.of("Filename", "a.txt"), List.of(levels.get(1).parameters.get(0)));
    }

    // Each thread's failures reach it with its own levels while the others fail at the same time.
    @Test
    void concurrentFailuresKeepTheirOwnLevels() throws Exception {
        int threads = 8;
        CyclicBarrier start = new CyclicBarrier(threads);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        try {
            List<Future<?>> runs = new ArrayList<>();
            for (int t = 0; t < threads; t++) {
                int tag = t;
                runs.add(pool.submit(() -> {
                    start.await();
                    for (int round = 0; round < 2000; round++) {
                        assertTagged(tag, assertThrows(VnNativeException.class, () -> SupportNatives.failTagged(tag)));
                    }
                    return null;
                }));
            }
            for (Future<?> run : runs) {
                run.get();
            }
        } finally {
            pool.shutdown();
        }
    }

    private static void assertTagged(int tag, VnNativeException e) {
        String t = Integer.toString(tag);
        assertEquals("Outer_" + t, e.getMessage());
        List<VnNativeException.Level> levels = e.getLevels();
        assertEquals(2, levels.size());
        assertLevel(levels.get(0), "Outer_" + t, "outer" + t + ".cpp", Integer.toString(tag + 1), "");
        assertEquals(List.of(List.of("Tag", t), List.of("Next", t + "+1")),
                     levels.get(0).parameters.stream().map(List::of).toList());
        assertLevel(levels.get(1), "Inner_" + t, "inner" + t + ".cpp", t, "detail " + t);
        assertEquals(List.of(List.of("Tag", t)), levels.get(1).parameters.stream().map(List::of).toList());
    }

    @Test
    void frameHandlersUseTheFileKeys() {
        assertLevel(only(assertThrows(VnNativeException.class, () -> SupportNatives.fail(1))),
                "Out_of_memory_test", "supportjni", "97", "");
        assertLevel(only(assertThrows(VnNativeException.class, () -> SupportNatives.fail(2))),
                "Internal_error_test", "supportjni", "97", "boom");
        assertLevel(only(assertThrows(VnNativeException.class, () -> SupportNatives.fail(3))),
                "Internal_error_test", "supportjni", "97", "");
        assertEquals(9, SupportNatives.fail(9));
    }

    @Test
    void pendingJavaExceptionPassesThrough() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> SupportNatives.fail(5));
        assertEquals("from java", e.getMessage());
        // Without a pending Java exception, a JNI_exception stack is still reported.
        assertLevel(only(assertThrows(VnNativeException.class, () -> SupportNatives.fail(4))),
                "JNI_exception", "supportjni", "105", "");
        assertEquals("Internal_error_JNI",
                only(assertThrows(VnNativeException.class, () -> SupportNatives.fail(6))).message);
    }

    @Test
    void exclusiveGuardRefusesASecondExclusiveEntry() throws Exception {
        AtomicReference<Throwable> other = new AtomicReference<>();
        AtomicReference<Throwable> nested = new AtomicReference<>();
        SupportNatives.runGuarded(true, () -> {
            Thread thread = new Thread(() -> {
                try {
                    SupportNatives.runGuarded(true, null);
                } catch (Throwable t) {
                    other.set(t);
                }
            });
            thread.start();
            try {
                thread.join();
            } catch (InterruptedException e) {
                throw new IllegalStateException(e);
            }
            try {
                SupportNatives.runGuarded(true, null);
            } catch (Throwable t) {
                nested.set(t);
            }
            SupportNatives.runGuarded(false, null);
        });
        for (Throwable refused : List.of(other.get(), nested.get())) {
            VnNativeException.Level level = only((VnNativeException) refused);
            assertLevel(level, "Only_one_thread_allowed", "vnjcall", "56", "");
            assertEquals(4, level.parameters.size());
            assertEquals(List.of("Filename", "supportjni"), List.of(level.parameters.get(0)));
            assertEquals(List.of("Line", "121"), List.of(level.parameters.get(1)));
            assertEquals(List.of("Filename", "supportjni"), List.of(level.parameters.get(2)));
            assertEquals(List.of("Line", "121"), List.of(level.parameters.get(3)));
        }
        SupportNatives.runGuarded(true, null);
    }

    @Test
    void interruptedThreadsReportTheirName() throws InterruptedException {
        SupportNatives.reportInterrupt(false);
        InterruptedException e =
                assertThrows(InterruptedException.class, () -> SupportNatives.reportInterrupt(true));
        assertEquals("java-worker-wit", e.getMessage());
    }

    @Test
    void environmentOnlyInsideAGuard() {
        assertLevel(only(assertThrows(VnNativeException.class, SupportNatives::getEnvUnguarded)),
                "Internal_callback_error", "vnjcall", "73", "");
        SupportNatives.runGuarded(false, null);
        assertTrue(SupportNatives.recordJavaVM());
    }
}
