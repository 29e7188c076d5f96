package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.Geom3;
import com.tolvex.nativejni.util.Prop;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The Geom3 entries that run one operation on an existing 3D object. */
class Geom3OperationTest extends GeomTestBase {
    private static final double[][] IDENTITY = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /** Per coordinate the least and the largest value over the vertices. */
    private static double[][] bounds(CPointer geom) {
        double[][] coords = Geom.getVtxCoord(geom);
        double[][] out = new double[2][coords.length];
        for (int k = 0; k < coords.length; ++k) {
            out[0][k] = Double.POSITIVE_INFINITY;
            out[1][k] = Double.NEGATIVE_INFINITY;
            for (double x : coords[k]) {
                out[0][k] = Math.min(out[0][k], x);
                out[1][k] = Math.max(out[1][k], x);
            }
        }
        return out;
    }

    private static void assertBounds(double[][] expected, double[][] actual) {
        for (int side = 0; side < 2; ++side) {
            assertArrayEquals(expected[side], actual[side], 1e-12);
        }
    }

    @Test
    void transformTurnsAboutZAndMovesToThePosition() {
        CPointer block = geometry(GeomFixture.BLOCK);
        Geom3.transform(block, new double[] {10, 20, 30}, new double[] {0, 0, 1}, IDENTITY, Math.PI / 2);
        assertBounds(new double[][] {{9, 20, 30}, {10, 21, 31}}, bounds(block));
    }

    @Test
    void transformRefusesShortVectorsAndOtherDimensionsBeforeTouchingTheGeometry() {
        CPointer block = geometry(GeomFixture.BLOCK);
        double[][] before = bounds(block);
        double[][][] vectors = {{{1, 2}, {0, 0, 1}}, {{1, 2, 3}, null}, {null, {0, 0, 1}}};
        for (double[][] v : vectors) {
            assertFails("Internal_geometry_error", "Geom3", null, "Position and direction need three values",
                    () -> Geom3.transform(block, v[0], v[1], IDENTITY, 0));
        }
        assertBounds(before, bounds(block));
        assertEquals("Geom3 object expected", failure(() -> Geom3.transform(geometry(GeomFixture.SQUARE),
                new double[3], new double[] {0, 0, 1}, IDENTITY, 0)).detail);
        assertEquals("Bad_transformation_inputs", failure(() -> Geom3.transform(block, new double[3],
                new double[] {0, 0, 1}, null, 0)).message);
    }

