package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.VnNativeException;
import com.tolvex.nativejni.geom.Geom;
import com.tolvex.nativejni.geom.GeomManagerJNI;
import com.tolvex.nativejni.util.Prop;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.Enumeration;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.Supplier;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * Every static native of every class of the bridge in the test jar, called with hostile arguments
 * one parameter at a time (null, fresh, cleaned-up and foreign handles, null, empty and short
 * arrays, extreme ints, NaN and infinities, null, empty and huge strings), returns or fails with
 * VnNativeException, with the NullPointerException or IllegalArgumentException the JNI layer
 * raises on purpose, or with the VM's OutOfMemoryError for a Java array too long for it; a crash
 * ends the VM and so fails the test. TQ_HOSTILE_PACKAGE names the one package whose natives a run
 * calls ("root" for the bridge's own), and TQ_HOSTILE_PACKAGES the packages that the runs cover,
 * which must be all the bridge has; without them a run calls every native.
 */
class HostileCallTest extends NativeLayerTest {
    private static final String BRIDGE = "com/tolvex/nativejni/";
    // The test-only natives of the stand-ins' recorder.
    private static final String TEST_ONLY = BRIDGE + "teststub/";
    // Natives that set up the process itself rather than read arguments: the class loader and
    // handle field the other calls need, the cluster's end and the solution factory.
    private static final Set<String> PROCESS_SET_UP = Set.of("VnNativeUtil.setCallbackLoader", "VnNativeUtil.initIDs",
            "VnCallbackManager.setCallbackLoader", "VnNativeUtil.abortNativeCluster",
            "VnNativeUtil.finalizeNativeCluster", "VnNativeUtil.attachSolutionFactory");
    // Natives whose ints are, by their contract, the size of new storage and so have nothing that
    // exists to be checked against: the largest int asks for more memory than a test may take, so
    // these get only the negative ones. Every other native gets the largest int as well, and must
    // check a count against what it counts before it allocates by it.
    private static final Set<String> SIZING = Set.of(
            // The rows, columns and room for entries of a new sparse matrix.
            "SparseExch.initWSDim",
            // The number of matrices of a new list of matrices.
            "VMatrixExch.initWSLen",
            // The dimensions of a new dense matrix.
            "MatrixExch.initWSDim",
            // The row lengths of a new table of zeros.
            "Vector2IntExch.initWSDims", "Vector2DblExch.initWSDims",
            // The block lengths of a new table of blocks.
            "Vector3IntExch.initWSDims",
            // The byte count of a new buffer of zero bytes to deserialize from.
            "VnNativeDeserialization.createDeserialization",
            // The number of classes of the quality distribution that the mesh library returns.
            "Mesh.getQualDistribution");
    // Natives whose long is the address of a live workspace, as the peer of a handle gives it: they
    // get 0 and the peers of handles of other classes.
    private static final Set<String> ADDRESSES = Set.of("SolutionBlock.getSolutionBlock2");
    private static final String HUGE = "x".repeat(1 << 20);
    private static final String PACKAGE = System.getenv("TQ_HOSTILE_PACKAGE");
    private static final String PACKAGES = System.getenv("TQ_HOSTILE_PACKAGES");

    private static Path scratch;
    private static String path;
    private static long calls;

    /** The handles one call was given, freed after it as what they were made. */
    private final List<Object[]> made = new ArrayList<>();

    @BeforeAll
    static void startKernel() throws IOException {
        GeomFixture.startGeometry();
        PropFixture.registerChecks();
        scratch = Files.createTempDirectory("hostile");
        path = scratch.resolve("file").toString();
    }

    @AfterAll
    static void removeScratch() throws IOException {
        try (var files = Files.walk(scratch)) {
            files.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
        }
    }

    private CPointer handle(String kind) {
        CPointer h = new CPointer();
        switch (kind) {
            case "prop" -> Prop.constructProp(h);
            case "block" -> GeomFixture.newGeometry(h, GeomFixture.BLOCK);
            case "square" -> GeomFixture.newGeometry(h, GeomFixture.SQUARE);
            case "mesh" -> PropFixture.newMesh(h);
            case "manager" -> GeomManagerJNI.create(h);
            case "cleaned" -> {
                Prop.constructProp(h);
                Prop.cleanupProp(h);
            }
            default -> {}
        }
        made.add(new Object[] {h, kind, h.peer});
        return h;
    }

    private void freeMade() {
        for (Object[] m : made) {
            CPointer h = (CPointer) m[0];
            // A handle that the call emptied or gave a new workspace is left as the call left it.
            if (h.peer == 0 || h.peer != (long) m[2]) continue;
            switch ((String) m[1]) {
                case "prop" -> Prop.cleanupProp(h);
                case "block", "square" -> Geom.cleanupWS(h);
                case "mesh" -> PropFixture.freeHandle(h, "mesh");
                case "manager" -> GeomManagerJNI.cleanupWS(h);
                default -> {}
            }
        }
        made.clear();
    }

    // An empty geometry manager last, so that the manager's natives get their ints, the largest among them.
    private static final List<String> PASSING_KINDS = List.of("fresh", "block", "square", "prop", "mesh", "manager");
    private static final List<String> HANDLE_KINDS = List.of("null", "fresh", "cleaned", "prop", "block", "square", "mesh");

    private Supplier<Object> handleOf(String kind) {
        return () -> kind.equals("null") ? null : handle(kind);
    }

    /** The valid value of a parameter type, with the handles of the given kind. */
    private Object baseline(Class<?> type, String handles) {
        if (type == CPointer.class) return handleOf(handles).get();
        if (type == CPointer[].class) {
            String kind = handles.equals("null") ? "block" : handles;
            return new CPointer[] {handle(kind), handle(kind), handle(kind)};
        }
        if (type == int.class) return 0;
        if (type == long.class) return 0L;
        if (type == short.class) return (short) 0;
        if (type == byte.class) return (byte) 0;
        if (type == char.class) return 'a';
        if (type == double.class) return 0.5;
        if (type == float.class) return 0.5f;
        if (type == boolean.class) return false;
        if (type == String.class) return path;
        if (type == int[].class) return new int[] {0, 0, 0};
        if (type == double[].class) return new double[] {0.5, 0.5, 0.5};
        if (type == byte[].class) return new byte[] {0, 0, 0};
        if (type == boolean[].class) return new boolean[] {false, false, false};
        if (type == long[].class) return new long[] {0, 0, 0};
        if (type == float[].class) return new float[] {0.5f, 0.5f, 0.5f};
        if (type == String[].class) return new String[] {path, path, path};
        if (type == String[][].class) return new String[][] {{path, path}, {path, path}};
        if (type == int[][].class) return new int[][] {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        if (type == double[][].class) return new double[][] {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}};
        if (type == double[][][].class) {
            double[][][] cube = new double[3][3][3];
            for (double[][] plane : cube) for (double[] row : plane) Arrays.fill(row, 0.5);
            return cube;
        }
        if (type == ClassLoader.class) return HostileCallTest.class.getClassLoader();
        if (type == Object.class) return new Object();
        try {
            return type.getDeclaredConstructor().newInstance();
        } catch (ReflectiveOperationException e) {
            return null;
        }
    }

    /** The hostile values of a parameter type; a type without any has only its baseline. */
    private List<Supplier<Object>> hostile(Class<?> type, boolean sizing, boolean address) {
        List<Supplier<Object>> values = new ArrayList<>();
        if (address && type == long.class) {
            for (String kind : List.of("fresh", "prop", "block", "mesh")) values.add(() -> handle(kind).peer);
            return values;
        }
        int[] extremes = sizing ? new int[] {-1, Integer.MIN_VALUE} : new int[] {-1, Integer.MIN_VALUE, Integer.MAX_VALUE};
        if (type == CPointer.class) {
            for (String kind : HANDLE_KINDS) values.add(handleOf(kind));
        } else if (type == CPointer[].class) {
            values.add(() -> null);
            values.add(() -> new CPointer[0]);
            values.add(() -> new CPointer[] {null});
            values.add(() -> new CPointer[] {handle("block"), handle("block")});
            for (String kind : List.of("fresh", "cleaned", "prop", "mesh"))
                values.add(() -> new CPointer[] {handle(kind)});
        } else if (type == int.class) {
            values.add(() -> 1);
            for (int v : extremes) values.add(() -> v);
        } else if (type == long.class) {
            for (long v : new long[] {-1, Long.MIN_VALUE, Long.MAX_VALUE}) values.add(() -> v);
        } else if (type == double.class) {
            for (double v : new double[] {Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, -1e300})
                values.add(() -> v);
        } else if (type == float.class) {
            for (float v : new float[] {Float.NaN, Float.POSITIVE_INFINITY}) values.add(() -> v);
        } else if (type == boolean.class) {
            values.add(() -> true);
        } else if (type == String.class) {
            values.add(() -> null);
            values.add(() -> "");
            values.add(() -> HUGE);
        } else if (type == int[].class) {
            values.add(() -> null);
            values.add(() -> new int[0]);
            values.add(() -> new int[] {0, 0});
            for (int v : extremes) values.add(() -> new int[] {v, v, v});
            // The largest int alone, as no sum of several entries can catch it.
            if (!sizing) values.add(() -> new int[] {Integer.MAX_VALUE});
        } else if (type == double[].class) {
            values.add(() -> null);
            values.add(() -> new double[0]);
            values.add(() -> new double[] {0.5, 0.5});
            values.add(() -> new double[] {Double.NaN, Double.POSITIVE_INFINITY, Double.NaN});
        } else if (type == int[][].class) {
            values.add(() -> null);
            values.add(() -> new int[0][]);
            values.add(() -> new int[][] {{0, 0, 0}, {0, 0, 0}});
            values.add(() -> new int[][] {{0, 0, 0}, {0, 0}, {0, 0, 0}});
            values.add(() -> new int[][] {{0, 0, 0}, null, {0, 0, 0}});
            for (int v : extremes) values.add(() -> new int[][] {{v, v, v}, {v, v, v}, {v, v, v}});
        } else if (type == double[][].class) {
            values.add(() -> null);
            values.add(() -> new double[0][]);
            values.add(() -> new double[][] {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}});
            values.add(() -> new double[][] {{0.5, 0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5, 0.5}});
            values.add(() -> new double[][] {{0.5, 0.5, 0.5}, null, {0.5, 0.5, 0.5}});
            values.add(() -> new double[][] {{Double.NaN, 1, 1}, {1, Double.POSITIVE_INFINITY, 1}, {1, 1, Double.NaN}});
        } else if (type == double[][][].class) {
            values.add(() -> null);
            values.add(() -> new double[0][][]);
            values.add(() -> new double[][][] {{{0.5, 0.5}}, {{0.5}}, null});
        } else if (type.isArray()) {
            values.add(() -> null);
            values.add(() -> java.lang.reflect.Array.newInstance(type.getComponentType(), 0));
            values.add(() -> java.lang.reflect.Array.newInstance(type.getComponentType(), 1));
        } else if (!type.isPrimitive() && type != ClassLoader.class) {
            values.add(() -> null);
        }
        return values;
    }

    private static String nameOf(Method m) {
        return m.getDeclaringClass().getSimpleName() + "." + m.getName();
    }

    /** The package of a native's class below the bridge's own, "root" for that one. */
    private static String packageOf(Method m) {
        String below = (m.getDeclaringClass().getPackageName() + ".").substring(BRIDGE.length());
        return below.isEmpty() ? "root" : below.substring(0, below.indexOf('.'));
    }

    static List<Method> bridgeNatives() throws Exception {
        File jar = new File(HostileCallTest.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        List<Method> natives = new ArrayList<>();
        ClassLoader loader = HostileCallTest.class.getClassLoader();
        try (JarFile classes = new JarFile(jar)) {
            for (Enumeration<JarEntry> e = classes.entries(); e.hasMoreElements();) {
                String name = e.nextElement().getName();
                if (!name.startsWith(BRIDGE) || name.startsWith(TEST_ONLY) || !name.endsWith(".class")) continue;
                Class<?> c = Class.forName(name.substring(0, name.length() - 6).replace('/', '.'), false, loader);
                for (Method m : c.getDeclaredMethods()) {
                    int mod = m.getModifiers();
                    if (Modifier.isNative(mod) && Modifier.isStatic(mod) && !PROCESS_SET_UP.contains(nameOf(m)))
                        natives.add(m);
                }
            }
        }
        natives.sort(Comparator.comparing(Method::toString));
        return natives;
    }

    /** Calls m; its failure, null when it returned. Any other throwable than the expected ones fails the test. */
    private Throwable call(Method m, Object[] args) {
        ++calls;
        try {
            m.invoke(null, args);
            return null;
        } catch (InvocationTargetException e) {
            Throwable t = e.getCause();
            // A Java array of the largest int's length is refused by the VM itself.
            if (!(t instanceof VnNativeException || t instanceof NullPointerException
                        || t instanceof IllegalArgumentException || t instanceof OutOfMemoryError))
                fail(m + " with " + shown(args), t);
            return t;
        } catch (IllegalAccessException e) {
            return fail(e);
        } finally {
            freeMade();
        }
    }

    private static String shown(Object[] args) {
        String text = Arrays.deepToString(args);
        return text.length() > 300 ? text.substring(0, 300) + "..." : text;
    }

    private Object[] baselineArgs(Class<?>[] types, String[] handles) {
        Object[] args = new Object[types.length];
        for (int k = 0; k < types.length; ++k) args[k] = baseline(types[k], handles[k]);
        return args;
    }

    private Object[] baselineArgs(Class<?>[] types, String handles) {
        String[] kinds = new String[types.length];
        Arrays.fill(kinds, handles);
        return baselineArgs(types, kinds);
    }

    /** Whether the failure is that of a handle without workspace, of another class or of a failed cast. */
    private static boolean refusesAHandle(Throwable t) {
        if (!(t instanceof VnNativeException e)) return false;
        VnNativeException.Level level = e.getLevels().get(0);
        return level.message.equals("Internal_error_JNI") || level.detail.endsWith("object expected");
    }

    /**
     * The kinds of the handle parameters with which the call gets past its handle checks, tried over
     * the first three handles; all geometries when none does.
     */
    private String[] passingKinds(Method m, Class<?>[] types) {
        List<Integer> slots = new ArrayList<>();
        for (int k = 0; k < types.length; ++k) if (types[k] == CPointer.class) slots.add(k);
        String[] kinds = new String[types.length];
        int tried = Math.min(slots.size(), 3);
        int n = PASSING_KINDS.size();
        int combinations = (int) Math.pow(n, tried);
        for (int c = 0; c < combinations; ++c) {
            Arrays.fill(kinds, "block");
            for (int j = 0, code = c; j < tried; ++j, code /= n) kinds[slots.get(j)] = PASSING_KINDS.get(code % n);
            if (!refusesAHandle(call(m, baselineArgs(types, kinds)))) return kinds;
        }
        Arrays.fill(kinds, "block");
        return kinds;
    }

    /**
     * Every handle of one kind, then each parameter's hostile values with the others valid and the
     * handles of kinds that pass the handle checks.
     */
    private void callHostile(Method m) {
        m.setAccessible(true);
        Class<?>[] types = m.getParameterTypes();
        for (String kind : HANDLE_KINDS) call(m, baselineArgs(types, kind));
        String[] passing = passingKinds(m, types);
        for (int p = 0; p < types.length; ++p) {
            for (Supplier<Object> value : hostile(types[p], SIZING.contains(nameOf(m)), ADDRESSES.contains(nameOf(m)))) {
                Object[] args = baselineArgs(types, passing);
                args[p] = value.get();
                call(m, args);
            }
        }
    }

    @Test
    void everyNativeSurvivesHostileArguments() throws Exception {
        List<Method> all = bridgeNatives();
        assertTrue(all.size() > 1000, "natives found: " + all.size());
        if (PACKAGES != null)
            assertEquals(new TreeSet<>(Arrays.asList(PACKAGES.split(","))),
                    all.stream().map(HostileCallTest::packageOf).collect(Collectors.toCollection(TreeSet::new)),
                    "the packages the runs cover");
        List<Method> natives = PACKAGE == null ? all
                : all.stream().filter(m -> packageOf(m).equals(PACKAGE)).collect(Collectors.toList());
        assertFalse(natives.isEmpty(), "natives of package " + PACKAGE);
        String current = "";
        for (Method m : natives) {
            if (!m.getDeclaringClass().getName().equals(current)) {
                current = m.getDeclaringClass().getName();
                System.out.println("hostile calls: " + current);
            }
            callHostile(m);
        }
        System.out.println("hostile calls: " + calls + " calls on " + natives.size() + " natives");
    }
}
