package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.Vector2DblExch;
import com.tolvex.nativejni.util.Vector2IntExch;
import com.tolvex.nativejni.util.Vector3IntExch;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Nested int and double tables moved row by row between Java arrays, native tables and property sets. */
class NestedExchTest extends PropSetTest {
    private static final String OUT_OF_BOUNDS = "Index_out_of_bounds_exch_processing";

    private static CPointer ints(int[] lengths) {
        CPointer handle = new CPointer();
        Vector2IntExch.initWSDims(handle, lengths);
        return handle;
    }

    private static CPointer doubles(int[] lengths) {
        CPointer handle = new CPointer();
        Vector2DblExch.initWSDims(handle, lengths);
        return handle;
    }

    private static CPointer blocks(int[][] lengths) {
        CPointer handle = new CPointer();
        Vector3IntExch.initWSDims(handle, lengths);
        return handle;
    }

    @Test
    void tablesWithoutRows() {
        for (int[] lengths : new int[][] {null, {}}) {
            CPointer table = ints(lengths);
            for (Executable refused : new Executable[] {() -> Vector2IntExch.getSize(table, 0),
                                                        () -> Vector2IntExch.setArr(table, 0, new int[0]),
                                                        () -> Vector2IntExch.getAdr(table, 0),
                                                        () -> Vector2IntExch.getArr(table, 0)}) {
                assertFails(OUT_OF_BOUNDS, "Vector2IntExch", null, "", refused);
            }
            Vector2IntExch.toProp(table, prop, "empty");
            assertEquals("vector<vector<int>>", PropFixture.stored(prop, "empty"));
            Vector2IntExch.cleanupWS(table);
        }
    }

    @Test
    void rowsOfTheGivenLengths() {
        CPointer table = ints(new int[] {3, 0, 2});
        assertArrayEquals(new int[] {3, 0, 2},
                          new int[] {Vector2IntExch.getSize(table, 0), Vector2IntExch.getSize(table, 1), Vector2IntExch.getSize(table, 2)});
        assertArrayEquals(new int[3], Vector2IntExch.getArr(table, 0));
        assertArrayEquals(new int[0], Vector2IntExch.getArr(table, 1));
        assertEquals(OUT_OF_BOUNDS, failure(() -> Vector2IntExch.getAdr(table, 1)).message, "empty row");
        Vector2IntExch.setArr(table, 0, new int[] {4, 5, 6});
        Vector2IntExch.setArr(table, 1, null);
        for (Executable refused : new Executable[] {() -> Vector2IntExch.setArr(table, 0, new int[] {1, 2}),
                                                    () -> Vector2IntExch.setArr(table, 0, new int[] {1, 2, 3, 4}),
                                                    () -> Vector2IntExch.setArr(table, -1, new int[3]),
                                                    () -> Vector2IntExch.setArr(table, 3, new int[3]),
                                                    () -> Vector2IntExch.getArr(table, 3),
                                                    () -> Vector2IntExch.getArr(table, -1)}) {
            assertFails(OUT_OF_BOUNDS, "Vector2IntExch", null, "", refused);
        }
        assertArrayEquals(new int[] {4, 5, 6}, Vector2IntExch.getArr(table, 0));
        Vector2IntExch.toProp(table, prop, "tqrows");
        Vector2IntExch.setArr(table, 2, new int[] {7, 8});
        assertArrayEquals(new int[][] {{4, 5, 6}, {}, {0, 0}}, Prop.getVector2Int(prop, "tqrows"));
        assertEquals("Internal_error_JNI", failure(() -> Vector2IntExch.initWSDims(table, new int[] {1})).message);
        assertArrayEquals(new int[] {7, 8}, Vector2IntExch.getArr(table, 2));
        Vector2IntExch.cleanupWS(table);
        Vector2IntExch.cleanupWS(table);
        assertEquals("Internal_error_JNI", failure(() -> Vector2IntExch.getSize(table, 0)).message);
    }

    @Test
    void rowAddressesStayWhereTheRowsAre() {
        CPointer table = doubles(new int[] {2, 3});
        Vector2DblExch.setArr(table, 1, new double[] {1.5, 2.5, 3.5});
        double address = Vector2DblExch.getAdr(table, 1);
        assertArrayEquals(new double[] {1.5, 2.5, 3.5}, PropFixture.doublesAt(address, 3));
        Vector2DblExch.setArr(table, 1, new double[] {4, 5, 6});
        assertEquals(Double.doubleToRawLongBits(address), Double.doubleToRawLongBits(Vector2DblExch.getAdr(table, 1)));
        assertArrayEquals(new double[] {4, 5, 6}, PropFixture.doublesAt(address, 3));
        Vector2DblExch.cleanupWS(table);
    }

