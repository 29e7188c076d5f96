package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.NastranEntryJNI;
import com.tolvex.nativejni.mesh.NastranReaderJNI;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** NASTRAN files read as entries whose wrappers share them with the reader. */
class NastranReaderTest extends MeshFileTest {
    static final String MODEL = "$ executive and case control are skipped\nSOL 101\nCEND\nBEGIN BULK\n"
            + "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n$ two shells\n\n"
            + "CTRIA3,1,7,1,2,3\nCTRIA3,2,7,1,3,4\nPSHELL,7,1,0.1\nMAT1,1,2.1+5,8.1E4,,7.85E-9\nENDDATA\nPBAR,7\n";

    /** A reader of the text, freed after the test. */
    CPointer reader(String text) throws Exception {
        CPointer reader = kept(new CPointer());
        NastranReaderJNI.createNastranReader(reader, write("model.bdf", text));
        return reader;
    }

    /** The handles of the reader's entries, freed after the test. */
    CPointer[] entries(CPointer reader) {
        NastranEntryJNI[] wrappers = NastranReaderJNI.getEntries(reader);
        CPointer[] handles = new CPointer[wrappers.length];
        for (int i = 0; i < wrappers.length; ++i) {
            handles[i] = kept(wrappers[i].getCPointer());
        }
        return handles;
    }

