package com.tolvex.nativejni;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * A native failure: the native side stages its levels through the static setters, then throws. Each
 * thread stages its own levels, and a setter called without the class's monitor is refused: the
 * native side must hold it from the first setter to the throw.
 */
public class VnNativeException extends RuntimeException {
    /** One level of the native stack; index 0 is the outermost. */
    public static final class Level {
        public String message;
        public String detail;
        public String file;
        public String line;
        public final List<String[]> parameters = new ArrayList<>();
    }

    private static final ThreadLocal<Level[]> staged = ThreadLocal.withInitial(() -> new Level[0]);
    private final List<Level> levels;

    public VnNativeException(String message) {
        super(message);
        levels = List.of(staging());
        staged.remove();
    }

    public List<Level> getLevels() {
        return levels;
    }

    private static Level[] staging() {
        if (!Thread.holdsLock(VnNativeException.class)) {
            throw new IllegalStateException("levels staged without the monitor of VnNativeException");
        }
        return staged.get();
    }

    public static void setNMessages(int n) {
        staging();
        Level[] levels = new Level[n];
        for (int i = 0; i < n; i++) {
            levels[i] = new Level();
        }
        staged.set(levels);
    }

    public static void setMessage(int i, String message) {
        staging()[i].message = message;
    }

    public static void setNParameters(int i, int n) {
        Level level = staging()[i];
        level.parameters.clear();
        for (int j = 0; j < n; j++) {
            level.parameters.add(new String[2]);
        }
    }

    public static void setParameterPair(int i, int j, String name, String value) {
        staging()[i].parameters.set(j, new String[] {name, value});
    }

    public static void setDetail(int i, String detail) {
        staging()[i].detail = detail;
    }

    public static void setFile(int i, String file) {
        staging()[i].file = file;
    }

    public static void setLine(int i, String line) {
        staging()[i].line = line;
    }

    public static void clear() {
        staged.remove();
    }

    @Override
    public String toString() {
        return "VnNativeException" + Arrays.toString(levels.stream().map(l -> l.message).toArray());
    }
}
