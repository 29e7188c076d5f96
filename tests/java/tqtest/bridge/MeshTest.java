package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** Base of the mesh entries' tests: an empty call log per test and handles made by the entries. */
abstract class MeshTest extends NativeLayerTest {
    private final List<CPointer> keptHandles = new ArrayList<>();

    @BeforeEach
    @AfterEach
    void clearLog() {
        StubLog.clear();
    }

    @AfterEach
    void freeKeptHandles() {
        for (CPointer handle : keptHandles) {
            MeshFixture.cleanup(handle);
        }
    }

    /** The handle, whose workspace is freed after the test. */
    CPointer kept(CPointer handle) {
        keptHandles.add(handle);
        return handle;
    }

    static CPointer newMesh(int sdim) {
        CPointer handle = new CPointer();
        Mesh.initWS1(handle, sdim);
        return handle;
    }

    /** The recorded lines. */
    static List<String> lines() {
        return Arrays.asList(StubLog.calls());
    }

    static String last() {
        List<String> lines = lines();
        return lines.get(lines.size() - 1);
    }

    /** The last recorded line of op. */
    static String lineOf(String op) {
        List<String> lines = lines();
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (lines.get(i).startsWith(op + "(")) {
                return lines.get(i);
            }
        }
        throw new AssertionError(op + " not recorded in " + lines);
    }

    /** The arguments of a recorded line, split at every ", ". */
    static String[] arguments(String line) {
        return line.substring(line.indexOf('(') + 1, line.length() - 1).split(", ");
    }

    /** The operation names of the recorded lines. */
    static List<String> ops() {
        return lines().stream().map(line -> line.substring(0, line.indexOf('('))).toList();
    }

    /** The recorder's token of the mesh (clears the log). */
    static String tokenOf(CPointer mesh) {
        StubLog.clear();
        Mesh.getSdim(mesh);
        String line = lines().get(0);
        StubLog.clear();
        return line.substring(line.indexOf('(') + 1, line.indexOf(')'));
    }
}
