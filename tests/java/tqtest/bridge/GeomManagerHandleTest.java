package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.GeomManagerJNI;
import com.tolvex.nativejni.geom.SelectionSerializable;
import org.junit.jupiter.api.Test;

/** Manager handles: creating, copying and sharing them, and moving the graph between versions. */
class GeomManagerHandleTest extends ManagerTestBase {
    @Test
    void aNewManagerIsEmptyAtVersionZero() {
        CPointer m = manager();
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m));
        assertEquals(0, GeomManagerJNI.calculateChecksum(m));
        GeomManagerJNI.setVersion(m, 0);
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m));
        assertFails("Internal_geometry_error", "geommanager", null,
                "New GeomManager version 0 should be greater than current version 0",
                () -> GeomManagerJNI.createNewVersion(m, 0));
    }

    @Test
    void aNewVersionMustFollowTheCurrentOne() {
        CPointer m = manager();
        GeomManagerJNI.createNewVersion(m, 3);
        assertFails("Internal_geometry_error", "geommanager", null,
                "New GeomManager version 3 should be greater than current version 3",
                () -> GeomManagerJNI.createNewVersion(m, 3));
        GeomManagerJNI.createNewVersion(m, 4);
        root(m, 1);
        GeomManagerJNI.setVersion(m, 3);
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.createNewVersion(m, 5));
        GeomManagerJNI.releaseVersion(m, 4);
        GeomManagerJNI.createNewVersion(m, 5);
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "", () -> GeomManagerJNI.setVersion(m, 4));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.releaseVersion(m, 4));
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m), "the edits of the dropped version are gone");
    }

    @Test
    void versionsUndoAndRedoTheirEditsOnly() {
        CPointer m = manager();
        root(m, 5);
        GeomManagerJNI.createNewVersion(m, 1);
        root(m, 1);
        child(m, 2, 1);
        long atOne = GeomManagerJNI.calculateChecksum(m);
        GeomManagerJNI.setVersion(m, 0);
        assertEquals(1, GeomManagerJNI.getNAssocObjects(m), "the edits made with a single version stay");
        GeomManagerJNI.setVersion(m, 1);
        assertEquals(3, GeomManagerJNI.getNAssocObjects(m));
        assertEquals(atOne, GeomManagerJNI.calculateChecksum(m));
    }

    @Test
    void aVersionBetweenTwoKeptOnesStaysUntilItReachesAnEnd() {
        CPointer m = manager();
        for (int v = 1; v <= 3; ++v) {
            GeomManagerJNI.createNewVersion(m, v);
            root(m, v);
        }
        GeomManagerJNI.releaseVersion(m, 2);
        GeomManagerJNI.setVersion(m, 2);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(m));
        GeomManagerJNI.releaseVersion(m, 3);
        GeomManagerJNI.setVersion(m, 1);
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "", () -> GeomManagerJNI.setVersion(m, 2));
        assertEquals(1, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void aVersionNotInTheMapChangesNothing() {
        CPointer m = manager();
        GeomManagerJNI.createNewVersion(m, 1);
        root(m, 1);
        GeomManagerJNI.createNewVersion(m, 2);
        child(m, 2, 1);
        GeomManagerJNI.setVersion(m, 1);
        long checksum = GeomManagerJNI.calculateChecksum(m);
        for (int target : new int[] {9, -1}) {
            assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                    () -> GeomManagerJNI.setVersion(m, target));
            assertEquals(1, GeomManagerJNI.getNAssocObjects(m));
            assertEquals(checksum, GeomManagerJNI.calculateChecksum(m));
        }
    }

    @Test
    void aCopyHasTheGraphButNoVersions() {
        CPointer source = manager();
        GeomManagerJNI.createNewVersion(source, 7);
        root(source, 1);
        child(source, 2, 1);
        long checksum = GeomManagerJNI.calculateChecksum(source);
        CPointer copy = keptManager(new CPointer());
        GeomManagerJNI.createCopy(copy, source);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(copy));
        assertEquals(checksum, GeomManagerJNI.calculateChecksum(copy));
        GeomManagerJNI.createNewVersion(copy, 1);
        GeomManagerJNI.setVersion(copy, 0);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(copy), "the copy starts at version 0 without undo");
        GeomManagerJNI.removeAssoc(copy, id(2));
        root(copy, 3);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(source));
        assertEquals(checksum, GeomManagerJNI.calculateChecksum(source));
    }

    @Test
    void handlesWithAManagerOrWithoutOneAreRefused() {
        CPointer m = manager();
        root(m, 1);
        long peer = m.peer;
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.create(m));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.createCopy(m, manager()));
        assertEquals(peer, m.peer);
        assertEquals(1, GeomManagerJNI.getNAssocObjects(m));
        CPointer none = new CPointer();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.createCopy(none, new CPointer()));
        assertEquals(0, none.peer);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.getNAssocObjects(none));
        CPointer square = geometry(GeomFixture.SQUARE);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.getNAssocObjects(square));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.cleanupWS(square));
        assertEquals(4, GeomFixture.counts(square)[1], "a geometry handle keeps its geometry");
    }

    @Test
    void aProxyMakesTwoHandlesShareOneManager() {
        CPointer a = manager();
        CPointer b = manager();
        CPointer carrier = proxy();
        GeomManagerJNI.initProxy(a, carrier);
        GeomManagerJNI.updateFromProxy(b, carrier);
        root(b, 1);
        assertEquals(1, GeomManagerJNI.getNAssocObjects(a));
        for (int k = 0; k < 2; ++k) {
            GeomManagerJNI.cleanupWS(a);
            assertEquals(0, a.peer);
        }
        root(b, 2);
        CPointer c = manager();
        GeomManagerJNI.updateFromProxy(c, carrier);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(c), "the manager lives on in b and the proxy");
    }

    @Test
    void anEmptyProxyOrOneOfAnotherClassIsRefused() {
        CPointer m = manager();
        root(m, 1);
        CPointer selection = new CPointer();
        SelectionSerializable.initWS(selection);
        CPointer other = proxy();
        SelectionSerializable.initProxy(selection, other);
        SelectionSerializable.cleanupWS(selection);
        for (CPointer refused : new CPointer[] {proxy(), other}) {
            assertFails("Internal_error_JNI", "GeomManagerJNI", null, "",
                    () -> GeomManagerJNI.updateFromProxy(m, refused));
        }
        assertEquals(1, GeomManagerJNI.getNAssocObjects(m));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> GeomManagerJNI.initProxy(m, new CPointer()));
    }

    @Test
    void cleaningUpTheGraphCutsChainsNobodyHoldsAndIsUndone() {
        CPointer m = manager();
        root(m, 1);
        child(m, 2, 1);
        child(m, 3, 2);
        GeomManagerJNI.removeAssoc(m, id(1));
        GeomManagerJNI.removeAssoc(m, id(2));
        assertEquals(3, GeomManagerJNI.getNAssocObjects(m));
        long before = GeomManagerJNI.calculateChecksum(m);
        GeomManagerJNI.createNewVersion(m, 1);
        GeomManagerJNI.cleanupGraph(m);
        GeomManagerJNI.printAssocGraph(m);
        long after = GeomManagerJNI.calculateChecksum(m);
        assertNotEquals(before, after);
        GeomManagerJNI.setVersion(m, 0);
        assertEquals(before, GeomManagerJNI.calculateChecksum(m));
        assertEquals(3, GeomManagerJNI.getNAssocObjects(m));
    }
}
