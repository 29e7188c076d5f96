#pragma once

#include <type_traits>

// Bit operators for the scoped enumerations that are bit sets; a type opts in by
// specialising DEBitFlags.
template <typename E>
struct DEBitFlags : std::false_type {};

template <typename E>
concept DEBitFlagEnum = DEBitFlags<E>::value;

template <DEBitFlagEnum E>
constexpr E operator|(E a, E b)
{
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(a) | static_cast<std::underlying_type_t<E>>(b));
}

template <DEBitFlagEnum E>
constexpr E operator&(E a, E b)
{
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(a) & static_cast<std::underlying_type_t<E>>(b));
}

template <DEBitFlagEnum E>
constexpr E operator^(E a, E b)
{
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(a) ^ static_cast<std::underlying_type_t<E>>(b));
}

template <DEBitFlagEnum E>
constexpr E operator~(E a)
{
    return static_cast<E>(~static_cast<std::underlying_type_t<E>>(a));
}

template <DEBitFlagEnum E>
constexpr E& operator|=(E& a, E b)
{
    return a = a | b;
}

template <DEBitFlagEnum E>
constexpr E& operator&=(E& a, E b)
{
    return a = a & b;
}

// At least one bit of mask is set in value.
template <DEBitFlagEnum E>
constexpr bool hasAnyBit(E value, E mask)
{
    return static_cast<std::underlying_type_t<E>>(value & mask) != 0;
}

// Every bit of mask is set in value.
template <DEBitFlagEnum E>
constexpr bool hasAllBits(E value, E mask)
{
    return (value & mask) == mask;
}
