package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.mesh.MeshImporterJNI;
import com.tolvex.nativejni.util.Prop;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;

/** Base of the mesh-file tests: files in a fresh folder, property sets and conversions of readers. */
abstract class MeshFileTest extends MeshTest {
    @TempDir
    Path dir;

    /** Writes the text as UTF-8 into the folder and gives its path. */
    String write(String name, String text) throws IOException {
        return write(name, text.getBytes(StandardCharsets.UTF_8));
    }

    String write(String name, byte[] bytes) throws IOException {
        Path file = dir.resolve(name);
        Files.write(file, bytes);
        return file.toString();
    }

    /** What the command prints, output and errors, after it succeeded. */
    static String run(String... command) throws IOException, InterruptedException {
        Process tool = new ProcessBuilder(command).redirectErrorStream(true).start();
        String text = new String(tool.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, tool.waitFor(), text);
        return text;
    }

    /** run fails with the key and the detail. */
    static void assertFailsWith(String key, String detail, Executable run) {
        VnNativeException.Level level = failure(run);
        assertEquals(key + ": " + detail, level.message + ": " + level.detail);
    }

    /** A property set, freed after the test. */
    CPointer props() {
        return kept(PropFixture.newProp());
    }

    /** A property set naming the file as "filename". */
    CPointer output(String path) {
        CPointer props = props();
        Prop.set(props, "filename", path);
        return props;
    }

    /** A mesh handle of dimension 0, freed after the test. */
    CPointer mesh() {
        return kept(newMesh(0));
    }

    /** The reader's conversion with fresh property sets and no run, its meshes in new mesh handles. */
    CPointer[] convert(CPointer reader) {
        MeshImporterJNI.convertToMeshes(reader, props(), props(), null, null);
        CPointer[] meshes = new CPointer[MeshImporterJNI.getNofMeshes(reader)];
        for (int i = 0; i < meshes.length; ++i) {
            meshes[i] = mesh();
        }
        MeshImporterJNI.getMeshes(reader, meshes);
        return meshes;
    }

    static final String TWO_TRIANGLE_PLY = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\n"
            + "property float y\nproperty float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n"
            + "0 0 0\n1 0 0\n1 1 0\n0 1 0.5\n3 0 1 2\n3 0 2 3\n";
}
