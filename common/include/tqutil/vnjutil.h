#pragma once

#include "tqutil/exception.h"
#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <jni.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vnbase {

// Key of an exception raised because a JNI call failed; a Java exception is normally pending.
TQUTIL_API extern const std::string JNI_exception;

// Handles: the long field "peer" of CPointer holds the address of a heap HandleWorkspace, which
// owns the handle's object and knows the type it was made for. Reading a workspace as another
// type is refused with "Internal_error_JNI", as is a null handle for getWsPtr and setWsPtr, and
// every handle operation before initIDs cached the field.
class TQUTIL_API HandleWorkspace {
public:
    HandleWorkspace() = default;
    HandleWorkspace(const HandleWorkspace&) = delete;
    HandleWorkspace& operator=(const HandleWorkspace&) = delete;
    virtual ~HandleWorkspace();

    virtual const std::type_info& type() const noexcept = 0;
    virtual void* object() noexcept = 0;

    // The view of a workspace holding a std::shared_ptr<T> with T a Serializable: the object as a
    // Serializable; false for any other workspace.
    virtual bool serializable(std::shared_ptr<Serializable>& out) const;
    // Re-points such a workspace at object; false when object is not a T or the workspace holds
    // no shared pointer to a Serializable.
    virtual bool holdSerializable(const std::shared_ptr<Serializable>& object);
};

namespace detail {
// A shared pointer to a Serializable; by pointer conversion, so that a type only declared where
// the workspace is made counts as none.
template <typename W>
inline constexpr bool isSharedSerializable = false;
template <typename T>
inline constexpr bool isSharedSerializable<std::shared_ptr<T>> = std::is_convertible_v<T*, Serializable*>;
}  // namespace detail

template <typename W>
class OwnedWorkspace final : public HandleWorkspace {
public:
    explicit OwnedWorkspace(std::unique_ptr<W> object) : object_(std::move(object)) {}

    const std::type_info& type() const noexcept override { return typeid(W); }
    void* object() noexcept override { return object_.get(); }

    bool serializable([[maybe_unused]] std::shared_ptr<Serializable>& out) const override
    {
        if constexpr (sharesSerializable) out = *object_;
        return sharesSerializable;
    }
    bool holdSerializable([[maybe_unused]] const std::shared_ptr<Serializable>& object) override
    {
        if constexpr (sharesSerializable) {
            using T = typename W::element_type;
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
            if (object && !typed) return false;
            *object_ = std::move(typed);
        }
        return sharesSerializable;
    }

private:
    static constexpr bool sharesSerializable = detail::isSharedSerializable<W>;

    std::unique_ptr<W> object_;
};

TQUTIL_API void initIDs(JNIEnv* env);
TQUTIL_API void setWsPtr(JNIEnv* env, jobject handle, HandleWorkspace* workspace);
// The workspace's object; a handle without workspace or with one of another type is refused.
TQUTIL_API void* getWsPtr(JNIEnv* env, jobject handle, const std::type_info& type);
// The same, but null for a null handle or one without workspace.
TQUTIL_API void* getWsPtrOrNull(JNIEnv* env, jobject handle, const std::type_info& type);
TQUTIL_API HandleWorkspace* getWsPtrOrNull(JNIEnv* env, jobject handle);
TQUTIL_API void setNullWsPtr(JNIEnv* env, jobject handle);
// Frees the handle's workspace of that type, if any, and clears "peer".
TQUTIL_API void freeWsPtr(JNIEnv* env, jobject handle, const std::type_info& type);

// The object of a workspace made by storeWorkspace, checked to be a W.
template <typename W>
W& workspaceOf(JNIEnv* env, jobject handle)
{
    return *static_cast<W*>(getWsPtr(env, handle, typeid(W)));
}

template <typename W>
W* workspaceOrNull(JNIEnv* env, jobject handle)
{
    return static_cast<W*>(getWsPtrOrNull(env, handle, typeid(W)));
}

// Gives the handle a new workspace owning object; if the handle is refused, the object is freed
// and the handle keeps what it had.
template <typename W>
void storeWorkspace(JNIEnv* env, jobject handle, std::unique_ptr<W> object)
{
    auto workspace = std::make_unique<OwnedWorkspace<W>>(std::move(object));
    setWsPtr(env, handle, workspace.get());
    workspace.release();
}

// Frees the handle's workspace, if any, and clears "peer"; a second call does nothing more. A
// workspace of another type is refused and kept.
template <typename W>
void freeWorkspace(JNIEnv* env, jobject handle)
{
    freeWsPtr(env, handle, typeid(W));
}

// The shared pointer of a handle made by storeNewWorkspace with the same T.
template <typename T>
std::shared_ptr<T>& getWorkspace(JNIEnv* env, jobject handle)
{
    return workspaceOf<std::shared_ptr<T>>(env, handle);
}

