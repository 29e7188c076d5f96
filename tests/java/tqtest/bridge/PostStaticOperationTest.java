package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.data.RenderPostDataJNI;
import com.tolvex.nativejni.post.PostData;
import com.tolvex.nativejni.post.PostDataIO;
import com.tolvex.nativejni.post.PostDataMesh;
import com.tolvex.nativejni.post.PostDataNum;
import com.tolvex.nativejni.post.PostDataParticle;
import com.tolvex.nativejni.post.PostDataPlot;
import com.tolvex.nativejni.teststub.StubLog;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The static operations on data sets outside the transformations: export, meshes, numerics, particles and plots. */
class PostStaticOperationTest extends PostTest {
    private static final int[] I = {-3, 0, 99};
    private static final int[] J = {2, -1};
    private final Map<CPointer, String> kinds = new HashMap<>();

    /** Data sets h, s and t, a list l, a property set p, a mesh g and a carrier c, with the recorder's tokens. */
    record Args(CPointer h, CPointer s, CPointer t, CPointer[] l, CPointer p, CPointer g, CPointer c,
            Map<String, String> tokens) {
        String line(String template) {
            return withTokens(template, tokens);
        }

        Args with(CPointer data) {
            return new Args(data, s, t, l, p, g, c, tokens);
        }
    }

    private CPointer object(String kind, boolean empty) {
        CPointer handle = new CPointer();
        PostFixture.newObject(handle, kind, empty);
        kinds.put(handle, kind);
        return handle;
    }

    @AfterEach
    void freeObjects() {
        kinds.forEach(PostFixture::freeObject);
    }

    private static String token(CPointer handle, String kind) {
        return PostFixture.objectOf(handle, kind).split(" ")[0];
    }

    private Args args() {
        CPointer h = newSet(1, 1);
        CPointer s = newSet(2, 2);
        CPointer t = newSet(3, 3);
        CPointer a = newSet(4, 4);
        CPointer b = newSet(5, 5);
        CPointer p = object("prop", false);
        CPointer g = object("mesh", false);
        CPointer c = object("carrier", false);
        Map<String, String> tokens = Map.of("%h", PostFixture.token(h), "%s", PostFixture.token(s), "%t",
                PostFixture.token(t), "%a", PostFixture.token(a), "%b", PostFixture.token(b), "%p", token(p, "prop"),
                "%g", token(g, "mesh"), "%c", token(c, "carrier"));
        StubLog.clear();
        return new Args(h, s, t, new CPointer[] {a, handle(), b}, p, g, c, tokens);
    }

    private static Arguments entry(String expected, Consumer<Args> call) {
        return Arguments.of(expected.substring(0, expected.indexOf('(')), call, expected);
    }

