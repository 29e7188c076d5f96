package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.GeomManagerJNI;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.util.Arrays;
import org.junit.jupiter.api.Test;

/** The mapping entries and the queries of single objects. */
class GeomManagerMappingTest extends ManagerTestBase {
    /** {1} a square root, {2} and {3} made from it, {4} a root of its own. */
    private CPointer smallGraph() {
        CPointer m = manager();
        root(m, 1);
        child(m, 2, 1);
        child(m, 3, 1);
        root(m, 4);
        return m;
    }

    @Test
    void entitiesMapOntoEachToObject() {
        CPointer m = smallGraph();
        assertArrayEquals(new int[][] {{1, 3}, {1, 3}, {}},
                GeomManagerJNI.mapEntities(m, ids(1), new int[][] {{3, 1, 3}}, 0, null, ids(2, 3, 4)));
        assertEquals(0, GeomManagerJNI.mapEntities(m, ids(1), new int[][] {{0}}, 0, null, null).length);
        assertArrayEquals(new int[][] {{}, {}}, GeomManagerJNI.mapEntities(m, ids(1), new int[][] {{}}, 1, null,
                ids(2, 3)));
        assertArrayEquals(new int[][] {{1}}, GeomManagerJNI.mapEntities(m, ids(1), new int[][] {{0, 1}}, 2, null,
                ids(2)), "the outside is never reported");
        for (int[] beyond : new int[][] {{4}, {-1}}) {
            assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                    () -> GeomManagerJNI.mapEntities(m, ids(1), new int[][] {beyond}, 0, null, ids(2)));
        }
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.mapEntities(m, ids(1), null, 0, null, ids(2)));
    }

    @Test
    void wholeObjectsMapOntoEveryDimension() {
        CPointer m = smallGraph();
        int[][][] reached = GeomManagerJNI.mapObjectsToEntities(m, ids(1), 2, null, ids(2, 4));
        assertEquals(2, reached.length);
        assertArrayEquals(new int[][] {{0, 1, 2, 3}, {0, 1, 2, 3}, {1}}, reached[0]);
        assertArrayEquals(new int[][] {{}, {}, {}}, reached[1]);
    }

    @Test
    void objectsReachedWithEveryEntityAreAmongThoseReachedAtAll() {
        CPointer m = smallGraph();
        GeomManagerJNI.addExplicitAssoc(m, geometry(GeomFixture.TWO_SQUARES), new int[][] {{0, 0}, {}, {1, 1}}, id(5),
                id(2));
        int[][] to = ids(2, 3, 4, 5);
        int[] all = GeomManagerJNI.mapObjects(m, ids(2), null, to, true);
        int[] any = GeomManagerJNI.mapObjects(m, ids(2), null, to, false);
        assertTrue(Arrays.stream(all).allMatch(i -> Arrays.stream(any).anyMatch(j -> j == i)));
        assertArrayEquals(new int[] {0, 3}, any);
        assertArrayEquals(all, ManagerFixture.mapObjectsRaw(m, ids(2), null, to, 2), "a boolean 2 is true");
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.mapObjects(m, ids(2), null, ids(9), false));
    }

    @Test
    void individualObjectsPairOneToOne() {
        CPointer m = smallGraph();
        int[][] from = ids(2, 3, 4);
        int[][] to = ids(1);
        assertArrayEquals(new int[] {0, -1, -1}, GeomManagerJNI.mapIndividualObjects(m, from, to, new int[] {-1}));
        assertArrayEquals(new int[] {-1, 0, -1}, GeomManagerJNI.mapIndividualObjects(m, from, to, new int[] {1}));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.mapIndividualObjects(m, from, ids(1, 4), new int[] {-1}));
    }

    @Test
    void entityMapsWithoutIdsGoByIndex() {
        CPointer m = manager();
        int[][] same = GeomManagerJNI.calcEntityMaps(m, null, null, geometry(GeomFixture.SQUARE),
                geometry(GeomFixture.SQUARE));
        assertArrayEquals(new int[] {0, 1, 2, 3}, same[0]);
        assertArrayEquals(new int[] {0, 1, 2, 3}, same[1]);
        int[][] fewer = GeomManagerJNI.calcEntityMaps(m, null, null, geometry(GeomFixture.TWO_SQUARES),
                geometry(GeomFixture.SQUARE));
        assertArrayEquals(new int[] {0, 1, 2, 3, -1, -1}, fewer[0]);
        assertEquals(3, fewer.length);
    }

    @Test
    void entityMapsLeaveVirtualGeometryInItsOrdinaryState() {
        CPointer m = manager();
        CPointer v = countingVirtual();
        GeomManagerJNI.calcEntityMaps(m, null, null, v, geometry(GeomFixture.SQUARE));
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.calcEntityMaps(m, null, null, null, v));
        assertArrayEquals(new int[] {1, 0, 1, 0}, ManagerFixture.switches(v));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> GeomManagerJNI.calcEntityMaps(m, null, null, v, new CPointer()));
        assertArrayEquals(new int[] {1, 0, 1, 0}, ManagerFixture.switches(v), "refused before any switch");
    }

    @Test
    void entityCountsComeBackAsAFreshArray() {
        CPointer m = smallGraph();
        int[] counts = GeomManagerJNI.getNEntities(m, id(2));
        counts[0] = 99;
        assertArrayEquals(SQUARE_COUNTS, GeomManagerJNI.getNEntities(m, id(2)));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "", () -> GeomManagerJNI.getNEntities(m, id(9)));
    }

    @Test
    void removingGivesBackOneReference() {
        CPointer m = smallGraph();
        GeomManagerJNI.addAssocRef(m, ids(4));
        GeomManagerJNI.removeAssoc(m, id(4));
        assertEquals(4, GeomManagerJNI.getNAssocObjects(m));
        GeomManagerJNI.removeAssoc(m, id(4));
        assertEquals(3, GeomManagerJNI.getNAssocObjects(m));
        long checksum = GeomManagerJNI.calculateChecksum(m);
        GeomManagerJNI.removeAssoc(m, id(9));
        assertEquals(checksum, GeomManagerJNI.calculateChecksum(m));
    }

    @Test
    void theFirstAdjacencySnapshotStays() {
        CPointer m = smallGraph();
        CPointer v = countingVirtual();
        long before = GeomManagerJNI.calculateChecksum(m);
        GeomManagerJNI.setAdjInfo(m, id(2), v);
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v), "taken on the full mesh geometry");
        long after = GeomManagerJNI.calculateChecksum(m);
        assertNotEquals(before, after);
        GeomManagerJNI.setAdjInfo(m, id(2), v);
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v), "no second snapshot is taken");
        assertEquals(after, GeomManagerJNI.calculateChecksum(m));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> GeomManagerJNI.setAdjInfo(m, id(3), new CPointer()));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "", () -> GeomManagerJNI.setAdjInfo(m, id(9), v));
        assertEquals(after, GeomManagerJNI.calculateChecksum(m));
    }

    /** A manager at version 1 whose objects 1 to n - 1 are each derived from object (i - 1) / 2. */
    private CPointer binaryTree(int n) {
        CPointer m = manager();
        GeomManagerJNI.createNewVersion(m, 1);
        root(m, 0);
        CPointer square = derived(GeomFixture.SQUARE);
        for (int i = 1; i < n; ++i) {
            GeomManagerJNI.addAssoc(m, list(square), ids(i), ids((i - 1) / 2), 0);
        }
        return m;
    }

    /** The processor time of this thread, in nanoseconds, of mapping vertices 0 and 2 of object 0 to every object. */
    private static long mappingToEveryObject(CPointer m, int n) {
        int[] everyone = new int[n];
        Arrays.setAll(everyone, i -> i);
        ThreadMXBean clock = ManagementFactory.getThreadMXBean();
        long start = clock.getCurrentThreadCpuTime();
        int[][] reached = GeomManagerJNI.mapEntities(m, ids(0), new int[][] {{0, 2}}, 0, null, ids(everyone));
        long took = clock.getCurrentThreadCpuTime() - start;
        assertEquals(n, reached.length);
        assertTrue(Arrays.stream(reached).allMatch(row -> Arrays.equals(row, new int[] {0, 2})));
        return took;
    }

    @Test
    void aLargeGraphIsUndoneRedoneAndMappedQuickly() {
        int n = 2000;
        CPointer m = binaryTree(n);
        assertEquals(n, GeomManagerJNI.getNAssocObjects(m));
        long checksum = GeomManagerJNI.calculateChecksum(m);
        GeomManagerJNI.setVersion(m, 0);
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m));
        GeomManagerJNI.setVersion(m, 1);
        assertEquals(checksum, GeomManagerJNI.calculateChecksum(m));
        // The cost follows the graph: eight times the objects, each a few levels deeper, cost at
        // most four times eight as much (measured at eleven to eighteen times; a cost that grew
        // with their square would cost sixty-four times), read in this thread's processor time,
        // which a busy machine does not lengthen. The smaller graph goes first.
        long eighth = mappingToEveryObject(binaryTree(n / 8), n / 8);
        long whole = mappingToEveryObject(m, n);
        assertTrue(whole < 32 * eighth,
                () -> "mapping " + n + " objects took " + whole + " ns against an eighth of them " + eighth + " ns");
    }
}
