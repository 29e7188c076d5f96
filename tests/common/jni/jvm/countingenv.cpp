/*
 * Hands out a JNI environment whose function table forwards to the real JVM, so that code given it
 * runs normally while its calls are tallied. An entry ignores the environment it is passed, finds
 * the active object through one file-wide pointer, counts the call, forwards it to the real table
 * and books the references or pins it affects. Construction registers the object and destruction
 * unregisters it, so the fake environment works only within that lifetime.
 */
#include "countingenv.h"

#include <stdexcept>
#include <type_traits>

namespace {

CountingEnv* current = nullptr;

enum class Effect { plain, makesRef, deletesRef, pins, unpins, cleanup };

template <typename First, typename... Rest>
First firstOf(First first, Rest...)
{
    return first;
}

// The defaulted third parameter exposes the slot's type, from which the specialization deduces the
// result and argument types.
template <auto Slot, Effect effect, typename = decltype(Slot)>
struct Forward;

template <auto Slot, Effect effect, typename R, typename... A>
struct Forward<Slot, effect, R(JNICALL* JNINativeInterface_::*)(JNIEnv*, A...)> {
    static R JNICALL call(JNIEnv*, A... args)
    {
        CountingEnv& counting = CountingEnv::active();
        // Counted ahead of the real call, so a pending exception is one that earlier calls left,
        // not one this call raises.
        counting.countCall(effect == Effect::deletesRef || effect == Effect::unpins || effect == Effect::cleanup);
        JNIEnv* real = counting.real();
        if constexpr (effect == Effect::deletesRef) counting.deleted(firstOf(args...));
        if constexpr (effect == Effect::unpins) counting.released();
        if constexpr (std::is_void_v<R>) {
            (real->functions->*Slot)(real, args...);
        } else {
            R result = (real->functions->*Slot)(real, args...);
            if constexpr (effect == Effect::makesRef) counting.made(result);
            // A null result pinned nothing, so there will be no release to balance it.
            if constexpr (effect == Effect::pins) counting.pinned(result != nullptr);
            return result;
        }
    }
};

#define FORWARD(name, effect) table.name = &Forward<&JNINativeInterface_::name, Effect::effect>::call
#define FORWARD_PRIMITIVE(Type)                          \
    FORWARD(New##Type##Array, makesRef);                 \
    FORWARD(Get##Type##ArrayRegion, plain);              \
    FORWARD(Set##Type##ArrayRegion, plain);              \
    FORWARD(Get##Type##ArrayElements, pins);             \
    FORWARD(Release##Type##ArrayElements, unpins)

// The calls the converters and the class lookup may make; any other call crashes on purpose.
JNINativeInterface_ makeTable()
{
    // Value-initialization leaves each slot without a FORWARD line null.
    JNINativeInterface_ table{};
    FORWARD(GetArrayLength, plain);
    FORWARD(GetObjectArrayElement, makesRef);
    FORWARD(SetObjectArrayElement, plain);
    FORWARD(NewObjectArray, makesRef);
    FORWARD(NewLocalRef, makesRef);
    FORWARD(DeleteLocalRef, deletesRef);
    FORWARD(FindClass, makesRef);
    FORWARD(GetMethodID, plain);
    // The C++ wrapper CallObjectMethod packs its variadic arguments and goes through this slot.
    FORWARD(CallObjectMethodV, makesRef);
    FORWARD(ExceptionCheck, cleanup);
    FORWARD(ExceptionClear, cleanup);
    FORWARD_PRIMITIVE(Boolean);
    FORWARD_PRIMITIVE(Byte);
    FORWARD_PRIMITIVE(Char);
    FORWARD_PRIMITIVE(Short);
    FORWARD_PRIMITIVE(Int);
    FORWARD_PRIMITIVE(Long);
    FORWARD_PRIMITIVE(Float);
    FORWARD_PRIMITIVE(Double);
    FORWARD(GetPrimitiveArrayCritical, pins);
    FORWARD(ReleasePrimitiveArrayCritical, unpins);
    FORWARD(GetStringChars, pins);
    FORWARD(ReleaseStringChars, unpins);
    FORWARD(GetStringUTFChars, pins);
    FORWARD(ReleaseStringUTFChars, unpins);
    FORWARD(GetStringLength, plain);
    FORWARD(GetStringUTFLength, plain);
    FORWARD(NewString, makesRef);
    FORWARD(NewStringUTF, makesRef);
    return table;
}

const JNINativeInterface_ forwardingTable = makeTable();

}  // namespace

CountingEnv::CountingEnv(JNIEnv* real) : real_(real)
{
    // Throws before registering; the destructor does not run for the refused object, so the first
    // one stays active.
    if (current) throw std::logic_error("a counting environment is already active");
    fake_.functions = &forwardingTable;
    current = this;
}

CountingEnv::~CountingEnv() { current = nullptr; }

CountingEnv& CountingEnv::active() { return *current; }

void CountingEnv::countCall(bool cleanup)
{
    ++calls_;
    // Asks the real environment directly, so this check is not itself counted.
    if (!cleanup && real_->ExceptionCheck()) ++callsWhilePending_;
}

void CountingEnv::made(jobject ref)
{
    if (ref) refs_.insert(ref);
}
