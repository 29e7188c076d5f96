package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeUtil;
import com.tolvex.nativejni.util.Image;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The image entries before and after the bridge loads the image library. */
class ImageLibraryStartTest extends NativeLayerTest {
    @TempDir
    Path dir;

    @Test
    void imageEntriesWorkOnceTheLibraryIsLoadedAndASecondLoadChangesNothing() throws Exception {
        CPointer image = new CPointer();
        assertTrue(Image.createNativeFromByteBuffer(image, 1, 1, 72, new byte[] {1, 2, 3, (byte) 255}));
        String file = dir.resolve("one.png").toString();
        assertFails("The image library has not been initialized.", "magickcore", 197, "",
                () -> Image.save(image, file, "L"));

        VnNativeUtil.initImageLib("tolvex-tests");
        assertTrue(Image.save(image, file, "L"));
        VnNativeUtil.initImageLib(dir.resolve("elsewhere").toString());
        CPointer read = new CPointer();
        assertTrue(Image.createNative(read, file, 0));
        assertEquals(0xFF010203, Image.getARGB2(read, 0, 0));
        assertTrue(Files.size(Path.of(file)) > 0);
        Image.cleanupNative(image);
        Image.cleanupNative(read);
    }
}
