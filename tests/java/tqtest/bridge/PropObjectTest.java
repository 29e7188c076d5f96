package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.PropFixture.alive;
import static tqtest.bridge.PropFixture.newProp;
import static tqtest.bridge.PropFixture.watch;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.util.Prop;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Objects in property sets: stored as shared pointers, fetched by re-pointing handles. */
class PropObjectTest extends PropSetTest {
    interface Store {
        void run(CPointer set, String name, CPointer value);
    }

    private static CPointer handle(String kind, boolean tracked) {
        CPointer handle = new CPointer();
        PropFixture.newHandle(handle, kind, tracked);
        return handle;
    }

    @Test
    void getPropSharesTheStoredSet() {
        CPointer a = newProp();
        Prop.setProp(prop, "Sub", a);
        CPointer b = newProp();
        int formerOfB = watch(b, "prop");
        Prop.getProp(prop, "Sub", b);
        assertFalse(alive(formerOfB));
        Prop.set(b, "x", 1);
        assertTrue(Prop.got(a, "x"));
        int shared = watch(b, "prop");
        Prop.cleanupProp(a);
        Prop.remove(prop, "Sub");
        assertTrue(alive(shared));
        assertEquals(1, Prop.getInt(b, "x"));
        Prop.cleanupProp(b);
        assertFalse(alive(shared));
    }

    @Test
    void namesAndStatesOfTheTwoFamilies() {
        CPointer a = newProp();
        Prop.initProp(prop, "TQOBJ", a);
        CPointer b = newProp();
        assertEquals("Property_not_given", failure(() -> Prop.getProp(prop, "tqobject", b)).message);
        Prop.check(prop, "tqobject", false);
        Prop.getProp(prop, "tqobject", b);
        Prop.setProp(prop, "Unregistered", a);
        Prop.getProp(prop, "Unregistered", b);
        CPointer mesh = handle("mesh", false);
        Prop.initMesh(prop, "TQMESHD", mesh);
        assertEquals("Unknown_or_unsupported_property", failure(() -> Prop.initProp(prop, "unregistered", a)).message);
        assertArrayEquals(new String[] {"Unregistered", "tqmeshdata", "tqobject"}, Prop.getPropNames(prop));
        PropFixture.freeHandle(mesh, "mesh");
        Prop.cleanupProp(a);
        Prop.cleanupProp(b);
    }

    @Test
    void wrongTypeNamesTheExpectedTypeAndLeavesTheResult() {
        PropFixture.store(prop, "sol", "empty_solution");
        CPointer mesh = handle("mesh", true);
        int held = watch(mesh, "mesh");
        long peer = mesh.peer;
        assertFails("Internal_error_property_processing", "prop", null,
                    "get<>: Property \"sol\" does not have type std::shared_ptr<Mesh>",
                    () -> Prop.getMesh(prop, "sol", mesh));
        assertEquals(peer, mesh.peer);
        assertTrue(alive(held));
        assertFails("Internal_error_property_processing", "prop", null,
                    "get<>: Property \"sol\" does not have type std::vector<std::shared_ptr<vnbase::Prop>, "
                            + "std::allocator<std::shared_ptr<vnbase::Prop> > >",
                    () -> Prop.getVectorPropSize(prop, "sol"));
        assertEquals("Internal_error_JNI", failure(() -> Prop.getSolution(prop, "sol", new CPointer())).message);
        PropFixture.freeHandle(mesh, "mesh");
    }

    // Each kind stored from a handle, checked and, where a getter exists, fetched into another.
    static Stream<Arguments> kinds() {
        return Stream.of(
                Arguments.of("solution", (Store) Prop::initSolution, (Store) Prop::getSolution),
                Arguments.of("xmesh", (Store) Prop::initXmesh, (Store) Prop::getXmesh),
                Arguments.of("mesh", (Store) Prop::initMesh, (Store) Prop::getMesh),
                Arguments.of("interpolation", (Store) Prop::initInterpolationMatrix, (Store) Prop::getInterpolationMatrix),
                Arguments.of("process", (Store) Prop::initAutomaticVirtualProcess, (Store) Prop::getAutomaticVirtualProcess),
                Arguments.of("postdata", (Store) Prop::initPostData, null),
                Arguments.of("render", (Store) Prop::initRender, null),
                Arguments.of("geommesh", (Store) Prop::initGeomMesh, null));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("kinds")
    void objectsLiveAsLongAsAHolder(String kind, Store init, Store get) {
        CPointer value = handle(kind, true);
        int object = watch(value, kind);
        init.run(prop, "tqobject", value);
        PropFixture.freeHandle(value, kind);
        assertTrue(alive(object));
        Prop.check(prop, "tqobject", false);
        if (get != null) {
            CPointer result = handle(kind, false);
            get.run(prop, "tqobject", result);
            Prop.remove(prop, "tqobject");
            assertTrue(alive(object));
            PropFixture.freeHandle(result, kind);
        } else {
            Prop.remove(prop, "tqobject");
        }
        assertFalse(alive(object));
    }

    @Test
    void solutionStoredCheckedLivesInTheProperty() {
        CPointer solution = handle("solution", true);
        int object = watch(solution, "solution");
        Prop.setSolution(prop, "s", solution);
        PropFixture.freeHandle(solution, "solution");
        assertTrue(alive(object));
        Prop.remove(prop, "s");
        assertFalse(alive(object));
    }

    @Test
    void vectorsOfSets() {
        Prop.initVectorProp(prop, "tqobject", null);
        Prop.check(prop, "tqobject", false);
        assertEquals(0, Prop.getVectorPropSize(prop, "tqobject"));
        Prop.getVectorProp(prop, "tqobject", new CPointer[0]);

        CPointer a = newProp();
        CPointer c = newProp();
        Prop.set(a, "a", 1);
        Prop.initVectorProp(prop, "tqobject", new CPointer[] {a, new CPointer(), c});
        Prop.check(prop, "tqobject", false);
        assertEquals(3, Prop.getVectorPropSize(prop, "tqobject"));
        CPointer[] results = {newProp(), newProp(), newProp()};
        Prop.getVectorProp(prop, "tqobject", results);
        assertEquals(1, Prop.getInt(results[0], "a"));
        assertEquals("Internal_error_JNI", failure(() -> Prop.got(results[1], "a")).message);

        CPointer[] shorter = {newProp(), newProp()};
        Prop.set(shorter[0], "own", 1);
        assertEquals("JNI_exception", failure(() -> Prop.getVectorProp(prop, "tqobject", shorter)).message);
        assertTrue(Prop.got(shorter[0], "own"));
        CPointer[] thirdEmpty = {shorter[0], shorter[1], new CPointer()};
        VnNativeException.Level level = failure(() -> Prop.getVectorProp(prop, "tqobject", thirdEmpty));
        assertEquals("Internal_error_JNI", level.message);
        assertTrue(Prop.got(thirdEmpty[0], "a"));
        assertEquals("Internal_error_JNI", failure(() -> Prop.got(thirdEmpty[1], "a")).message);

        assertEquals("JNI_exception", failure(() -> Prop.initVectorProp(prop, "tqobject", new CPointer[] {a, null})).message);
        assertEquals(3, Prop.getVectorPropSize(prop, "tqobject"));
        for (CPointer handle : new CPointer[] {a, c, results[0], results[1], results[2], shorter[0], shorter[1]}) {
            Prop.cleanupProp(handle);
        }
    }
}
