package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.ASSEMBLY;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.EMPTY;
import static tqtest.bridge.GeomFixture.NO_POINTS;
import static tqtest.bridge.GeomFixture.POINT;
import static tqtest.bridge.GeomFixture.SQUARE;
import static tqtest.bridge.GeomFixture.TWO_SQUARES;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom2;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The geometry entry frame and the Geom entries of creation, combination and structure. */
class GeomEntryTest extends GeomTestBase {
    private static final String SPLIT_TO_PRIM = "Tolvex2Part::splitToPrim";

    private void splitToPrim(CPointer geom, CPointer[] list) {
        Geom.splitToPrim(geom, list, prop(), prop());
    }

    // The frame.

    @Test
    void aRequiredHandleWithoutWorkspaceIsRefusedBeforeTheOperation() {
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> splitToPrim(new CPointer(), null));
        CPointer square = geometry(SQUARE);
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Geom.splitToPrim(square, null, new CPointer(), prop()));
        assertEquals(List.of(), lines());
    }

    @Test
    void anEmptyHolderIsRefusedAsHandleAndAsListElement() {
        CPointer empty = geometry(EMPTY);
        assertFails("Internal_error_JNI", "Geom", null, "", () -> splitToPrim(empty, null));
        assertFails("Internal_error_JNI", "Geom", null, "", () -> Geom.duplicate(empty, fresh()));
        assertFails("Internal_error_JNI", "Geom", null, "", () -> Geom.swapBndOrient(empty));
        CPointer square = geometry(SQUARE);
        assertFails("Internal_error_JNI", "Geom", null, "",
                () -> splitToPrim(square, new CPointer[] {geometry(POINT), empty}));
        assertEquals(List.of(), lines());
    }

    @Test
    void theListReachesTheOperationInOrderAndANullListIsEmpty() {
        CPointer square = geometry(SQUARE);
        CPointer a = geometry(POINT);
        CPointer b = geometry(BLOCK);
        splitToPrim(square, new CPointer[] {a, b, a});
        splitToPrim(square, null);
        splitToPrim(square, new CPointer[0]);
        String ta = GeomFixture.token(a);
        String tb = GeomFixture.token(b);
        assertEquals(List.of(SPLIT_TO_PRIM + "([3: " + ta + " " + tb + " " + ta + "])", SPLIT_TO_PRIM + "([0:])",
                SPLIT_TO_PRIM + "([0:])"), lines());
    }

    @Test
    void aNullListElementFailsAsJniExceptionBeforeTheOperation() {
        CPointer square = geometry(SQUARE);
        CPointer[] list = {geometry(POINT), null};
        assertFails("JNI_exception", "vnjarray", null, "", () -> splitToPrim(square, list));
        assertEquals(List.of(), lines());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"bad_alloc, Out_of_memory_geometry_processing, Geom, ''",
            "std, Internal_error_geometry_processing, Geom, " + SPLIT_TO_PRIM,
            "other, Internal_error_geometry_processing, Geom, ''"})
    void failuresOfTheOperationBecomeTheKeysOfTheArea(String kind, String key, String file, String detail) {
        CPointer square = geometry(SQUARE);
        StubLog.failOn(SPLIT_TO_PRIM, kind);
        assertFails(key, file, null, detail, () -> splitToPrim(square, null));
    }

    @Test
    void aKernelFailurePassesUnchanged() {
        CPointer square = geometry(SQUARE);
        StubLog.failOn(SPLIT_TO_PRIM, "vnbase");
        assertStubFailure(SPLIT_TO_PRIM, () -> splitToPrim(square, null));
        assertFails("Internal_geometry_error", "tolvex2part", null, "Tolvex2Part object expected",
                () -> splitToPrim(geometry(BLOCK), null));
    }

    @Test
    void aResultHandleThatHoldsAWorkspaceKeepsItAfterTheOperation() {
        CPointer square = geometry(SQUARE);
        CPointer held = geometry(POINT);
        long peer = held.peer;
        String token = GeomFixture.token(held);
        long squareShares = GeomFixture.useCount(square);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.duplicate(square, held));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom.createGeom(held));
        assertEquals(peer, held.peer);
        assertEquals(token, GeomFixture.token(held));
        assertArrayEquals(new int[] {0, 1, 0, 1}, GeomFixture.counts(held));
        assertEquals(squareShares, GeomFixture.useCount(square));
    }

    // Creation and structure.

    @Test
    void createGeomGivesAnEmptyHolder() {
        CPointer result = fresh();
        Geom.createGeom(result);
        assertNotEquals(0, result.peer);
        assertTrue(GeomFixture.holdsEmpty(result));
    }

    @Test
    void duplicateGivesASecondObjectWithTheSameCounts() {
        CPointer row = geometry(TWO_SQUARES);
        CPointer copy = fresh();
        Geom.duplicate(row, copy);
        assertArrayEquals(new int[] {2, 6, 7, 2}, GeomFixture.counts(copy));
        assertNotEquals(GeomFixture.token(row), GeomFixture.token(copy));
    }

    @Test
    void duplicateVirtualOfARealPartIsRefusedAndLeavesTheResultFresh() {
        CPointer result = fresh();
        assertEquals("Unsupported_operation_on_this_type_of_object",
                failure(() -> Geom.duplicateVirtual(geometry(SQUARE), result)).message);
        assertEquals(0, result.peer);
    }

    @Test
    void orientationEntriesDoNothingOnAPointObject() {
        CPointer point = geometry(POINT);
        Geom.orientBnd(point, prop());
        Geom.swapBndOrient(point);
        assertArrayEquals(new int[] {0, 1, 0, 1}, GeomFixture.counts(point));
    }

    @Test
    void swapBndOrientKeepsTheCountsOfASquare() {
        CPointer square = geometry(SQUARE);
        Geom.swapBndOrient(square);
        Geom.orientBnd(square, prop());
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(square));
    }

    @ParameterizedTest(name = "composeassoc {0}")
    @CsvSource({"-, false", "0, false", "1, true", "7, true"})
    void coercionComposesTheHistoryOnlyWhenAsked(String composeassoc, boolean composed) {
        CPointer square = geometry(SQUARE);
        GeomFixture.setParents(square, new int[] {3, 5});
        CPointer options = prop();
        if (!composeassoc.equals("-")) {
            Prop.set(options, "composeassoc", Integer.parseInt(composeassoc));
        }
        Geom.coerce(square, 2, options, prop());
        int[] parents = GeomFixture.parents(square);
        if (composed) {
            assertArrayEquals(new int[] {3, 5}, parents);
        } else {
            assertNotEquals(List.of(3, 5), Arrays.stream(parents).boxed().toList());
        }
    }

    @Test
    void splitGivesJavaGeometryObjectsHoldingThePieces() {
        CPointer row = geometry(TWO_SQUARES);
        Geom.setType(row, 2);
        Geom[] pieces = Geom.split(row, prop(), prop());
        assertEquals(2, pieces.length);
        for (Geom piece : pieces) {
            kept(piece.getCPointer());
            assertSame(Geom2.class, piece.getClass());
            assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(piece.getCPointer()));
        }
        assertEquals(0, Geom.split(geometry(NO_POINTS), prop(), prop()).length);
    }

    // The stand-in kernel has no intersection: the refusals pass, and the result handle stays fresh.
    @Test
    void kernelRefusalsOfCombinationsPassUnchanged() {
        CPointer[] squares = {geometry(SQUARE), geometry(SQUARE)};
        CPointer result = fresh();
        String unsupported = "Unsupported_operation_on_this_type_of_object";
        assertEquals(unsupported, failure(() -> Geom.group(result, squares, 2, prop(), prop(), null, null)).message);
        assertEquals(unsupported,
                failure(() -> Geom.comp(result, squares, 2, prop(), prop(), null, new CPointer())).message);
        assertEquals(unsupported,
                failure(() -> Geom.convertUnion(result, 1, squares, 2, prop(), prop(), null, null)).message);
        assertEquals(0, result.peer);
    }

    // The union of one object needs no intersection; the kind of the result reaches the kernel in the options.
    @ParameterizedTest(name = "target {0}")
    @CsvSource({"2, solid", "1, curve", "0, point", "5, off"})
    void convertUnionNamesTheCoercionOfTheTarget(int target, String coercion) {
        CPointer options = prop();
        CPointer result = fresh();
        Geom.convertUnion(result, target, new CPointer[] {geometry(SQUARE)}, 2, options, prop(), null, new CPointer());
        assertEquals(coercion, Prop.getString(options, "coercion"));
        assertEquals(2, GeomFixture.counts(result)[0]);
    }

    @Test
    void getPartsFillsTheFirstFreshHandlesWithThePartsAndTheOutputMaps() {
        CPointer assembly = geometry(ASSEMBLY);
        CPointer options = prop();
        Prop.set(options, "part", "all");
        CPointer output = prop();
        CPointer[] parts = {fresh(), fresh(), fresh()};
        Geom.getParts(assembly, parts, options, output);
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(parts[0]));
        assertArrayEquals(new int[] {2, 4, 4, 1}, GeomFixture.counts(parts[1]));
        assertEquals(0, parts[2].peer);
        assertArrayEquals(new int[] {0, 0, 0, 0, 1, 1, 1, 1}, Prop.getVector2Int(output, "entToGeomPart")[0]);
    }

    @Test
    void getPartsWithAShortArrayFailsAsJniExceptionAndFillsNothing() {
        CPointer options = prop();
        Prop.set(options, "part", "all");
        CPointer[] parts = {fresh()};
        assertFails("JNI_exception", "vnjarray", null, "",
                () -> Geom.getParts(geometry(ASSEMBLY), parts, options, prop()));
        assertEquals(0, parts[0].peer);
        assertEquals("Internal_error_geometry_processing",
                failure(() -> Geom.getParts(geometry(SQUARE), new CPointer[0], options, prop())).message);
    }
}
