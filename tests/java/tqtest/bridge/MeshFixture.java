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

    static native boolean alive(int watched);

    /** The number of vertex rows the mesh holds. */
    static native int sdim(CPointer handle);

    static native double[][] vertices(CPointer handle);

    static native int[][] domains(CPointer handle);

    /** The block's vertex indices, element after element, or null. */
    static native int[] block(CPointer handle, String type);

    static native int renumberElemVersion();

    /** {getNumTypes, pending, getGScale, pending, getTypes is null, pending}, called from native code. */
    static native double[] callEntries(CPointer mesh);

    static CPointer fixtureMesh() {
        CPointer handle = new CPointer();
        newFixtureMesh(handle);
        return handle;
    }
}
