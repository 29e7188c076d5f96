package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.PropFixture.newProp;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Property-set handles, checks and queries. */
class PropHandleTest extends PropSetTest {
    private static void assertParameters(VnNativeException.Level level, String... namesAndValues) {
        assertEquals(namesAndValues.length / 2, level.parameters.size());
        for (int i = 0; i < level.parameters.size(); i++) {
            assertArrayEquals(new String[] {namesAndValues[2 * i], namesAndValues[2 * i + 1]},
                              level.parameters.get(i));
        }
    }

    @Test
    void constructOnAHoldingHandleFailsAndKeepsTheOldSet() {
        Prop.set(prop, "kept", 1);
        long peer = prop.peer;
        assertEquals("Internal_error_JNI", failure(() -> Prop.constructProp(prop)).message);
        assertEquals("Internal_error_JNI", failure(() -> Prop.constructProp(prop, prop)).message);
        assertEquals("Internal_error_JNI", failure(() -> Prop.constructProp(prop, new String[] {"tqint", "1"})).message);
        assertEquals(peer, prop.peer);
        assertTrue(Prop.got(prop, "kept"));
    }

    @Test
    void constructFromStrings() {
        assertEquals("Properties_and_values_must_come_in_pairs",
                     failure(() -> Prop.constructProp(new CPointer(), new String[] {"a"})).message);
        for (String[] none : new String[][] {null, {}}) {
            CPointer empty = new CPointer();
            Prop.constructProp(empty, none);
            assertArrayEquals(new String[0], Prop.getPropNames(empty));
            Prop.cleanupProp(empty);
        }
        CPointer fromStrings = new CPointer();
        Prop.constructProp(fromStrings, new String[] {"TQINT", "3", "alphab", "2.5"});
        assertArrayEquals(new String[] {"alphabet", "tqint"}, Prop.getPropNames(fromStrings));
        assertFalse(Prop.got(fromStrings, "tqint"));
        assertEquals("string 33", PropFixture.stored(fromStrings, "tqint"));
        Prop.check(fromStrings, "tqint", false);
        assertEquals(3, Prop.getInt(fromStrings, "tqint"));
        Prop.cleanupProp(fromStrings);
        CPointer refused = new CPointer();
        assertEquals("Non_unique_completion_of_property_name",
                     failure(() -> Prop.constructProp(refused, new String[] {"alp", "1"})).message);
        assertEquals(0, refused.peer);
    }

    @Test
    void copyIsDeepAndIndependent() {
        Prop.set(prop, "a", 1);
        Prop.init(prop, "tqint", 2);
        CPointer copy = new CPointer();
        Prop.constructProp(copy, prop);
        assertTrue(Prop.got(copy, "a"));
        assertFalse(Prop.got(copy, "tqint"));
        Prop.remove(copy, "a");
        Prop.set(copy, "b", 2);
        assertTrue(Prop.got(prop, "a"));
        assertFalse(Prop.got(prop, "b"));
        Prop.cleanupProp(copy);
        assertEquals("Internal_error_JNI", failure(() -> Prop.constructProp(copy, copy)).message);
    }

    @Test
    void cleanupTwiceOnlyClearsAgain() {
        CPointer handle = newProp();
        Prop.cleanupProp(handle);
        Prop.cleanupProp(handle);
        assertEquals(0, handle.peer);
        assertEquals("Internal_error_JNI", failure(() -> Prop.got(handle, "x")).message);
    }

