package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.ErrorLog;
import com.tolvex.nativejni.JniThread;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.jupiter.api.io.TempDir;

/** The switches of the process-wide log, in the order one process goes through them. */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class ErrorLogTest extends NativeLayerTest {
    @TempDir
    static Path dir;

    private static Path logFile() {
        return dir.resolve("first.log");
    }

    private static List<String> lines() throws IOException {
        return Files.readAllLines(logFile());
    }

    private static long count(String text) throws IOException {
        return lines().stream().filter(l -> l.contains(text)).count();
    }

    /** Writes info lines through a thread object named name; with flushing on, the file then holds them. */
    private static void emit(String name) {
        CPointer thread = new CPointer();
        JniThread.createNative(thread, name);
        JniThread.attachThread(thread);
        JniThread.detachThread(thread);
        JniThread.cleanupNative(thread);
    }

    @Test
    @Order(1)
    void withoutTargetTheLogStaysSilentAndTheFileDecidesThenTheLevel() throws IOException {
        ErrorLog.nSetActive(true);
        ErrorLog.nSetReportLevel(3);
        assertTrue(ErrorLog.nSetOutputFile(logFile().toString()));
        assertFalse(ErrorLog.nSetOutputFile(dir.resolve("second.log").toString()));
        ErrorLog.nFlushAfterEachMessage(true);
        emit("first");
        assertFalse(Files.exists(dir.resolve("second.log")));
        List<String> lines = lines();
        assertEquals("Logging to \"" + logFile() + "\"", lines.get(0).split("\t")[3]);
        assertEquals("Setting log flush to \"true\"", lines.get(1).split("\t")[3]);
        assertEquals(1, count("Attaching thread \"first\""));
    }

    @Test
    @Order(2)
    void javaNumbersSelectTheLevels() throws IOException {
        int[] numbers = {0, -1, 7, 1, 2, 3, 4, 5, 6};
        String[] levels = {"none", "none", "none", "error", "warning", "info", "jni_info", "debug", "mouse_debug"};
        for (int i = 0; i < numbers.length; i++) {
            ErrorLog.nSetReportLevel(numbers[i]);
            ErrorLog.nSetReportLevel(3);
            emit("level" + i);
            List<String> set = lines().stream().filter(l -> l.contains("Setting log level to")).toList();
            assertEquals("Setting log level to \"" + levels[i] + "\"", set.get(set.size() - 2).split("\t")[3],
                         "number " + numbers[i]);
        }
    }

    @Test
    @Order(3)
    void theLevelFiltersLines() throws IOException {
        ErrorLog.nSetReportLevel(1);
        emit("filtered");
        ErrorLog.nSetReportLevel(3);
        emit("passed");
        assertEquals(0, count("\"filtered\""));
        assertEquals(1, count("Attaching thread \"passed\""));
    }

    @Test
    @Order(4)
    void switchingOffSilencesAndOnRestoresTheLevel() throws IOException {
        ErrorLog.nSetActive(false);
        emit("off");
        ErrorLog.nSetActive(true);
        emit("on");
        assertEquals(0, count("\"off\""));
        assertEquals(1, count("Attaching thread \"on\""));
    }

    @Test
    @Order(5)
    void withoutFlushingLinesWaitInTheBuffer() throws IOException {
        ErrorLog.nFlushAfterEachMessage(false);
        emit("buffered");
        assertEquals(0, count("\"buffered\""));
        ErrorLog.nFlushAfterEachMessage(true);
        emit("flushed");
        assertEquals(1, count("Attaching thread \"buffered\""));
        assertEquals(1, count("Setting log flush to \"false\""));
        assertEquals(1, count("Attaching thread \"flushed\""));
    }
}
