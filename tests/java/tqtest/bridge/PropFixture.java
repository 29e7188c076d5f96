package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.util.Prop;

/** The property tests' own registered checks, and values the bridge's entries neither make nor show. */
final class PropFixture {
    static {
        System.loadLibrary("tqpropfixture");
    }

    private static boolean registered;

    private PropFixture() {}

    /** Registers the tests' names once per process, beside those of the base library. */
    static synchronized void registerChecks() {
        if (registered) {
            return;
        }
        registered = true;
        initializeUtil();
        register("alpha", "int");
        register("alphabet", "double");
        register("tqint", "int");
        register("tqtwo", "int", "double");
        register("tqnone");
        register("tqdefault", "intdefault");
        register("tqrange", "range");
        register("tqchoice", "choice");
        register("tqmethod", "string");
        register("tqvector", "vectordouble");
        register("tqrowlist", "vectorint");
        register("tqobject", "any");
        register("tqmeshdata", "any");
    }

    /** A new handle holding an empty set. */
    static CPointer newProp() {
        CPointer handle = new CPointer();
        Prop.constructProp(handle);
        return handle;
    }

    static native void initializeUtil();

    static native void register(String name, String... kinds);

    /** Stores a value of the kind, checked: see the table of the fixture library. */
    static native void store(CPointer handle, String name, String kind);

    /** The stored value, checked or not, as its type and numbers or character codes in hex. */
    static native String stored(CPointer handle, String name);

    /** Gives the handle an object of the kind: an empty pointer, or a tracked stand-in object. */
    static native void newHandle(CPointer handle, String kind, boolean tracked);

    static native void freeHandle(CPointer handle, String kind);

    /** A number under which alive tells whether the object the handle points at still lives. */
    static native int watch(CPointer handle, String kind);

    static native boolean alive(int watched);

    /** The address of the first element of a stored dense double array, or 0. */
    static native long address(CPointer handle, String name);

    /** n unsigned 64-bit counts at the address whose bits the double carries. */
    static native long[] countsAt(double address, int n);

    /** n doubles at the address whose bits the double carries. */
    static native double[] doublesAt(double address, int n);

    /** Gives the handle a new 2D mesh: vertices {{0, 2, 2, -1}, {0, 0, 3, 1}}, domains {{0, 1, 2, 3}, {0, 0, 1, 2, 2}, {0, 0}}. */
    static native void newMesh(CPointer handle);

    /** Gives the handle a new interpolation matrix with two double and two int rows. */
    static native void newInterpolationMatrix(CPointer handle);

    /** The object's own checksum; kind "mesh" or "interpolation". */
    static native long checkSum(CPointer handle, String kind);

    /** Row i of the mesh's own vertex table. */
    static native double[] meshVertices(CPointer mesh, int i);

    /** Row i of the mesh's own geometric domain table. */
    static native int[] meshDomains(CPointer mesh, int i);

    /** The address of the first element of row i of the mesh's table "p" (vertices) or "dom". */
    static native long meshRowAddress(CPointer mesh, String table, int i);
}
