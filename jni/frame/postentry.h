#pragma once

// What the entries of the post-processing classes share: their frame with the area word of each
// call, the data set behind a post data handle, the list of data sets that a CPointer[] becomes
// for one call, the workspaces of new sets and makers, the run handed to the makers, and the
// forwarding of Java arguments to one operation.
#include "frame/callrun.h"
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjarray.h"
#include "frame/xmeshentry.h"

#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"

#include "tqdatacarrier/fwd.h"
#include "tqmesh/fwd.h"
#include "tqpost/fwd.h"
#include "tqpost/postdata.h"

#include <jni.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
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

// A copy of the shared pointer of a post data handle, as a maker receives it: an empty one is
// passed on; a handle without workspace fails with "Internal_error_JNI" (vnjutil).
inline std::shared_ptr<PostData> shareOf(const Frame& frame, jobject handle) { return frame.pointer<PostData>(handle); }

// Gives the empty handle a new workspace, then the object that make returns (a shared pointer)
// inside it; a handle that already holds a workspace keeps it, and the new workspace and object end.
template <typename Make>
void storeNew(JNIEnv* env, jobject handle, Make&& make)
{
    auto workspace = std::make_unique<decltype(make())>();
    *workspace = make();
    vnbase::storeWorkspace(env, handle, std::move(workspace));
}

// The run of an entry that takes a runnable and a run handle: the handle's run bound to the
// runnable, or, for a null handle or one without workspace, a fresh run that reports nowhere.
inline CallRun runOf(JNIEnv* env, jobject runnable, jobject runHandle)
{
    return CallRun(env, runHandle, runnable, false);
}

// Forwarding: each Java argument becomes the operation's parameter at its place, in the order of
// the Java parameters, and the operation's result the Java result.
namespace forwarding {

template <typename... P>
struct Parameters {};

// The result and parameters of a member (the object first) or of a function, and the class of a
// member (void for a function).
template <typename Op>
struct Signature;
template <typename R, typename C, typename... P>
struct Signature<R (C::*)(P...)> {
    using Result = R;
    using Params = Parameters<C&, P...>;
    using Owner = C;
};
template <typename R, typename C, typename... P>
struct Signature<R (C::*)(P...) const> {
    using Result = R;
    using Params = Parameters<const C&, P...>;
    using Owner = C;
};
template <typename R, typename... P>
struct Signature<R (*)(P...)> {
    using Result = R;
    using Params = Parameters<P...>;
    using Owner = void;
};

// An operation whose last parameter is the vector of doubles that it fills, as one that returns
// that vector.
template <auto op>
struct Filling {
    template <typename... A>
    std::vector<double> operator()(A&... args) const
    {
        std::vector<double> out;
        op(args..., out);
        return out;
    }
};

// The parameters of a pack without its last.
template <typename Done, typename... Rest>
struct DropLast;
template <typename... Done, typename Last>
struct DropLast<Parameters<Done...>, Last> {
    using type = Parameters<Done...>;
};
template <typename... Done, typename Next, typename... Rest>
struct DropLast<Parameters<Done...>, Next, Rest...> : DropLast<Parameters<Done..., Next>, Rest...> {};

template <typename... P, void (*op)(P...)>
struct Signature<Filling<op>> {
    using Result = std::vector<double>;
    using Params = typename DropLast<Parameters<>, P...>::type;
    using Owner = void;
};

template <typename P>
using Native = std::remove_cvref_t<P>;

template <typename T>
inline constexpr bool isMaker = std::is_same_v<T, PostIsoMaker> || std::is_same_v<T, PostFlowMaker> ||
                                std::is_same_v<T, PostAberrationMaker> || std::is_same_v<T, PostSpotDiagramMaker>;

// The objects of handles that an operation takes by reference.
template <typename T>
inline constexpr bool isHandleObject =
    std::is_same_v<T, PostData> || std::is_same_v<T, vnbase::Prop> || std::is_same_v<T, Mesh> || isMaker<T>;

template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// A data set, property set or mesh stays the handle's own object; every other argument is a
// local value.
template <typename P>
using Held = std::conditional_t<isHandleObject<Native<P>>, P, Native<P>>;

template <typename Expected, typename Java>
constexpr void requireJava()
{
    static_assert(std::is_same_v<Expected, Java>, "the Java parameter does not fit the operation's parameter");
}

// One flag per Java element, true for a non-zero one; a null array gives no flags.
inline std::vector<bool> flagsOf(JNIEnv* env, jbooleanArray java)
{
    const auto bytes = fromJava<std::vector<unsigned char>>(env, java);
    std::vector<bool> flags(bytes.size(), false);
    for (std::size_t k = 0; k < bytes.size(); ++k) flags[k] = bytes[k] != 0;
    return flags;
}

// The operation's parameter P made from the Java argument: a handle's data set, property set, mesh
// or maker (a handle without one refused), a copy of a handle's shared pointer (an empty data set
// or mesh refused, a carrier as it is, and so is a data set handed to a maker of class Owner), a
// String as a wide string (null empty), a boolean tested for non-zero, an int or double as it
// comes, a boolean[] as flags and any other array through its converter (a null array empty).
template <typename P, typename Owner, typename Java>
decltype(auto) nativeArg(const Frame& frame, Java java)
{
    using T = Native<P>;
    if constexpr (isHandleObject<T>) {
        requireJava<jobject, Java>();
        return static_cast<P>(frame.object<T>(java));
    } else if constexpr (IsShared<T>::value) {
        requireJava<jobject, Java>();
        using Object = typename T::element_type;
        if constexpr (std::is_same_v<Object, vndatacarrier::PostDataObject> || isMaker<Owner>)
            return T(frame.pointer<Object>(java));
        else
            return T(frame.required<Object>(java));
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        requireJava<jstring, Java>();
        std::wstring text;
        vnbase::jStr2CppWStr(frame.env, java, text);
        return text;
    } else if constexpr (std::is_same_v<T, bool>) {
        requireJava<jboolean, Java>();
        return java != JNI_FALSE;
    } else if constexpr (std::is_same_v<T, int>) {
        requireJava<jint, Java>();
        return static_cast<int>(java);
    } else if constexpr (std::is_same_v<T, double>) {
        requireJava<jdouble, Java>();
        return static_cast<double>(java);
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        requireJava<jbooleanArray, Java>();
        return flagsOf(frame.env, java);
    } else {
        return fromJava<T>(frame.env, java);
    }
}

template <typename Op, typename... P, typename... Java>
decltype(auto) callWith(const Frame& frame, Op op, Parameters<P...>, Java... java)
{
    static_assert(sizeof...(P) == sizeof...(Java), "one Java argument per parameter of the operation");
    std::tuple<Held<P>...> args{nativeArg<P, typename Signature<Op>::Owner>(frame, java)...};
    return std::apply([&](auto&... arg) -> typename Signature<Op>::Result { return std::invoke(op, arg...); }, args);
}

inline jint javaResult(JNIEnv*, int value) { return value; }
inline jdoubleArray javaResult(JNIEnv* env, const std::vector<double>& values) { return toJavaNew(env, values); }
inline jobjectArray javaResult(JNIEnv* env, const std::vector<std::vector<double>>& rows) { return toJavaNew(env, rows); }

template <typename R>
struct JavaResult {
    using type = decltype(javaResult(nullptr, std::declval<R>()));
};
template <>
struct JavaResult<void> {
    using type = void;
};

}  // namespace forwarding

