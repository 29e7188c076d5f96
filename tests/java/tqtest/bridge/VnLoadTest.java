package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnLoad;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.util.FileHashUtil;
import com.tolvex.nativejni.util.Prop;
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** Native model files saved and loaded from Java, on disk and through the loader object as a byte stream. */
class VnLoadTest extends PropSetTest {
    @TempDir
    Path folder;

    private final List<CPointer> handles = new ArrayList<>();
    private final VnLoad loader = new VnLoad();
    private CPointer handler;

    @BeforeAll
    static void registerClasses() {
        SerialFixture.initializeUtil();
    }

    @BeforeEach
    void makeHandler() {
        handler = new CPointer();
        VnLoad.createVnLoad2(handler);
    }

    @AfterEach
    void freeHandles() {
        VnLoad.cleanupVnLoad(handler);
        handles.forEach(SerialFixture::freeObject);
    }

    private CPointer vectorInt(int... values) {
        CPointer handle = new CPointer();
        SerialFixture.newVectorInt(handle, values);
        handles.add(handle);
        return handle;
    }

    private CPointer[] emptyObjects(int n) {
        CPointer[] out = new CPointer[n];
        for (int i = 0; i < n; ++i) {
            out[i] = new CPointer();
            SerialFixture.newVectorInt(out[i], null);
            handles.add(out[i]);
        }
        return out;
    }

    private void save(CPointer handle, VnLoad self, String... tags) {
        CPointer[] objects = new CPointer[tags.length];
        for (int i = 0; i < tags.length; ++i) {
            objects[i] = vectorInt(i, i + 1);
        }
        self.doSave(handle, null, new CPointer(), objects, tags, prop);
    }

    /** The loader's output as the input of a new loader. */
    private static VnLoad replaying(VnLoad written) {
        ByteArrayOutputStream all = new ByteArrayOutputStream();
        written.written.forEach(all::writeBytes);
        VnLoad reader = new VnLoad();
        reader.input.add(all.toByteArray());
        return reader;
    }

    @Test
    void saveAndLoadThroughTheLoaderObject() {
        save(handler, loader, "first", "second");
        assertEquals(0, VnLoad.getNofObjs(handler));
        assertArrayEquals(new String[] {"first", "second"}, VnLoad.getTags(handler));
        VnLoad reader = replaying(loader);
        CPointer loading = new CPointer();
        VnLoad.createVnLoad2(loading);
        reader.doLoad(loading, null, new CPointer());
        assertEquals(2, VnLoad.getNofObjs(loading));
        assertArrayEquals(new String[] {"VectorInt", "VectorInt"}, VnLoad.getClassIDs(loading));
        CPointer[] targets = emptyObjects(2);
        VnLoad.getObjs(loading, targets);
        assertArrayEquals(new int[] {1, 2}, SerialFixture.ints(targets[1]));
        assertEquals(0, VnLoad.getNofObjs(loading));
        assertArrayEquals(new String[] {"VectorInt", "VectorInt"}, VnLoad.getClassIDs(loading));
        assertArrayEquals(new String[] {"first", "second"}, VnLoad.getTags(loading));
        VnLoad.cleanupVnLoad(loading);
        VnLoad.cleanupVnLoad(loading);
        assertEquals(0, loading.peer);
    }

    @Test
    void aRunOfTheCallerSeesTheProgressOfTheLoad() {
        save(handler, loader, "a", "b");
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        VnRunnable.initRun(run, true, false);
        replaying(loader).doLoad(handler, new Object(), run);
        assertTrue(VnRunnable.getRunInfoValues(run)[0] > 0, "the load reported into the run");
        VnRunnable.cleanupWS(run);
    }

    @Test
    void saveAndLoadFilesInBothEncodings() {
        for (String name : new String[] {"model.tvxbin", "model.VNA"}) {
            String path = folder.resolve(name).toString();
            CPointer file = new CPointer();
            VnLoad.createVnLoad(file, path);
            save(file, loader, "\u0101tag");
            loader.doLoad(file, null, new CPointer());
            assertArrayEquals(new String[] {"\u0001tag"}, VnLoad.getTags(file), "each character cut to its low byte");
            CPointer[] target = emptyObjects(1);
            VnLoad.getObjs(file, target);
            assertArrayEquals(new int[] {0, 1}, SerialFixture.ints(target[0]));
            VnLoad.cleanupVnLoad(file);
        }
        assertEquals(0, loader.written.size(), "a file handler never calls the loader");
    }

    @Test
    void objectHandlesAreCheckedBeforeAnythingIsWritten() {
        CPointer empty = new CPointer();
        CPointer[] withEmpty = {vectorInt(1), emptyObjects(1)[0]};
        assertFails("Internal_error_JNI", "vnloadjni", null, "",
                    () -> loader.doSave(handler, null, empty, withEmpty, new String[] {"a", "b"}, prop));
        assertFails("Internal_error_JNI", "vnloadjni", null, "",
                    () -> loader.doSave(handler, null, empty, new CPointer[] {empty}, new String[] {"a"}, prop));
        assertFails("JNI_exception", "vnjarray", null, "",
                    () -> loader.doSave(handler, null, empty, new CPointer[] {vectorInt(1), null}, new String[] {"a", "b"}, prop));
        assertEquals(0, loader.written.size());
    }

    @Test
    void objectsGoOnlyToArraysOfTheirNumber() {
        save(handler, loader, "t");
        VnLoad reader = replaying(loader);
        reader.doLoad(handler, null, new CPointer());
        for (CPointer[] wrong : new CPointer[][] {emptyObjects(0), emptyObjects(2), null, {null}}) {
            assertEquals("JNI_exception", failure(() -> VnLoad.getObjs(handler, wrong)).message);
            assertEquals(1, VnLoad.getNofObjs(handler));
        }
        CPointer prop2 = PropFixture.newProp();
        VnLoad.getOutProp(handler, prop2, 0);
        Prop.set(prop2, "shared", 3);
        CPointer prop3 = PropFixture.newProp();
        VnLoad.getOutProp(handler, prop3, 0);
        assertEquals(3, Prop.getInt(prop3, "shared"), "both handles share the loaded set");
        assertEquals("Internal_error_file_processing", failure(() -> VnLoad.getOutProp(handler, prop2, 1)).message);
        Prop.cleanupProp(prop2);
        Prop.cleanupProp(prop3);
    }

    @Test
    void fileHashesAreTheNativeHashOfTheContent() throws Exception {
        long abc = Long.parseUnsignedLong("17931371037701031077");
        for (String name : new String[] {"abc", "\u00e9"}) {
            Path file = Files.write(folder.resolve(name), "abc".getBytes(StandardCharsets.US_ASCII));
            assertEquals(abc, FileHashUtil.getFileHash(file.toString()), name);
        }
        String absent = folder.resolve("absent").toString();
        VnNativeException.Level missing = failure(() -> FileHashUtil.getFileHash(absent));
        assertEquals("Cannot_open_file", missing.message);
        assertEquals(absent, missing.detail);
    }
}