    static String properties(CPointer entry) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < NastranEntryJNI.getNumProperties(entry); ++i) {
            text.append(NastranEntryJNI.getPropertyTag(entry, i)).append('=')
                    .append(NastranEntryJNI.getStrPropertyVal(entry, i)).append(':');
            double[] number = NastranEntryJNI.getDblArrPropertyVal(entry, i);
            text.append(number.length == 0 ? "s" : String.valueOf(NastranEntryJNI.getDblPropertyVal(entry, i))).append(' ');
        }
        return text.toString().strip();
    }

    static int[] selection(CPointer entry) {
        int[] entities = new int[NastranEntryJNI.getNumSelEntities(entry)];
        NastranEntryJNI.getSelEntities(entry, entities);
        return entities;
    }

    @Test
    void theCardsBeyondTheModelBecomeTypedEntriesInFileOrder() throws Exception {
        CPointer[] entries = entries(reader(MODEL));
        assertEquals(2, entries.length);
        CPointer shell = entries[0];
        CPointer material = entries[1];
        assertEquals("PSHELL 7 MAT1 1", NastranEntryJNI.getTag(shell) + " " + NastranEntryJNI.getId(shell) + " "
                + NastranEntryJNI.getTag(material) + " " + NastranEntryJNI.getId(material));
        assertEquals("F3=1:1.0 F4=0.1:0.1", properties(shell));
        assertEquals(1, NastranEntryJNI.getIntPropertyVal(shell, 0));
        assertEquals("F3=2.1+5:210000.0 F4=8.1E4:81000.0 F5=:s F6=7.85E-9:7.85E-9", properties(material));
        assertEquals(2, NastranEntryJNI.getSelDim(shell));
        assertArrayEquals(new int[] {0, 1}, selection(shell));
        assertEquals(-1, NastranEntryJNI.getSelDim(material));
        assertArrayEquals(new int[0], selection(material));
        assertEquals("", NastranEntryJNI.getModelTag(shell));

        int[] longer = {9, 9, 9};
        NastranEntryJNI.getSelEntities(shell, longer);
        assertArrayEquals(new int[] {0, 1, 9}, longer);
        int[] untouched = {5, 5};
        NastranEntryJNI.getSelEntities(material, untouched);
        assertArrayEquals(new int[] {5, 5}, untouched);
        int[] shorter = {5};
        assertEquals("Incorrect_size_of_input_argument", failure(() -> NastranEntryJNI.getSelEntities(shell, shorter)).message);
        assertArrayEquals(new int[] {5}, shorter);

        for (Executable wrongIndexOrType : List.<Executable>of(() -> NastranEntryJNI.getPropertyTag(shell, 2),
                () -> NastranEntryJNI.getStrPropertyVal(shell, -1), () -> NastranEntryJNI.getIntPropertyVal(shell, 1),
                () -> NastranEntryJNI.getDblPropertyVal(material, 2), () -> NastranEntryJNI.getDblArrPropertyVal(shell, 2))) {
            assertEquals("Internal_mesh_error", failure(wrongIndexOrType).message);
        }
    }

    @Test
    void wrappersOfTwoCallsShareTheEntriesAndOutliveTheReader() throws Exception {
        CPointer reader = reader(MODEL);
        CPointer first = entries(reader)[0];
        CPointer second = entries(reader)[0];
        NastranEntryJNI.setModelTag(first, "plate");
        NastranEntryJNI.updateEntities(second, 10);
        assertEquals("plate", NastranEntryJNI.getModelTag(second));
        assertArrayEquals(new int[] {10, 11}, selection(first));
        NastranReaderJNI.cleanupNastranReader(reader);
        NastranReaderJNI.cleanupNastranReader(reader);
        assertEquals(0, reader.peer);
        assertEquals("PSHELL", NastranEntryJNI.getTag(first));
        NastranEntryJNI.setModelTag(second, null);
        assertEquals("", NastranEntryJNI.getModelTag(first));
    }

    @Test
    void aFileOfGridsOnlyHasNoEntries() throws Exception {
        assertEquals(0, NastranReaderJNI.getEntries(reader("BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nENDDATA\n")).length);
    }

    @Test
    void missingOrDamagedFilesAndAHoldingHandleAreRefused() throws Exception {
        String missing = dir.resolve("missing.bdf").toString();
        assertFailsWith("Cannot_open_file", missing, () -> NastranReaderJNI.createNastranReader(new CPointer(), missing));
        String fixedFormat = write("fixed.bdf", "BEGIN BULK\nGRID    1       0       0.0\nENDDATA\n");
        assertEquals("Error_parsing_file", failure(() -> NastranReaderJNI.createNastranReader(new CPointer(), fixedFormat)).message);

        CPointer reader = reader(MODEL);
        String other = write("other.bdf", "BEGIN BULK\nPSHELL,1\nPSHELL,2\nPSHELL,3\n");
        assertEquals("Internal_error_JNI", failure(() -> NastranReaderJNI.createNastranReader(reader, other)).message);
        assertEquals(2, entries(reader).length);
    }

    @Test
    void emptyHandlesAreCleanedUpAndRefusedByTheAccessors() {
        CPointer empty = new CPointer();
        NastranReaderJNI.cleanupNastranReader(empty);
        NastranEntryJNI.cleanupNastranEntry(empty);
        assertEquals(0, empty.peer);
        assertEquals("Internal_error_JNI", failure(() -> NastranReaderJNI.getEntries(empty)).message);
        List<Executable> accessors = List.of(() -> NastranEntryJNI.getTag(empty), () -> NastranEntryJNI.getId(empty),
                () -> NastranEntryJNI.getSelDim(empty), () -> NastranEntryJNI.getNumSelEntities(empty),
                () -> NastranEntryJNI.getSelEntities(empty, new int[2]), () -> NastranEntryJNI.getNumProperties(empty),
                () -> NastranEntryJNI.getPropertyTag(empty, 0), () -> NastranEntryJNI.getStrPropertyVal(empty, 0),
                () -> NastranEntryJNI.getIntPropertyVal(empty, 0), () -> NastranEntryJNI.getDblPropertyVal(empty, 0),
                () -> NastranEntryJNI.getDblArrPropertyVal(empty, 0), () -> NastranEntryJNI.updateEntities(empty, 1),
                () -> NastranEntryJNI.getModelTag(empty), () -> NastranEntryJNI.setModelTag(empty, "m"));
        for (Executable accessor : accessors) {
            assertEquals("Internal_error_JNI", failure(accessor).message);
        }
    }

    @Test
    void handlesOfTheOtherKindAreRefusedAndKept() throws Exception {
        CPointer reader = reader(MODEL);
        CPointer entry = kept(new CPointer());
        NastranEntryJNI.createNastranEntry(entry);
        List<Executable> crossed = List.of(() -> NastranReaderJNI.getEntries(entry),
                () -> NastranReaderJNI.cleanupNastranReader(entry), () -> NastranEntryJNI.getTag(reader),
                () -> NastranEntryJNI.cleanupNastranEntry(reader), () -> NastranEntryJNI.setModelTag(reader, "m"));
        for (Executable call : crossed) {
            assertEquals("Internal_error_JNI", failure(call).message);
        }
        assertEquals(2, entries(reader).length);
        assertEquals("", NastranEntryJNI.getTag(entry));
    }

    @Test
    void aDefaultEntryIsEmptyAndAWrapperWithoutEntryFailsTheArray() throws Exception {
        CPointer entry = kept(new CPointer());
        NastranEntryJNI.createNastranEntry(entry);
        assertEquals("", NastranEntryJNI.getTag(entry));
        assertEquals(-1, NastranEntryJNI.getSelDim(entry));
        assertEquals(0, NastranEntryJNI.getNumProperties(entry) + NastranEntryJNI.getId(entry));
        assertEquals("Internal_error_JNI", failure(() -> NastranEntryJNI.createNastranEntry(entry)).message);

        CPointer reader = reader(MODEL);
        NastranEntryJNI.withoutWorkspace = true;
        try {
            assertEquals("Internal_error_JNI", failure(() -> NastranReaderJNI.getEntries(reader)).message);
        } finally {
            NastranEntryJNI.withoutWorkspace = false;
        }
    }
}
