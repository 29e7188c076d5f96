package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Adjacency rows and sets of dimension pairs, and boundary sides. The library's graph of a pair (p, q) holds the
 * records (p + q + 1, 1, -4), (0, 2, 3), (0, 1, 2) and (p + 1, q + 3, 1), unsorted.
 */
class MeshAdjacencyTest extends MeshTest {
    CPointer mesh;
    CPointer props;
    String meshToken;

    @BeforeEach
    void makeHandles() {
        mesh = newMesh(3);
        props = new CPointer();
        Prop.constructProp(props);
        meshToken = tokenOf(mesh);
    }

    @AfterEach
    void freeHandles() {
        Mesh.cleanupWS(mesh);
        Prop.cleanupProp(props);
    }

    static Stream<Arguments> pairs() {
        return Stream.of(
                Arguments.of(new int[][] {{2}, {1}}, "[2: [1: 2] [1: 1]]",
                        new int[][] {{0, 0, 3, 4}, {1, 2, 4, 1}, {2, 3, 1, -4}}),
                Arguments.of(new int[][] {{2}, {2}}, "[2: [1: 2] [1: 2]]", new int[][] {{0, 0, 3, 5}, {1, 2, 5, 1}, {}}),
                Arguments.of(new int[][] {{3}, {0}}, "[2: [1: 3] [1: 0]]", new int[][] {{0, 0, 4, 4}, {1, 2, 1, 3}, {}}),
                Arguments.of(new int[][] {{0, 3}, {1, 3}}, "[2: [2: 0 3] [2: 1 3]]",
                        new int[][] {{0, 0, 1, 2}, {1, 2, 4, 1}, {2, 3, 1, -4}, {0, 0, 4, 7}, {1, 2, 6, 1}, {}}),
                Arguments.of(new int[][] {{}, {}}, "[2: [0:] [0:]]", new int[0][]),
                Arguments.of(null, "[2: [0:] [0:]]", new int[0][]));
    }

    @ParameterizedTest(name = "{1}")
    @MethodSource("pairs")
    void adjLaysOutThreeRowsPerPairSortedByFirstThenSecondEntity(int[][] pairs, String asked, int[][] expected) {
        assertArrayEquals(expected, Mesh.adj(mesh, pairs));
        assertEquals(List.of("Mesh::getAdjGraphs(" + meshToken + ", " + asked + ")"), lines());
    }

    static Stream<Arguments> badPairs() {
        return Stream.of(
                Arguments.of("Illegal_number_of_rows", new int[][] {{1}, {2}, {3}}),
                Arguments.of("Irregular_number_of_columns", new int[][] {{1, 2}, {3}}),
                Arguments.of("JNI_exception", new int[][] {{1}, null}));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badPairs")
    void badPairsFailBeforeTheLibrary(String key, int[][] pairs) {
        assertEquals(key, failure(() -> Mesh.adj(mesh, pairs)).message);
        assertEquals(key, failure(() -> Mesh.adjSparse(mesh, pairs, props)).message);
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void aLibraryFailureOfAdjReturnsNull() {
        StubLog.failOn("Mesh::getAdjGraphs", "vnbase");
        assertStubFailure("Mesh::getAdjGraphs", () -> Mesh.adj(mesh, new int[][] {{1}, {0}}));
    }

    @Test
    void adjSparseHandsTheLibraryThePairsAndTheHandlesSet() {
        Mesh.checkInvertedElem(mesh, props, props);
        String set = arguments(last())[1];
        StubLog.clear();
        Mesh.adjSparse(mesh, new int[][] {{1, 2, 3}, {0, 1, 2}}, props);
        assertEquals(List.of("Mesh::adjSparse(" + meshToken + ", [2: [3: 1 2 3] [3: 0 1 2]], " + set + ")"), lines());
        assertEquals(3, Prop.getInt(props, "adjsparse.npairs"));
        Mesh.adjSparse(mesh, null, props);
        assertEquals(0, Prop.getInt(props, "adjsparse.npairs"));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.adjSparse(mesh, null, new CPointer()));
        assertTrue(lines().isEmpty());
    }

    static int[][] sevens() {
        return new int[][] {{7, 7, 7, 7}, {7, 7, 7, 7}};
    }

    @Test
    void boundarySidesFillTheStartOfTheRows() {
        int[][] sides = sevens();
        StubLog.setResult("Mesh::getBndUpDown", "1,2,3;4,5,6");
        Mesh.getBndUpDown(mesh, sides);
        assertArrayEquals(new int[][] {{1, 2, 3, 7}, {4, 5, 6, 7}}, sides);
        assertEquals(List.of("Mesh::getBndUpDown(" + meshToken + ")"), lines());
        StubLog.setResult("Mesh::getBndUpDown", "8;9");
        int[][] exact = {{0}, {0}};
        Mesh.getBndUpDown(mesh, exact);
        assertArrayEquals(new int[][] {{8}, {9}}, exact);
    }

    @Test
    void withoutBoundaryEntitiesOrAfterAFailureTheRowsAreUnchanged() {
        int[][] sides = sevens();
        Mesh.getBndUpDown(mesh, sides);
        assertArrayEquals(sevens(), sides);
        Mesh.getBndUpDown(mesh, null);
        StubLog.setResult("Mesh::getBndUpDown", "1,2,3;4,5,6");
        StubLog.failOn("Mesh::getBndUpDown", "vnbase");
        assertStubFailure("Mesh::getBndUpDown", () -> Mesh.getBndUpDown(mesh, sides));
        assertArrayEquals(sevens(), sides);
    }

    @Test
    void rowsShorterThanTheBoundaryAreRefusedAfterTheLibraryAndKeepTheirValues() {
        StubLog.setResult("Mesh::getBndUpDown", "1,2,3,4,5;6,7,8,9,10");
        int[][] sides = sevens();
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", () -> Mesh.getBndUpDown(mesh, sides));
        assertArrayEquals(sevens(), sides);
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", () -> Mesh.getBndUpDown(mesh, null));
        assertEquals(List.of("Mesh::getBndUpDown", "Mesh::getBndUpDown"), ops());
    }

    @Test
    void boundaryRowsAreCheckedByTheConverterBeforeTheLibrary() {
        StubLog.setResult("Mesh::getBndUpDown", "1;2");
        Object[][] cases = {
            {"Illegal_number_of_rows", new int[][] {{0}}},
            {"Irregular_number_of_columns", new int[][] {{0, 0}, {0}}},
            {"JNI_exception", new int[][] {null, {0}}},
        };
        for (Object[] c : cases) {
            int[][] sides = (int[][]) c[1];
            assertEquals(c[0], failure(() -> Mesh.getBndUpDown(mesh, sides)).message);
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }
}
