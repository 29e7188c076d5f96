package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.MeshFixture.geometryToken;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.mesh.Mesh;
import com.tolvex.nativejni.teststub.StubLog;
import com.tolvex.nativejni.util.Prop;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Measures, quality values, entity groupings, curvature and the checks of a mesh. */
class MeshQualityTest extends MeshTest {
    CPointer mesh;
    CPointer props;
    CPointer props2;
    CPointer rectangle;
    String meshToken;
    String p1;
    String p2;

    @BeforeEach
    void makeHandles() {
        mesh = MeshFixture.fixtureMesh();
        props = new CPointer();
        props2 = new CPointer();
        Prop.constructProp(props);
        Prop.constructProp(props2);
        rectangle = MeshFixture.rectangle();
        meshToken = tokenOf(mesh);
        Mesh.checkInvertedElem(mesh, props, props2);
        String[] tokens = arguments(last());
        p1 = tokens[1];
        p2 = tokens[2];
        StubLog.clear();
    }

    @AfterEach
    void freeHandles() {
        Mesh.cleanupWS(mesh);
        Prop.cleanupProp(props);
        Prop.cleanupProp(props2);
        MeshFixture.cleanupGeometry(rectangle);
    }

    static double[] nines(int n) {
        double[] values = new double[n];
        Arrays.fill(values, 9);
        return values;
    }

    @Test
    void volumesAndQualitiesAreWrittenIntoTheCallersArray() {
        double[] volumes = nines(5);
        Mesh.getVolume(mesh, volumes, 3);
        assertArrayEquals(new double[] {0.5, 1.5, 2.5, 9, 9}, volumes);
        double[] qualities = nines(4);
        Mesh.calcQual(mesh, qualities, 3, props);
        assertArrayEquals(new double[] {1, 0.5, 1.0 / 3, 9}, qualities);
        assertEquals(List.of("Mesh::getVolume(" + meshToken + ", 3)", "Mesh::calcQual(" + meshToken + ", 3, " + p1 + ")"),
                lines());
    }

    @Test
    void valuesWrittenBeforeALibraryFailureStay() {
        double[] volumes = nines(3);
        StubLog.failOn("Mesh::getVolume", "vnbase");
        assertStubFailure("Mesh::getVolume", () -> Mesh.getVolume(mesh, volumes, 2));
        assertArrayEquals(new double[] {0.5, 1.5, 9}, volumes);
        double[] qualities = nines(3);
        StubLog.failOn("Mesh::calcQual", "vnbase");
        assertStubFailure("Mesh::calcQual", () -> Mesh.calcQual(mesh, qualities, 2, props));
        assertArrayEquals(new double[] {1, 0.5, 9}, qualities);
    }

