package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.StlWriterJNI;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** STL export: the handles and names reach the mesh library as passed, its files are read by independent tools. */
class StlWriterTest extends MeshFileTest {
    static final String WRITE = "vnmesh::StlWriter::write";

    /** A square in z = 0 as two triangles, or a larger one as one quadrilateral. */
    CPointer square(boolean quad) {
        CPointer mesh = kept(newMesh(3));
        double side = quad ? 2 : 1;
        Mesh.setMeshVertexBlk(mesh, new double[][] {{0, side, side, 0}, {0, 0, side, side}, {0, 0, 0, 0}}, 0);
        if (quad) {
            Mesh.setElemBlk(mesh, "quad", new int[][] {{0}, {1}, {2}, {3}}, 0);
        } else {
            Mesh.setElemBlk(mesh, "tri", new int[][] {{0, 0}, {1, 2}, {2, 3}}, 0);
        }
        return mesh;
    }

    CPointer renderObject() {
        CPointer handle = kept(new CPointer());
        MeshFixture.newRenderObject(handle, 3);
        return handle;
    }

    /** The recorded write's arguments before the options. */
    static String passed() {
        String line = lineOf(WRITE);
        return line.substring(line.indexOf('(') + 1, line.lastIndexOf(", "));
    }

    @Test
    void twoMeshesBecomeTwoNamedSolids() throws Exception {
        String path = dir.resolve("two.stl").toString();
        CPointer first = square(false);
        CPointer second = square(true);
        String tokens = tokenOf(first) + " " + tokenOf(second);
        StlWriterJNI.writeMeshToStl(path, new CPointer[] {first, second}, new String[] {"left", "right"}, props());
        assertEquals("\"" + path + "\", [2: " + tokens + "], [2: \"left\" \"right\"]", passed());
        String text = Files.readString(Path.of(path));
        assertTrue(text.startsWith("solid left\n") && text.contains("endsolid left\nsolid right\n"), text);
        assertTrue(MeshWriterTest.assimpInfo(path).contains("Meshes:             2"));
    }

    @Test
    void oneMeshIsOneSolidOfTwoFacetsForIndependentReaders() throws Exception {
        for (boolean quad : new boolean[] {false, true}) {
            String path = dir.resolve("one" + quad + ".stl").toString();
            StlWriterJNI.writeMeshToStl(path, new CPointer[] {square(quad)}, new String[] {"plate"}, props());
            String admesh = run("admesh", path);
            assertTrue(admesh.matches("(?s).*Number of facets\\s*:\\s*2\\b.*"), admesh);
            String facets = run("/usr/bin/python3", "-W", "ignore", "-c", "import sys\nfrom stl import mesh\nm = mesh.Mesh.from_file(sys.argv[1], calculate_normals=False)\n"
                    + "print(len(m.vectors), m.normals[0].tolist(), m.normals[1].tolist())", path);
            assertEquals("2 [0.0, 0.0, 1.0] [0.0, 0.0, 1.0]", facets.strip());
        }
    }

    @Test
    void renderObjectsAndEmptyHandlesAreEmptySolidsAtTheirPlaces() throws Exception {
        String path = dir.resolve("geom.stl").toString();
        StlWriterJNI.writeGeomToStl(path, new CPointer[] {renderObject(), new CPointer(), renderObject()},
                new String[] {"body"}, props());
        assertTrue(passed().matches("\"[^\"]*\", \\[3: #\\d+ null #\\d+\\], \\[1: \"body\"\\]"), passed());
        assertEquals("solid body\nendsolid body\nsolid solid1\nendsolid solid1\nsolid solid2\nendsolid solid2\n",
                Files.readString(Path.of(path)));

        StlWriterJNI.writeMeshToStl(path, new CPointer[] {new CPointer()}, new String[] {"a", "b"}, props());
        assertTrue(passed().endsWith(", [1: null], [2: \"a\" \"b\"]"), passed());
        assertEquals("solid a\nendsolid a\n", Files.readString(Path.of(path)));

        StlWriterJNI.writeGeomToStl(path, null, null, props());
        assertTrue(passed().endsWith(", [0:], [0:]"), passed());
        assertEquals("", Files.readString(Path.of(path)));
    }

    @Test
    void aNameByteAboveAsciiIsTheWideCharacterOfItsValue() throws Exception {
        String path = dir.resolve("name.stl").toString();
        StlWriterJNI.writeMeshToStl(path, new CPointer[] {square(false)}, new String[] {"caf\u00e9"}, props());
        assertTrue(passed().endsWith(", [1: \"caf\\u00E9\"]"), passed());
        assertTrue(Files.readString(Path.of(path)).startsWith("solid caf\u00e9\n"));
    }

    /** A null handle element, a null name, an empty options handle: key and source file (null: not compared). */
    record BadCall(String key, String file, Executable call) {}

    @Test
    void badArgumentsFailBeforeTheWriterIsCalled() {
        Path file = dir.resolve("never.stl");
        String path = file.toString();
        String[] name = {"a"};
        List<BadCall> calls = List.of(
                new BadCall("JNI_exception", "vnjarray",
                        () -> StlWriterJNI.writeMeshToStl(path, new CPointer[] {square(false), null}, name, props())),
                new BadCall("JNI_exception", "vnjarray",
                        () -> StlWriterJNI.writeGeomToStl(path, new CPointer[] {renderObject(), null}, name, props())),
                new BadCall("JNI_exception", "vnjstring", () -> StlWriterJNI.writeMeshToStl(path,
                        new CPointer[] {square(false)}, new String[] {"a", null}, props())),
                new BadCall("JNI_exception", "vnjstring", () -> StlWriterJNI.writeGeomToStl(path,
                        new CPointer[] {renderObject()}, new String[] {"a", null}, props())),
                new BadCall("Internal_error_JNI", null,
                        () -> StlWriterJNI.writeMeshToStl(path, new CPointer[] {square(false)}, name, new CPointer())),
                new BadCall("Internal_error_JNI", null,
                        () -> StlWriterJNI.writeGeomToStl(path, new CPointer[] {renderObject()}, name, null)));
        for (BadCall call : calls) {
            VnNativeException.Level level = failure(call.call());
            assertAll(() -> assertEquals(call.key(), level.message),
                    () -> assertEquals(call.file() == null ? level.file : call.file(), level.file));
        }
        assertFalse(ops().contains(WRITE), lines().toString());
        assertFalse(Files.exists(file));
        String unwritable = dir.resolve("no").resolve("file.stl").toString();
        assertFailsWith("Cannot_open_file", unwritable,
                () -> StlWriterJNI.writeMeshToStl(unwritable, new CPointer[0], new String[0], props()));
    }

    @ParameterizedTest
    @CsvSource({"bad_alloc, Out_of_memory_geometry_processing", "std, Internal_error_geometry_processing"})
    void aWriterFailureCarriesTheAreaOfGeometryProcessing(String kind, String key) {
        for (boolean geom : new boolean[] {false, true}) {
            StubLog.failOn(WRITE, kind);
            VnNativeException.Level level = failure(() -> {
                if (geom) {
                    StlWriterJNI.writeGeomToStl("x.stl", new CPointer[0], new String[0], props());
                } else {
                    StlWriterJNI.writeMeshToStl("x.stl", new CPointer[0], new String[0], props());
                }
            });
            assertEquals(key + " stlwriterjni", level.message + " " + level.file);
        }
    }
}
