package tqtest.bridge;

import com.tolvex.nativejni.CPointer;

/** Meshes with known tables, what the mesh library holds, and native-side calls of the mesh entries. */
final class MeshFixture {
    static {
        System.loadLibrary("tqmeshfixture");
    }

    private MeshFixture() {}

    /**
     * A new 3D mesh of six vertices x {0, 1, 0, 0, 2, -1}, y {0, 0, 1, 0, 2, 3}, z {0, 0, 0, 1, 2, 0.5}
     * and the types edg (3, entities 0 1 1), tri (3, entities 0 2 1, the last incomplete) and tet
     * (3, entities 0 2 -1, the last two incomplete).
     */
    static native void newFixtureMesh(CPointer handle);

    /** Gives the proxy's workspace an interpolation matrix. */
    static native void putInterpolationMatrix(CPointer proxy);

    /** A number under which alive tells whether the handle's mesh still lives. */
    static native int watch(CPointer handle);

    /** The same for the geometry of a geometry handle. */
    static native int watchGeometry(CPointer handle);

    static native boolean alive(int watched);

    /** Gives the handle a new point geometry, or an empty pointer. */
    static native void newGeometry(CPointer handle, boolean empty);

    static native void cleanupGeometry(CPointer handle);

    /** The recorder's token of the handle's geometry. */
    static native String geometryToken(CPointer handle);

    /** The recorder's token of the run behind a run handle. */
    static native String runToken(CPointer handle);

    /** The number of vertex rows the mesh holds. */
    static native int sdim(CPointer handle);

    static native double[][] vertices(CPointer handle);

    static native int[][] domains(CPointer handle);

    /** The block's vertex indices, element after element, or null. */
    static native int[] block(CPointer handle, String type);

    static native int renumberElemVersion();

    /** {getNumTypes, pending, getGScale, pending, getTypes is null, pending}, called from native code. */
    static native double[] callEntries(CPointer mesh);

    /** Mesh::copy of the geometry with props twice and a fresh run, called without a guard. */
    static native void copyUnguarded(CPointer mesh, CPointer geometry, CPointer props);

    static CPointer geometry(boolean empty) {
        CPointer handle = new CPointer();
        newGeometry(handle, empty);
        return handle;
    }

    static CPointer fixtureMesh() {
        CPointer handle = new CPointer();
        newFixtureMesh(handle);
        return handle;
    }
}