    static Stream<Arguments> entries() {
        return Stream.of(
                entry("PostDataIO::exportData([3: %a null %b], \"out-\\u00C4\\u20AC.txt\", %p)",
                        a -> PostDataIO.export(a.l(), "out-\u00c4\u20ac.txt", a.p())),
                entry("PostDataMesh::getGridInterpolationData(%h, %g, %p)",
                        a -> PostDataMesh.getGridInterpolationData(a.h(), a.g(), a.p())),
                entry("PostDataMesh::copyToMesh(%g, %h, [3: %a null %b], -4)", a -> PostDataMesh.copyToMesh(a.g(), a.h(), a.l(), -4)),
                entry("PostDataMesh::wireframe(%h, %s, %t, 7, true)", a -> PostDataMesh.wireframe(a.h(), a.s(), a.t(), 7, true)),
                entry("PostDataNum::accumulate(%h, [3: %a null %b], [2: 0.5 -1], \"101\", false)",
                        a -> PostDataNum.accumulate(a.h(), a.l(), new double[] {0.5, -1}, new boolean[] {true, false, true}, false)),
                entry("PostDataNum::integrate(%h, [3: -3 0 99], true, [0:])", a -> PostDataNum.integrate(a.h(), I, true)),
                entry("PostDataNum::integrateSecondMoments(%h, [0:], [0:])", a -> PostDataNum.integrateSecondMoments(a.h(), null)),
                entry("PostDataNum::getNormalToPointCloud(%h, [2: 2 -1], [0:])", a -> PostDataNum.getNormalToPointCloud(a.h(), J)),
                entry("PostDataNum::preGaussIntegrate(%h, %s, 3)", a -> PostDataNum.preGaussIntegrate(a.h(), a.s(), 3)),
                entry("PostDataNum::postGaussIntegrate(%h, %s, [3: -3 0 99], 5, [0:])",
                        a -> PostDataNum.postGaussIntegrate(a.h(), a.s(), I, 5)),
                entry("PostDataNum::spectrum(%h, %s, -1)", a -> PostDataNum.spectrum(a.h(), a.s(), -1)),
                entry("PostDataParticle::concatParticles(%h, %s, 1, 2, true)",
                        a -> PostDataParticle.concatParticles(a.h(), a.s(), 1, 2, true)),
                entry("PostDataParticle::sphereLineIntersections(%h, %s, [3: 1 2 3], 0.25, [2: 2 -1], false)",
                        a -> PostDataParticle.sphereLineIntersections(a.h(), a.s(), new double[] {1, 2, 3}, 0.25, J, false)),
                entry("PostDataPlot::generateRenderData(%h, %c, 1.5)", a -> PostDataPlot.generateCarrier(a.h(), a.c(), 1.5)));
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("entries")
    void eachEntryHandsItsArgumentsToItsOperation(String operation, Consumer<Args> call, String expected) {
        Args args = args();
        call.accept(args);
        assertEquals(List.of(args.line(expected)), lines());
    }

    private static String sourceOf(String operation) {
        return operation.substring(0, operation.indexOf(':')).toLowerCase() + "jni";
    }

    @ParameterizedTest(name = "[{index}] {0}")
    @MethodSource("entries")
    void aBadDataSetHandleFailsBeforeTheOperation(String operation, Consumer<Args> call, String expected) {
        Args args = args();
        CPointer emptied = newSet(0, 0);
        PostData.cleanupWSPtr(emptied);
        StubLog.clear();
        if (expected.contains("%h")) {
            assertFails("Internal_error_JNI", "vnjutil", null, "", () -> call.accept(args.with(handle())));
            assertFails("Internal_error_JNI", sourceOf(operation), null, "", () -> call.accept(args.with(emptied)));
        }
        CPointer[] withNull = {args.s(), null};
        if (expected.contains("[3: %a null %b]")) {
            Args nullElement = new Args(args.h(), args.s(), args.t(), withNull, args.p(), args.g(), args.c(), args.tokens());
            assertFails("JNI_exception", "vnjarray", null, "", () -> call.accept(nullElement));
        }
        assertEquals(List.of(), lines());
    }

    @Test
    void handlesAreReadInTheirOrder() {
        Args args = args();
        CPointer none = handle();
        CPointer emptyMesh = object("mesh", true);
        CPointer[] withNull = {args.s(), null};
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostDataMesh.copyToMesh(none, none, withNull, 1));
        assertFails("Internal_error_JNI", "postdatameshjni", null, "", () -> PostDataMesh.copyToMesh(emptyMesh, none, withNull, 1));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostDataMesh.copyToMesh(args.g(), none, withNull, 1));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostDataMesh.getGridInterpolationData(args.h(), none, none));
        assertFails("Internal_error_JNI", "postdatameshjni", null, "",
                () -> PostDataMesh.getGridInterpolationData(args.h(), emptyMesh, none));
        assertFails("JNI_exception", "vnjarray", null, "", () -> PostDataIO.export(withNull, "f", none));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostDataIO.export(args.l(), "f", none));
        assertFails("Internal_error_JNI", "vnjutil", null, "", () -> PostDataPlot.generateCarrier(args.h(), none, 1));
        assertEquals(List.of(), lines());
        PostDataIO.export(null, null, args.p());
        assertEquals(List.of(args.line("PostDataIO::exportData([0:], \"\", %p)")), lines());
    }

    @Test
    void theMeshTheSetAndTheCarrierAreSharedWithTheOperation() {
        Args args = args();
        String mesh = PostFixture.objectOf(args.g(), "mesh");
        String carrier = PostFixture.objectOf(args.c(), "carrier");
        int set = PostFixture.watch(args.h());
        PostDataMesh.copyToMesh(args.g(), args.h(), null, 0);
        PostDataPlot.generateCarrier(args.h(), args.c(), 0);
        assertEquals(token(args.g(), "mesh") + " 2", PostFixture.objectOf(args.g(), "mesh"));
        assertEquals(token(args.c(), "carrier") + " 2", PostFixture.objectOf(args.c(), "carrier"));
        assertNotEquals(mesh, PostFixture.objectOf(args.g(), "mesh"));
        assertNotEquals(carrier, PostFixture.objectOf(args.c(), "carrier"));
        assertEquals(List.of(args.line("PostDataMesh::copyToMesh(%g, %h, [0:], 0)"),
                args.line("PostDataPlot::generateRenderData(%h, %c, 0)")), lines());
        PostData.cleanupWS(args.h());
        assertEquals(true, PostFixture.alive(set));
    }

    @Test
    void theCarriersOfThePlotsAreRenderPostDataHandles() {
        Args args = args();
        CPointer render = new CPointer();
        RenderPostDataJNI.initWS(render, 2, new int[] {1}, new int[] {0}, 6);
        try {
            String carrier = token(render, "carrier");
            PostDataPlot.generateCarrier(args.h(), render, 0.5);
            assertEquals(List.of(args.line("PostDataPlot::generateRenderData(%h, " + carrier + ", 0.5)")), lines());
            assertEquals(2, RenderPostDataJNI.getType(render));
        } finally {
            RenderPostDataJNI.cleanupWS(render);
        }
        RenderPostDataJNI.setObjectID(args.c(), 8);
        assertEquals(8, RenderPostDataJNI.getObjectID(args.c()));
        assertEquals(0, RenderPostDataJNI.getGroups(args.c()));
    }

    static Stream<Arguments> results() {
        return Stream.<Object[]>of(new Object[] {"PostDataNum::integrate", (Function<Args, double[]>) a -> PostDataNum.integrate(a.h(), null, false)},
                new Object[] {"PostDataNum::integrateSecondMoments", (Function<Args, double[]>) a -> PostDataNum.integrateSecondMoments(a.h(), I)},
                new Object[] {"PostDataNum::getNormalToPointCloud", (Function<Args, double[]>) a -> PostDataNum.getNormalToPointCloud(a.h(), I)},
                new Object[] {"PostDataNum::postGaussIntegrate", (Function<Args, double[]>) a -> PostDataNum.postGaussIntegrate(a.h(), a.s(), J, 1)})
                .map(Arguments::of);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("results")
    void theFilledVectorReturnsAsANewArray(String operation, Function<Args, double[]> call) {
        Args args = args();
        assertArrayEquals(new double[0], call.apply(args));
        StubLog.setResult(operation, "1.5,-2,0.25");
        assertArrayEquals(new double[] {1.5, -2, 0.25}, call.apply(args));
        assertEquals(2, lines().size());
        assertEquals(true, lines().get(1).endsWith("[3: 1.5 -2 0.25])"));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"vnbase, Stub_failure, ''", "bad_alloc, Out_of_memory_xmesh_processing, ''",
            "std, Internal_error_xmesh_processing, op"})
    void aFailingOperationReachesJavaWithItsKey(String kind, String key, String detail) {
        entries().forEach(arguments -> {
            Object[] entry = arguments.get();
            String operation = (String) entry[0];
            @SuppressWarnings("unchecked")
            Consumer<Args> call = (Consumer<Args>) entry[1];
            Args args = args();
            StubLog.failOn(operation, kind);
            String file = kind.equals("vnbase") ? "stubkit" : sourceOf(operation);
            assertFails(key, file, null, detail.equals("op") ? operation : "", () -> call.accept(args));
        });
        Args args = args();
        assertArrayEquals(new double[] {1, 1, 1, 1, 1, 1, 1, 1},
                PostFixture.failedNumResults(PostDataNum.class, args.h(), args.s(), kind));
    }

    @ParameterizedTest(name = "flag {0}")
    @CsvSource({"0, false", "1, true", "2, true", "255, true"})
    void aBooleanIsTrueForEveryNonZeroValue(int flag, String expected) {
        Args args = args();
        PostFixture.callStaticWithFlag(args.h(), args.s(), flag);
        List<String> templates = List.of("PostDataMesh::wireframe(%h, %s, %s, 1, %f)",
                "PostDataParticle::sphereLineIntersections(%h, %s, [0:], 0.5, [0:], %f)",
                "PostDataTransformation::mirror(%h, %s, %s, [0:], [0:], [0:], [0:], %f, %f)",
                "PostDataTransformation::sectorField(%h, 2, %f, [0:], [0:], 3, [0:], [0:])");
        assertEquals(templates.stream().map(t -> args.line(t).replace("%f", expected)).toList(), lines());
    }

    @Test
    void accumulatePassesSeventyFlags() {
        Args args = args();
        boolean[] flags = new boolean[70];
        StringBuilder expected = new StringBuilder();
        for (int k = 0; k < flags.length; ++k) {
            flags[k] = k % 3 == 0 || k == 64 || k == 69;
            expected.append(flags[k] ? '1' : '0');
        }
        PostDataNum.accumulate(args.h(), null, null, flags, true);
        PostDataNum.accumulate(args.h(), null, null, null, true);
        assertEquals(List.of(args.line("PostDataNum::accumulate(%h, [0:], [0:], \"" + expected + "\", true)"),
                args.line("PostDataNum::accumulate(%h, [0:], [0:], \"\", true)")), lines());
    }
}
