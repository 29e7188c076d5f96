package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeUtil;
import com.tolvex.nativejni.util.Image;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Native raster images behind handles: creation, pixels, resolution, resizing and saving. */
class ImageTest extends NativeLayerTest {
    private static final String INTERNAL = "Internal_error_graphics3d";

    @TempDir
    Path dir;

    private final List<CPointer> handles = new ArrayList<>();

    @BeforeAll
    static void loadImageLibrary() {
        VnNativeUtil.initImageLib("tolvex-tests");
    }

    @AfterEach
    void freeHandles() {
        handles.forEach(Image::cleanupNative);
    }

    private CPointer handle() {
        CPointer handle = new CPointer();
        handles.add(handle);
        return handle;
    }

    /** A width x height image whose pixel i has the bytes R = i, G = 10 + i, B = 20 + i, A = 255. */
    private CPointer pixels(int width, int height, int dpi) {
        byte[] bytes = new byte[width * height * 4];
        for (int i = 0; i < width * height; ++i) {
            bytes[4 * i] = (byte) i;
            bytes[4 * i + 1] = (byte) (10 + i);
            bytes[4 * i + 2] = (byte) (20 + i);
            bytes[4 * i + 3] = (byte) 255;
        }
        CPointer image = handle();
        assertTrue(Image.createNativeFromByteBuffer(image, width, height, dpi, bytes));
        return image;
    }

    private String saved(CPointer image, String name) {
        String file = dir.resolve(name).toString();
        assertTrue(Image.save(image, file, "TOLVEX"));
        return file;
    }

    private static int argb(int i) {
        return 0xFF000000 | (i << 16) | ((10 + i) << 8) | (20 + i);
    }

    @Test
    void bytesAreReadBackAsArgbByPositionAndWhole() {
        CPointer image = pixels(2, 1, 72);
        assertEquals(2, Image.getWidth(image));
        assertEquals(1, Image.getHeight(image));
        int[] whole = new int[2];
        Image.getARGB(image, whole);
        assertArrayEquals(new int[] {argb(0), argb(1)}, whole);
        assertEquals(argb(1), Image.getARGB2(image, 1, 0));
    }

    @Test
    void savedFilesReadBackWithTheirPixelsAndResolution() {
        CPointer original = pixels(3, 2, 300);
        String tiff = saved(original, "p.tif");
        String gif = saved(original, "p.gif");
        CPointer stated = handle();
        assertTrue(Image.createNative(stated, tiff, 0));
        assertEquals(300, Image.getResolution(stated));
        int[] read = new int[6];
        Image.getARGB(stated, read);
        assertArrayEquals(new int[] {argb(0), argb(1), argb(2), argb(3), argb(4), argb(5)}, read);
        CPointer unstated = handle();
        assertTrue(Image.createNative(unstated, gif, 0));
        assertEquals(72, Image.getResolution(unstated));
        CPointer given = handle();
        assertTrue(Image.createNative(given, gif, 150));
        assertEquals(150, Image.getResolution(given));
        assertEquals(300, Image.getActualImageDPINative(tiff));
        assertEquals(0, Image.getActualImageDPINative(gif));
        assertEquals(0, Image.getActualImageDPINative(dir.resolve("missing.png").toString()));
    }

    @Test
    void resolutionsAreTruncatedTowardZero() {
        assertEquals(96, Image.getResolution(pixels(1, 1, 96)));
        // 95 dpi is stored in whole pixels per metre and reads back as 95.0
        CPointer reread = handle();
        assertTrue(Image.createNative(reread, saved(pixels(1, 1, 95), "r.png"), 0));
        assertEquals(95, Image.getResolution(reread));
    }

    @Test
    void missingFilesAndUnsavableTargetsGiveFalseWithoutException() {
        CPointer missing = handle();
        assertFalse(Image.createNative(missing, dir.resolve("missing.png").toString(), 0));
        assertEquals(0, missing.peer);
        CPointer image = pixels(1, 1, 72);
        assertFalse(Image.save(image, dir.resolve("out.webp").toString(), "TOLVEX"));
        assertFalse(Image.save(image, dir.resolve("label.png").toString(), "\u00e9t\u00e9"));
        assertFalse(Files.exists(dir.resolve("label.png")));
        assertFalse(Image.save(image, dir.resolve("no/such/dir.png").toString(), "TOLVEX"));
    }