    @Test
    void aNullArrayToWriteIntoIsRefusedBeforeTheLibrary() {
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", () -> Mesh.getVolume(mesh, null, 2));
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", () -> Mesh.calcQual(mesh, null, 0, props));
        // A short array is refused before the library writes past it.
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "", () -> Mesh.getVolume(mesh, new double[2], 3));
        assertFails("Incorrect_size_of_input_argument", "Mesh", null, "",
                () -> Mesh.calcQual(mesh, new double[2], 3, props));
        assertTrue(lines().isEmpty(), lines().toString());
    }

    @Test
    void statisticsAndDistributionsOfEntityListsLeaveTheListUnchanged() {
        int[] entities = {4, 5, 6};
        assertArrayEquals(new double[] {7, 3}, Mesh.getStatistics(mesh, 7, entities, props));
        assertArrayEquals(new int[] {3, 0, 0, 0}, Mesh.getQualDistribution(mesh, 1, entities, 4, props));
        assertArrayEquals(new int[0], Mesh.getQualDistribution(mesh, 1, entities, 0, props));
        assertArrayEquals(new double[] {-2}, Mesh.getHGradMax(mesh, rectangle, -2, entities));
        assertArrayEquals(new int[] {4, 5, 6}, entities);
        String list = "[3: 4 5 6]";
        assertEquals(List.of("Mesh::getStatistics(" + String.join(", ", meshToken, "7", list, p1) + ")",
                "Mesh::getQualityDistribution(" + String.join(", ", meshToken, "1", list, "4", p1) + ")",
                "Mesh::getQualityDistribution(" + String.join(", ", meshToken, "1", list, "0", p1) + ")",
                "Mesh::getHGradMax(" + String.join(", ", meshToken, geometryToken(rectangle), "-2", list) + ")"),
                lines());
        StubLog.clear();
        assertArrayEquals(new double[] {7, 0}, Mesh.getStatistics(mesh, 7, null, props));
        assertArrayEquals(new int[] {0, 0}, Mesh.getQualDistribution(mesh, 1, null, 2, props));
        assertArrayEquals(new double[] {1}, Mesh.getHGradMax(mesh, rectangle, 1, null));
        assertTrue(lines().stream().allMatch(line -> line.contains(", [0:]")), lines().toString());
    }

    @Test
    void aGeometryWithoutEntitiesReachesTheLibraryAsNone() {
        CPointer point = kept(MeshFixture.geometry(false));
        CPointer empty = kept(MeshFixture.geometry(true));
        for (CPointer geometry : new CPointer[] {point, empty}) {
            StubLog.clear();
            Mesh.getHGradMax(mesh, geometry, 0, new int[0]);
            assertEquals("Mesh::getHGradMax(" + meshToken + ", null, 0, [0:])", last());
        }
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.getHGradMax(mesh, new CPointer(), 0, null));
        assertTrue(lines().isEmpty());
    }

    @Test
    void checkValidAsksWithAGeometryOnlyWhenTheHandleHoldsOne() {
        Mesh.checkValid(mesh, null);
        Mesh.checkValid(mesh, new CPointer());
        Mesh.checkValid(mesh, rectangle);
        String alone = "Mesh::checkValid(" + meshToken + ")";
        assertEquals(List.of(alone, alone, "Mesh::checkValid(" + meshToken + ", " + geometryToken(rectangle) + ")"),
                lines());
    }

    @Test
    void tangentRowsHaveTheComponentsOfTheSpaceDimension() {
        CPointer plane = newMesh(2);
        StubLog.clear();
        assertArrayEquals(new double[][] {{1, 5, 9}, {2, 0, 9}}, Mesh.getEdgTangentAtVtx(mesh, new int[] {1, 2},
                new int[] {5}, 9));
        assertEquals(List.of("Mesh::getEdgTangentAtVtx(" + meshToken + ", [2: 1 2], [1: 5], 9)",
                "Mesh::getSDim(" + meshToken + ")"), lines());
        assertArrayEquals(new double[][] {{1, 5}, {2, 0}}, Mesh.getEdgTangentAtVtx(plane, new int[] {1, 2},
                new int[] {5}, 9));
        assertArrayEquals(new double[0][], Mesh.getEdgTangentAtVtx(mesh, new int[0], new int[] {5}, 9));
        StubLog.clear();
        assertArrayEquals(new double[0][], Mesh.getEdgTangentAtVtx(mesh, null, null, 1));
        assertEquals("Mesh::getEdgTangentAtVtx(" + meshToken + ", [0:], [0:], 1)", lines().get(0));
        Mesh.cleanupWS(plane);
    }

    @Test
    void forwardingEntriesPassTheirArgumentsAndReturnTheLibrarysLists() {
        String geom = geometryToken(rectangle);
        StubLog.setResult("Mesh::edgeMaxFaceAngle", "1.5,2");
        StubLog.setResult("Mesh::getMeanElemSize", "0.25");
        StubLog.setResult("Mesh::getControlEntitiesToKeep", "1,2;;3");
        StubLog.setResult("Mesh::getEdgParam", "0.5,1;2");
        assertArrayEquals(new double[] {1.5, 2}, Mesh.edgeMaxFaceAngle(mesh, new int[] {1}, null, new int[] {2, 3}, true));
        assertEquals(0.25, Mesh.getMeanElemSize(mesh, new int[][] {{1, 2}, null}));
        assertArrayEquals(new int[][] {{1, 2}, {}, {3}}, Mesh.getControlEntitiesToKeep(mesh, rectangle));
        assertArrayEquals(new double[][] {{0.5, 1}, {2}}, Mesh.getEdgParam(mesh));
        Mesh.checkValidMesh(mesh);
        Mesh.checkAgainstGeom(mesh, rectangle, true);
        Mesh.checkAgainstGeom(mesh, rectangle, false);
        Mesh.checkInvertedElem(mesh, props2, props);
        assertEquals(List.of("Mesh::edgeMaxFaceAngle(" + meshToken + ", [1: 1], [0:], [2: 2 3], true)",
                "Mesh::getMeanElemSize(" + meshToken + ", [2: [2: 1 2] [0:]])",
                "Mesh::getControlEntitiesToKeep(" + meshToken + ", " + geom + ")",
                "Mesh::getEdgParam(" + meshToken + ")",
                "Mesh::checkValidMesh(" + meshToken + ")",
                "Mesh::checkAgainstGeom(" + meshToken + ", " + geom + ", true)",
                "Mesh::checkAgainstGeom(" + meshToken + ", " + geom + ", false)",
                "Mesh::checkInvertedElem(" + meshToken + ", " + p2 + ", " + p1 + ")"), lines());
    }

    @Test
    void defaultsAndResultsAfterAFailure() {
        assertArrayEquals(new double[0], Mesh.edgeMaxFaceAngle(mesh, null, null, null, false));
        assertEquals(1.5, Mesh.getMeanElemSize(mesh, null));
        assertEquals("Mesh::getMeanElemSize(" + meshToken + ", [0:])", last());
        assertArrayEquals(new int[0][], Mesh.getControlEntitiesToKeep(mesh, rectangle));
        assertArrayEquals(new double[0][], Mesh.getEdgParam(mesh));
        assertArrayEquals(new double[] {0, 0, 1.5, 0, 0, 0}, MeshFixture.callResultEntries(mesh, rectangle));
        for (String op : new String[] {"Mesh::getAdjGraphs", "Mesh::getMeanElemSize", "Mesh::getControlEntitiesToKeep"}) {
            StubLog.failOn(op, "vnbase");
        }
        assertArrayEquals(new double[] {1, 1, 0, 1, 1, 1}, MeshFixture.callResultEntries(mesh, rectangle));
        StubLog.clear();
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.getControlEntitiesToKeep(mesh, new CPointer()));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Mesh.checkAgainstGeom(mesh, new CPointer(), true));
        assertTrue(lines().isEmpty());
    }

    @Test
    void classifyingPassesZeroBasedEntitiesAndLeavesNoPartitionOnAMeshWithoutStraightEntities() {
        Mesh.classifyLinearEntities(mesh, 1, new int[] {1, 2, 5}, props);
        List<String> asked = lines().stream().filter(line -> line.startsWith("Mesh::isEntityLinear")).toList();
        assertEquals(List.of("Mesh::isEntityLinear(" + meshToken + ", 1, 0)", "Mesh::isEntityLinear(" + meshToken
                + ", 1, 1)", "Mesh::isEntityLinear(" + meshToken + ", 1, 4)"), asked);
        assertEquals(0, Prop.getInt(props, "classifyplanar.numpartitions"));
        assertArrayEquals(new int[] {-1, -1, -1}, Prop.getVectorInt(props, "classifyplanar.partition"));
        StubLog.clear();
        Mesh.classifyLinearEntities(mesh, 2, new int[] {0}, props);
        assertEquals("Mesh::isEntityLinear(" + meshToken + ", 2, -1)", last());
        Mesh.classifyLinearEntities(mesh, 1, null, props);
        assertArrayEquals(new int[0], Prop.getVectorInt(props, "classifyplanar.partition"));
    }

    @ParameterizedTest(name = "sdim {0}, edim {1}, entity {2}")
    @CsvSource({
        "1, 1, 1, Unsupported_operation_on_this_type_of_object",
        "3, 3, 1, Unsupported_operation_on_this_type_of_object",
        "3, 1, -2147483648, Invalid_function_argument",
    })
    void classifyingRefusals(int sdim, int edim, int entity, String key) {
        CPointer other = newMesh(sdim);
        assertEquals(key, failure(() -> Mesh.classifyLinearEntities(other, edim, new int[] {entity}, props)).message);
        assertTrue(lines().stream().noneMatch(line -> line.startsWith("Mesh::isEntityLinear")), lines().toString());
        Mesh.cleanupWS(other);
    }

    @Test
    void curvatureOfAStraightEntityHasAnInfiniteRadius() {
        Mesh.getCurvatureProperties(mesh, 1, 1, false, props);
        assertEquals("Mesh::getCurvaturePropertiesStartGuess(" + meshToken + ", 1, 0, false)", last());
        Mesh.getCurvatureProperties(mesh, 2, 2, true, props2);
        assertEquals("Mesh::getCurvaturePropertiesStartGuess(" + meshToken + ", 2, 1, true)", last());
        for (CPointer results : new CPointer[] {props, props2}) {
            assertEquals(Double.POSITIVE_INFINITY, Prop.getDouble(results, "curvProp.radius"));
            assertArrayEquals(new double[0], Prop.getVectorDouble(results, "curvProp.center"));
            assertArrayEquals(new double[0], Prop.getVectorDouble(results, "curvProp.axis"));
        }
    }

    @ParameterizedTest(name = "sdim {0}, edim {1}, entity {2}, cylinder {3}")
    @CsvSource({
        "3, 1, 0, false, Invalid_entity_number",
        "3, 1, 3, false, Invalid_entity_number",
        "2, 1, 1, true, Internal_geometry_error",
        "1, 1, 1, false, Internal_geometry_error",
        "3, 1, -2147483648, false, Invalid_function_argument",
    })
    void curvatureRefusals(int sdim, int edim, int entity, boolean cylinder, String key) {
        CPointer other = sdim == 3 ? mesh : newMesh(sdim);
        assertEquals(key, failure(() -> Mesh.getCurvatureProperties(other, edim, entity, cylinder, props)).message);
        assertTrue(lines().stream().noneMatch(line -> line.startsWith("Mesh::getCurvaturePropertiesStartGuess")));
        assertTrue(!Prop.got(props, "curvProp.radius"));
        if (other != mesh) {
            Mesh.cleanupWS(other);
        }
    }

    @Test
    void selectionsReachTheLibraryInOrder() {
        CPointer first = kept(MeshFixture.selection("a"));
        CPointer second = kept(MeshFixture.selection("b"));
        String tokens = MeshFixture.selectionToken(first) + " " + MeshFixture.selectionToken(second);
        StubLog.clear();
        assertArrayEquals(new int[] {2, 1}, Mesh.checkSelections(mesh, new CPointer[] {first, second}, true));
        assertArrayEquals(new int[] {0, 0}, Mesh.checkSelections(mesh, new CPointer[0], false));
        assertArrayEquals(new int[] {0, 1}, Mesh.checkSelections(mesh, null, true));
        assertEquals(List.of("Mesh::checkSelections(" + meshToken + ", [2: " + tokens + "], true)",
                "Mesh::checkSelections(" + meshToken + ", [0:], false)",
                "Mesh::checkSelections(" + meshToken + ", [0:], true)"), lines());
        StubLog.clear();
        for (CPointer bad : new CPointer[] {new CPointer(), null, rectangle}) {
            assertFails("Internal_error_JNI", "vnjutil", null, "",
                    () -> Mesh.checkSelections(mesh, new CPointer[] {first, bad}, true));
        }
        assertTrue(lines().isEmpty(), lines().toString());
    }
}