    @Test
    void negativeLengthsLeaveTheHandleEmpty() {
        CPointer table = new CPointer();
        assertEquals("Internal_error_exch_processing", failure(() -> Vector2DblExch.initWSDims(table, new int[] {1, -1})).message);
        assertEquals(0, table.peer);
        assertEquals("Internal_error_exch_processing",
                     failure(() -> Vector3IntExch.initWSDims(table, new int[][] {{1}, {-2}})).message);
        assertEquals(0, table.peer);
        Vector2DblExch.cleanupWS(table);
    }

    @Test
    void doubleTablesStoredCheckedOrCompleted() {
        CPointer table = doubles(new int[] {1, 0});
        Vector2DblExch.setArr(table, 0, new double[] {1.5});
        Vector2DblExch.toProp(table, prop, "exact", true);
        assertEquals(2, Prop.getVector2DblSize(prop, "exact"));
        Vector2DblExch.toProp(table, prop, "alphab", false);
        assertEquals("vector<vector<double>> [1.5] []", PropFixture.stored(prop, "alphabet"));
        assertEquals("Property_not_given", failure(() -> Prop.getVector2DblSize(prop, "alphabet")).message, "not yet checked");
        assertEquals("Non_unique_completion_of_property_name", failure(() -> Vector2DblExch.toProp(table, prop, "alp", false)).message);
        Vector2DblExch.cleanupWS(table);
    }

    @Test
    void blocksOfRows() {
        CPointer table = blocks(new int[][] {{2, 1}, {}, {0}, null});
        assertEquals(2, Vector3IntExch.getSize(table, new int[] {0, 0}));
        assertEquals(0, Vector3IntExch.getSize(table, new int[] {2, 0}));
        for (int[] ij : new int[][] {{1, 0}, {3, 0}, {0, 2}, {-1, 0}, {0}, {0, 0, 0}, null}) {
            assertFails(OUT_OF_BOUNDS, "Vector3IntExch", null, "", () -> Vector3IntExch.getSize(table, ij));
            assertFails(OUT_OF_BOUNDS, "Vector3IntExch", null, "", () -> Vector3IntExch.setArr(table, ij, new int[1]));
        }
        Vector3IntExch.setArr(table, new int[] {0, 1}, new int[] {7, 8, 9});
        assertArrayEquals(new int[] {7, 8, 9}, Vector3IntExch.getArr(table, new int[] {0, 1}));
        Vector3IntExch.setArr(table, new int[] {0, 0}, null);
        assertArrayEquals(new int[0], Vector3IntExch.getArr(table, new int[] {0, 0}));
        Vector3IntExch.toProp(table, prop, "tqblocks");
        CPointer again = new CPointer();
        Vector3IntExch.initWSProp(again, prop, "tqblocks");
        Vector3IntExch.setArr(table, new int[] {0, 1}, new int[] {1});
        assertArrayEquals(new int[] {7, 8, 9}, Vector3IntExch.getArr(again, new int[] {0, 1}));
        Vector3IntExch.cleanupWS(again);
        Vector3IntExch.cleanupWS(table);
        Vector3IntExch.cleanupWS(table);
    }

    @Test
    void blocksFromProperties() {
        PropFixture.store(prop, "three", "vector3_int");
        PropFixture.store(prop, "two", "vector2_int");
        CPointer table = new CPointer();
        Vector3IntExch.initWSProp(table, prop, "three");
        assertArrayEquals(new int[] {1, 2}, Vector3IntExch.getArr(table, new int[] {0, 0}));
        assertEquals(0, Vector3IntExch.getSize(table, new int[] {2, 0}));
        assertEquals("Internal_error_JNI", failure(() -> Vector3IntExch.initWSProp(table, prop, "three")).message);
        CPointer other = new CPointer();
        assertEquals("Internal_error_property_processing", failure(() -> Vector3IntExch.initWSProp(other, prop, "two")).message);
        assertEquals("Property_not_given", failure(() -> Vector3IntExch.initWSProp(other, prop, "absent")).message);
        assertEquals(0, other.peer);
        Vector3IntExch.cleanupWS(table);
    }

