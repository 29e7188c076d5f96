package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.MeshImporterJNI;
import com.tolvex.nativejni.mesh.PlyReaderJNI;
import com.tolvex.nativejni.mesh.SectionwiseReaderJNI;
import com.tolvex.nativejni.mesh.SectionwiseWriterJNI;
import com.tolvex.nativejni.mesh.StlMeshReaderJNI;
import com.tolvex.nativejni.mesh.ThreeMFReaderJNI;
import com.tolvex.nativejni.mesh.VrmlMeshReaderJNI;
import com.tolvex.nativejni.teststub.StubLog;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;

/** The reader handles of the mesh files: made from a path, converted through the importer, freed. */
class MeshReaderTest extends MeshFileTest {
    /** A reader class: its create and cleanup entries and a file it reads. */
    record Kind(String name, BiConsumer<CPointer, String> create, Consumer<CPointer> cleanup, String file) {}

    static final String TWO_SOLID_STL = "solid first\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
            + "vertex 1 1 0\nendloop\nendfacet\nendsolid first\nsolid Geh\u00e4use \u00b5\nfacet normal 0 0 1\nouter loop\n"
            + "vertex 0 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid\n";

    List<Kind> kinds() {
        return List.of(
                new Kind("vnmesh::PlyReader", PlyReaderJNI::createPlyReader, PlyReaderJNI::cleanupPlyReader, TWO_TRIANGLE_PLY),
                new Kind("vnmesh::SectionwiseReader", SectionwiseReaderJNI::createSectionwiseReader,
                        SectionwiseReaderJNI::cleanupSectionwiseReader,
                        "tqmesh sectionwise 1\nsdim 1\nvertices 0\ndomains\n0\n0\nblocks 0\n"),
                new Kind("StlMeshReader", StlMeshReaderJNI::createStlMeshReader, StlMeshReaderJNI::cleanupStlMeshReader,
                        TWO_SOLID_STL),
                new Kind("VrmlMeshReader", VrmlMeshReaderJNI::createVrmlMeshReader,
                        VrmlMeshReaderJNI::cleanupVrmlMeshReader, "#VRML V1.0 ascii\n"));
    }

