package tqtest.bridge;

import com.tolvex.nativejni.CPointer;
import java.util.function.Consumer;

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

    /** Sets the handle's matrix to double rows {0.5, -1.25, 3}, {}, {8} and int rows {4, 5}, {6, 7, 8, 9}, {}. */
    static native void fillMatrix(CPointer matrix);

    /**
     * Stores under "meshlog" of the set a log of that many errors and warnings, each of two levels (bytes written
     * in hex). Error k: the outer level "Outer_key", detail "detail k", file "outer.cpp", line 42, parameters
     * A = 1, B = 2; the inner "Inner_" E9, detail "", file "inner.cpp", line 7, parameter Name = "v" FF. Warning k:
     * the outer level dim 2, entity 10 + k, tag "tag" E9, message "message k"; the inner 1, 3, "inner", C4 "nderung".
     */
    static native void putErrorLog(CPointer props, int errors, int warnings);

    /** {1 if getKey returned null, 1 if it left a Java exception pending}, called from native code. */
    static native int[] callGetKey(CPointer assoc);

    /** getGeomSelection(assoc, 1, mesh, 0, flag, output) with the raw boolean value, called from native code. */
    static native void callGetGeomSelection(CPointer assoc, CPointer mesh, CPointer output, int flag);

    /** Gives the proxy's workspace an interpolation matrix. */
    static native void putInterpolationMatrix(CPointer proxy);

    /** A number under which alive tells whether the handle's mesh still lives. */
    static native int watch(CPointer handle);

    /** The same for the object of any handle of a persistent object. */
    static native int watchSerializable(CPointer handle);

    /** The same for the geometry of a geometry handle. */
    static native int watchGeometry(CPointer handle);

    static native boolean alive(int watched);

    /** Gives the handle a render-draw workspace: an empty carrier pointer, or one to a new 3D carrier. */
    static native void newRenderDraw(CPointer handle, boolean empty);

    /** Gives the handle a render-object workspace of a new 1D, 2D or 3D carrier, typed as its class. */
    static native void newRenderObject(CPointer handle, int sdim);

    /** Gives the handle a new render mesh collection of the space dimension. */
    static native void newCollection(CPointer handle, int sdim);

    /** Frees the workspace of a handle of any kind. */
    static native void cleanup(CPointer handle);

    /** The recorder's token of the carrier of a render handle ("null" for an empty one). */
    static native String carrierToken(CPointer handle);

    /** The recorder's token of the collection of a collection handle. */
    static native String collectionToken(CPointer handle);

    /** "class id, kind, id, label" of the carrier of a render handle. */
    static native String carrierFields(CPointer handle);

    /** Gives the handle a new point geometry, or an empty pointer. */
    static native void newGeometry(CPointer handle, boolean empty);

    static native void cleanupGeometry(CPointer handle);

    /** Gives the handle a new 2D rectangle part, a geometry with entities. */
    static native void newRectangle(CPointer handle);

    /** Gives the handle a new selection of the label. */
    static native void newSelection(CPointer handle, String label);

    /** The recorder's token of the handle's selection. */
    static native String selectionToken(CPointer handle);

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

    /**
     * What adj, getMeanElemSize and getControlEntitiesToKeep (with the geometry) return when called from native
     * code: {adj is null (1) or not (0), getMeanElemSize, getControlEntitiesToKeep is null}, each followed by 1 when
     * it left a Java exception pending.
     */
    static native double[] callResultEntries(CPointer mesh, CPointer geometry);

    /** Mesh::copy of the geometry with props twice and a fresh run, called without a guard. */
    static native void copyUnguarded(CPointer mesh, CPointer geometry, CPointer props);

    /** A new handle given its workspace by make. */
    static CPointer made(Consumer<CPointer> make) {
        CPointer handle = new CPointer();
        make.accept(handle);
        return handle;
    }

    static CPointer geometry(boolean empty) {
        return made(handle -> newGeometry(handle, empty));
    }

    static CPointer renderDraw(boolean empty) {
        return made(handle -> newRenderDraw(handle, empty));
    }

    static CPointer renderObject(int sdim) {
        return made(handle -> newRenderObject(handle, sdim));
    }

    static CPointer collection(int sdim) {
        return made(handle -> newCollection(handle, sdim));
    }

    static CPointer rectangle() {
        return made(MeshFixture::newRectangle);
    }

    static CPointer selection(String label) {
        return made(handle -> newSelection(handle, label));
    }

    static CPointer fixtureMesh() {
        return made(MeshFixture::newFixtureMesh);
    }
}
