package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.EMPTY;
import static tqtest.bridge.GeomFixture.SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.DxfReaderJNI;
import com.tolvex.nativejni.geom.DxfWriterJNI;
import com.tolvex.nativejni.server.VnRunnable;
import com.tolvex.nativejni.util.Prop;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The DXF reader natives driving an import in steps, and the DXF writer native. */
class DxfNativesTest extends GeomTestBase {
    /** Three LINEs on layer B, then one on layer A. */
    private static final String DRAWING = "0\nSECTION\n2\nENTITIES\n"
            + line("B", 0) + line("B", 2) + line("B", 4) + line("A", 6) + "0\nENDSEC\n0\nEOF\n";

    @TempDir
    Path dir;

    private final List<CPointer> readers = new ArrayList<>();
    private final List<CPointer> options = new ArrayList<>();

    @BeforeAll
    static void startApplication() {
        GeomFixture.startApplication();
    }

    @AfterEach
    void freeReaders() {
        readers.forEach(DxfReaderJNI::cleanupDxfReader);
        options.forEach(Prop::cleanupProp);
    }

    private static String line(String layer, double x) {
        return "0\nLINE\n8\n" + layer + "\n10\n" + x + "\n20\n0\n11\n" + (x + 1) + "\n21\n0\n";
    }

    private CPointer options(String... namesAndValues) {
        CPointer handle = new CPointer();
        Prop.constructProp(handle, namesAndValues);
        options.add(handle);
        return handle;
    }

    private CPointer reader(String content) throws IOException {
        Path file = dir.resolve("in.dxf");
        Files.writeString(file, content, StandardCharsets.US_ASCII);
        CPointer handle = new CPointer();
        readers.add(handle);
        DxfReaderJNI.createDxfReader(handle, file.toString());
        return handle;
    }

    @Test
    void aFileThatCannotBeReadLeavesTheResultFresh() {
        CPointer result = new CPointer();
        String missing = dir.resolve("missing.dxf").toString();
        assertFails("Cannot_open_file", "dxfreader", null, missing,
                () -> DxfReaderJNI.createDxfReader(result, missing));
        assertEquals(0, result.peer);
    }

    @Test
    void aResultHandleHoldingAWorkspaceIsRefusedAfterParsingAndKeepsIt() throws IOException {
        Files.writeString(dir.resolve("in.dxf"), DRAWING);
        CPointer held = geometry(SQUARE);
        long peer = held.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> DxfReaderJNI.createDxfReader(held, dir.resolve("in.dxf").toString()));
        assertEquals(peer, held.peer);
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(held));
    }

    @Test
    void layersAndWarningsFillTheOutputSet() throws IOException {
        CPointer reader = reader(DRAWING);
        CPointer layers = prop();
        DxfReaderJNI.getLayers(reader, layers);
        assertEquals(List.of("B", "A"), Arrays.asList(Prop.getVectorString(layers, "layers")));
        CPointer warnings = prop();
        DxfReaderJNI.getWarnings(reader, warnings);
        assertEquals(List.of(), Arrays.asList(Prop.getVectorString(warnings, "warnings")));

        // The first line from z = 0.5 to z = 0.
        CPointer lifted = reader(
                DRAWING.replaceFirst("20\n0\n11", "20\n0\n30\n0.5\n11").replaceFirst("21\n0\n", "21\n0\n31\n0\n"));
        DxfReaderJNI.convertToGeoms(lifted, prop(), null, null);
        DxfReaderJNI.getWarnings(lifted, warnings);
        assertEquals(List.of("Non-zero_Z_coordinates_ignored"), Arrays.asList(Prop.getVectorString(warnings, "warnings")));
    }

    @Test
    void theObjectsFillExactlyAsManyFreshHandlesAndOutliveTheReader() throws IOException {
        CPointer reader = reader(DRAWING);
        assertEquals(0, DxfReaderJNI.getNofGeoms(reader));
        DxfReaderJNI.convertToGeoms(reader, options("coercion", "off"), null, null);
        int n = DxfReaderJNI.getNofGeoms(reader);
        assertEquals(4, n);

        CPointer[] tooFew = fresh(n - 1);
        assertFails("JNI_exception", "vnjarray", null, "", () -> DxfReaderJNI.getGeoms(reader, tooFew));
        assertTrue(Arrays.stream(tooFew).allMatch(h -> h.peer == 0));

        CPointer[] objects = fresh(n + 1);
        DxfReaderJNI.getGeoms(reader, objects);
        assertEquals(0, objects[n].peer);
        DxfReaderJNI.cleanupDxfReader(reader);
        assertEquals(0, reader.peer);
        DxfReaderJNI.cleanupDxfReader(reader);
        assertEquals(0, reader.peer);
        for (int i = 0; i < n; ++i) assertArrayEquals(new int[] {2, 2, 1, 0}, GeomFixture.counts(objects[i]));
    }

    @Test
    void theConversionReportsToTheBoundRunAndStopsOnItsCancel() throws IOException {
        CPointer reader = reader(DRAWING);
        CPointer run = new CPointer();
        VnRunnable.createRunInfo(run);
        try {
            VnRunnable.initRun(run, false, false);
            DxfReaderJNI.convertToGeoms(reader, options("coercion", "off"), new Object(), run);
            assertEquals(List.of("Successfully_imported_layer_'X'#A", "Successfully_imported_layer_'X'#B"),
                    Arrays.asList(VnRunnable.getMessages(run)));
            VnRunnable.cancel(run);
            assertFails("<CANCEL>DXF_import_cancelled", "dxfreader", null, "",
                    () -> DxfReaderJNI.convertToGeoms(reader, prop(), new Object(), run));
        } finally {
            VnRunnable.cleanupWS(run);
        }
    }

    @Test
    void aReaderHandleWithoutReaderIsRefused() {
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> DxfReaderJNI.getNofGeoms(new CPointer()));
        CPointer square = geometry(SQUARE);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> DxfReaderJNI.getNofGeoms(square));
    }

    @Test
    void writeDxfOfANullArrayWritesAFileWithoutEntities() throws IOException {
        Path file = dir.resolve("empty.dxf");
        DxfWriterJNI.writeDxf(null, file.toString());
        String text = Files.readString(file);
        assertTrue(text.contains("  2\nENTITIES\n  0\nENDSEC\n"));
        assertTrue(text.endsWith("  0\nEOF\n"));

        Path square = dir.resolve("square.dxf");
        DxfWriterJNI.writeDxf(new CPointer[] {geometry(SQUARE)}, square.toString());
        assertTrue(Files.readString(square).contains("LWPOLYLINE"));
    }

    @Test
    void writeDxfRefusesA3dObjectAndAnEmptyElementBeforeTheFileIsMade() {
        Path file = dir.resolve("out.dxf");
        assertFails("Only_2D_geometries_can_be_exported_as_DXF_files", "dxfwriter", null, "",
                () -> DxfWriterJNI.writeDxf(new CPointer[] {geometry(SQUARE), geometry(BLOCK)}, file.toString()));
        assertFails("Internal_error_JNI", "dxfwriterjni", null, "",
                () -> DxfWriterJNI.writeDxf(new CPointer[] {geometry(EMPTY)}, file.toString()));
        assertFalse(Files.exists(file));
    }
}
