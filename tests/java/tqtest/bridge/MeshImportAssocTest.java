package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.alive;
import static tqtest.bridge.MeshFixture.watchSerializable;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.mesh.MeshImportAssoc;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Import-association handles, their proxies, and the operations each entry hands to the mesh library. */
class MeshImportAssocTest extends MeshTest {
    static final String OP = "vnmesh::MeshImportAssoc::";
    static final long TAG_A = 5_000_000_001L;
    static final long TAG_B = -7_000_000_000L;

    CPointer assoc;
    CPointer meshA;
    CPointer meshB;
    CPointer input;
    CPointer output;
    String self;
    String a;
    String b;
    String in;
    String out;

    @BeforeEach
    void makeHandles() {
        meshA = newMesh(2);
        meshB = newMesh(3);
        a = tokenOf(meshA);
        b = tokenOf(meshB);
        input = PropFixture.newProp();
        output = PropFixture.newProp();
        assoc = newAssoc();
        MeshImportAssoc.updateFinalAssoc(assoc, meshA, 0, input, output);
        String[] tokens = arguments(last());
        self = tokens[0];
        in = tokens[3];
        out = tokens[4];
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        MeshImportAssoc.cleanupWS(assoc);
        Mesh.cleanupWS(meshA);
        Mesh.cleanupWS(meshB);
        Prop.cleanupProp(input);
        Prop.cleanupProp(output);
    }

    static CPointer newAssoc() {
        CPointer handle = new CPointer();
        MeshImportAssoc.initWS(handle);
        return handle;
    }

    /** The recorder's token of the handle's associations (clears the log). */
    static String assocToken(CPointer handle) {
        StubLog.clear();
        MeshImportAssoc.getNumAssocEntries(handle);
        String token = arguments(last())[0];
        StubLog.clear();
        return token;
    }

    String line(String op, Object... args) {
        StringBuilder text = new StringBuilder(OP + op + "(" + self);
        for (Object arg : args) {
            text.append(", ").append(arg);
        }
        return text.append(")").toString();
    }

    @Test
    void everyEntryHandsItsArgumentsInOrderAndTheGuardedOnesMayCallBack() {
        Object[][] cases = {
            {(Runnable) () -> MeshImportAssoc.updateAssoc(assoc, meshA, meshB, "name", 3, -4),
             line("updateAssoc", a, b, "\"name\"", 3, -4, true)},
            {(Runnable) () -> MeshImportAssoc.updateAssoc(assoc, meshA, meshB, null, 0, 0),
             line("updateAssoc", a, b, "\"\"", 0, 0, true)},
            {(Runnable) () -> MeshImportAssoc.updateAssoc(assoc, meshB, meshA, "\u0101x\u00ff", 1, 2),
             line("updateAssoc", b, a, "\"_x\u00ff\"", 1, 2, true)},
            {(Runnable) () -> MeshImportAssoc.setVersion(assoc, 7), line("setVersion", 7)},
            {(Runnable) () -> MeshImportAssoc.releaseVersion(assoc, -7), line("releaseVersion", -7)},
            {(Runnable) () -> MeshImportAssoc.updateFinalAssoc(assoc, meshB, TAG_A, input, output),
             line("updateFinalAssoc", b, TAG_A, in, out)},
            {(Runnable) () -> MeshImportAssoc.setDeleteMap(assoc, 4, 5, input), line("setDeleteMap", 4, 5, in)},
            {(Runnable) () -> MeshImportAssoc.duplicateFeature(assoc, 1, 2, 3), line("duplicateFeature", 1, 2, 3)},
            {(Runnable) () -> MeshImportAssoc.disposeFeature(assoc, 8, 9), line("disposeFeature", 8, 9)},
            {(Runnable) () -> MeshImportAssoc.getGeomSelection(assoc, 6, meshA, TAG_B, true, output),
             line("getGeomSelection", 6, a, TAG_B, true, out)},
            {(Runnable) () -> MeshImportAssoc.getGeomSelection(assoc, 6, meshA, 0, false, output),
             line("getGeomSelection", 6, a, 0, false, out)},
            {(Runnable) () -> MeshImportAssoc.getGeomDim(assoc, 2, output), line("getGeomDim", 2, out)},
            {(Runnable) () -> MeshImportAssoc.setGeomSelection(assoc, 1, 2, meshB, TAG_A, input),
             line("setGeomSelection", 1, 2, b, TAG_A, in)},
            {(Runnable) () -> MeshImportAssoc.migrator(assoc, meshB, meshA, input), line("migrator", b, a, in)},
            {(Runnable) () -> MeshImportAssoc.isLightMigrated(assoc), line("isLightMigrated")},
            {(Runnable) () -> MeshImportAssoc.getKey(assoc), line("getKey")},
            {(Runnable) () -> MeshImportAssoc.mapFinalizedSelectionToCurrent(assoc, meshA, TAG_A, meshB, TAG_B, 10,
                    new int[] {1, -2, 3}),
             line("mapFinalizedSelectionToCurrent", a, TAG_A, b, TAG_B, 10, "[3: 1 -2 3]")},
            {(Runnable) () -> MeshImportAssoc.updateOriginIndices(assoc, meshB, TAG_B, meshA, TAG_A, -1),
             line("updateOriginIndices", b, TAG_B, a, TAG_A, -1)},
            {(Runnable) () -> MeshImportAssoc.getNumAssocEntries(assoc), line("getNumAssocEntries")},
            {(Runnable) () -> MeshImportAssoc.getNewAssocFeatureID(assoc), line("getNewAFID")},
            {(Runnable) () -> MeshImportAssoc.getNewOperationID(assoc), line("getNewOperationID")},
            {(Runnable) () -> MeshImportAssoc.containsOld(assoc), line("containsOld")},
        };
        for (Object[] c : cases) {
            StubLog.clear();
            ((Runnable) c[0]).run();
            assertEquals(List.of((String) c[1]), lines());
        }
    }

