package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static tqtest.bridge.GeomFixture.ASSEMBLY;
import static tqtest.bridge.GeomFixture.BLOCK;
import static tqtest.bridge.GeomFixture.DISK;
import static tqtest.bridge.GeomFixture.POINT;
import static tqtest.bridge.GeomFixture.RECTANGLE;
import static tqtest.bridge.GeomFixture.SQUARE;
import static tqtest.bridge.GeomFixture.VIRTUAL_BLOCK;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.util.Prop;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The Geom entries of extents, sizes and checksums, history, proxies, kernel operations and render caches. */
class GeomDataTest extends GeomTestBase {
    private static final String UNSUPPORTED = "Unsupported_operation_on_this_type_of_object";

    @ParameterizedTest(name = "axis {0}, box {1}")
    @CsvSource({"0, false, 0, 2", "0, true, 0, 2", "1, false, 0, 1", "1, true, 0, 1"})
    void coordinateExtremesPerAxis(int axis, boolean box, double min, double max) {
        CPointer rectangle = geometry(RECTANGLE);
        assertEquals(min, Geom.getMinCoord(rectangle, axis, box));
        assertEquals(max, Geom.getMaxCoord(rectangle, axis, box));
    }

    @Test
    void boundsFillTwoPerAxisAndLeaveTheRest() {
        double[] bounds2 = {9, 9, 9, 9, 9};
        Geom.getBounds(geometry(RECTANGLE), bounds2, false);
        assertArrayEquals(new double[] {0, 2, 0, 1, 9}, bounds2);
        double[] bounds3 = {9, 9, 9, 9, 9, 9, 9};
        Geom.getBounds(geometry(BLOCK), bounds3, true);
        assertArrayEquals(new double[] {0, 1, 0, 1, 0, 1, 9}, bounds3);
    }

    @Test
    void aShortBoundsArrayIsRefusedBeforeAnythingIsWritten() {
        double[] shortBounds = {9, 9, 9};
        CPointer rectangle = geometry(RECTANGLE);
        assertFails("Illegal_number_of_rows", "Geom", null, "", () -> Geom.getBounds(rectangle, shortBounds, false));
        assertArrayEquals(new double[] {9, 9, 9}, shortBounds);
        assertFails("Illegal_number_of_rows", "Geom", null, "", () -> Geom.getBounds(rectangle, null, false));
        Geom.getBounds(geometry(POINT), null, false);
    }

    @Test
    void edgeLengthsAreThePolygonsArcLengths() {
        assertArrayEquals(new double[] {1, 1, 1, 1}, Geom.getEdgLength(geometry(SQUARE)), 1e-12);
        assertArrayEquals(new double[] {Math.PI, Math.PI}, Geom.getEdgLength(geometry(DISK)), 1e-3);
        assertEquals(0, Geom.getEdgLength(geometry(POINT)).length);
    }

    @Test
    void linearityAndCircularity() {
        CPointer disk = geometry(DISK);
        CPointer square = geometry(SQUARE);
        assertArrayEquals(new int[] {1, 1}, Geom.isEdgeCircular(disk));
        assertArrayEquals(new int[] {0, 0, 0, 0}, Geom.isEdgeCircular(square));
        assertFalse(Geom.isEntityLinear(disk, 1, 0));
        assertTrue(Geom.isEntityLinear(square, 1, 2));
    }

    // An entity the object lacks is not linear, and classified as such.
    @ParameterizedTest(name = "dim {0}, entity {1}")
    @CsvSource({"2, 0, true", "2, 6, false", "2, -1, false", "1, 11, true", "1, 12, false", "1, -1, false"})
    void linearityOfTheBlocksEntities(int dim, int entity, boolean linear) {
        CPointer block = geometry(BLOCK);
        assertEquals(linear, Geom.isEntityLinear(block, dim, entity));
        CPointer output = prop();
        Geom.classifyLinearEntities(block, dim, new int[] {entity + 1}, output);
        assertEquals(linear ? 0 : -1, Prop.getVectorInt(output, "classifyplanar.partition")[0]);
    }

    @Test
    void historyEntries() {
        CPointer square = geometry(SQUARE);
        assertNull(Geom.getAssocHistorySerialization(square));
        assertEquals(0, Geom.getNInputObjects(square));
        Geom.setIdentityAssocHistory(square);
        assertEquals(1, Geom.getNInputObjects(square));
        int[] first = Geom.getAssocHistorySerialization(square);
        assertNotNull(first);
        assertEquals(1, first[0]);
        assertArrayEquals(first, Geom.getAssocHistorySerialization(square));
    }

    @Test
    void aHistoryFromInputsHasAParentPerInputWithAMap() {
        CPointer a = geometry(SQUARE);
        CPointer b = geometry(SQUARE);
        CPointer bare = geometry(SQUARE);
        GeomFixture.giveGeomAssoc(a);
        GeomFixture.giveGeomAssoc(b);
        CPointer square = geometry(SQUARE);
        Geom.create35aAssocHistory(square, new CPointer[] {a, b});
        assertEquals(2, Geom.getNInputObjects(square));
        Geom.create35aAssocHistory(square, new CPointer[] {bare, a});
        assertEquals(1, Geom.getNInputObjects(square));
        assertFails("Internal_error_JNI", "Geom", null, "",
                () -> Geom.create35aAssocHistory(square, new CPointer[] {a, geometry(GeomFixture.EMPTY)}));
    }