// The selected overload of a member of PostData.
template <typename F>
constexpr F PostData::*overload(F PostData::*op)
{
    return op;
}

// Runs op in the frame of the site with the Java arguments made into its parameters (for a
// member of PostData the first is the data set's handle; a static operation takes them as they
// come, and a Filling one no argument for its result vector), converted in their order, and
// returns its result for Java; a failure returns 0 or null.
template <typename Op, typename... Java>
auto forward(JNIEnv* env, const vnbase::JniSite& site, Op op, Java... java)
{
    using Signature = forwarding::Signature<Op>;
    using Result = typename forwarding::JavaResult<typename Signature::Result>::type;
    return entry<Result>(env, site, [&](const Frame& frame) -> Result {
        if constexpr (std::is_void_v<Result>) {
            forwarding::callWith(frame, op, typename Signature::Params{}, java...);
        } else {
            return forwarding::javaResult(env, forwarding::callWith(frame, op, typename Signature::Params{}, java...));
        }
    });
}

// The entries of one source file, whose sites carry its name and the keys of their area word,
// "xmesh_processing" unless given.
struct Source {
    const char* file;
    vnbase::JniKeys area = keys::xmesh;

    constexpr vnbase::JniSite site(int line) const { return {file, line, area}; }

    // forward at the entry's line.
    template <typename Op, typename... Java>
    auto forward(JNIEnv* env, int line, Op op, Java... java) const
    {
        return post::forward(env, site(line), op, java...);
    }

    // Makes a Maker over a share of the data set of d, constructed from the share and args, as the
    // new workspace of h; a handle that holds one keeps it and the new maker ends.
    template <typename Maker, typename... Args>
    void makeOver(JNIEnv* env, int line, jobject h, jobject d, const Args&... args) const
    {
        entry<void>(env, site(line), [&](const Frame& frame) {
            const std::shared_ptr<PostData> data = shareOf(frame, d);
            storeNew(env, h, [&] { return std::make_shared<Maker>(data, args...); });
        });
    }

    // Frees the workspace of a handle of a T, if any, and sets its "peer" to 0, also for a handle
    // without workspace.
    template <typename T>
    void cleanup(JNIEnv* env, int line, jobject handle) const
    {
        entry<void>(env, site(line), [&](const Frame&) { xmesh::cleanup<T>(env, handle); });
    }
};

}  // namespace tqjni::post

// The data sets of a CPointer[] in its order, shared with the handles: an element without
// workspace gives an empty pointer, a null array an empty list; a null element fails with
// "JNI_exception" (vnjarray), the list kept as far as it got.
inline void toCpp(JNIEnv* env, const jobjectArray& handles, std::vector<std::shared_ptr<PostData>>& out)
{
    toCpp<PostData>(env, handles, out);
}
