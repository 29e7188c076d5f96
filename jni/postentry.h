#pragma once

// What the entries of the post-processing classes share: their frame with the area word of each
// call, the data set behind a post data handle, the list of data sets that a CPointer[] becomes
// for one call, and the run handed to the makers.
#include "callrun.h"
#include "jnientry.h"
#include "vnjarray.h"
#include "xmeshentry.h"

#include "tqpost/postdata.h"

#include <jni.h>

#include <memory>
#include <utility>
#include <vector>

namespace tqjni::post {

// The out-of-memory and internal-error keys of the two area words.
namespace keys {
inline constexpr vnbase::JniKeys xmesh = xmesh::keys::xmesh;
inline constexpr vnbase::JniKeys post{"Out_of_memory_post_processing", "Internal_error_post_processing"};
}  // namespace keys

using xmesh::Frame;

// Runs body(frame) in the entry frame of the site, whose keys carry the area word; no guard.
template <typename Result, typename Body>
Result entry(JNIEnv* env, const vnbase::JniSite& site, Body&& body)
{
    return xmesh::entry<Result>(env, site, xmesh::Guard::none, std::forward<Body>(body));
}

// The data set behind a post data handle; a handle without workspace fails with
// "Internal_error_JNI" (vnjutil), one whose workspace holds no data set with the same key at the
// frame's site.
inline PostData& dataOf(const Frame& frame, jobject handle) { return frame.object<PostData>(handle); }

// The run of an entry that takes a runnable and a run handle: the handle's run bound to the
// runnable, or, for a null handle or one without workspace, a fresh run that reports nowhere.
inline CallRun runOf(JNIEnv* env, jobject runnable, jobject runHandle)
{
    return CallRun(env, runHandle, runnable, false);
}

}  // namespace tqjni::post

// The data sets of a CPointer[] in its order, shared with the handles: an element without
// workspace gives an empty pointer, a null array an empty list; a null element fails with
// "JNI_exception" (vnjarray), the list kept as far as it got.
inline void toCpp(JNIEnv* env, const jobjectArray& handles, std::vector<std::shared_ptr<PostData>>& out)
{
    toCpp<PostData>(env, handles, out);
}
