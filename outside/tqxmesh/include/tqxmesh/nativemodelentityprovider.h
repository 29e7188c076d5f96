#pragma once

#include "tqxmesh/export.h"

#include "tqutil/vmobj.h"

#include <jni.h>

// The Java object through which the library reaches the model entities of the Java side, held as
// a strong, owning global reference; the reference is deleted with the provider, on any thread.
class TQXMESH_API NativeModelEntityProvider {
public:
    // A null javaProvider gives an empty reference.
    explicit NativeModelEntityProvider(jobject javaProvider);

    JGlobalRef javaProvider;
};