    private static CPointer mesh() {
        CPointer mesh = new CPointer();
        PropFixture.newMesh(mesh);
        return mesh;
    }

    @Test
    void meshDomainsAreBoundNotCopied() {
        CPointer mesh = mesh();
        CPointer domains = new CPointer();
        Vector2IntExch.initWSMesh(domains, mesh, "dom");
        assertEquals(5, Vector2IntExch.getSize(domains, 1));
        assertArrayEquals(PropFixture.meshDomains(mesh, 1), Vector2IntExch.getArr(domains, 1));
        Vector2IntExch.setArr(domains, 2, new int[] {4, 5});
        assertArrayEquals(new int[] {4, 5}, PropFixture.meshDomains(mesh, 2));
        assertEquals(PropFixture.meshRowAddress(mesh, "dom", 2), Double.doubleToRawLongBits(Vector2IntExch.getAdr(domains, 2)));
        assertFails(OUT_OF_BOUNDS, "Vector2IntExch", null, "", () -> Vector2IntExch.setArr(domains, 0, new int[3]));
        assertFails(OUT_OF_BOUNDS, "Vector2IntExch", null, "", () -> Vector2IntExch.getSize(domains, 3));
        Vector2IntExch.toProp(domains, prop, "copy");
        Vector2IntExch.setArr(domains, 2, new int[] {6, 7});
        assertArrayEquals(new int[][] {{0, 1, 2, 3}, {0, 0, 1, 2, 2}, {4, 5}}, Prop.getVector2Int(prop, "copy"));
        assertEquals("Internal_error_JNI", failure(() -> Vector2IntExch.initWSMesh(domains, mesh, "dom")).message);
        // Unbinding leaves the table to the mesh; ASan sees a table freed twice or read after it.
        int held = PropFixture.watch(mesh, "mesh");
        Vector2IntExch.cleanupWS(domains);
        assertTrue(PropFixture.alive(held));
        assertArrayEquals(new int[] {6, 7}, PropFixture.meshDomains(mesh, 2));
        PropFixture.freeHandle(mesh, "mesh");
        assertFalse(PropFixture.alive(held));
    }

    @Test
    void meshVerticesAreBoundNotCopied() {
        CPointer mesh = mesh();
        CPointer vertices = new CPointer();
        Vector2DblExch.initWSMesh(vertices, mesh, "p");
        assertArrayEquals(PropFixture.meshVertices(mesh, 0), Vector2DblExch.getArr(vertices, 0));
        double address = Vector2DblExch.getAdr(vertices, 1);
        assertEquals(PropFixture.meshRowAddress(mesh, "p", 1), Double.doubleToRawLongBits(address));
        Vector2DblExch.setArr(vertices, 1, new double[] {1, 1, 4, 2});
        assertArrayEquals(new double[] {1, 1, 4, 2}, PropFixture.meshVertices(mesh, 1));
        assertEquals(Double.doubleToRawLongBits(address), Double.doubleToRawLongBits(Vector2DblExch.getAdr(vertices, 1)));
        Vector2DblExch.cleanupWS(vertices);
        assertArrayEquals(new double[] {1, 1, 4, 2}, PropFixture.meshVertices(mesh, 1));
        PropFixture.freeHandle(mesh, "mesh");
    }

    @Test
    void meshTablesOnlyUnderTheirExactName() {
        CPointer mesh = mesh();
        CPointer table = new CPointer();
        for (String name : new String[] {"DOM", "dom ", "do", "", null, "p"}) {
            assertFails(OUT_OF_BOUNDS, "Vector2IntExch", null, "", () -> Vector2IntExch.initWSMesh(table, mesh, name));
            assertEquals(0, table.peer);
        }
        for (String name : new String[] {"P", "p ", "dom", null}) {
            assertFails(OUT_OF_BOUNDS, "Vector2DblExch", null, "", () -> Vector2DblExch.initWSMesh(table, mesh, name));
            assertEquals(0, table.peer);
        }
        CPointer none = new CPointer();
        assertEquals("Internal_error_JNI", failure(() -> Vector2IntExch.initWSMesh(table, none, "dom")).message);
        PropFixture.newHandle(none, "mesh", false);
        assertEquals("Internal_error_JNI", failure(() -> Vector2DblExch.initWSMesh(table, none, "p")).message);
        assertEquals(0, table.peer);
        PropFixture.freeHandle(none, "mesh");
        PropFixture.freeHandle(mesh, "mesh");
    }
}