    @Test
    void anyNonZeroBooleanIsTrue() {
        for (int flag : new int[] {0, 1, 2, 0x80, 0xff}) {
            StubLog.clear();
            MeshFixture.callGetGeomSelection(assoc, meshA, output, flag);
            assertEquals(List.of(line("getGeomSelection", 1, a, 0, flag != 0, out)), lines());
        }
    }

    @Test
    void resultsPassUnchanged() {
        assertEquals(1, MeshImportAssoc.updateAssoc(assoc, meshA, meshB, "x", 0, 0));
        assertEquals(2, MeshImportAssoc.updateAssoc(assoc, meshA, meshB, "y", 0, 0));
        assertEquals(2, MeshImportAssoc.getNumAssocEntries(assoc));
        assertEquals(1, MeshImportAssoc.getNewAssocFeatureID(assoc));
        assertEquals(2, MeshImportAssoc.getNewAssocFeatureID(assoc));
        assertEquals(1, MeshImportAssoc.getNewOperationID(assoc));
        assertEquals(0, MeshImportAssoc.duplicateFeature(assoc, 0, 0, 0));
        assertEquals(0, MeshImportAssoc.setGeomSelection(assoc, 0, 0, meshA, 0, input));
        assertEquals(0, MeshImportAssoc.migrator(assoc, meshA, meshB, input));
        assertFalse(MeshImportAssoc.isLightMigrated(assoc));
        assertFalse(MeshImportAssoc.containsOld(assoc));
        StubLog.setResult(OP + "duplicateFeature", "-7");
        StubLog.setResult(OP + "setGeomSelection", "2147483647");
        StubLog.setResult(OP + "migrator", "-2147483648");
        StubLog.setResult(OP + "isLightMigrated", "true");
        StubLog.setResult(OP + "containsOld", "true");
        assertEquals(-7, MeshImportAssoc.duplicateFeature(assoc, 0, 0, 0));
        assertEquals(Integer.MAX_VALUE, MeshImportAssoc.setGeomSelection(assoc, 0, 0, meshA, 0, input));
        assertEquals(Integer.MIN_VALUE, MeshImportAssoc.migrator(assoc, meshA, meshB, input));
        assertTrue(MeshImportAssoc.isLightMigrated(assoc));
        assertTrue(MeshImportAssoc.containsOld(assoc));
    }

    @Test
    void theKeyArrivesOneUnitPerByteAndIsNullAfterAFailure() {
        assertEquals("", MeshImportAssoc.getKey(assoc));
        StringBuilder high = new StringBuilder();
        for (char c = 128; c <= 255; ++c) {
            high.append(c);
        }
        StubLog.setResult(OP + "getKey", high.toString());
        assertEquals(high.toString(), MeshImportAssoc.getKey(assoc));
        StubLog.failOn(OP + "getKey", "vnbase");
        assertArrayEquals(new int[] {1, 1}, MeshFixture.callGetKey(assoc));
        assertArrayEquals(new int[] {0, 0}, MeshFixture.callGetKey(assoc));
        StubLog.failOn(OP + "getKey", "vnbase");
        assertStubFailure(OP + "getKey", () -> MeshImportAssoc.getKey(assoc));
    }