    @Test
    void checksumsAndSizes() {
        CPointer square = geometry(SQUARE);
        CPointer copy = fresh();
        Geom.duplicate(square, copy);
        assertEquals(Geom.calculateCheckSum(square), Geom.calculateCheckSum(copy));
        assertEquals(Geom.calcAdjChecksum(square), Geom.calcAdjChecksum(copy));
        Geom.move(copy, new double[] {0.5, 0}, prop(), prop());
        assertNotEquals(Geom.calculateCheckSum(square), Geom.calculateCheckSum(copy));
        assertTrue(Geom.getSizeInMemory(square) > 0);
        assertFalse(Geom.hasCadRep(square));
        assertTrue(Geom.voidsAreLabeled(square));
        assertFalse(Geom.voidsAreLabeled(geometry(ASSEMBLY)));
        assertEquals(0, Geom.getNFiniteVoids(square));
    }

    @Test
    void aProxyCarriesTheObjectBetweenHandles() {
        CPointer g = geometry(SQUARE);
        CPointer h = geometry(POINT);
        CPointer p = proxy();
        Geom.initProxy(g, p);
        Geom.updateFromProxy(h, p);
        assertEquals(GeomFixture.token(g), GeomFixture.token(h));
        assertEquals(4, Geom.getNumVtx(h));
    }

    @Test
    void aProxyWithoutGeometryIsRefusedAndTheHandleKeepsItsObject() {
        CPointer h = geometry(POINT);
        String token = GeomFixture.token(h);
        CPointer empty = proxy();
        assertFails("Internal_error_JNI", "Geom", null, "", () -> Geom.updateFromProxy(h, empty));
        CPointer other = proxy();
        GeomFixture.proxyOfOtherClass(other);
        assertFails("Internal_error_JNI", "Geom", null, "", () -> Geom.updateFromProxy(h, other));
        assertEquals(token, GeomFixture.token(h));
        assertFails("Internal_error_JNI", "Geom", null, "", () -> Geom.initProxy(geometry(GeomFixture.EMPTY), proxy()));
    }

    // Entity numbers 1 and 3 are the bottom and the top of the rectangle.
    @Test
    void linearClassificationTakesOneBasedEntities() {
        CPointer output = prop();
        Geom.classifyLinearEntities(geometry(RECTANGLE), 1, new int[] {1, 3}, output);
        assertEquals(2, Prop.getVectorInt(output, "classifyplanar.partition").length);
        assertEquals(2, Prop.getInt(output, "classifyplanar.numpartitions"));
        for (int k = 0; k < 2; ++k) {
            double[] direction = Prop.getVector2DblInd(output, "classifyplanar.directions", k);
            assertEquals(1, Math.abs(direction[0]), 1e-12);
            assertEquals(0, direction[1], 1e-12);
        }
    }

    @ParameterizedTest(name = "dim {0}, entity {1}, cylindrical {2}")
    @CsvSource({"1, 0, false, Invalid_entity_number, ''", "1, 3, false, Invalid_entity_number, ''",
            "0, 1, false, Internal_geometry_error, Cannot compute curvature properties for entities of this dimension.",
            "1, 1, true, Internal_geometry_error, Cannot compute cylindrical curvature properties in 2D.",
            "1, -2147483648, false, Invalid_function_argument, ''"})
    void curvaturePropertiesPassTheKernelsRefusals(int dim, int entity, boolean cylindrical, String key, String detail) {
        CPointer disk = geometry(DISK);
        VnNativeException.Level level = failure(() -> Geom.getCurvatureProperties(disk, dim, entity, cylindrical, prop()));
        assertEquals(key, level.message);
        assertEquals(detail, level.detail);
    }

    @Test
    void curvaturePropertiesOfAnArc() {
        CPointer output = prop();
        Geom.getCurvatureProperties(geometry(DISK), 1, 2, false, output);
        assertEquals(1, Prop.getDouble(output, "curvProp.radius"), 1e-6);
    }

    @Test
    void removeDetailsWithoutAProcessChangesNothing() {
        CPointer virtualBlock = fresh();
        Geom3.createVirtual(virtualBlock, 3);
        Geom3.initVirtual(virtualBlock, geometry(BLOCK));
        CPointer output = prop();
        assertEquals(0, Geom.automaticVirtualProcessing(virtualBlock, prop(), output, null, null));
        assertEquals(0, Prop.getInt(output, "VirtOpContinue"));
    }

    @Test
    void kernelOperationsWithoutAnAnswerHereRefuse() {
        assertEquals(UNSUPPORTED,
                failure(() -> Geom.automaticVirtualProcessing(geometry(SQUARE), prop(), prop(), null, null)).message);
        CPointer result = fresh();
        CPointer square = geometry(SQUARE);
        CPointer options = prop();
        // With "checkignore" the partition still reaches the kernel, which cannot cut the square.
        Prop.set(options, "checkignore", 1);
        assertEquals("Failed_to_partition_face", failure(() -> Geom.partitionDomains(result, square, new int[] {1},
                new CPointer[] {geometry(RECTANGLE)}, options, prop(), null, null)).message);
        assertEquals(0, result.peer);
    }