// Gives the handle a new workspace holding its own share of object.
template <typename T>
void storeNewWorkspace(JNIEnv* env, jobject handle, std::shared_ptr<T> object)
{
    storeWorkspace(env, handle, std::make_unique<std::shared_ptr<T>>(std::move(object)));
}

template <typename T>
void cleanupWorkspace(JNIEnv* env, jobject handle)
{
    freeWorkspace<std::shared_ptr<T>>(env, handle);
}

// The object of any handle whose workspace is a shared pointer to a Serializable (of any derived
// type); other handles are refused. The OrNull form gives an empty pointer for a null handle or
// one without workspace.
TQUTIL_API std::shared_ptr<Serializable> getSerializable(JNIEnv* env, jobject handle);
TQUTIL_API std::shared_ptr<Serializable> getSerializableOrNull(JNIEnv* env, jobject handle);
// Re-points such a handle at object, which must be of the handle's type (any for a handle made for
// Serializable itself); otherwise the handle is refused and keeps its object.
TQUTIL_API void setSerializable(JNIEnv* env, jobject handle, std::shared_ptr<Serializable> object);

// The shared pointer of a handle, read (share) or re-pointed (repoint): for Serializable any
// handle of a Serializable, for other types handles made for exactly that type.
template <typename T>
std::shared_ptr<T> shareOrNull(JNIEnv* env, jobject handle)
{
    if constexpr (std::is_same_v<T, Serializable>) {
        return getSerializableOrNull(env, handle);
    } else {
        auto* shared = workspaceOrNull<std::shared_ptr<T>>(env, handle);
        return shared ? *shared : std::shared_ptr<T>();
    }
}

template <typename T>
void repoint(JNIEnv* env, jobject handle, std::shared_ptr<T> object)
{
    if constexpr (std::is_same_v<T, Serializable>)
        setSerializable(env, handle, std::move(object));
    else
        getWorkspace<T>(env, handle) = std::move(object);
}

// The class loader through which the system's Java classes are found.
TQUTIL_API void setLoader(JNIEnv* env, jobject loader);
// A local reference to the class (name with '/'), or null; leaves no exception of its own pending.
TQUTIL_API jclass findClass(JNIEnv* env, const std::string& name);

// Raises e in Java as one VnNativeException carrying every level; a Java exception that is
// already pending passes through unchanged.
TQUTIL_API void throwException(JNIEnv* env, Exception e);

// Deletes one local reference when the scope ends.
struct LocalRefGuard {
    JNIEnv* env;
    jobject ref;

    LocalRefGuard(JNIEnv* e, jobject r) : env(e), ref(r) {}
    LocalRefGuard(const LocalRefGuard&) = delete;
    LocalRefGuard& operator=(const LocalRefGuard&) = delete;
    ~LocalRefGuard() { releaseLocalRef(); }
    void releaseLocalRef() noexcept
    {
        if (env && ref) env->DeleteLocalRef(ref);
        ref = nullptr;
    }
    // Hands the reference to the caller; the guard then deletes nothing.
    jobject take() noexcept { return std::exchange(ref, nullptr); }
};

// Where building an object array reports a failed lookup of its element class and a failed
// creation of the array.
struct ObjectArraySites {
    const char* file;
    int noClassLine;
    int noArrayLine;
    const char* noArrayKey;
};

// A new Java array of n null elements of elementClass, whose reference it deletes.
inline jobjectArray newNullObjectArray(JNIEnv* env, jclass elementClass, jsize n, const ObjectArraySites& sites)
{
    LocalRefGuard classRef(env, elementClass);
    if (!elementClass) throw Exception(sites.file, sites.noClassLine, JNI_exception);
    const jobjectArray array = env->NewObjectArray(n, elementClass, nullptr);
    if (!array) throw Exception(sites.file, sites.noArrayLine, sites.noArrayKey);
    return array;
}

// Stores the new local reference makeElement(i) at index i of the first n elements of the array,
// deleting each once stored.
template <typename MakeElement>
void fillObjectArray(JNIEnv* env, jobjectArray array, jsize n, MakeElement&& makeElement)
{
    for (jsize i = 0; i < n; ++i) {
        LocalRefGuard element(env, makeElement(i));
        env->SetObjectArrayElement(array, i, element.ref);
    }
}

// A new Java array of n elements of elementClass, whose reference it deletes; element i is the
// new local reference makeElement(i), deleted once stored. Nothing is left behind on failure.
template <typename MakeElement>
jobjectArray newObjectArray(JNIEnv* env, jclass elementClass, jsize n, const ObjectArraySites& sites,
                            MakeElement&& makeElement)
{
    LocalRefGuard array(env, newNullObjectArray(env, elementClass, n, sites));
    fillObjectArray(env, static_cast<jobjectArray>(array.ref), n, std::forward<MakeElement>(makeElement));
    return static_cast<jobjectArray>(array.take());
}

}  // namespace vnbase