    @Test
    void typeQueriesSeeCheckedValuesOfExactlyTheirType() {
        Prop.init(prop, "tqint", 5);
        assertFalse(Prop.isInt(prop, "tqint"));
        Prop.check(prop, "tqint", false);
        assertTrue(Prop.isInt(prop, "tqint"));
        assertFalse(Prop.isDouble(prop, "tqint"));
        Prop.set(prop, "d", 1.5);
        Prop.set(prop, "c", 1.0, 2.0);
        Prop.set(prop, "s", "x");
        Prop.set(prop, "vs", new String[] {"x"});
        Prop.set(prop, "vi", new int[] {1});
        Prop.set(prop, "v2i", new int[][] {{1}});
        Prop.set(prop, "vd", new double[] {1});
        Prop.set(prop, "m", new double[][] {{1}});
        PropFixture.store(prop, "p", "prop");
        PropFixture.store(prop, "sol", "empty_solution");
        PropFixture.store(prop, "empty", "empty");
        assertAll(() -> assertTrue(Prop.isDouble(prop, "d")), () -> assertTrue(Prop.isComplex(prop, "c")),
                () -> assertTrue(Prop.isString(prop, "s")), () -> assertTrue(Prop.isVectorString(prop, "vs")),
                () -> assertTrue(Prop.isVectorInt(prop, "vi")), () -> assertTrue(Prop.isVector2Int(prop, "v2i")),
                () -> assertTrue(Prop.isVectorDouble(prop, "vd")), () -> assertTrue(Prop.isArray2DDouble(prop, "m")),
                () -> assertTrue(Prop.isProp(prop, "p")), () -> assertTrue(Prop.isSolution(prop, "sol")),
                () -> assertFalse(Prop.isProp(prop, "sol")), () -> assertFalse(Prop.isInt(prop, "empty")),
                () -> assertFalse(Prop.isString(prop, "absent")), () -> assertFalse(Prop.got(prop, "absent")));
    }

    static Stream<Arguments> hashes() {
        return Stream.of(Arguments.of(new double[] {1.0}, 1030750208L), Arguments.of(new double[] {1.0, 2.0}, 14473494528L),
                         Arguments.of(new double[0], 0L));
    }

    @ParameterizedTest
    @MethodSource("hashes")
    void hashOfVectorsCheckedOrNot(double[] values, long hash) {
        Prop.set(prop, "checked", values);
        Prop.init(prop, "tqvector", values);
        assertEquals(hash, Prop.getPropHash(prop, "checked"));
        assertEquals(hash, Prop.getPropHash(prop, "tqvector"));
    }

    @Test
    void hashOfOtherValues() {
        Prop.set(prop, "i", 1);
        PropFixture.store(prop, "mesh", "empty_mesh");
        PropFixture.store(prop, "matrix", "empty_interpolation");
        PropFixture.store(prop, "empty", "empty");
        for (String name : List.of("i", "mesh", "matrix", "empty")) {
            assertEquals(0L, Prop.getPropHash(prop, name), name);
        }
        VnNativeException.Level absent = failure(() -> Prop.getPropHash(prop, "absent"));
        assertEquals("Property_not_given", absent.message);
        assertParameters(absent, "Property", "absent");
    }

    @Test
    void hashOfMeshesAndInterpolationMatricesIsTheirChecksum() {
        CPointer mesh = new CPointer();
        PropFixture.newMesh(mesh);
        CPointer matrix = new CPointer();
        PropFixture.newInterpolationMatrix(matrix);
        Prop.initMesh(prop, "tqmeshdata", mesh);
        Prop.initInterpolationMatrix(prop, "tqobject", matrix);
        long meshSum = PropFixture.checkSum(mesh, "mesh");
        long matrixSum = PropFixture.checkSum(matrix, "interpolation");
        assertEquals(meshSum, Prop.getPropHash(prop, "tqmeshdata"));
        assertEquals(matrixSum, Prop.getPropHash(prop, "tqobject"));
        assertTrue(meshSum != 0 && matrixSum != 0 && meshSum != matrixSum);
        PropFixture.freeHandle(mesh, "mesh");
        PropFixture.freeHandle(matrix, "interpolation");
    }

