#include "tqutil/synchronize.h"

#include <gtest/gtest.h>

// Without an environment a guard takes no monitor, whatever the object.
TEST(Synchronize, NullEnvironmentDoesNothing)
{
    int object = 0;
    for (jobject obj : {static_cast<jobject>(nullptr), reinterpret_cast<jobject>(&object)}) {
        vnutil::Synchronize outer(nullptr, obj);
        vnutil::Synchronize inner(nullptr, obj);
    }
}
