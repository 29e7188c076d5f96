package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.GeomManagerJNI;
import java.util.List;
import java.util.function.BiConsumer;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The recording entries: what they hand the manager, and the switch of virtual inputs. */
class GeomManagerRecordingTest extends ManagerTestBase {
    private static final int[] BLOCK_COUNTS = {8, 12, 6, 1};

    @Test
    void anAddWithoutIdsRecordsNothingButSwitchesItsVirtualGeometry() {
        CPointer m = manager();
        CPointer v = countingVirtual();
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.addAssoc(m, list(v), null, null, 0));
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m));
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v));
    }

    @Test
    void onlyTheVirtualGeometryIsSwitchedOnceEachWayAlsoWhenTheManagerFails() {
        CPointer m = manager();
        CPointer v = countingVirtual();
        CPointer square = geometry(GeomFixture.SQUARE);
        GeomManagerJNI.addAssoc(m, list(v, square), ids(1, 2), null, 0);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(m));
        assertArrayEquals(SQUARE_COUNTS, GeomManagerJNI.getNEntities(m, id(1)));
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.addAssoc(m, list(v, square), ids(3, 4, 5), null, 0));
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.addImportAssoc(m, list(square, v), ids(6), ids(1)));
        assertArrayEquals(new int[] {1, 0, 1, 0, 1, 0}, ManagerFixture.switches(v));
        assertEquals(2, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void aHandleWithoutGeometryIsTheManagersToRefuse() {
        CPointer m = manager();
        CPointer v = countingVirtual();
        assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                () -> GeomManagerJNI.addAssoc(m, list(v, new CPointer()), ids(1, 2), null, 0));
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m), "nothing is recorded");
        assertArrayEquals(new int[] {1, 0}, ManagerFixture.switches(v));
        CPointer[][][] refused = {{list(new CPointer()), list()}, {list(v), list(new CPointer())}};
        for (CPointer[][] lists : refused) {
            assertFails("TOLVEX_assertion_failure", "geommanager", null, "",
                    () -> GeomManagerJNI.addCADImportAssoc(m, lists[0], lists[1], ids(1), ids(2)));
        }
        assertEquals(0, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void nullArraysAndRowsArriveEmpty() {
        CPointer m = manager();
        GeomManagerJNI.addAssoc(m, list(geometry(GeomFixture.BLOCK)), new int[][] {null}, null, 0);
        assertArrayEquals(BLOCK_COUNTS, GeomManagerJNI.getNEntities(m, null), "a null row is the empty ID");
        GeomManagerJNI.addAssoc(m, list(derived(GeomFixture.SQUARE)), ids(2), null, 0);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(m), "without parent IDs the object is a root");
        GeomManagerJNI.addAssoc(m, null, null, null, 0);
        GeomManagerJNI.addAssocRef(m, null);
        assertEquals(2, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void cadLinksReportTheEarlierPositionPerNewId() {
        CPointer m = manager();
        CPointer[] earlier = list(cadBlock("b1", null), cadBlock("b2", null));
        GeomManagerJNI.addAssoc(m, earlier, ids(1, 2), null, 0);
        String[] names = {"a", "a"};
        int[] matches = GeomManagerJNI.addCADLinkAssoc(m, list(cadBlock("b2", null), cadBlock("", new int[] {0, 1})),
                earlier, ids(11, 12), ids(1, 2), names, names, new boolean[] {true, false}, false);
        assertArrayEquals(new int[] {1, -1}, matches, "by body ID, then a link to two bodies");
        assertEquals(4, GeomManagerJNI.getNAssocObjects(m));
        assertEquals("Unknown body ID: b9", failure(() -> GeomManagerJNI.addCADLinkAssoc(m,
                list(cadBlock("b9", null)), earlier, ids(13), ids(1, 2), new String[] {"a"}, names,
                new boolean[] {true}, false)).message);
        assertEquals(4, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void aLoftLeavesTheJavaParentListAsItWas() {
        CPointer m = manager();
        root(m, 1);
        int[][] parents = ids(1);
        GeomManagerJNI.addLoftAssoc(m, derived(GeomFixture.SQUARE), id(10), parents,
                list(derived(GeomFixture.SQUARE), derived(GeomFixture.SQUARE)), ids(11, 12, 13), null);
        assertEquals(1, parents.length);
        assertArrayEquals(id(1), parents[0]);
        assertEquals(5, GeomManagerJNI.getNAssocObjects(m));
    }

    @Test
    void aSubsequenceWithoutItsManagerFailsBeforeAnyArrayIsRead() {
        CPointer m = manager();
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> GeomManagerJNI.addSubsequenceAssoc(m, new CPointer[] {null}, null, ids(1), null,
                        new CPointer(), ids(1), null));
    }

    private CPointer cadBlock(String bodyId, int[] linkFrom) {
        CPointer handle = fresh();
        ManagerFixture.newCadBlock(handle, bodyId, linkFrom);
        return handle;
    }

    /** One call per entry on the graph {1} root, {2} from {3} (a placeholder root). */
    private record Entry(String name, BiConsumer<GeomManagerRecordingTest, CPointer> call, int count, int number,
            int[] counts) {
        @Override
        public String toString() {
            return name;
        }
    }

    static List<Arguments> entries() {
        int[] none = {};
        return List.of(
                entry("addAssoc", (t, m) -> GeomManagerJNI.addAssoc(m, list(t.derived(GeomFixture.BLOCK)), ids(10),
                        ids(1), 0), 4, 10, BLOCK_COUNTS),
                entry("addImportAssoc", (t, m) -> GeomManagerJNI.addImportAssoc(m,
                        list(t.geometry(GeomFixture.SQUARE)), ids(10), ids(1)), 4, 10, SQUARE_COUNTS),
                entry("addCADImportAssoc", (t, m) -> GeomManagerJNI.addCADImportAssoc(m,
                        list(t.geometry(GeomFixture.SQUARE)), list(t.geometry(GeomFixture.SQUARE)), ids(10),
                        ids(1)), 4, 10, SQUARE_COUNTS),
                entry("addAssocRef", (t, m) -> GeomManagerJNI.addAssocRef(m, ids(1)), 3, 1, SQUARE_COUNTS),
                entry("addRemoveRefs", (t, m) -> GeomManagerJNI.addRemoveRefs(m, ids(1, 2), new int[] {-1}), 2, 2,
                        SQUARE_COUNTS),
                entry("addCADLinkAssoc", (t, m) -> GeomManagerJNI.addCADLinkAssoc(m, list(t.cadBlock("b", null)),
                        list(t.cadBlock("b", null)), ids(10), ids(11), new String[] {"a"}, new String[] {"a"},
                        new boolean[] {true}, false), 5, 10, BLOCK_COUNTS),
                entry("addArrayAssoc", (t, m) -> GeomManagerJNI.addArrayAssoc(m, ids(10, 11), ids(1), null, null,
                        new int[] {-1, -1}, list(t.derived(GeomFixture.SQUARE), t.derived(GeomFixture.SQUARE))), 5,
                        11, SQUARE_COUNTS),
                entry("addEmbedAssoc", (t, m) -> GeomManagerJNI.addEmbedAssoc(m, ids(10), ids(1), null, null,
                        list(t.geometry(GeomFixture.SQUARE)), null), 4, 10, new int[] {4, 4, 1, 0}),
                entry("addSubsequenceAssoc", (t, m) -> {
                    CPointer inner = t.manager();
                    t.root(inner, 7);
                    GeomManagerJNI.addSubsequenceAssoc(m, list(t.geometry(GeomFixture.TWO_SQUARES)), null, ids(10),
                            null, inner, ids(7), null);
                }, 4, 10, new int[] {6, 7, 2}),
                entry("addCrossSectionAssoc", (t, m) -> {
                    GeomManagerJNI.addAssoc(m, list(t.geometry(GeomFixture.BLOCK)), ids(20), null, 0);
                    CPointer section = t.geometry(GeomFixture.SQUARE);
                    GeomFixture.setParents(section, new int[] {0, 0});
                    GeomManagerJNI.addCrossSectionAssoc(m, list(section), ids(10), ids(20), ids(11), ids(12), null,
                            null, null, null);
                }, 7, 11, new int[] {4, 4, 1, 0}),
                entry("addExtrudeBaseAssoc", (t, m) -> GeomManagerJNI.addExtrudeBaseAssoc(m, ids(2), ids(1), null,
                        null, false), 3, 3, SQUARE_COUNTS),
                entry("addIntervalAssoc", (t, m) -> GeomManagerJNI.addIntervalAssoc(m,
                        t.geometry(GeomFixture.INTERVALS), t.geometry(GeomFixture.INTERVALS), id(10), id(11)), 5, 10,
                        new int[] {3, 2}),
                entry("addExplicitAssoc", (t, m) -> GeomManagerJNI.addExplicitAssoc(m,
                        t.geometry(GeomFixture.SQUARE), new int[][] {{0, 1}, null, {1, 1}}, id(10), id(1)), 4, 10,
                        SQUARE_COUNTS),
                entry("addLoftAssoc", (t, m) -> GeomManagerJNI.addLoftAssoc(m, t.derived(GeomFixture.SQUARE),
                        id(10), ids(1), list(t.derived(GeomFixture.SQUARE), t.derived(GeomFixture.SQUARE)),
                        ids(11, 12, 13), null), 7, 11, new int[] {16, 32, 16, 0}),
                entry("addSketchAuxPointAssoc", (t, m) -> GeomManagerJNI.addSketchAuxPointAssoc(m, id(10), id(1),
                        ids(20, 21)), 6, 10, new int[] {6, 4, 0}),
                entry("addSketchAuxEntAssoc", (t, m) -> GeomManagerJNI.addSketchAuxEntAssoc(m, id(10), id(1), 2, 1),
                        4, 10, new int[] {6, 5, 0}),
                entry("addSketchCircleSectorAssoc", (t, m) -> GeomManagerJNI.addSketchCircleSectorAssoc(m, id(10),
                        id(1), none), 4, 10, new int[] {3, 3, 0}),
                entry("addSketchPolygonAssoc", (t, m) -> GeomManagerJNI.addSketchPolygonAssoc(m, id(10), ids(1, 2),
                        2), 4, 10, new int[] {2, 2, 0}),
                entry("addSketchIpolCurveAssoc", (t, m) -> GeomManagerJNI.addSketchIpolCurveAssoc(m, id(10), id(1),
                        ids(20), 1, 2), 5, 10, new int[] {3, 1, 0}),
                entry("addSketchCompositeCurveAssoc", (t, m) -> GeomManagerJNI.addSketchCompositeCurveAssoc(m,
                        id(10), ids(1), new int[] {3}, new int[] {0}, new int[] {1}, false), 4, 10,
                        new int[] {4, 4, 0}));
    }

    private static Arguments entry(String name, BiConsumer<GeomManagerRecordingTest, CPointer> call, int count,
            int number, int[] counts) {
        return Arguments.of(new Entry(name, call, count, number, counts));
    }

    @ParameterizedTest
    @MethodSource("entries")
    void eachEntryReachesItsOperation(Entry e) {
        CPointer m = manager();
        root(m, 1);
        child(m, 2, 3);
        long before = GeomManagerJNI.calculateChecksum(m);
        e.call().accept(this, m);
        assertEquals(e.count(), GeomManagerJNI.getNAssocObjects(m));
        assertArrayEquals(e.counts(), GeomManagerJNI.getNEntities(m, id(e.number())));
        assertNotEquals(before, GeomManagerJNI.calculateChecksum(m));
    }
}
