package tqtest.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tolvex.nativejni.CPointer;
import com.tolvex.nativejni.SerializableProxy;
import com.tolvex.nativejni.VnNativeDeserialization;
import com.tolvex.nativejni.VnNativeSerialization;
import com.tolvex.nativejni.util.ArrayExch;
import com.tolvex.nativejni.util.MatrixExch;
import com.tolvex.nativejni.util.Prop;
import com.tolvex.nativejni.util.SparseExch;
import com.tolvex.nativejni.util.VArrayExch;
import com.tolvex.nativejni.util.VMatrixExch;
import com.tolvex.nativejni.util.Vector2DblExch;
import com.tolvex.nativejni.util.Vector2IntExch;
import com.tolvex.nativejni.util.Vector3IntExch;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** A handle is read only as the kind of workspace it was made for; persistent objects of any kind serve the serializers. */
class HandleKindTest extends NativeLayerTest {
    /** One kind of workspace: how a handle of it is made, read and freed. */
    private record Kind(String name, Consumer<CPointer> make, Consumer<CPointer> read, Consumer<CPointer> free) {}

    // The property set the array kinds are made from.
    private static CPointer arrays;

    private static final List<Kind> KINDS = List.of(
            new Kind("property set", Prop::constructProp, h -> Prop.got(h, "alpha"), Prop::cleanupProp),
            new Kind("matrix", h -> MatrixExch.initWSDim(h, new int[] {2}, true), MatrixExch::getDim, MatrixExch::cleanupWS),
            new Kind("array", h -> ArrayExch.create(h, arrays, "array_double1"), ArrayExch::getDim,
                     ArrayExch::cleanupArrayExch),
            new Kind("vector of arrays", h -> VArrayExch.create(h, arrays, "vector_array"), VArrayExch::getLen,
                     VArrayExch::cleanupVArrayExch),
            new Kind("vector of matrices", h -> VMatrixExch.initWSLen(h, 2, 7), VMatrixExch::getLen, VMatrixExch::cleanupWS),
            new Kind("sparse", h -> SparseExch.initWSDim(h, 2, 2, 1, true), SparseExch::isReal, SparseExch::cleanupSparseExch),
            new Kind("int table", h -> Vector2IntExch.initWSDims(h, new int[] {1}), h -> Vector2IntExch.getArr(h, 0),
                     Vector2IntExch::cleanupWS),
            new Kind("double table", h -> Vector2DblExch.initWSDims(h, new int[] {1}), h -> Vector2DblExch.getArr(h, 0),
                     Vector2DblExch::cleanupWS),
            new Kind("nested int table", h -> Vector3IntExch.initWSDims(h, new int[][] {{1}}),
                     h -> Vector3IntExch.getArr(h, new int[] {0, 0}), Vector3IntExch::cleanupWS),
            new Kind("mesh", PropFixture::newMesh, h -> PropFixture.checkSum(h, "mesh"), h -> PropFixture.freeHandle(h, "mesh")));

    @BeforeAll
    static void registerChecks() {
        PropFixture.registerChecks();
        SerialFixture.initializeUtil();
        arrays = PropFixture.newProp();
        PropFixture.store(arrays, "array_double1", "array_double1");
        PropFixture.store(arrays, "vector_array", "vector_array");
    }

    @AfterAll
    static void freeArrays() {
        Prop.cleanupProp(arrays);
    }

    private static CPointer made(Kind kind) {
        CPointer handle = new CPointer();
        kind.make().accept(handle);
        return handle;
    }

    private static void assertRefused(Executable run) {
        assertFails("Internal_error_JNI", "vnjutil", 116, "", run);
    }

    @Test
    void everyEntryRefusesAHandleOfAnotherKind() {
        for (Kind made : KINDS) {
            CPointer handle = made(made);
            long peer = handle.peer;
            for (Kind other : KINDS) {
                if (other != made) {
                    assertRefused(() -> other.read().accept(handle));
                    assertRefused(() -> other.free().accept(handle));
                    assertEquals(peer, handle.peer, made.name() + " freed as " + other.name());
                }
            }
            made.read().accept(handle);
            made.free().accept(handle);
            assertEquals(0, handle.peer);
        }
    }

    @Test
    void serializersTakeEveryPersistentObjectAndNothingElse() {
        Kind meshKind = KINDS.get(KINDS.size() - 1);
        CPointer mesh = made(meshKind);
        CPointer list = new CPointer();
        SerialFixture.newVectorInt(list, new int[] {4, 5});
        CPointer proxy = new CPointer();
        SerializableProxy.initSerializableProxy(proxy);
        try {
            CPointer ofMesh = new CPointer();
            VnNativeSerialization.createSerialization(ofMesh, mesh);
            assertTrue(VnNativeSerialization.getSize(ofMesh) > 0);
            VnNativeSerialization.cleanupWS(ofMesh);

            CPointer ofList = new CPointer();
            VnNativeSerialization.createSerialization(ofList, list);
            int size = VnNativeSerialization.getSize(ofList);
            CPointer bytes = new CPointer();
            VnNativeDeserialization.createDeserialization(bytes, size);
            VnNativeDeserialization.setBlock(bytes, VnNativeSerialization.getBlock(ofList, 0, size), 0);
            VnNativeSerialization.cleanupWS(ofList);

            // A list fits a proxy or a list's handle, not a mesh's; the mesh handle keeps its mesh.
            long meshSum = PropFixture.checkSum(mesh, "mesh");
            assertRefused(() -> VnNativeDeserialization.getSerializable(bytes, mesh));
            assertEquals(meshSum, PropFixture.checkSum(mesh, "mesh"));
            VnNativeDeserialization.getSerializable(bytes, proxy);
            assertArrayEquals(new int[] {4, 5}, SerialFixture.ints(proxy));
            VnNativeDeserialization.cleanupWS(bytes);

            for (Kind other : KINDS.subList(0, KINDS.size() - 1)) {
                CPointer handle = made(other);
                assertRefused(() -> VnNativeSerialization.createSerialization(new CPointer(), handle));
                other.free().accept(handle);
            }
        } finally {
            PropFixture.freeHandle(mesh, "mesh");
            SerialFixture.freeObject(list);
            SerializableProxy.cleanupWS(proxy);
        }
    }
}
