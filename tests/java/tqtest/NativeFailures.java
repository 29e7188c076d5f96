package tqtest;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.tolvex.nativejni.VnNativeException;
import java.util.List;
import org.junit.jupiter.api.function.Executable;

/** Assertions on the native failures that reach Java through the converter test frame. */
final class NativeFailures {
    private NativeFailures() {}

    /** run fails with one level of the key, source file and line, with no Java exception pending. */
    static void assertFails(String key, String file, int line, Executable run) {
        List<VnNativeException.Level> levels = assertThrows(VnNativeException.class, run).getLevels();
        assertEquals(1, levels.size(), () -> "levels " + levels.stream().map(l -> l.message).toList());
        assertLevel(levels.get(0), key, file, line);
    }

    /** run fails at the key, file and line while the VM had raised javaException. */
    static void assertFailsWithPending(String javaException, String key, String file, int line, Executable run) {
        List<VnNativeException.Level> levels = assertThrows(VnNativeException.class, run).getLevels();
        assertEquals(2, levels.size());
        assertAll(() -> assertEquals("Java_exception_pending", levels.get(0).message),
                () -> assertEquals(javaException, levels.get(0).detail),
                () -> assertLevel(levels.get(1), key, file, line));
    }

    private static void assertLevel(VnNativeException.Level level, String key, String file, int line) {
        assertAll(() -> assertEquals(key, level.message), () -> assertEquals(file, level.file),
                () -> assertEquals(Integer.toString(line), level.line),
                () -> assertEquals(0, level.parameters.size()), () -> assertEquals("", level.detail));
    }
}
