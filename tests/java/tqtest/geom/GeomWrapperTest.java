package tqtest.geom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.params.provider.Arguments.arguments;
import static tqtest.geom.GeomWrapperNatives.BLOCK;
import static tqtest.geom.GeomWrapperNatives.POINT;
import static tqtest.geom.GeomWrapperNatives.RENDER;
import static tqtest.geom.GeomWrapperNatives.SQUARE;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderDraw3DJNI;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom2;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

// Runs under -Xcheck:jni: a wrapper that leaves local references behind shows in the loops.
class GeomWrapperTest {
    private static final ClassLoader OWN = GeomWrapperTest.class.getClassLoader();
    private static final String GEOM = "com.tolvex.nativejni.geom.Geom";

    @BeforeAll
    static void registerLoader() {
        VnCallbackManager.setCallbackLoader(OWN);
        GeomWrapperNatives.initIDs();
    }

    @AfterEach
    void restoreLoader() {
        VnCallbackManager.setCallbackLoader(OWN);
    }

    /** Serves one class under another's name; every other name as its parent does. */
    private static final class SubstitutingLoader extends ClassLoader {
        private final String name;
        private final Class<?> substitute;

        SubstitutingLoader(String name, Class<?> substitute) {
            super(OWN);
            this.name = name;
            this.substitute = substitute;
        }

        @Override
        protected Class<?> loadClass(String n, boolean resolve) throws ClassNotFoundException {
            return n.equals(name) ? substitute : super.loadClass(n, resolve);
        }
    }

    // Stand-ins of the Geom class, each failing one step.
    static final class ThrowingFactory {
        static Geom getBaseInstance(int sdim) {
            throw new IllegalStateException("factory " + sdim);
        }
    }

    static final class NullFactory {
        static Geom getBaseInstance(int sdim) {
            return null;
        }
    }

    static final class NoFactory {}

    static final class NoHandleAccessor {
        static Geom getBaseInstance(int sdim) {
            return Geom.getBaseInstance(sdim);
        }
    }

    static final class PeerAlreadySet extends Geom {
        public static Geom getBaseInstance(int sdim) {
            Geom wrapper = new PeerAlreadySet();
            wrapper.getCPointer().peer = 1;
            return wrapper;
        }
    }

    static final class NullHandle extends Geom {
        public static Geom getBaseInstance(int sdim) {
            return new NullHandle();
        }

        @Override
        public CPointer getCPointer() {
            return null;
        }
    }

    @Test
    void eachKindNamesTheClassOfItsWrappers() {
        String g = "com/tolvex/nativejni/geom/";
        assertArrayEquals(new String[] {g + "Geom", g + "Geom2", g + "Geom2", g + "Geom3", g + "Geom3",
                "com/tolvex/nativejni/data/RenderDraw3DJNI"}, GeomWrapperNatives.classNames());
    }

    static Stream<Arguments> geometryForms() {
        return Stream.of(arguments(POINT, 0, Geom.class), arguments(SQUARE, 0, Geom2.class),
                arguments(SQUARE, 1, Geom2.class), arguments(SQUARE, 2, Geom2.class), arguments(BLOCK, 0, Geom3.class),
                arguments(BLOCK, 1, Geom3.class), arguments(BLOCK, 2, Geom3.class));
    }

    // The factory's class shows the space dimension it was called with.
    @ParameterizedTest(name = "kind {0} form {1}")
    @MethodSource("geometryForms")
    void aWrapperHoldsOneShareOfTheVeryObject(int kind, int form, Class<?> expected) {
        long before = GeomWrapperNatives.useCount(kind);
        Object wrapper = GeomWrapperNatives.wrap(kind, form);
        assertSame(expected, wrapper.getClass());
        CPointer handle = ((Geom) wrapper).getCPointer();
        assertTrue(GeomWrapperNatives.holds(handle, kind));
        assertEquals(before + 1, GeomWrapperNatives.useCount(kind));
        GeomWrapperNatives.cleanup(handle, kind);
        assertEquals(0, handle.peer);
        assertEquals(before, GeomWrapperNatives.useCount(kind));
    }

    @Test
    void renderDataGetsAWrapperOfItsOwnClass() {
        long before = GeomWrapperNatives.useCount(RENDER);
        RenderDraw3DJNI wrapper = (RenderDraw3DJNI) GeomWrapperNatives.wrap(RENDER, 0);
        assertTrue(GeomWrapperNatives.holds(wrapper.getCPointer(), RENDER));
        assertEquals(before + 1, GeomWrapperNatives.useCount(RENDER));
        GeomWrapperNatives.cleanup(wrapper.getCPointer(), RENDER);
        assertEquals(before, GeomWrapperNatives.useCount(RENDER));
    }

    @Test
    void anEmptyPointerGivesNull() {
        assertTrue(GeomWrapperNatives.emptyPointersGiveNull());
    }

    static Stream<Arguments> failingSteps() {
        return Stream.of(
                arguments(ThrowingFactory.class, "JNI_exception geomjni java.lang.IllegalStateException"),
                arguments(NullFactory.class, "JNI_exception geomjni "),
                arguments(NoFactory.class, "JNI_exception geomjni java.lang.NoSuchMethodError"),
                arguments(NoHandleAccessor.class, "JNI_exception geomjni java.lang.NoSuchMethodError"),
                arguments(PeerAlreadySet.class, "Internal_error_JNI vnjutil "),
                arguments(NullHandle.class, "Internal_error_JNI vnjutil "));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failingSteps")
    void aFailedWrapperLeavesTheObjectAsItWas(Class<?> stand, String outcome) {
        VnCallbackManager.setCallbackLoader(new SubstitutingLoader(GEOM, stand));
        long before = GeomWrapperNatives.useCount(BLOCK);
        assertEquals(outcome, GeomWrapperNatives.wrapFailure(BLOCK, 100));
        assertEquals(before, GeomWrapperNatives.useCount(BLOCK));
    }

    @Test
    void aVectorOfGeometriesBecomesAnArrayOfWrappers() {
        for (int n : new int[] {2, 500}) {
            long squares = GeomWrapperNatives.useCount(SQUARE);
            long blocks = GeomWrapperNatives.useCount(BLOCK);
            Object[] wrappers = GeomWrapperNatives.wrapAll(n);
            assertSame(Geom.class, wrappers.getClass().getComponentType());
            assertEquals(n, wrappers.length);
            assertEquals(squares + n / 2, GeomWrapperNatives.useCount(SQUARE));
            assertEquals(blocks + n / 2, GeomWrapperNatives.useCount(BLOCK));
            for (int i = 0; i < n; i++) {
                int kind = i % 2 == 0 ? SQUARE : BLOCK;
                assertSame(kind == SQUARE ? Geom2.class : Geom3.class, wrappers[i].getClass());
                CPointer handle = ((Geom) wrappers[i]).getCPointer();
                assertTrue(GeomWrapperNatives.holds(handle, kind));
                GeomWrapperNatives.cleanup(handle, kind);
            }
            assertEquals(squares, GeomWrapperNatives.useCount(SQUARE));
            assertEquals(blocks, GeomWrapperNatives.useCount(BLOCK));
        }
    }
}