    @ParameterizedTest(name = "domain {0}")
    @ValueSource(ints = {Integer.MIN_VALUE, 0, 2})
    void partitionOfADomainOutsideTheVirtualDomainsIsRefused(int domain) {
        CPointer result = fresh();
        CPointer options = prop();
        Prop.set(options, "checkignore", 0);
        assertEquals("Invalid_entity_number", failure(() -> Geom.partitionDomains(result, geometry(VIRTUAL_BLOCK),
                new int[] {domain}, new CPointer[] {geometry(BLOCK)}, options, prop(), null, null)).message);
        assertEquals(0, result.peer);
    }

    @Test
    void partitionEdgeProjectionsWriteTheOutputOrPassTheCountRefusal() {
        CPointer square = geometry(SQUARE);
        CPointer output = prop();
        Geom.findPartitionEdgeProjections(new CPointer[] {square}, new int[][] {{0}, {2}}, new int[][] {{0}, {0}},
                output);
        assertTrue(Prop.got(output, "edges"));
        assertEquals("For_multiple_edge_and_vertex_selection_the_number_of_selected_edges_and_vertices_must_be_the_same",
                failure(() -> Geom.findPartitionEdgeProjections(new CPointer[] {square},
                        new int[][] {{0, 0}, {1, 2}}, new int[][] {{0, 0, 0}, {0, 1, 2}}, prop())).message);
    }

    @Test
    void partitionEdgeProjectionsRefuseMalformedSelectionsBeforeReadingThem() {
        CPointer square = geometry(SQUARE);
        int[][] vertex = {{0}, {2}};
        int[][] edge = {{0}, {0}};
        record Case(String key, String number, int[][] vertices, int[][] edges) {}
        for (Case c : new Case[] {
                new Case("Internal_geometry_error", null, new int[][] {{0}}, edge),
                new Case("Internal_geometry_error", null, vertex, new int[][] {{0, 0}, {0}}),
                new Case("Internal_geometry_error", null, vertex, new int[][] {{0}, null}),
                new Case("Internal_geometry_error", null, vertex, new int[][] {{0}, {0}, {0}}),
                new Case("Internal_geometry_error", null, new int[][] {{1}, {2}}, edge),
                new Case("Internal_geometry_error", null, vertex, new int[][] {{-1}, {0}}),
                new Case("Vertex_index_is_not_valid", "5", new int[][] {{0}, {4}}, edge),
                new Case("Vertex_index_is_not_valid", "0", new int[][] {{0}, {-1}}, edge),
                new Case("Edge_index_not_valid", "5", vertex, new int[][] {{0}, {4}}),
                new Case("Edge_index_not_valid", "2147483648", vertex, new int[][] {{0}, {Integer.MAX_VALUE}})}) {
            CPointer output = prop();
            VnNativeException.Level level = failure(() -> Geom.findPartitionEdgeProjections(new CPointer[] {square},
                    c.vertices(), c.edges(), output));
            assertEquals(c.key(), level.message);
            if (c.number() != null) assertEquals(c.number(), level.parameters.get(0)[1]);
            assertFalse(Prop.got(output, "edges"));
        }
    }

    @Test
    void renderCacheAssemblyOnlyConvertsForReal3DGeometry() {
        CPointer manager = other(new CPointer(), "manager");
        GeomFixture.newManager(manager);
        CPointer[] withNull = {null};
        Geom.assembleRenderingMeshCache(geometry(SQUARE), withNull, manager, prop());
        Geom.assembleRenderingMeshCache(geometry(VIRTUAL_BLOCK), withNull, manager, prop());
        assertFails("JNI_exception", "vnjarray", null, "",
                () -> Geom.assembleRenderingMeshCache(geometry(BLOCK), withNull, manager, prop()));
        assertFails("Internal_error_JNI", "vnjutil", null, "",
                () -> Geom.assembleRenderingMeshCache(geometry(SQUARE), null, new CPointer(), prop()));
    }

    @ParameterizedTest(name = "level {0}")
    @CsvSource({"0, 12, 0", "1, 11, 4", "2, 10, 2", "5, 0, 0"})
    void renderCacheLevelsReadTheirEntries(int level, int curves, int sheets) {
        CPointer block = geometry(BLOCK);
        GeomFixture.fillRenderCache(block);
        CPointer render = other(new CPointer(), "render");
        GeomFixture.newRenderData(render);
        Geom.getRenderDrawGeomFromRenderingMeshCache(block, render, level);
        assertArrayEquals(new int[] {curves, sheets}, GeomFixture.renderContent(render));
        Geom.getRenderDrawGeomFromRenderingMeshCache(geometry(SQUARE), render, level);
        assertArrayEquals(new int[] {curves, sheets}, GeomFixture.renderContent(render));
    }
}
