#pragma once
// How a value of a C++ type lies in an instance variable on the runtime's processor: its type
// string, its width and its bytes. A BOOL takes one byte; NSInteger, NSUInteger and CGFloat
// four bytes on 32-bit processors and eight on 64-bit ones; CGPoint, CGSize and CGRect are
// made of CGFloat members and NSRange of NSUInteger ones, each in its processor's width.
#include "encoding.h"
#include "types.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace objc {

template <class T> struct IvarLayout {
    static_assert(sizeof(T) == 0, "no instance-variable layout for this type");
};
template <class E, std::size_t N> struct IvarElements {
    using Element = E;
    static constexpr std::size_t count = N;
};
template <> struct IvarLayout<BOOL> : IvarElements<BOOL, 1> {};
template <> struct IvarLayout<NSInteger> : IvarElements<NSInteger, 1> {};
template <> struct IvarLayout<NSUInteger> : IvarElements<NSUInteger, 1> {};
template <> struct IvarLayout<CGFloat> : IvarElements<CGFloat, 1> {};
template <> struct IvarLayout<CGPoint> : IvarElements<CGFloat, 2> {};
template <> struct IvarLayout<CGSize> : IvarElements<CGFloat, 2> {};
template <> struct IvarLayout<CGRect> : IvarElements<CGFloat, 4> {};
template <> struct IvarLayout<NSRange> : IvarElements<NSUInteger, 2> {};

// The type string of a variable holding a T.
template <class T> constexpr std::string_view ivarTypes(bool is64) {
    return is64 ? Encoding<T>::e64 : Encoding<T>::e32;
}

// The bytes a variable holding a T takes.
template <class T> constexpr std::size_t ivarSize(bool is64) {
    using E = typename IvarLayout<T>::Element;
    std::size_t width = std::is_same_v<E, BOOL> ? 1 : is64 ? 8 : 4;
    return width * IvarLayout<T>::count;
}

namespace ivar_detail {

template <class Narrow, class Wide, class E> E loadElement(const std::byte* at, bool is64) {
    if (is64) {
        Wide v;
        std::memcpy(&v, at, sizeof v);
        return static_cast<E>(v);
    }
    Narrow v;
    std::memcpy(&v, at, sizeof v);
    return static_cast<E>(v);
}

template <class Narrow, class Wide, class E> void storeElement(std::byte* at, bool is64, E value) {
    if (is64) {
        auto v = static_cast<Wide>(value);
        std::memcpy(at, &v, sizeof v);
        return;
    }
    auto v = static_cast<Narrow>(value);
    std::memcpy(at, &v, sizeof v);
}

template <class E> E load(const std::byte* at, bool is64) {
    if constexpr (std::is_same_v<E, BOOL>)
        return std::to_integer<unsigned char>(*at) != 0;
    else if constexpr (std::is_same_v<E, NSInteger>)
        return loadElement<std::int32_t, std::int64_t, E>(at, is64);
    else if constexpr (std::is_same_v<E, NSUInteger>)
        return loadElement<std::uint32_t, std::uint64_t, E>(at, is64);
    else
        return loadElement<float, double, E>(at, is64);
}

template <class E> void store(std::byte* at, bool is64, E value) {
    if constexpr (std::is_same_v<E, BOOL>)
        *at = std::byte{value ? std::uint8_t{1} : std::uint8_t{0}};
    else if constexpr (std::is_same_v<E, NSInteger>)
        storeElement<std::int32_t, std::int64_t>(at, is64, value);
    else if constexpr (std::is_same_v<E, NSUInteger>)
        storeElement<std::uint32_t, std::uint64_t>(at, is64, value);
    else
        storeElement<float, double>(at, is64, value);
}

} // namespace ivar_detail

// Reads the T that a variable holds at `cell`.
template <class T> T ivarLoad(const std::byte* cell, bool is64) {
    using L = IvarLayout<T>;
    using E = typename L::Element;
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == sizeof(E) * L::count);
    std::array<E, L::count> elements;
    const std::size_t width = ivarSize<T>(is64) / L::count;
    for (std::size_t i = 0; i < L::count; ++i)
        elements[i] = ivar_detail::load<E>(cell + i * width, is64);
    return std::bit_cast<T>(elements);
}

// Writes `value` into the variable at `cell`.
template <class T> void ivarStore(std::byte* cell, bool is64, const T& value) {
    using L = IvarLayout<T>;
    using E = typename L::Element;
    auto elements = std::bit_cast<std::array<E, L::count>>(value);
    const std::size_t width = ivarSize<T>(is64) / L::count;
    for (std::size_t i = 0; i < L::count; ++i)
        ivar_detail::store<E>(cell + i * width, is64, elements[i]);
}

} // namespace objc