    @Test
    void aTwoTrianglePlyBecomesOneMesh() throws Exception {
        CPointer reader = kept(new CPointer());
        PlyReaderJNI.createPlyReader(reader, write("two.ply", TWO_TRIANGLE_PLY));
        assertEquals(0, MeshImporterJNI.getNofMeshes(reader));
        CPointer[] meshes = convert(reader);
        assertEquals(1, meshes.length);
        assertArrayEquals(new double[][] {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0.5}}, MeshFixture.vertices(meshes[0]));
        assertArrayEquals(new int[] {0, 1, 2, 0, 2, 3}, MeshFixture.block(meshes[0], "tri"));
        assertArrayEquals(new int[] {0, 0}, MeshFixture.domains(meshes[0])[2]);
    }

    @Test
    void stlSolidsGiveLabelsMergedVerticesAndEntities() throws Exception {
        CPointer reader = kept(new CPointer());
        StlMeshReaderJNI.createStlMeshReader(reader, write("two.stl", TWO_SOLID_STL));
        assertArrayEquals(new String[] {"first", "Geh\u00e4use \u00b5"}, StlMeshReaderJNI.getSelLabels(reader));
        CPointer mesh = convert(reader)[0];
        assertArrayEquals(new double[][] {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}}, MeshFixture.vertices(mesh));
        assertArrayEquals(new int[] {0, 1}, MeshFixture.domains(mesh)[2]);

        ByteBuffer binary = ByteBuffer.allocate(84 + 50).order(ByteOrder.LITTLE_ENDIAN);
        binary.position(80);
        binary.putInt(1).position(96);
        binary.putFloat(0).putFloat(0).putFloat(0).putFloat(2).putFloat(0).putFloat(0).putFloat(0).putFloat(3).putFloat(0);
        CPointer binaryReader = kept(new CPointer());
        StlMeshReaderJNI.createStlMeshReader(binaryReader, write("one.stl", binary.array()));
        assertArrayEquals(new String[0], StlMeshReaderJNI.getSelLabels(binaryReader));
        assertArrayEquals(new double[][] {{0, 2, 0}, {0, 0, 3}, {0, 0, 0}}, MeshFixture.vertices(convert(binaryReader)[0]));
    }

    @Test
    void aSectionwiseFileReadsBackTheWrittenTables() throws Exception {
        CPointer written = kept(new CPointer());
        MeshFixture.newFixtureMesh(written);
        String path = dir.resolve("mesh.txt").toString();
        SectionwiseWriterJNI.export(output(path), written);
        CPointer reader = kept(new CPointer());
        SectionwiseReaderJNI.createSectionwiseReader(reader, path);
        CPointer mesh = convert(reader)[0];
        assertArrayEquals(MeshFixture.vertices(written), MeshFixture.vertices(mesh));
        assertArrayEquals(MeshFixture.domains(written), MeshFixture.domains(mesh));
        for (String type : new String[] {"edg", "tri", "tet", "quad"}) {
            assertArrayEquals(MeshFixture.block(written, type), MeshFixture.block(mesh, type), type);
        }
    }

    @Test
    void aVrmlFileIsOpenedAndItsConversionRefused() throws Exception {
        CPointer reader = kept(new CPointer());
        VrmlMeshReaderJNI.createVrmlMeshReader(reader, write("shape.wrl", "#VRML V1.0 ascii\n"));
        assertEquals("Unsupported_operation_on_this_type_of_object",
                failure(() -> MeshImporterJNI.convertToMeshes(reader, props(), props(), null, null)).message);
        assertEquals(0, MeshImporterJNI.getNofMeshes(reader));
    }

    @Test
    void missingDamagedAndUnnamedFilesAreRefusedAndTheHandleStaysEmpty() throws Exception {
        String missing = dir.resolve("missing").toString();
        String damaged = write("damaged", "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n");
        for (Kind kind : kinds()) {
            CPointer reader = new CPointer();
            assertFailsWith("Cannot_open_file", missing, () -> kind.create().accept(reader, missing));
            assertFailsWith("Cannot_open_file", "", () -> kind.create().accept(reader, null));
            if (!kind.name().equals("VrmlMeshReader")) {
                assertEquals("Error_parsing_file", failure(() -> kind.create().accept(reader, damaged)).message);
            }
            assertEquals(0, reader.peer, kind.name());
        }
    }

    @Test
    void aHoldingHandleRefusesASecondReaderAndKeepsTheFirst() throws Exception {
        for (Kind kind : kinds()) {
            String path = write("file", kind.file());
            CPointer reader = new CPointer();
            kind.create().accept(reader, path);
            long peer = reader.peer;
            StubLog.clear();
            assertFailsWith("Internal_error_JNI", "", () -> kind.create().accept(reader, path));
            assertEquals(1, lines().stream().filter(l -> l.startsWith(kind.name() + "::")).count(), kind.name());
            assertEquals(peer, reader.peer);
            if (!kind.name().equals("VrmlMeshReader")) {
                assertEquals(1, convert(reader).length, kind.name());
            }
            kind.cleanup().accept(reader);
            assertEquals(0, reader.peer);
            kind.cleanup().accept(reader);
            kind.cleanup().accept(new CPointer());
            assertEquals(0, reader.peer);
        }
        CPointer threeMF = new CPointer();
        ThreeMFReaderJNI.createThreeMFReader(threeMF);
        assertFailsWith("Internal_error_JNI", "", () -> ThreeMFReaderJNI.createThreeMFReader(threeMF));
        ThreeMFReaderJNI.cleanUp(threeMF);
        ThreeMFReaderJNI.cleanUp(threeMF);
        assertEquals(0, threeMF.peer);
    }

    @Test
    void the3mfReaderRecordsItsPiecesAsPassedWithNullAsEmpty() {
        CPointer reader = kept(new CPointer());
        ThreeMFReaderJNI.createThreeMFReader(reader);
        String token = arguments(last())[0];
        ThreeMFReaderJNI.addMesh(reader, 5, new double[][] {{0, 1.5}, {2}, null}, null, new int[] {7});
        ThreeMFReaderJNI.addMesh(reader, -1, null, new int[][] {{0}, {}}, null);
        ThreeMFReaderJNI.addBuildItem(reader, 5, new double[][] {{1, 0}, {0, 1}});
        ThreeMFReaderJNI.addBuildItem(reader, 6, null);
        ThreeMFReaderJNI.addComponent(reader, 8, 5, null);
        String op = "vnmesh::ThreeMFReader::";
        assertEquals(List.of(op + "addMesh(" + token + ", 5, [3: [2: 0 1.5] [1: 2] [0:]], [0:], [1: 7])",
                op + "addMesh(" + token + ", -1, [0:], [2: [1: 0] [0:]], [0:])",
                op + "addBuildItem(" + token + ", 5, [2: [2: 1 0] [2: 0 1]])", op + "addBuildItem(" + token + ", 6, [0:])",
                op + "addComponent(" + token + ", 8, 5, [0:])"), lines().subList(1, 6));
        assertEquals("Error_parsing_file",
                failure(() -> MeshImporterJNI.convertToMeshes(reader, props(), props(), null, null)).message);
    }

    @Test
    void entriesOfOneReaderClassRefuseTheHandlesOfAnother() throws Exception {
        CPointer ply = kept(new CPointer());
        PlyReaderJNI.createPlyReader(ply, write("two.ply", TWO_TRIANGLE_PLY));
        assertFails("Internal_error_JNI", "stlmeshreaderjni", null, "", () -> StlMeshReaderJNI.getSelLabels(ply));
        assertFails("Internal_error_JNI", "threemfreaderjni", null, "", () -> ThreeMFReaderJNI.addBuildItem(ply, 1, null));
        for (CPointer handle : new CPointer[] {new CPointer(), null}) {
            assertEquals("Internal_error_JNI", failure(() -> StlMeshReaderJNI.getSelLabels(handle)).message);
            assertEquals("Internal_error_JNI", failure(() -> ThreeMFReaderJNI.addBuildItem(handle, 1, null)).message);
        }
        assertTrue(lines().stream().noneMatch(l -> l.contains("getSelectionLabels") || l.contains("addBuildItem")));
    }
}
