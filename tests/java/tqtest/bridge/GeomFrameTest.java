package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The handlers of the geometry entry frame by class row, and its handle-array conversions. */
class GeomFrameTest extends GeomTestBase {
    private CPointer geometry() {
        return geometry(GeomFixture.SQUARE);
    }

    @ParameterizedTest(name = "{0} {1}")
    @CsvSource({"selectionserializablejni, bad_alloc, Out_of_memory, ''",
            "selectionserializablejni, std, Internal_error, x",
            "automaticvirtualprocessjni.setRenderGeom, bad_alloc, Out_of_memory_mesh_processing, ''",
            "automaticvirtualprocessjni.setRenderGeom, std, Internal_error_geometry_processing, x",
            "automaticvirtualprocessjni.getMaxRelSize, bad_alloc, Out_of_memory_geometry_processing, ''",
            "Geom3, std, Internal_error_geometry_processing, x",
            "Geom3.getCopyMapping, bad_alloc, Out_of_memory_property_processing, ''",
            "Geom3.getCopyMapping, std, Internal_error_property_processing, x",
            "Geom3, other, Internal_error_geometry_processing, ''"})
    void failuresBecomeTheKeysOfTheRowForEveryResultType(String row, String kind, String key, String detail) {
        String file = row.replaceFirst("\\..*", "");
        assertFails(key, file, null, detail, () -> GeomFrameFixture.failInt(row, kind));
        assertFails(key, file, null, detail, () -> GeomFrameFixture.failBoolean(row, kind));
        assertFails(key, file, null, detail, () -> GeomFrameFixture.failDouble(row, kind));
        assertFails(key, file, null, detail, () -> GeomFrameFixture.failArray(row, kind));
    }

    @ParameterizedTest
    @ValueSource(strings = {"Geom3", "selectionserializablejni"})
    void aCancelKeepsItsKey(String row) {
        VnNativeException.Level level = failure(() -> GeomFrameFixture.failInt(row, "cancel"));
        assertAll(() -> assertTrue(level.message.startsWith("<CANCEL>"), level.message),
                () -> assertEquals("geomframefixture", level.file));
    }

    // The in form.

    @Test
    void theInFormGivesOneEntryPerElementAndNoneForANullArray() {
        assertArrayEquals(new boolean[0], GeomFrameFixture.emptyElements(null));
        assertArrayEquals(new boolean[] {false, true},
                GeomFrameFixture.emptyElements(new CPointer[] {geometry(), new CPointer()}));
    }

    @Test
    void aNullElementOfTheInFormReachesJavaAsJniException() {
        assertFails("JNI_exception", "vnjarray", null, "",
                () -> GeomFrameFixture.emptyElements(new CPointer[] {geometry(), null}));
    }

    // The fill form.

    @Test
    void theFillFormFillsTheFirstHandlesAndLeavesTheRest() {
        CPointer[] handles = {kept(new CPointer()), kept(new CPointer()), kept(new CPointer())};
        GeomFrameFixture.fillBlocks(handles, 2);
        assertEquals(3, GeomFixture.counts(handles[0])[0]);
        assertEquals(3, GeomFixture.counts(handles[1])[0]);
        assertEquals(0, handles[2].peer);
    }

    @Test
    void aShortArrayOfTheFillFormStoresNothingAndRaisesJniException() {
        CPointer[] handles = {kept(new CPointer())};
        assertFails("JNI_exception", "vnjarray", null, "", () -> GeomFrameFixture.fillBlocks(handles, 2));
        assertEquals(0, handles[0].peer);
    }

    // The new-array form.

    @ParameterizedTest
    @CsvSource({"Geom3, 0", "Geom3, 3", "const Geom3, 2", "String, 0", "String, 3"})
    void theNewArrayFormHasTheElementClassAndOneElementPerEntry(String kind, int n) {
        Object[] array = GeomFrameFixture.newArray(n, kind);
        Class<?> element = kind.equals("String") ? String.class : Geom3.class;
        assertEquals(element, array.getClass().getComponentType());
        assertEquals(n, array.length);
        for (int k = 0; k < n; ++k) {
            if (kind.equals("String")) {
                assertEquals(Integer.toString(k), array[k]);
            } else {
                CPointer handle = kept(((Geom) array[k]).getCPointer());
                assertEquals(3, GeomFixture.counts(handle)[0]);
            }
        }
    }
}
