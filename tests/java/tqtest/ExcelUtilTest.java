package tqtest;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertIterableEquals;

import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.ExcelUtil;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Each spreadsheet native reaches its entry point of the recording library and returns its answer. */
class ExcelUtilTest {
    @TempDir
    Path dir;

    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(ExcelUtilTest.class.getClassLoader());
    }

    @BeforeEach
    void clearRecorder() {
        StubLog.clear();
    }

    static Stream<Arguments> forwards() {
        return Stream.of(
                Arguments.of("close", "close()", (Callable<Object>) ExcelUtil::close2, "4", 4),
                Arguments.of("getnumcols", "getnumcols()", (Callable<Object>) ExcelUtil::getNumCols2, "5", 5),
                Arguments.of("getnumrows", "getnumrows()", (Callable<Object>) ExcelUtil::getNumRows2, "-6", -6),
                Arguments.of("getrow", "getrow(2)", (Callable<Object>) () -> ExcelUtil.getRow2(2), "a\tb", "a\tb"),
                Arguments.of("openread", "openread(\"in.txt\")",
                        (Callable<Object>) () -> ExcelUtil.openRead2("in.txt"), "7", 7),
                Arguments.of("openwrite", "openwrite(\"\\u00E9.txt\", true)",
                        (Callable<Object>) () -> ExcelUtil.openWrite2("\u00e9.txt", true), "8", 8),
                Arguments.of("queryFeatureVersion", "queryFeatureVersion(\"sheets\")",
                        (Callable<Object>) () -> ExcelUtil.queryFeatureVersion2("sheets"), "3", 3),
                Arguments.of("queryFeatureType", "queryFeatureType(\"kind\")",
                        (Callable<Object>) () -> ExcelUtil.queryFeatureType2("kind"), "xlsx", "xlsx"),
                Arguments.of("setcell", "setcell(\"1:2\")", (Callable<Object>) () -> ExcelUtil.setCell2("1:2"), "9", 9),
                Arguments.of("setsheet", "setsheet(\"Blatt\")",
                        (Callable<Object>) () -> ExcelUtil.setSheet2("Blatt"), "10", 10),
                Arguments.of("setsize", "setsize(3, 4)", (Callable<Object>) () -> ExcelUtil.setSize2(3, 4), "11", 11),
                Arguments.of("writechar", "writechar(\"x\")", (Callable<Object>) () -> ExcelUtil.writeChar2("x"), "12",
                        12),
                Arguments.of("writechars", "writechars(\"a\tb\")",
                        (Callable<Object>) () -> ExcelUtil.writeChars2("a\tb"), "13", 13),
                Arguments.of("writecharsarray", "writecharsarray(3, \"array\", [3: \"a\" \"\" \"c\"])",
                        (Callable<Object>) () -> ExcelUtil.writeChars3(new String[] {"a", null, "c"}), "14", 14),
                Arguments.of("getLastError", "getLastError()", (Callable<Object>) ExcelUtil::getLastError2, "oops",
                        "oops"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("forwards")
    void eachMethodForwardsToItsEntry(String entry, String recorded, Callable<Object> call, String canned,
                                      Object expected) throws Exception {
        StubLog.setResult(entry, canned);
        assertEquals(expected, call.call());
        assertIterableEquals(List.of(recorded), List.of(StubLog.calls()));
    }

    @Test
    void emptyArgumentsPassAsEmptyTexts() {
        ExcelUtil.writeChars3(new String[0]);
        ExcelUtil.writeChars3(null);
        ExcelUtil.openRead2(null);
        ExcelUtil.openWrite2(null, false);
        assertIterableEquals(List.of("writecharsarray(0, \"null\", [0:])", "writecharsarray(0, \"null\", [0:])",
                "openread(\"\")", "openwrite(\"\", false)"), List.of(StubLog.calls()));
    }

    @Test
    void aSheetIsWrittenAndReadBack() throws Exception {
        String file = dir.resolve("sheet.txt").toString();
        String smile = "\uD83D\uDE00";
        assertEquals(1, ExcelUtil.openWrite2(file, true));
        assertEquals(1, ExcelUtil.setSheet2("Daten"));
        assertEquals(1, ExcelUtil.writeChars3(new String[] {"x", "\u00e4\u20ac", smile}));
        assertEquals(1, ExcelUtil.writeChars2("1\t2"));
        assertEquals(1, ExcelUtil.setCell2("2:1"));
        assertEquals(1, ExcelUtil.writeChar2("z"));
        assertEquals(1, ExcelUtil.close2());
        assertEquals("x\t\u00e4\u20ac\t" + smile + "\n1\t2\n\tz\n",
                new String(Files.readAllBytes(Path.of(file)), StandardCharsets.UTF_8));
        // The character outside the basic plane reached the library as its two halves.
        assertEquals("writecharsarray(3, \"array\", [3: \"x\" \"\\u00E4\\u20AC\" \"\\uD83D\\uDE00\"])",
                StubLog.calls()[2]);

        assertEquals(1, ExcelUtil.openRead2(file));
        assertEquals(3, ExcelUtil.getNumRows2());
        assertEquals(3, ExcelUtil.getNumCols2());
        assertEquals("x\t\u00e4\u20ac\t" + smile, ExcelUtil.getRow2(0));
        assertEquals("\tz", ExcelUtil.getRow2(2));
        assertEquals(0, ExcelUtil.openRead2(dir.resolve("missing.txt").toString()));
        assertEquals("Cannot open " + dir.resolve("missing.txt"), ExcelUtil.getLastError2());
    }
}
