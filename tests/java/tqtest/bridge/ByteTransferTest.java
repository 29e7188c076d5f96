package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.tolvex.nativejni.BlockDeserialization;
import com.tolvex.nativejni.BlockSerialization;
import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.InPlaceBlockDeserialization;
import com.tolvex.nativejni.InPlaceBlockSerialization;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.VnNativeDeserialization;
import com.tolvex.nativejni.VnNativeSerialization;
import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Persistent objects moved between handles as byte arrays, in both directions. */
class ByteTransferTest extends NativeLayerTest {
    private final List<CPointer> objects = new ArrayList<>();

    @BeforeAll
    static void registerClasses() {
        SerialFixture.initializeUtil();
    }

    @AfterEach
    void freeObjects() {
        objects.forEach(SerialFixture::freeObject);
    }

    private CPointer list(int... values) {
        CPointer handle = new CPointer();
        SerialFixture.newVectorInt(handle, values);
        objects.add(handle);
        return handle;
    }

    private CPointer inPlace(int... values) {
        CPointer handle = new CPointer();
        SerialFixture.newInPlaceInts(handle, values);
        objects.add(handle);
        return handle;
    }

    private static CPointer proxy() {
        CPointer handle = new CPointer();
        SerializableProxy.initSerializableProxy(handle);
        return handle;
    }

    @Test
    void byteRangesRoundTripAnObject() {
        CPointer serialized = new CPointer();
        VnNativeSerialization.createSerialization(serialized, list(3, -1));
        int size = VnNativeSerialization.getSize(serialized);
        assertEquals(52, size);
        CPointer bytes = new CPointer();
        VnNativeDeserialization.createDeserialization(bytes, size);
        VnNativeDeserialization.setBlock(bytes, VnNativeSerialization.getBlock(serialized, 0, 20), 0);
        VnNativeDeserialization.setBlock(bytes, VnNativeSerialization.getBlock(serialized, 20, size - 20), 20);
        VnNativeDeserialization.setBlock(bytes, null, 7);
        CPointer target = proxy();
        VnNativeDeserialization.getSerializable(bytes, target);
        SerialFixture.watch(target);
        CPointer other = proxy();
        VnNativeDeserialization.getSerializable(bytes, other);
        VnNativeDeserialization.getSerializable(bytes, target);
        assertArrayEquals(new int[] {3, -1}, SerialFixture.ints(target));
        assertFalse(SerialFixture.watchedAlive(), "the first object was released");
        assertFalse(SerialFixture.sameObject(other, target), "each call makes a new object");
        for (CPointer handle : new CPointer[] {target, other}) {
            SerializableProxy.cleanupWS(handle);
        }
        VnNativeSerialization.cleanupWS(serialized);
        VnNativeDeserialization.cleanupWS(bytes);
    }

    /** All blocks of a block-serializing handle, at most max bytes each, until an empty one. */
    private static List<byte[]> blocks(CPointer handle, boolean inPlace, int max) {
        List<byte[]> out = new ArrayList<>();
        for (int k = 0; k < 100; ++k) {
            byte[] block = inPlace ? InPlaceBlockSerialization.getBlock(handle, max) : BlockSerialization.getBlock(handle, max);
            if (block.length == 0) {
                return out;
            }
            out.add(block);
        }
        throw new AssertionError("no end of the blocks");
    }

    @Test
    void blockStreamsFillAnExistingObject() {
        CPointer source = new CPointer();
        BlockSerialization.createWS(source, list(1, 2, 3, 4));
        BlockSerialization.init(source);
        List<byte[]> sent = blocks(source, false, 16);
        assertEquals(0, BlockSerialization.getBlock(source, 16).length, "past the end: an empty array");
        CPointer target = list();
        CPointer sink = new CPointer();
        BlockDeserialization.createWS(sink, target);
        sent.forEach(block -> BlockDeserialization.putBlock(sink, block));
        BlockDeserialization.putBlock(sink, null);
        BlockDeserialization.done(sink);
        assertArrayEquals(new int[] {1, 2, 3, 4}, SerialFixture.ints(target));
        BlockSerialization.cleanupWS(source);
        BlockDeserialization.cleanupWS(sink);
    }

    @Test
    void inPlaceStreamsMoveTheBuffers() {
        CPointer source = new CPointer();
        InPlaceBlockSerialization.createWS(source, inPlace(7, 8, 9));
        InPlaceBlockSerialization.init(source);
        List<byte[]> sent = blocks(source, true, 5);
        CPointer target = inPlace();
        CPointer sink = new CPointer();
        InPlaceBlockDeserialization.createWS(sink, target);
        sent.forEach(block -> InPlaceBlockDeserialization.putBlock(sink, block));
        InPlaceBlockDeserialization.done(sink);
        assertArrayEquals(new int[] {7, 8, 9}, SerialFixture.ints(target));
        assertEquals("Internal_error_JNI", failure(() -> InPlaceBlockSerialization.createWS(new CPointer(), list(1))).message,
                     "an object that is not an in-place one");
        InPlaceBlockSerialization.cleanupWS(source);
        InPlaceBlockDeserialization.cleanupWS(sink);
    }

