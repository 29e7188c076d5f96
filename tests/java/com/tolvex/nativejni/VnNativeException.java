package com.tolvex.nativejni;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** A native failure: the native side stages its levels through the static setters, then throws. */
public class VnNativeException extends RuntimeException {
    /** One level of the native stack; index 0 is the outermost. */
    public static final class Level {
        public String message;
        public String detail;
        public String file;
        public String line;
        public final List<String[]> parameters = new ArrayList<>();
    }

    private static Level[] staged = new Level[0];
    private final List<Level> levels;

    public VnNativeException(String message) {
        super(message);
        levels = List.of(staged);
        staged = new Level[0];
    }

    public List<Level> getLevels() {
        return levels;
    }

    public static void setNMessages(int n) {
        staged = new Level[n];
        for (int i = 0; i < n; i++) {
            staged[i] = new Level();
        }
    }

    public static void setMessage(int i, String message) {
        staged[i].message = message;
    }

    public static void setNParameters(int i, int n) {
        staged[i].parameters.clear();
        for (int j = 0; j < n; j++) {
            staged[i].parameters.add(new String[2]);
        }
    }

    public static void setParameterPair(int i, int j, String name, String value) {
        staged[i].parameters.set(j, new String[] {name, value});
    }

    public static void setDetail(int i, String detail) {
        staged[i].detail = detail;
    }

    public static void setFile(int i, String file) {
        staged[i].file = file;
    }

    public static void setLine(int i, String line) {
        staged[i].line = line;
    }

    public static void clear() {
        staged = new Level[0];
    }

    @Override
    public String toString() {
        return "VnNativeException" + Arrays.toString(levels.stream().map(l -> l.message).toArray());
    }
}