    @Test
    void aSaveThatFailsKeepsThePreviousFileAndAPipeWithoutReaderIsRefused() throws Exception {
        Path kept = Path.of(saved(pixels(2, 2, 72), "kept.png"));
        byte[] previous = Files.readAllBytes(kept);
        // Wider than the encoder takes.
        CPointer wide = handle();
        assertTrue(Image.createNativeFromByteBuffer(wide, 70000, 1, 72, new byte[70000 * 4]));
        assertFalse(Image.save(wide, kept.toString(), "TOLVEX"));
        assertArrayEquals(previous, Files.readAllBytes(kept));
        try (Stream<Path> names = Files.list(dir)) {
            assertEquals(List.of(kept), names.toList());
        }

        Path pipe = dir.resolve("pipe.png");
        assertEquals(0, new ProcessBuilder("mkfifo", pipe.toString()).start().waitFor());
        assertFalse(Image.save(pixels(1, 1, 72), pipe.toString(), "TOLVEX"), "refused without waiting for a reader");
        assertTrue(Files.exists(pipe) && !Files.isRegularFile(pipe));
    }

    @Test
    void resizeKeepsTheSameSizeAndResamplesAnother() {
        CPointer image = pixels(2, 2, 72);
        Image.resize(image, 2, 2);
        int[] same = new int[4];
        Image.getARGB(image, same);
        assertArrayEquals(new int[] {argb(0), argb(1), argb(2), argb(3)}, same);
        Image.resize(image, 5, 3);
        assertEquals(5, Image.getWidth(image));
        assertEquals(3, Image.getHeight(image));
    }

    @Test
    void cleanupIsHarmlessTwiceAndOnAnEmptyHandle() {
        CPointer image = pixels(1, 1, 72);
        Image.cleanupNative(image);
        Image.cleanupNative(image);
        Image.cleanupNative(new CPointer());
        Image.cleanupNative(null);
        assertEquals(0, image.peer);
        assertFails("Internal_error_JNI", "vnjutil", 116, "", () -> Image.getWidth(image));
        assertFails("Internal_error_JNI", "vnjutil", 116, "", () -> Image.getWidth(null));
    }

    @Test
    void aHandleThatHoldsAnImageIsNotFilledAgain() {
        CPointer image = pixels(1, 1, 72);
        long peer = image.peer;
        assertEquals("Internal_error_JNI",
                failure(() -> Image.createNativeFromByteBuffer(image, 1, 1, 72, new byte[4])).message);
        assertEquals(peer, image.peer);
        assertEquals(argb(0), Image.getARGB2(image, 0, 0));
    }

    static Stream<Arguments> refusedCreations() {
        return Stream.of(Arguments.of(-1, 1, new byte[4], "negative image size"),
                Arguments.of(1, -1, new byte[4], "negative image size"),
                Arguments.of(65536, 65536, new byte[4], "image byte count exceeds the limit of an int"),
                Arguments.of(2, 2, new byte[15], "pixel byte array shorter than the image"),
                Arguments.of(1, 1, null, "null pixel byte array"));
    }

    @ParameterizedTest
    @MethodSource("refusedCreations")
    void unfitSizesAndArraysAreRefusedBeforeAnythingIsCopied(int width, int height, byte[] bytes, String detail) {
        CPointer image = handle();
        assertRefused(detail, () -> Image.createNativeFromByteBuffer(image, width, height, 72, bytes));
        assertEquals(0, image.peer);
    }

    @Test
    void pixelReadsOutsideTheImageOrIntoShortArraysAreRefused() {
        CPointer image = pixels(2, 2, 72);
        int[] shortArray = {7, 7, 7};
        assertRefused("pixel int array shorter than the image", () -> Image.getARGB(image, shortArray));
        assertArrayEquals(new int[] {7, 7, 7}, shortArray);
        assertRefused("null pixel int array", () -> Image.getARGB(image, null));
        for (int[] at : new int[][] {{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
            assertRefused("pixel position outside the image", () -> Image.getARGB2(image, at[0], at[1]));
    }

    private static void assertRefused(String detail, Executable run) {
        assertFails(INTERNAL, "jni_image", null, detail, run);
    }
}