    // The frame puts its own key on top of a failure that is not the system's.
    static Stream<Arguments> failingChecksums() {
        return Stream.of(Arguments.of("mesh", "Mesh::calculateCheckSum"),
                         Arguments.of("interpolation", "vnmesh::InterpolationMatrix::calculateCheckSum"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failingChecksums")
    void failingChecksumReachesJava(String kind, String op) {
        CPointer object = new CPointer();
        if (kind.equals("mesh")) {
            PropFixture.newMesh(object);
            Prop.initMesh(prop, "tqobject", object);
        } else {
            PropFixture.newInterpolationMatrix(object);
            Prop.initInterpolationMatrix(prop, "tqobject", object);
        }
        StubLog.failOn(op, "std");
        assertFails("Internal_error_property_processing", "Prop", null, op, () -> Prop.getPropHash(prop, "tqobject"));
        StubLog.failOn(op, "bad_alloc");
        assertFails("Out_of_memory_property_processing", "Prop", null, "", () -> Prop.getPropHash(prop, "tqobject"));
        StubLog.failOn(op, "vnbase");
        assertStubFailure(op, () -> Prop.getPropHash(prop, "tqobject"));
        assertEquals(PropFixture.checkSum(object, kind), Prop.getPropHash(prop, "tqobject"));
        PropFixture.freeHandle(object, kind);
    }

    @Test
    void typeDescriptions() {
        String intText = Prop.typeDescr(prop, "tqint");
        String doubleText = Prop.typeDescr(prop, "alphabet");
        assertTrue(intText.endsWith("\n") && doubleText.endsWith("\n"));
        assertEquals("1. " + intText + "2. " + doubleText, Prop.typeDescr(prop, "tqtwo"));
        assertEquals("No check is applied on the value of property \"tqnone\".\n", Prop.typeDescr(prop, "tqnone"));
        VnNativeException.Level unknown = failure(() -> Prop.typeDescr(prop, "tqunknown"));
        assertEquals("Unknown_or_unsupported_property", unknown.message);
        assertParameters(unknown, "Property", "tqunknown");
    }

    @Test
    void validStringsOfTheLastStringCheck() {
        assertArrayEquals(new String[] {"lagrange", "linear"}, Prop.validStrings(prop, "tqchoice"));
        assertArrayEquals(new String[] {"Lagrange elements", "Linear elements"}, Prop.descriptions(prop, "tqchoice"));
        assertArrayEquals(new String[0], Prop.validStrings(prop, "tqint"));
        assertEquals("Unknown_or_unsupported_property", failure(() -> Prop.descriptions(prop, "tqunknown")).message);
    }

    @Test
    void assertCheckedNamesEveryUncheckedValue() {
        Prop.init(prop, "tqint", 1);
        Prop.init(prop, "alpha", 2);
        Prop.set(prop, "checked", 3);
        VnNativeException.Level level = failure(() -> Prop.assertChecked(prop));
        assertEquals("Unknown_or_unsupported_property", level.message);
        assertParameters(level, "Property", "alpha tqint");
        Prop.check(prop, "tqint", false);
        Prop.check(prop, "alpha", false);
        Prop.assertChecked(prop);
    }

    @Test
    void canonicalNames() {
        assertEquals("alphabet", Prop.getCanName(prop, "ALPHAB"));
        assertEquals("alpha", Prop.getCanName(prop, "alpha"));
        VnNativeException.Level all = failure(() -> Prop.getCanName(prop, null));
        assertEquals("Non_unique_completion_of_property_name", all.message);
        assertParameters(all, "Property_name", "", "Possible_completions",
                         String.join(" ", Prop.getAllPropNamesNative()));
        VnNativeException.Level unknown = failure(() -> Prop.getCanName(prop, "TQUnknown"));
        assertParameters(unknown, "Property", "tqunknown");
        Prop.set(prop, "onlyhere", 1);
        assertEquals("Unknown_or_unsupported_property", failure(() -> Prop.getCanName(prop, "onlyhere")).message);
    }

    @Test
    void checkWithDefaults() {
        Prop.check(prop, "tqint", true);
        assertArrayEquals(new String[] {"tqint"}, Prop.getPropNames(prop));
        assertFalse(Prop.got(prop, "tqint"));
        Prop.assertChecked(prop);
        Prop.check(prop, "tqdefault", true);
        assertEquals(7, Prop.getInt(prop, "tqdefault"));
        Prop.check(prop, "alpha", false);
        assertFalse(Prop.got(prop, "alpha"));
        VnNativeException.Level unknown = failure(() -> Prop.check(prop, "tqnone", true));
        assertEquals("Unknown_or_unsupported_property", unknown.message);
        assertTrue(List.of(Prop.getPropNames(prop)).contains("tqnone"));
    }

    @Test
    void refusedValueNamesItsThreeParameters() {
        Prop.init(prop, "tqrange", 11);
        VnNativeException.Level level = failure(() -> Prop.check(prop, "tqrange", false));
        assertEquals("Invalid_property_value", level.message);
        assertParameters(level, "Property_name", "tqrange", "Property_value", "11", "Valid_value",
                         Prop.typeDescr(prop, "tqrange"));
        assertFalse(Prop.got(prop, "tqrange"));
    }

    @Test
    void removeOfAnAbsentNameDoesNothing() {
        Prop.set(prop, "a", 1);
        Prop.remove(prop, "absent");
        Prop.remove(prop, "a");
        assertArrayEquals(new String[0], Prop.getPropNames(prop));
    }
}
