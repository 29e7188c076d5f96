#include "tqxmesh/nativemodelentityprovider.h"

#include "stubkit/recorder.h"

NativeModelEntityProvider::NativeModelEntityProvider(jobject provider) : javaProvider(provider, false, true)
{
    // The Java object is not recorded: the recorder would keep it reachable.
    tqstub::record("NativeModelEntityProvider::NativeModelEntityProvider", static_cast<const void*>(this));
}
