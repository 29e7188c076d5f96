package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeDeserialization;
import com.tolvex.nativejni.VnNativeSerialization;
import com.tolvex.nativejni.geom.SelectionSerializable;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Selection handles: labels, tags, entities, and sharing through proxies. */
class SelectionHandleTest extends GeomTestBase {
    private final List<CPointer> selections = new ArrayList<>();

    @AfterEach
    void freeSelections() {
        selections.forEach(SelectionSerializable::cleanupWS);
    }

    private CPointer selection(byte[] label, String tag, int dim, int[] entities) {
        CPointer handle = new CPointer();
        SelectionSerializable.initWS1(handle, label, tag, dim, entities);
        selections.add(handle);
        return handle;
    }

    private CPointer empty() {
        CPointer handle = new CPointer();
        SelectionSerializable.initWS(handle);
        selections.add(handle);
        return handle;
    }

    static List<Arguments> labels() {
        byte[] abc0 = {'a', 'b', 'c', 0};
        return List.of(Arguments.of(new byte[] {'a', 'b', 'c'}, abc0), Arguments.of(abc0, abc0),
                Arguments.of(new byte[] {'a', 'b', 'c', 0, 0}, abc0), Arguments.of(new byte[0], new byte[] {0}),
                Arguments.of(null, new byte[] {0}), Arguments.of(new byte[] {0}, new byte[] {0}));
    }

    @ParameterizedTest
    @MethodSource("labels")
    void theLabelComesBackZeroTerminated(byte[] given, byte[] expected) {
        assertArrayEquals(expected, SelectionSerializable.getLabel(selection(given, "t", 1, null)));
    }

    @Test
    void valuesComeBackAsGiven() {
        CPointer handle = selection(new byte[] {'s'}, "geom1\u0100x", 2, new int[] {4, 1, 4});
        assertEquals("geom1_x", SelectionSerializable.getTag(handle));
        assertEquals(2, SelectionSerializable.getDim(handle));
        assertArrayEquals(new int[] {4, 1, 4}, SelectionSerializable.getEntities(handle));
        CPointer none = empty();
        assertEquals(0, SelectionSerializable.getDim(none));
        assertArrayEquals(new int[0], SelectionSerializable.getEntities(none));
        assertArrayEquals(new byte[] {0}, SelectionSerializable.getLabel(none));
        assertEquals("", SelectionSerializable.getTag(selection(null, null, 0, null)));
    }

    @Test
    void newEntitiesKeepLabelTagAndDimension() {
        CPointer handle = selection(new byte[] {'s'}, "mesh1", 3, new int[] {7});
        SelectionSerializable.setEntities(handle, new int[0]);
        assertArrayEquals(new int[0], SelectionSerializable.getEntities(handle));
        SelectionSerializable.setEntities(handle, null);
        assertArrayEquals(new byte[] {'s', 0}, SelectionSerializable.getLabel(handle));
        assertEquals("mesh1", SelectionSerializable.getTag(handle));
        assertEquals(3, SelectionSerializable.getDim(handle));
    }

    @Test
    void handlesWithoutWorkspaceAreRefusedAndCreateKeepsTheOldSelection() {
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SelectionSerializable.getDim(none));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SelectionSerializable.getLabel(none));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SelectionSerializable.setEntities(none, null));
        CPointer handle = selection(new byte[] {'s'}, "t", 1, new int[] {5});
        long peer = handle.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> SelectionSerializable.initWS(handle));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> SelectionSerializable.initWS1(handle, null, "u", 2, null));
        assertEquals(peer, handle.peer);
        assertEquals("t", SelectionSerializable.getTag(handle));
        for (int k = 0; k < 2; ++k) {
            SelectionSerializable.cleanupWS(handle);
            assertEquals(0, handle.peer);
        }
    }

    @Test
    void aProxyMakesTwoHandlesShareOneSelection() {
        CPointer first = selection(new byte[] {'s'}, "t", 1, new int[] {5});
        CPointer second = empty();
        CPointer carrier = proxy();
        SelectionSerializable.initProxy(first, carrier);
        SelectionSerializable.updateFromProxy(second, carrier);
        SelectionSerializable.setEntities(first, new int[] {8, 9});
        assertArrayEquals(new int[] {8, 9}, SelectionSerializable.getEntities(second));
        assertEquals(1, SelectionSerializable.getDim(second));
    }

    @Test
    void anEmptyProxyOrOneOfAnotherClassIsRefused() {
        CPointer handle = selection(new byte[] {'s'}, "t", 1, new int[] {5});
        CPointer other = proxy();
        GeomFrameFixture.shareWithProxy(curve(GeomFixture.LINE2), other);
        for (CPointer refused : new CPointer[] {proxy(), other}) {
            assertFails("Internal_error_JNI", "selectionserializablejni", null, "",
                    () -> SelectionSerializable.updateFromProxy(handle, refused));
        }
        assertEquals("t", SelectionSerializable.getTag(handle));
    }

    @Test
    void aSerializedProxyKeepsEverything() {
        CPointer source = selection(new byte[] {'s', 'e', 'l'}, "geom1", 2, new int[] {3, 1});
        CPointer serialized = new CPointer();
        VnNativeSerialization.createSerialization(serialized, source);
        int size = VnNativeSerialization.getSize(serialized);
        CPointer bytes = new CPointer();
        VnNativeDeserialization.createDeserialization(bytes, size);
        VnNativeDeserialization.setBlock(bytes, VnNativeSerialization.getBlock(serialized, 0, size), 0);
        CPointer carrier = proxy();
        VnNativeDeserialization.getSerializable(bytes, carrier);
        VnNativeSerialization.cleanupWS(serialized);
        VnNativeDeserialization.cleanupWS(bytes);
        CPointer copy = empty();
        SelectionSerializable.updateFromProxy(copy, carrier);
        assertArrayEquals(new byte[] {'s', 'e', 'l', 0}, SelectionSerializable.getLabel(copy));
        assertEquals("geom1", SelectionSerializable.getTag(copy));
        assertEquals(2, SelectionSerializable.getDim(copy));
        assertArrayEquals(new int[] {3, 1}, SelectionSerializable.getEntities(copy));
    }
}
