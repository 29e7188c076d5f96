package tqtest.bridge;

import static java.nio.charset.StandardCharsets.US_ASCII;
import static java.nio.charset.StandardCharsets.UTF_8;
import static java.util.concurrent.TimeUnit.SECONDS;
import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.AnimatorUtilJNI;
import java.io.ByteArrayOutputStream;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.ProcessBuilder.Redirect;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Consumer;
import java.util.zip.CRC32;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The movie animator behind its handle: lifecycle, values, texts, runs, guards and the movies it writes. */
class AnimatorUtilTest extends NativeLayerTest {
    private static final String SOURCE = "AnimatorUtilJNI";
    private static final String OP = "vnpost::Animator::";
    private static final long WAIT_SECONDS = 120;

    @TempDir
    Path dir;

    private final Object runnable = new Object();
    private final List<Runnable> cleanups = new ArrayList<>();

    @BeforeEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        cleanups.forEach(Runnable::run);
        StubLog.clear();
    }

    /** A handle with a new animator, freed after the test; the log is cleared. */
    private CPointer animator() {
        CPointer h = emptyAnimator();
        AnimatorUtilJNI.createAnimator(h);
        StubLog.clear();
        return h;
    }

    private CPointer emptyAnimator() {
        CPointer h = new CPointer();
        cleanups.add(() -> AnimatorUtilJNI.cleanupWS(h));
        return h;
    }

    /** A run handle holding a started run, freed after the test. */
    private CPointer runHandle() {
        CPointer handle = new CPointer();
        VnRunnable.createRunInfo(handle);
        VnRunnable.initRun(handle, false, false);
        cleanups.add(() -> VnRunnable.cleanupWS(handle));
        return handle;
    }

    private static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }

    private static String[] parameter(VnNativeException.Level level, int k) {
        return level.parameters.get(k);
    }

    private static void assertInvalidFrame(String file, Executable call) {
        VnNativeException.Level level = failure(call);
        assertAll(() -> assertEquals("Invalid_movie_frame", level.message), () -> assertEquals("animator", level.file),
                () -> assertEquals(1, level.parameters.size()),
                () -> assertArrayEquals(new String[] {"File", file}, parameter(level, 0)));
    }

    // Frames: binary PPM images whose pixels differ from frame to frame.

    private static byte[] pixels(int width, int height, int seed) {
        byte[] rgb = new byte[3 * width * height];
        for (int k = 0; k < rgb.length; ++k) {
            rgb[k] = (byte) (seed * 53 + k * 7 + k / 3);
        }
        return rgb;
    }

    private static byte[] ppm(int width, int height, byte[] rgb) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.writeBytes(("P6\n# frame\n" + width + " " + height + "\n255\n").getBytes(US_ASCII));
        out.writeBytes(rgb);
        return out.toByteArray();
    }

    /** count frame files of width × height; their pixels, in order, go to shown when it is not null. */
    private String[] frames(int count, int width, int height, ByteArrayOutputStream shown) throws IOException {
        String[] names = new String[count];
        for (int k = 0; k < count; ++k) {
            byte[] rgb = pixels(width, height, k);
            if (shown != null) {
                shown.writeBytes(rgb);
            }
            Path file = dir.resolve(String.format("frame%03d.ppm", k));
            Files.write(file, ppm(width, height, rgb));
            names[k] = file.toString();
        }
        return names;
    }

    /** What the tool writes to its output, after it succeeded; its errors go to the test's. */
    private static byte[] run(String... command) throws IOException, InterruptedException {
        Process tool = new ProcessBuilder(command).redirectError(Redirect.INHERIT).start();
        byte[] output = tool.getInputStream().readAllBytes();
        assertEquals(0, tool.waitFor(), String.join(" ", command));
        return output;
    }

    /** The stream and format entries that ffprobe reads from the movie, frames counted by decoding them. */
    private static Map<String, String> probe(Path movie) throws IOException, InterruptedException {
        String text = new String(run("ffprobe", "-v", "error", "-count_frames", "-show_entries",
                "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames:format=nb_streams:format_tags=title",
                "-of", "default=noprint_wrappers=1", movie.toString()), UTF_8);
        Map<String, String> entries = new HashMap<>();
        for (String line : text.split("\n")) {
            int equals = line.indexOf('=');
            if (equals > 0) {
                entries.put(line.substring(0, equals), line.substring(equals + 1));
            }
        }
        return entries;
    }

    private static void assertMovie(Path movie, int width, int height, int count, String rate, String title)
            throws IOException, InterruptedException {
        Map<String, String> entries = probe(movie);
        Map<String, String> expected = new LinkedHashMap<>();
        expected.put("nb_streams", "1");
        expected.put("codec_type", "video");
        expected.put("codec_name", "rawvideo");
        expected.put("width", Integer.toString(width));
        expected.put("height", Integer.toString(height));
        expected.put("nb_read_frames", Integer.toString(count));
        expected.put("r_frame_rate", rate);
        if (title != null) {
            expected.put("TAG:title", title);
        }
        expected.forEach((key, value) -> assertEquals(value, entries.get(key), key + " in " + entries));
    }

    // Lifecycle.

    @Test
    void aSecondCreationFailsAndTheFirstAnimatorKeepsItsSettings() {
        CPointer h = animator();
        AnimatorUtilJNI.setAVICompressor(h, 3);
        AnimatorUtilJNI.setAVIQualityFactor(h, 0.5);
        String first = AnimatorFixture.token(h);
        long peer = h.peer;
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> AnimatorUtilJNI.createAnimator(h));
        List<String> calls = lines();
        assertEquals(2, calls.size(), calls.toString());
        assertEquals(OP + "Animator()", calls.get(0));
        assertTrue(calls.get(1).startsWith(OP + "~Animator(#"), calls.get(1));
        assertNotEquals(OP + "~Animator(" + first + ")", calls.get(1));
        assertEquals(peer, h.peer);
        assertEquals(3, AnimatorFixture.compressorOf(h));
        assertEquals(0.5, AnimatorUtilJNI.getAVIQualityFactor(h));
        StubLog.clear();
        AnimatorUtilJNI.cleanupWS(h);
        assertEquals(0, h.peer);
        AnimatorUtilJNI.cleanupWS(h);
        CPointer empty = new CPointer();
        AnimatorUtilJNI.cleanupWS(empty);
        assertEquals(0, empty.peer);
        assertEquals(List.of(OP + "~Animator(" + first + ")"), lines());
    }

    @Test
    void aFailedConstructionLeavesTheHandleEmpty() {
        CPointer h = emptyAnimator();
        StubLog.failOn(OP + "Animator", "bad_alloc");
        assertFails("Out_of_memory_post_processing", SOURCE, null, "", () -> AnimatorUtilJNI.createAnimator(h));
        assertEquals(0, h.peer);
        AnimatorUtilJNI.createAnimator(h);
        assertEquals(0.75, AnimatorUtilJNI.getAVIQualityFactor(h));
    }

    // Values.

    @Test
    void theCompressorsComeInOrderAndAnEmptyListAsAnEmptyArray() {
        CPointer h = animator();
        assertArrayEquals(new String[] {"Uncompressed"}, AnimatorUtilJNI.getAVICompressors(h));
        StubLog.setResult(OP + "getAVICompressors", "Cinepak,Uncompressed,Indeo");
        assertArrayEquals(new String[] {"Cinepak", "Uncompressed", "Indeo"}, AnimatorUtilJNI.getAVICompressors(h));
        StubLog.setResult(OP + "getAVICompressors", "");
        assertArrayEquals(new String[0], AnimatorUtilJNI.getAVICompressors(h));
        String token = AnimatorFixture.token(h);
        AnimatorUtilJNI.setAVICompressor(h, -2);
        assertEquals(-2, AnimatorFixture.compressorOf(h));
        assertEquals(List.of(OP + "getAVICompressors(" + token + ")", OP + "getAVICompressors(" + token + ")",
                OP + "getAVICompressors(" + token + ")", OP + "setAVICompressor(" + token + ", -2)"), lines());
    }

    @Test
    void theFactorIsReadAsSetAndAFailureGivesMinusOneAndNull() {
        CPointer h = animator();
        assertArrayEquals(new double[] {0.75, 0, 0, 0}, AnimatorFixture.results(h));
        AnimatorUtilJNI.setAVIQualityFactor(h, -1.0);
        assertArrayEquals(new double[] {-1.0, 0, 0, 0}, AnimatorFixture.results(h));
        assertEquals(-1.0, AnimatorUtilJNI.getAVIQualityFactor(h));
        CPointer empty = new CPointer();
        assertArrayEquals(new double[] {-1.0, 1, 1, 1}, AnimatorFixture.results(empty));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> AnimatorUtilJNI.getAVIQualityFactor(empty));
        StubLog.failOn(OP + "getAVIQualityFactor", "std");
        StubLog.failOn(OP + "getAVICompressors", "vnbase");
        assertArrayEquals(new double[] {-1.0, 1, 1, 1}, AnimatorFixture.results(h));
    }

    // Failures of the operations and of the handles.

    /** Each entry that calls an operation, by the operation's name, on an animator handle. */
    private Map<String, Consumer<CPointer>> operations() {
        Map<String, Consumer<CPointer>> entries = new LinkedHashMap<>();
        entries.put("Animator", h -> AnimatorUtilJNI.createAnimator(emptyAnimator()));
        entries.put("getAVICompressors", AnimatorUtilJNI::getAVICompressors);
        entries.put("setAVICompressor", h -> AnimatorUtilJNI.setAVICompressor(h, 1));
        entries.put("setAVIQualityFactor", h -> AnimatorUtilJNI.setAVIQualityFactor(h, 1.0));
        entries.put("getAVIQualityFactor", AnimatorUtilJNI::getAVIQualityFactor);
        entries.put("createCompressedAVI",
                h -> AnimatorUtilJNI.createCompressedAVI(h, null, 1, "m.avi", "t", runnable, null));
        entries.put("createFlash", h -> AnimatorUtilJNI.createFlash(h, null, 1, 2, 3, 4, 5, "m.swf", runnable, null));
        return entries;
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, stubkit, ''", "bad_alloc, Out_of_memory_post_processing, " + SOURCE + ", ''",
            "std, Internal_error_post_processing, " + SOURCE + ", op", "other, Internal_error_post_processing, " + SOURCE
                    + ", ''"})
    void aFailingOperationReachesJavaWithTheKeysOfTheSource(String kind, String key, String file, String detail) {
        CPointer h = animator();
        operations().forEach((name, call) -> {
            String operation = OP + name;
            StubLog.clear();
            StubLog.failOn(operation, kind);
            assertFails(key, file, null, detail.equals("op") ? operation : "", () -> call.accept(h));
            assertTrue(lines().get(0).startsWith(operation + "("), lines().toString());
        });
        AnimatorUtilJNI.setAVIQualityFactor(h, 2.0);
    }

    @Test
    void aHandleWithoutAnimatorOrOfAnotherKindIsRefusedAndKeepsItsObject() {
        CPointer run = runHandle();
        String runToken = AnimatorFixture.runToken(run);
        CPointer h = animator();
        for (CPointer wrong : List.of(new CPointer(), run)) {
            operations().forEach((name, call) -> {
                if (!name.equals("Animator")) {
                    assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(wrong));
                }
            });
        }
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> AnimatorUtilJNI.cleanupWS(run));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> AnimatorUtilJNI.createFlash(h, null, 0, 0, 0, 0, 0, "", runnable, h));
        assertEquals(List.of(), lines());
        assertEquals(runToken, AnimatorFixture.runToken(run));
    }

    // Texts and runs.

    @Test
    void wideTextsReachTheAviWriterUnchangedAndNarrowOnesWithTheirHighCharactersReplaced() {
        CPointer h = animator();
        String token = AnimatorFixture.token(h);
        assertInvalidFrame("", () -> AnimatorUtilJNI.createCompressedAVI(h, null, 5, null, "T\u0100\u00e9", runnable, null));
        assertInvalidFrame("a_", () -> AnimatorUtilJNI.createFlash(h, new String[] {"a\u0100", "b\u00ff"}, 1, 2, 3, 4, 5,
                "m\u0100.swf", runnable, null));
        AnimatorUtilJNI.createFlash(h, null, -1, 0, 0, 0, 0, null, runnable, null);
        assertInvalidFrame("f\u00e9", () -> AnimatorUtilJNI.createCompressedAVI(h, new String[] {"f\u00e9", "g\u0100"}, 5,
                "m\u0100.avi", "", runnable, null));
        assertEquals(List.of(OP + "createCompressedAVI(" + token + ", [0:], 5, \"\", \"T\\u0100\\u00E9\", null)",
                OP + "createFlash(" + token + ", [2: \"a_\" \"b\u00ff\"], 1, 2, 3, 4, 5, \"m_.swf\", null)",
                OP + "createFlash(" + token + ", [0:], -1, 0, 0, 0, 0, \"\", null)",
                OP + "createCompressedAVI(" + token + ", [2: \"f\\u00E9\" \"g\\u0100\"], 5, \"m\\u0100.avi\", \"\", null)"),
                lines());
    }

    @Test
    void aNullNameInAListIsRefusedBeforeTheWriterIsCalled() {
        CPointer h = animator();
        assertFails("JNI_exception", "vnjstring", null, "",
                () -> AnimatorUtilJNI.createCompressedAVI(h, new String[] {"a", null}, 5, "m.avi", "t", runnable, null));
        assertFails("JNI_exception", "vnjstring", null, "",
                () -> AnimatorUtilJNI.createFlash(h, new String[] {null}, 1, 2, 3, 4, 5, "m.swf", runnable, null));
        assertEquals(List.of(), lines());
    }

    @Test
    void theWritersGetTheRunOfTheRunHandleOrNone() throws IOException {
        CPointer h = animator();
        CPointer run = runHandle();
        String token = AnimatorFixture.token(h);
        String runToken = AnimatorFixture.runToken(run);
        String[] frame = frames(1, 2, 2, null);
        String movie = dir.resolve("run.avi").toString();
        StubLog.clear();
        List<String> expected = new ArrayList<>();
        for (CPointer q : Arrays.asList(null, new CPointer(), run)) {
            String shown = q == run ? runToken : "null";
            AnimatorUtilJNI.createCompressedAVI(h, frame, 1, movie, "r", runnable, q);
            AnimatorUtilJNI.createFlash(h, null, 1, 2, 3, 4, 5, "m.swf", runnable, q);
            expected.add(OP + "createCompressedAVI(" + token + ", [1: \"" + frame[0] + "\"], 1, \"" + movie + "\", \"r\", "
                    + shown + ")");
            expected.add(OP + "createFlash(" + token + ", [0:], 1, 2, 3, 4, 5, \"m.swf\", " + shown + ")");
        }
        assertEquals(expected, lines());
    }

    // Guards.

    /** Opens the pipe for reading and closes it, so that an open for writing on another thread returns. */
    private static void releaseWriter(Path pipe) {
        try (FileInputStream in = new FileInputStream(pipe.toFile())) {
            in.close();
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    @Test
    void whileAMovieIsWrittenTheExclusiveEntriesAreRefusedAndTheOthersRun() throws Exception {
        CPointer h = animator();
        AnimatorUtilJNI.setAVIQualityFactor(h, 0.5);
        StubLog.clear();
        Path pipe = dir.resolve("held.ppm");
        run("mkfifo", pipe.toString());
        Path movie = dir.resolve("held.avi");
        AtomicReference<Throwable> writerFailure = new AtomicReference<>();
        Thread writer = new Thread(() -> {
            try {
                AnimatorUtilJNI.createCompressedAVI(h, new String[] {pipe.toString()}, 5, movie.toString(), "held",
                        runnable, null);
            } catch (Throwable e) {
                writerFailure.set(e);
                releaseWriter(pipe);
            }
        });
        writer.start();
        // The open returns once the writer has opened the pipe, inside its entry.
        try (OutputStream frame = new FileOutputStream(pipe.toFile())) {
            for (Executable exclusive : List.<Executable>of(() -> AnimatorUtilJNI.setAVIQualityFactor(h, 2.0),
                    () -> AnimatorUtilJNI.createFlash(h, new String[] {null}, 1, 2, 3, 4, 5, "m.swf", runnable, null),
                    () -> AnimatorUtilJNI.createCompressedAVI(h, null, 5, "m.avi", "t", runnable, null))) {
                VnNativeException.Level level = failure(exclusive);
                assertAll(() -> assertEquals("Only_one_thread_allowed", level.message),
                        () -> assertArrayEquals(new String[] {"Filename", SOURCE}, parameter(level, 0)),
                        () -> assertEquals("Line", parameter(level, 1)[0]));
            }
            assertEquals(0.5, AnimatorUtilJNI.getAVIQualityFactor(h));
            AnimatorUtilJNI.setAVICompressor(h, 7);
            assertEquals(1, AnimatorUtilJNI.getAVICompressors(h).length);
            frame.write(ppm(2, 2, pixels(2, 2, 0)));
        }
        writer.join(SECONDS.toMillis(WAIT_SECONDS));
        assertFalse(writer.isAlive());
        assertNull(writerFailure.get());
        assertTrue(Files.isRegularFile(movie));
        AnimatorUtilJNI.setAVIQualityFactor(h, 2.0);
        assertEquals(2.0, AnimatorUtilJNI.getAVIQualityFactor(h));
        assertEquals(7, AnimatorFixture.compressorOf(h));
        List<String> calls = lines();
        assertEquals(1, calls.stream().filter(line -> line.startsWith(OP + "createCompressedAVI(")).count(), calls.toString());
        assertEquals(0, calls.stream().filter(line -> line.startsWith(OP + "createFlash(")).count(), calls.toString());
        assertEquals(List.of(OP + "setAVIQualityFactor(" + AnimatorFixture.token(h) + ", 2)"),
                calls.stream().filter(line -> line.startsWith(OP + "setAVIQualityFactor(")).toList());
    }

    // Files.

    @ParameterizedTest(name = "{0} frames of {1} x {2} at {3} per second")
    @CsvSource({"3, 16, 8, 5", "2, 5, 3, 1"})
    void theAviMovieHoldsTheFramesInOrderAtTheRateWithTheTitle(int count, int width, int height, int fps)
            throws Exception {
        CPointer h = animator();
        ByteArrayOutputStream shown = new ByteArrayOutputStream();
        String[] frames = frames(count, width, height, shown);
        Path movie = dir.resolve("movie.avi");
        AnimatorUtilJNI.createCompressedAVI(h, frames, fps, movie.toString(), "W\u00e4rme movie", runnable, null);
        assertMovie(movie, width, height, count, fps + "/1", "W\u00e4rme movie");
        byte[] decoded = run("ffmpeg", "-v", "error", "-i", movie.toString(), "-f", "rawvideo", "-pix_fmt", "rgb24", "-");
        assertArrayEquals(shown.toByteArray(), decoded);
    }

    @Test
    void theFlashWriterReadsTheFramesInOrderWithItsNumbers() throws Exception {
        CPointer h = animator();
        String token = AnimatorFixture.token(h);
        String[] frames = frames(3, 16, 8, null);
        AnimatorUtilJNI.createFlash(h, frames, 16, 8, 5, 80, 2, dir.resolve("movie.swf").toString(), runnable, null);
        List<String> expected = new ArrayList<>();
        expected.add(OP + "createFlash(" + token + ", [3: \"" + String.join("\" \"", frames) + "\"], 16, 8, 5, 80, 2, \""
                + dir.resolve("movie.swf") + "\", null)");
        for (String frame : frames) {
            byte[] bytes = Files.readAllBytes(Path.of(frame));
            CRC32 crc = new CRC32();
            crc.update(bytes);
            expected.add(OP + "readFlashFrame(" + token + ", \"" + frame + "\", " + bytes.length + ", " + crc.getValue() + ")");
        }
        assertEquals(expected, lines());
        assertFalse(Files.exists(dir.resolve("movie.swf")));
    }

    @Test
    void aFrameThatCannotBeReadOrDiffersInSizeIsRefusedAndNoMovieWritten() throws Exception {
        CPointer h = animator();
        String[] frames = frames(3, 16, 8, null);
        String missing = dir.resolve("missing.ppm").toString();
        Path other = dir.resolve("other.ppm");
        Files.write(other, ppm(8, 16, pixels(8, 16, 0)));
        Path movie = dir.resolve("refused.avi");
        String target = movie.toString();
        assertInvalidFrame(missing, () -> AnimatorUtilJNI.createCompressedAVI(h,
                new String[] {frames[0], missing, frames[2]}, 5, target, "t", runnable, null));
        assertInvalidFrame(other.toString(), () -> AnimatorUtilJNI.createCompressedAVI(h,
                new String[] {frames[0], frames[1], other.toString()}, 5, target, "t", runnable, null));
        assertInvalidFrame(frames[0], () -> AnimatorUtilJNI.createCompressedAVI(h, frames, 0, target, "t", runnable, null));
        assertInvalidFrame(missing, () -> AnimatorUtilJNI.createFlash(h, new String[] {frames[0], missing}, 1, 2, 3, 4, 5,
                "m.swf", runnable, null));
        CPointer run = runHandle();
        VnRunnable.cancel(run);
        assertFails("Stub_cancelled", "animator", null, "",
                () -> AnimatorUtilJNI.createCompressedAVI(h, frames, 5, target, "t", runnable, run));
        try (var left = Files.list(dir)) {
            assertEquals(List.of(), left.filter(file -> !file.getFileName().toString().endsWith(".ppm")).toList());
        }
    }

    @Test
    void aMovieOfRealisticSizeReadsBackWhole() throws Exception {
        CPointer h = animator();
        String[] frames = frames(120, 320, 240, null);
        Path movie = dir.resolve("large.avi");
        AnimatorUtilJNI.createCompressedAVI(h, frames, 25, movie.toString(), "large", runnable, runHandle());
        assertMovie(movie, 320, 240, 120, "25/1", "large");
    }
}