    @Test
    void aFilledProxyIsSharedWithTheStreamMadeOverIt() {
        CPointer serialized = new CPointer();
        VnNativeSerialization.createSerialization(serialized, list(3));
        int size = VnNativeSerialization.getSize(serialized);
        CPointer bytes = new CPointer();
        VnNativeDeserialization.createDeserialization(bytes, size);
        VnNativeDeserialization.setBlock(bytes, VnNativeSerialization.getBlock(serialized, 0, size), 0);
        CPointer filled = proxy();
        VnNativeDeserialization.getSerializable(bytes, filled);
        CPointer stream = new CPointer();
        BlockSerialization.createWS(stream, filled);
        SerializableProxy.cleanupWS(filled);
        BlockSerialization.init(stream);
        ByteArrayOutputStream all = new ByteArrayOutputStream();
        blocks(stream, false, 1000).forEach(all::writeBytes);
        CPointer target = list();
        CPointer sink = new CPointer();
        BlockDeserialization.createWS(sink, target);
        BlockDeserialization.putBlock(sink, all.toByteArray());
        BlockDeserialization.done(sink);
        assertArrayEquals(new int[] {3}, SerialFixture.ints(target), "the stream kept the proxy's object");
        BlockSerialization.cleanupWS(stream);
        BlockDeserialization.cleanupWS(sink);
        VnNativeSerialization.cleanupWS(serialized);
        VnNativeDeserialization.cleanupWS(bytes);
    }

    @Test
    void handlesAreCheckedBeforeAnythingIsMade() {
        CPointer held = new CPointer();
        VnNativeSerialization.createSerialization(held, list(1));
        CPointer emptyProxy = proxy();
        CPointer never = new CPointer();
        for (Executable refused : new Executable[] {
                () -> VnNativeSerialization.createSerialization(held, list(2)),
                () -> VnNativeSerialization.getSize(never), () -> BlockSerialization.init(never)}) {
            assertEquals("Internal_error_JNI", failure(refused).message);
        }
        Object[][] emptyObjectRefusals = {
            {"serializationjni", (Executable) () -> VnNativeSerialization.createSerialization(new CPointer(), emptyProxy)},
            {"blockserializationjni", (Executable) () -> BlockSerialization.createWS(new CPointer(), emptyProxy)},
            {"blockdeserializationjni", (Executable) () -> BlockDeserialization.createWS(new CPointer(), emptyProxy)},
            {"inplaceblockserializationjni", (Executable) () -> InPlaceBlockSerialization.createWS(new CPointer(), emptyProxy)},
            {"inplaceblockdeserializationjni", (Executable) () -> InPlaceBlockDeserialization.createWS(new CPointer(), emptyProxy)},
        };
        for (Object[] refusal : emptyObjectRefusals) {
            assertFails("Internal_error_JNI", (String) refusal[0], null, "", (Executable) refusal[1]);
        }
        assertEquals(48, VnNativeSerialization.getSize(held), "the first object is kept");
        VnNativeSerialization.cleanupWS(never);
        BlockSerialization.cleanupWS(never);
        InPlaceBlockDeserialization.cleanupWS(never);
        SerializableProxy.cleanupWS(never);
        assertEquals(0, never.peer);
        SerializableProxy.cleanupWS(emptyProxy);
        VnNativeSerialization.cleanupWS(held);
    }

    @Test
    void memoryExhaustionCarriesTheKeyAndLineOfItsEntry() {
        CPointer sink = new CPointer();
        BlockDeserialization.createWS(sink, list());
        byte[] negativeLength = {0, 0, 0, 0, 0, 0, (byte) 0xF0, (byte) 0xBF};
        assertFails("Out_of_memory_when_transferring_data", "blockdeserializationjni", 71, "",
                    () -> BlockDeserialization.putBlock(sink, negativeLength));
        assertFails("Out_of_memory_geometry_processing", "deserializationjni", 44, "",
                    () -> VnNativeDeserialization.createDeserialization(new CPointer(), -1));
        BlockDeserialization.cleanupWS(sink);
    }

    @Test
    void aHugeMaximumTakesOnlyTheDataThereIs() {
        CPointer source = new CPointer();
        InPlaceBlockSerialization.createWS(source, inPlace(5));
        InPlaceBlockSerialization.init(source);
        byte[] all = InPlaceBlockSerialization.getBlock(source, Integer.MAX_VALUE);
        assertEquals(12, all.length, "count, parameter and one int");
        assertEquals(0, InPlaceBlockSerialization.getBlock(source, Integer.MAX_VALUE).length);
        InPlaceBlockSerialization.cleanupWS(source);
    }
}
