package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.mesh.NastranWriterJNI;
import com.tolvex.nativejni.mesh.PlyWriterJNI;
import com.tolvex.nativejni.mesh.SectionwiseWriterJNI;
import com.tolvex.nativejni.mesh.ThreeMFWriterJNI;
import com.tolvex.nativejni.teststub.StubLog;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BiConsumer;
import org.junit.jupiter.api.Test;

/** The mesh writers: files named by a property set, read back by an independent tool, closed on return. */
class MeshWriterTest extends MeshFileTest {
    /** A writer's entry, its recorded write operation and the first line of its files. */
    record Writer(BiConsumer<CPointer, CPointer> export, String write, String firstLine) {}

    static final List<Writer> LINE_WRITERS = List.of(
            new Writer(PlyWriterJNI::export, "vnmesh::PlyWriter::write", "ply"),
            new Writer(SectionwiseWriterJNI::export, "vnmesh::SectionwiseWriter::write", "tqmesh sectionwise 1"),
            new Writer(NastranWriterJNI::export, "vnmesh::NastranWriter::write", "BEGIN BULK"));
    static final Writer THREE_MF = new Writer(ThreeMFWriterJNI::export, "vnmesh::ThreeMFWriter::writeMesh", null);

    /** A 3D mesh of four vertices with the box (0 0 0) to (2 1 0.5) and two triangles. */
    CPointer twoTriangles() {
        CPointer mesh = kept(newMesh(3));
        Mesh.setMeshVertexBlk(mesh, new double[][] {{0, 2, 2, 0}, {0, 0, 1, 1}, {0, 0, 0, 0.5}}, 0);
        Mesh.setElemBlk(mesh, "tri", new int[][] {{0, 0}, {1, 2}, {2, 3}}, 0);
        return mesh;
    }

    /** What the tool prints about the file. */
    static String assimpInfo(String path) throws IOException, InterruptedException {
        return run("assimp", "info", path);
    }

    /** The tool sees one mesh of four vertices and two faces in the box of the mesh. */
    static void assertTwoTriangles(String info) {
        for (String expected : new String[] {"Meshes:             1", "Vertices:           4", "Faces:              2",
                "Minimum point      (0.000000 0.000000 0.000000)", "Maximum point      (2.000000 1.000000 0.500000)"}) {
            assertTrue(info.contains(expected), expected + " in\n" + info);
        }
    }

    @Test
    void aPlyFileOfTwoTrianglesIsReadByAnIndependentTool() throws Exception {
        String path = dir.resolve("two.ply").toString();
        PlyWriterJNI.export(output(path), twoTriangles());
        assertTwoTriangles(assimpInfo(path));
    }

    @Test
    void a3mfPackageOfTwoTrianglesIsReadByAnIndependentTool() throws Exception {
        String path = dir.resolve("two.3mf").toString();
        ThreeMFWriterJNI.export(output(path), twoTriangles());
        assertTwoTriangles(assimpInfo(path));
    }

    @Test
    void aNastranFileOfTwoTrianglesIsReadByAnIndependentTool() throws Exception {
        String path = dir.resolve("two.bdf").toString();
        NastranWriterJNI.export(output(path), twoTriangles());
        String read = run("/usr/bin/python3", "-W", "ignore", "-c", "import sys, meshio\n"
                + "m = meshio.read(sys.argv[1], file_format='nastran')\n"
                + "print(m.points.tolist(), [(c.type, c.data.tolist()) for c in m.cells])", path);
        assertEquals("[[0.0, 0.0, 0.0], [2.0, 0.0, 0.0], [2.0, 1.0, 0.0], [0.0, 1.0, 0.5]] "
                + "[('triangle', [[0, 1, 2], [0, 2, 3]])]", read.strip());
    }

    @Test
    void theSectionwiseWriterReleasesItsShareOfTheMesh() throws Exception {
        CPointer mesh = twoTriangles();
        int watched = MeshFixture.watch(mesh);
        SectionwiseWriterJNI.export(output(dir.resolve("mesh.txt").toString()), mesh);
        Mesh.cleanupWS(mesh);
        assertFalse(MeshFixture.alive(watched));
    }

    @Test
    void anArmedFailureLeavesTheFirstLineInAClosedFile() throws Exception {
        for (Writer writer : LINE_WRITERS) {
            Path file = dir.resolve("armed");
            StubLog.failOn(writer.write(), "vnbase");
            assertStubFailure(writer.write(), () -> writer.export().accept(output(file.toString()), twoTriangles()));
            assertEquals(writer.firstLine() + "\n", Files.readString(file));
            Files.move(file, dir.resolve("moved"));
            Files.delete(dir.resolve("moved"));
        }
    }

    @Test
    void aSetWithoutFileNameOrAnEmptyHandleFailsBeforeAnythingIsWritten() throws Exception {
        Path file = dir.resolve("never");
        List<Writer> writers = new ArrayList<>(LINE_WRITERS);
        writers.add(THREE_MF);
        for (Writer writer : writers) {
            CPointer[][] handles = {{new CPointer(), twoTriangles()}, {output(file.toString()), new CPointer()},
                {null, twoTriangles()}, {output(file.toString()), props()}};
            for (CPointer[] pair : handles) {
                assertEquals("Internal_error_JNI", failure(() -> writer.export().accept(pair[0], pair[1])).message);
            }
            assertTrue(lines().stream().noneMatch(l -> l.startsWith(writer.write())), lines().toString());
            assertEquals("Property_not_given", failure(() -> writer.export().accept(props(), twoTriangles())).message);
            assertFalse(Files.exists(file));
        }
        String unwritable = dir.resolve("no").resolve("file").toString();
        for (Writer writer : writers) {
            assertFailsWith("Cannot_open_file", unwritable, () -> writer.export().accept(output(unwritable), twoTriangles()));
        }
    }
}
