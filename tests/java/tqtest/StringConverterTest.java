package tqtest;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static tqtest.NativeFailures.assertFails;

import com.tolvex.nativejni.util.VnCallbackManager;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class StringConverterTest {
    // Reader forms of ConverterNatives.readString, by native form.
    private static final int[] NARROW = {0, 1};
    private static final int[] WIDE = {2, 3};
    private static final int[] UTF8 = {4, 5};
    private static final int[] UNITS = {6};
    // Array reader and writer forms of readStrings and the lines of their null-element and class failures.
    private static final int[][] ARRAY_FORMS = {{0, 132, 318}, {1, 172, 355}, {2, 191, 378}, {3, 151, 395},
        {4, 191, 378}};

    @BeforeEach
    void registerLoader() {
        VnCallbackManager.setCallbackLoader(StringConverterTest.class.getClassLoader());
    }

    private static int[] units(int... values) {
        return values;
    }

    static Stream<Arguments> readings() {
        return Stream.of(
                // text, narrow, wide and units, modified UTF-8
                Arguments.of("Grüße", units(0x47, 0x72, 0xFC, 0xDF, 0x65), units(0x47, 0x72, 0xFC, 0xDF, 0x65),
                        units(0x47, 0x72, 0xC3, 0xBC, 0xC3, 0x9F, 0x65)),
                Arguments.of("€", units('_'), units(0x20AC), units(0xE2, 0x82, 0xAC)),
                Arguments.of("\uD83D\uDE00", units('_', '_'), units(0xD83D, 0xDE00),
                        units(0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80)),
                Arguments.of("a\0b", units('a', 0, 'b'), units('a', 0, 'b'), units('a', 0xC0, 0x80, 'b')),
                Arguments.of("", units(), units(), units()),
                Arguments.of(null, units(), units(), units()));
    }

    @ParameterizedTest
    @MethodSource("readings")
    void eachFormReadsByItsRule(String text, int[] narrow, int[] wide, int[] utf8) {
        for (int form : NARROW) assertArrayEquals(narrow, ConverterNatives.readString(text, form), "form " + form);
        for (int form : WIDE) assertArrayEquals(wide, ConverterNatives.readString(text, form), "form " + form);
        for (int form : UNITS) assertArrayEquals(wide, ConverterNatives.readString(text, form), "form " + form);
        for (int form : UTF8) {
            int[] bytes = ConverterNatives.readString(text, form);
            for (int i = 0; i < bytes.length; i++) bytes[i] &= 0xFF;
            assertArrayEquals(utf8, bytes, "form " + form);
        }
    }

    static Stream<Arguments> writings() {
        return Stream.of(
                // native units, writer forms, Java text
                Arguments.of(units(0x47, 0x72, 0xFC, 0xDF, 0x65), new int[] {0, 1}, "Grüße"),
                Arguments.of(units('a', 0, 'b'), new int[] {0, 1, 2, 3, 6, 7}, "a\0b"),
                Arguments.of(units('a', 0, 'b'), new int[] {4, 5}, "a"),
                Arguments.of(units(0x1F600, 0x20AC), new int[] {2, 3}, "\uF600€"),
                Arguments.of(units(0xC3, 0xBC), new int[] {4, 5}, "ü"),
                Arguments.of(units(0xD83D, 0xDE00), new int[] {6, 7}, "\uD83D\uDE00"),
                Arguments.of(units(), new int[] {0, 1, 2, 3, 4, 5, 6, 7}, ""));
    }

    @ParameterizedTest
    @MethodSource("writings")
    void eachFormWritesByItsRule(int[] nativeUnits, int[] forms, String expected) {
        for (int form : forms) assertEquals(expected, ConverterNatives.writeString(nativeUnits, form), "form " + form);
    }

    @Test
    void stringArraysAppendAndNullArraysClear() {
        for (int[] form : ARRAY_FORMS) {
            String at = "form " + form[0];
            assertArrayEquals(new String[] {"x", "a", "Grüße", ""},
                    ConverterNatives.readStrings(new String[] {"a", "Grüße", ""}, form[0], new String[] {"x"}), at);
            assertArrayEquals(new String[0], ConverterNatives.readStrings(null, form[0], new String[] {"x"}), at);
            assertArrayEquals(new String[0], ConverterNatives.readStrings(new String[0], form[0], null), at);
            assertEquals(String[].class, ConverterNatives.readStrings(new String[0], form[0], null).getClass(), at);
        }
        assertArrayEquals(new String[] {"€"}, ConverterNatives.readStrings(new String[] {"€"}, 1, null));
        assertArrayEquals(new String[] {"_"}, ConverterNatives.readStrings(new String[] {"€"}, 0, null));
    }

    @Test
    void nullElementsAndMissingStringClassFailAtTheirLines() {
        for (int[] form : ARRAY_FORMS) {
            assertFails("JNI_exception", "vnjstring", form[1],
                    () -> ConverterNatives.readStrings(new String[] {"a", null}, form[0], null));
        }
        VnCallbackManager.setCallbackLoader(new RefusingStringLoader(StringConverterTest.class.getClassLoader()));
        for (int[] form : ARRAY_FORMS) {
            assertFails("JNI_exception", "vnjstring", form[2],
                    () -> ConverterNatives.readStrings(new String[] {"a"}, form[0], null));
        }
        assertFails("JNI_exception", "vnjstring", 318,
                () -> ConverterNatives.readStringTable(new String[][] {{"a"}}, null));
    }

    @Test
    void stringTablesReadRowByRow() {
        String[][] table = ConverterNatives.readStringTable(new String[][] {{"a", "b"}, null, {}},
                new String[][] {{"x"}});
        assertArrayEquals(new String[][] {{"x"}, {"a", "b"}, {}, {}}, table);
        assertEquals(String[][].class, table.getClass());
        assertArrayEquals(new String[0][], ConverterNatives.readStringTable(null, new String[][] {{"x"}}));
        assertFails("JNI_exception", "vnjstring", 132,
                () -> ConverterNatives.readStringTable(new String[][] {{"a", null}}, null));
    }

    @Test
    void namesAndValuesComeInPairs() {
        assertArrayEquals(new String[] {"a", "1", "b", "2"},
                ConverterNatives.readPairs(new String[] {"a", "1", "b", "2"}));
        assertArrayEquals(new String[0], ConverterNatives.readPairs(null));
        assertFails("Odd_number_of_property_value_strings", "vnjstring", 227,
                () -> ConverterNatives.readPairs(new String[] {"a", "1", "b"}));
        assertFails("JNI_exception", "vnjstring", 233, () -> ConverterNatives.readPairs(new String[] {null, "1"}));
        assertFails("JNI_exception", "vnjstring", 238, () -> ConverterNatives.readPairs(new String[] {"a", null}));
    }

    /** A loader that knows every class but String. */
    private static final class RefusingStringLoader extends ClassLoader {
        RefusingStringLoader(ClassLoader parent) {
            super(parent);
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (name.equals("java.lang.String")) throw new ClassNotFoundException(name);
            return super.loadClass(name, resolve);
        }
    }
}
