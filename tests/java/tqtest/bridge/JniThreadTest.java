package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.ErrorLog;
import com.tolvex.nativejni.JniThread;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** Native identities of Java threads; a second Java thread T takes and gives them up. */
class JniThreadTest extends NativeLayerTest {
    @TempDir
    static Path dir;

    private ExecutorService threadT;
    private final CPointer handle = new CPointer();

    @BeforeAll
    static void logToFile() {
        assertTrue(ErrorLog.nSetOutputFile(dir.resolve("thread.log").toString()));
        ErrorLog.nSetReportLevel(3);
        ErrorLog.nFlushAfterEachMessage(true);
    }

    @BeforeEach
    void startThreadT() {
        threadT = Executors.newSingleThreadExecutor();
        JniThread.createNative(handle, "worker");
    }

    @AfterEach
    void stopThreadT() throws Exception {
        onT(() -> {
            JniThread.detachThread(handle);
            return null;
        });
        cleanupOnT(handle);
        threadT.shutdown();
    }

    // An object T used is freed on T: the hand-over of a finished task back to this thread is
    // no synchronisation that a thread sanitizer sees.
    private void cleanupOnT(CPointer thread) throws Exception {
        onT(() -> {
            JniThread.cleanupNative(thread);
            return null;
        });
    }

    private <T> T onT(Callable<T> step) throws Exception {
        try {
            return threadT.submit(step).get();
        } catch (ExecutionException e) {
            if (e.getCause() instanceof Exception cause) {
                throw cause;
            }
            throw e;
        }
    }

    private void attachOnT(CPointer thread) throws Exception {
        onT(() -> {
            JniThread.attachThread(thread);
            return null;
        });
    }

    @Test
    void neverAttachedObjectIgnoresInterrupts() {
        assertFalse(JniThread.isInterrupted(handle));
        JniThread.interrupt(handle);
        assertFalse(JniThread.isInterrupted(handle));
    }

    @Test
    void interruptIsSeenWhileAttached() throws Exception {
        JniThread.interrupt(handle);
        attachOnT(handle);
        assertFalse(JniThread.isInterrupted(handle));
        JniThread.interrupt(handle);
        assertTrue(JniThread.isInterrupted(handle));
        assertTrue(onT(() -> JniThread.isInterrupted(handle)));
    }

    // Changing the level writes a line with the calling thread's name.
    @Test
    void logLinesOfTCarryTheNameOnlyWhileAttached() throws Exception {
        attachOnT(handle);
        onT(() -> {
            ErrorLog.nSetReportLevel(3);
            JniThread.detachThread(handle);
            ErrorLog.nSetReportLevel(3);
            JniThread.attachThread(handle);
            return null;
        });
        List<String> names = Files.readAllLines(dir.resolve("thread.log")).stream()
                .filter(l -> l.contains("Setting log level to")).map(l -> l.split("\t")[0]).toList();
        String whileAttached = names.get(names.size() - 2);
        String afterDetach = names.get(names.size() - 1);
        assertEquals("worker", whileAttached);
        assertTrue(afterDetach.matches("\\d+"), afterDetach);
    }

    // The second attach leaves T attached (a second object is refused), the second detach leaves it
    // free (a new object is taken).
    @Test
    void attachingTwiceAndDetachingTwiceReturnNormally() throws Exception {
        CPointer refused = new CPointer();
        CPointer taken = new CPointer();
        JniThread.createNative(refused, "refused");
        JniThread.createNative(taken, "taken");
        try {
            attachOnT(handle);
            attachOnT(handle);
            assertFails("Internal_error_graphics3d", "jni_thread", 62, "", () -> attachOnT(refused));
            onT(() -> {
                JniThread.detachThread(handle);
                JniThread.detachThread(handle);
                return null;
            });
            attachOnT(taken);
            onT(() -> {
                JniThread.detachThread(taken);
                return null;
            });
            attachOnT(handle);
        } finally {
            cleanupOnT(refused);
            cleanupOnT(taken);
        }
    }

    @Test
    void threadAttachedToOneObjectCannotAttachToASecond() throws Exception {
        CPointer second = new CPointer();
        JniThread.createNative(second, "second");
        attachOnT(handle);
        assertFails("Internal_error_graphics3d", "jni_thread", 62, "", () -> attachOnT(second));
        cleanupOnT(second);
    }

    @Test
    void cleanupTwiceOnlyClearsTheHandleAgain() {
        CPointer thread = new CPointer();
        JniThread.createNative(thread, "short");
        JniThread.cleanupNative(thread);
        JniThread.cleanupNative(thread);
        assertEquals(0, thread.peer);
        assertEquals("Internal_error_JNI", failure(() -> JniThread.isInterrupted(thread)).message);
    }

    @Test
    void createOnAHoldingHandleFailsAndKeepsTheObject() {
        long peer = handle.peer;
        assertEquals("Internal_error_JNI", failure(() -> JniThread.createNative(handle, "again")).message);
        assertEquals(peer, handle.peer);
        assertFalse(JniThread.isInterrupted(handle));
    }
}