    @Test
    void extrudeAndRevolveRunOnTheKernelPart() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer first = prop();
        CPointer second = prop();
        Geom3.extrude(block, first);
        Geom3.revolve(block, first, second);
        String t = GeomFixture.token(block);
        String a = GeomFixture.propToken(first);
        assertEquals(List.of("Tolvex3Part::extrude(" + t + ", " + a + ", false)",
                "Tolvex3Part::revolve(" + t + ", " + a + ", " + GeomFixture.propToken(second) + ", false)"), lines());
        CPointer assembly = fresh();
        Geom3.createAssembly3(assembly, 3);
        for (CPointer refused : new CPointer[] {assembly, geometry(GeomFixture.SQUARE)}) {
            assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected",
                    () -> Geom3.extrude(refused, first));
            assertFails("Internal_geometry_error", "tolvex3part", null, "Tolvex3Part object expected",
                    () -> Geom3.revolve(refused, first, second));
        }
    }

    @Test
    void extrudeFacesMakesANewObjectOnlyFromThreeDimensionalGeometry() {
        CPointer options = prop();
        Prop.set(options, "faces", new int[] {0});
        Prop.set(options, "distance", new double[][] {{0.5}});
        Prop.set(options, "inputhandling", "none");
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer result = fresh();
        Geom3.extrudeFaces(result, block, options);
        assertEquals(3, GeomFixture.counts(result)[0]);

        CPointer square = geometry(GeomFixture.SQUARE);
        CPointer refused = fresh();
        assertEquals("Geom3 object expected", failure(() -> Geom3.extrudeFaces(refused, square, options)).detail);
        assertEquals(0, refused.peer);
        String held = GeomFixture.token(result);
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> Geom3.extrudeFaces(result, block, options));
        assertEquals(held, GeomFixture.token(result));
    }

    private CPointer extrusionOf(int face) {
        CPointer options = prop();
        Prop.set(options, "faces", new int[] {face});
        Prop.set(options, "distance", new double[][] {{0.5}});
        Prop.set(options, "inputhandling", "none");
        return options;
    }

    @Test
    void virtualGeometryRendersFromItsCacheAndExtrudesItsRealFaces() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer v = fresh();
        Geom3.createVirtual(v, 3);
        Geom3.initVirtual(v, block);
        GeomFixture.giveVirtualRenderCache(v);
        // Level 1 reads cache entry 3, the others find no mesh and leave the render data empty.
        for (int level : new int[] {0, 1, 2}) {
            CPointer fromBlock = other(new CPointer(), "render");
            CPointer fromVirtual = other(new CPointer(), "render");
            GeomFixture.newRenderData(fromBlock);
            GeomFixture.newRenderData(fromVirtual);
            Geom.getRenderDrawGeomFromRenderingMeshCache(block, fromBlock, level);
            Geom.getRenderDrawGeomFromRenderingMeshCache(v, fromVirtual, level);
            assertArrayEquals(level == 1 ? new int[] {12, 6} : new int[] {0, 0}, GeomFixture.renderContent(fromBlock));
            assertArrayEquals(GeomFixture.renderContent(fromBlock), GeomFixture.renderContent(fromVirtual),
                    "level " + level);
        }
        CPointer render = other(new CPointer(), "render");
        GeomFixture.newRenderData(render);
        CPointer claimsVirtual = geometry(GeomFixture.VIRTUAL_BLOCK);
        assertEquals("Geom3Virtual object expected",
                failure(() -> Geom.getRenderDrawGeomFromRenderingMeshCache(claimsVirtual, render, 1)).detail);

        // Faces 0 and 3 composed into virtual face 0; the back face y = 1 becomes virtual face 3.
        CPointer options = prop();
        Prop.set(options, "compfac", new int[] {0, 3});
        Prop.set(options, "ignoadj", 0);
        Geom3.virtualize(v, options, prop());
        assertEquals(5, Geom3.getNumFac(v));
        CPointer fromVirtual = fresh();
        CPointer fromBlock = fresh();
        Geom3.extrudeFaces(fromVirtual, v, extrusionOf(3));
        Geom3.extrudeFaces(fromBlock, block, extrusionOf(4));
        assertArrayEquals(GeomFixture.counts(fromBlock), GeomFixture.counts(fromVirtual));
        assertBounds(new double[][] {{0, 1, 0}, {1, 1.5, 1}}, bounds(fromVirtual));
        assertEquals(1, Geom.getNInputObjects(fromVirtual));
        CPointer refused = fresh();
        assertEquals("Unsupported_operation_on_virtual_face",
                failure(() -> Geom3.extrudeFaces(refused, v, extrusionOf(0))).message);
        assertEquals(0, refused.peer);
    }

    @Test
    void partitionEdgesSplitsInPlaceAndTakesANullListAsEmpty() {
        CPointer block = geometry(GeomFixture.BLOCK);
        CPointer options = prop();
        Prop.set(options, "arclenparam", new double[] {0.5});
        Geom3.partitionEdges(block, null, options);
        assertEquals(12, GeomFixture.counts(block)[2]);
        Geom3.partitionEdges(block, new int[] {0}, options);
        assertArrayEquals(new int[] {3, 9, 13, 1}, GeomFixture.counts(block));
    }

    @Test
    void crossSectionsRefuseVirtualGeometryAndAssemblies() {
        CPointer options = prop();
        CPointer result = fresh();
        assertFails("Unsupported_operation_on_virtual_geometry", "Geom3", null, "",
                () -> Geom3.extractCrossSection(geometry(GeomFixture.VIRTUAL_BLOCK), result, options));
        CPointer assembly = fresh();
        Geom3.createAssembly3(assembly, 3);
        assertEquals("Geom3Part object expected",
                failure(() -> Geom3.extractCrossSection(assembly, result, options)).detail);
        assertEquals(0, result.peer);
    }

    private CPointer virtualBlock() {
        CPointer v = fresh();
        Geom3.createVirtual(v, 3);
        Geom3.initVirtual(v, geometry(GeomFixture.BLOCK));
        return v;
    }

    @Test
    void virtualizeNeedsVirtualGeometry() {
        CPointer options = prop();
        CPointer output = prop();
        CPointer block = geometry(GeomFixture.BLOCK);
        assertEquals("Geom3Virtual object expected",
                failure(() -> Geom3.virtualize(block, options, output)).detail);
    }

    @Test
    void initVirtualRefusesAnythingButVirtualOverReal() {
        CPointer v = virtualBlock();
        int[] before = GeomFixture.counts(v);
        CPointer block = geometry(GeomFixture.BLOCK);
        assertEquals("Geom3Virtual object expected", failure(() -> Geom3.initVirtual(block, block)).detail);
        for (CPointer real : new CPointer[] {virtualBlock(), geometry(GeomFixture.SQUARE)}) {
            assertEquals("Geom3Real object expected", failure(() -> Geom3.initVirtual(v, real)).detail);
        }
        assertArrayEquals(before, GeomFixture.counts(v));
    }

    @Test
    void manifoldBodiesAskTheCadUtilityForARepresentationOfTheRealGeometry() {
        for (CPointer geom : new CPointer[] {geometry(GeomFixture.BLOCK), virtualBlock()}) {
            assertFails("Unsupported_operation_on_this_type_of_object", "icadgeomutil", null, "",
                    () -> Geom3.makeManifoldBodies(geom));
        }
    }
}
