package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.VnLoad;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** The native loader streams of model files on a scripted Java loader. */
class LoaderStreamTest extends NativeLayerTest {
    private final VnLoad loader = new VnLoad();

    @AfterEach
    void destroyStreams() {
        SerialFixture.destroyOutput();
        SerialFixture.destroyInput();
    }

    private static List<Integer> lengths(List<byte[]> pieces) {
        return pieces.stream().map(piece -> piece.length).toList();
    }

    @Test
    void outputReachesTheLoaderInPiecesOf40000Bytes() {
        SerialFixture.openOutput(loader);
        SerialFixture.write(40000);
        assertEquals(0, loader.written.size());
        SerialFixture.write(1);
        assertEquals(List.of(40000), lengths(loader.written), "the 40001st byte sends the first piece");
        SerialFixture.write(59999);
        SerialFixture.close();
        assertEquals(List.of(40000, 40000, 20000), lengths(loader.written));
        assertEquals((byte) (40000 % 256), loader.written.get(1)[0]);
        SerialFixture.destroyOutput();
        assertEquals(3, loader.written.size(), "a closed stream sends nothing more");
    }

    @Test
    void exactlyOneBufferIsSentAtClose() {
        SerialFixture.openOutput(loader);
        SerialFixture.write(40000);
        assertEquals(0, loader.written.size());
        SerialFixture.close();
        assertEquals(List.of(40000), lengths(loader.written));
    }

    @Test
    void emptyAndUnclosedStreams() {
        SerialFixture.openOutput(loader);
        SerialFixture.close();
        assertEquals(List.of(0), lengths(loader.written));
        SerialFixture.destroyOutput();
        SerialFixture.openOutput(loader);
        SerialFixture.write(3);
        SerialFixture.destroyOutput();
        assertEquals(List.of(0, 3), lengths(loader.written), "the destructor sends what waits");
    }

    @Test
    void failedWritesRaiseTheLoadersError() {
        loader.writeResult = 0;
        loader.error = "Cannot_write_stream";
        SerialFixture.openOutput(loader);
        assertFails("Cannot_write_stream", "javaserialstream", null, "", SerialFixture::close);
        loader.error = null;
        assertFails("Internal_error_callback", "javaserialstream", null, "", SerialFixture::close);
    }

    @Test
    void inputComesPieceByPiece() {
        for (int k = 0; k < 3; ++k) {
            loader.input.add(new byte[] {(byte) (4 * k), (byte) (4 * k + 1), (byte) (4 * k + 2), (byte) (4 * k + 3)});
        }
        SerialFixture.openInput(loader);
        assertArrayEquals(new byte[] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, SerialFixture.read(10));
        assertEquals(3, loader.readCalls);
        assertEquals(3, loader.bufferCalls);
        assertArrayEquals(new byte[] {10, 11}, SerialFixture.read(2));
        assertEquals(3, loader.readCalls, "the rest of the piece needs no call");
        assertFails("End_of_file_reached", "javaserialstream", null, "", () -> SerialFixture.read(1));
    }

    @Test
    void failedReadsRaiseTheLoadersError() {
        loader.input.add(0);
        loader.input.add(-2);
        loader.input.add(0);
        loader.error = "Broken_stream";
        SerialFixture.openInput(loader);
        assertFails("Broken_stream", "javaserialstream", null, "", () -> SerialFixture.read(1));
        assertFails("Broken_stream", "javaserialstream", null, "", () -> SerialFixture.read(1));
        loader.error = null;
        assertFails("Internal_error_callback", "javaserialstream", null, "", () -> SerialFixture.read(1));
    }
}