    @Test
    void selectionsMapIntoNewArrays() {
        assertArrayEquals(new int[] {11, 8, 13},
                MeshImportAssoc.mapFinalizedSelectionToCurrent(assoc, meshA, 0, meshB, 0, 10, new int[] {1, -2, 3}));
        assertArrayEquals(new int[0],
                MeshImportAssoc.mapFinalizedSelectionToCurrent(assoc, meshA, 0, meshB, 0, 10, null));
        assertArrayEquals(new int[0],
                MeshImportAssoc.mapFinalizedSelectionToCurrent(assoc, meshA, 0, meshB, 0, 10, new int[0]));
        assertEquals(line("mapFinalizedSelectionToCurrent", a, 0, b, 0, 10, "[0:]"), last());
    }

    @Test
    void aHandleWithoutWorkspaceFailsBeforeTheLibrary() {
        CPointer none = new CPointer();
        Runnable[] calls = {
            () -> MeshImportAssoc.updateAssoc(assoc, meshA, none, "x", 0, 0),
            () -> MeshImportAssoc.updateFinalAssoc(assoc, none, 0, input, output),
            () -> MeshImportAssoc.updateFinalAssoc(assoc, meshA, 0, input, none),
            () -> MeshImportAssoc.migrator(assoc, none, meshB, input),
            () -> MeshImportAssoc.mapFinalizedSelectionToCurrent(assoc, meshA, 0, none, 0, 0, null),
            () -> MeshImportAssoc.updateOriginIndices(assoc, none, 0, meshB, 0, 0),
            () -> MeshImportAssoc.getNumAssocEntries(none),
            () -> MeshImportAssoc.getKey(none),
        };
        for (Runnable call : calls) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", call::run);
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void aHandleKeepsItsFirstObjectAndCleansUpTwice() {
        long peer = assoc.peer;
        int first = watchSerializable(assoc);
        CPointer other = newAssoc();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.initWS(assoc));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.copy(assoc, other));
        assertEquals(peer, assoc.peer);
        assertTrue(alive(first));
        assertEquals(self, assocToken(assoc));
        MeshImportAssoc.cleanupWS(other);
        MeshImportAssoc.cleanupWS(other);
        assertEquals(0, other.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.getNewOperationID(other));
    }

    @Test
    void aCopyIsAnObjectOfItsOwn() {
        CPointer empty = new CPointer();
        CPointer target = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.copy(target, empty));
        assertEquals(0, target.peer);
        assertTrue(lines().isEmpty(), lines().toString());
        assertEquals(1, MeshImportAssoc.getNewOperationID(assoc));
        MeshImportAssoc.updateAssoc(assoc, meshA, meshB, "x", 0, 0);
        StubLog.clear();
        MeshImportAssoc.copy(target, assoc);
        assertEquals(List.of(OP + "MeshImportAssoc(" + self + ")"), lines());
        assertNotEquals(self, assocToken(target));
        assertEquals(2, MeshImportAssoc.getNewOperationID(target));
        assertEquals(3, MeshImportAssoc.getNewOperationID(target));
        assertEquals(1, MeshImportAssoc.getNumAssocEntries(target));
        assertEquals(2, MeshImportAssoc.getNewOperationID(assoc));
        MeshImportAssoc.cleanupWS(target);
    }

    @Test
    void anObjectTravelsThroughAProxy() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        CPointer first = newAssoc();
        int shared = watchSerializable(first);
        String token = assocToken(first);
        MeshImportAssoc.initProxy(first, proxy);
        MeshImportAssoc.cleanupWS(first);
        assertTrue(alive(shared));
        CPointer second = newAssoc();
        int former = watchSerializable(second);
        MeshImportAssoc.updateFromProxy(second, proxy);
        assertFalse(alive(former));
        assertEquals(token, assocToken(second));
        SerializableProxy.cleanupWS(proxy);
        assertTrue(alive(shared));
        MeshImportAssoc.cleanupWS(second);
        assertFalse(alive(shared));
    }

    @Test
    void aProxyWithoutAssociationsIsRefused() {
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        int held = watchSerializable(assoc);
        long peer = assoc.peer;
        assertFails("Internal_error_JNI", "meshimportassocjni", null, "",
                () -> MeshImportAssoc.updateFromProxy(assoc, proxy));
        MeshFixture.putInterpolationMatrix(proxy);
        assertFails("Internal_error_JNI", "meshimportassocjni", null, "",
                () -> MeshImportAssoc.updateFromProxy(assoc, proxy));
        assertEquals(peer, assoc.peer);
        assertTrue(alive(held));
        assertEquals(self, assocToken(assoc));
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.initProxy(none, proxy));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> MeshImportAssoc.updateFromProxy(none, proxy));
        SerializableProxy.cleanupWS(proxy);
    }
}
