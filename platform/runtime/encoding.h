#pragma once
// Type strings: the platform's encoding of a method's result and arguments, and the
// mapping of C++ types onto it for each CPU arch.
#include "object.h"
#include "types.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#pragma GCC visibility push(default)

namespace objc {

struct Selector;
using SEL = const Selector*;

// An interned, normalised type string ("v@:@Q" with offsets, qualifiers and class names
// stripped). Equal strings intern to the same pointer.
using Types = const std::string*;
Types internTypes(std::string_view raw);
std::string normalizeTypes(std::string_view raw);

template <class T> struct Encoding { static_assert(sizeof(T) == 0, "type has no encoding in this runtime"); };

template <const char* A32, const char* A64> struct EncodingPair {
    static constexpr std::string_view e32{A32}, e64{A64};
};

namespace enc {
inline constexpr char v[] = "v", at[] = "@", sel[] = ":", cls[] = "#", c[] = "c", B[] = "B", i[] = "i",
                      I[] = "I", q[] = "q", Q[] = "Q", f[] = "f", d[] = "d", str[] = "*",
                      pt32[] = "{CGPoint=ff}", pt64[] = "{CGPoint=dd}", sz32[] = "{CGSize=ff}",
                      sz64[] = "{CGSize=dd}", rc32[] = "{CGRect={CGPoint=ff}{CGSize=ff}}",
                      rc64[] = "{CGRect={CGPoint=dd}{CGSize=dd}}", rg32[] = "{_NSRange=II}",
                      rg64[] = "{_NSRange=QQ}";
}

template <> struct Encoding<void> : EncodingPair<enc::v, enc::v> {};
template <> struct Encoding<Object*> : EncodingPair<enc::at, enc::at> {};
template <> struct Encoding<Ref<Object>> : EncodingPair<enc::at, enc::at> {};
template <> struct Encoding<Class> : EncodingPair<enc::cls, enc::cls> {};
template <> struct Encoding<SEL> : EncodingPair<enc::sel, enc::sel> {};
template <> struct Encoding<bool> : EncodingPair<enc::c, enc::B> {};
template <> struct Encoding<int> : EncodingPair<enc::i, enc::i> {};
template <> struct Encoding<unsigned> : EncodingPair<enc::I, enc::I> {};
template <> struct Encoding<long> : EncodingPair<enc::i, enc::q> {};
template <> struct Encoding<unsigned long> : EncodingPair<enc::I, enc::Q> {};
template <> struct Encoding<long long> : EncodingPair<enc::q, enc::q> {};
template <> struct Encoding<unsigned long long> : EncodingPair<enc::Q, enc::Q> {};
template <> struct Encoding<double> : EncodingPair<enc::f, enc::d> {};
template <> struct Encoding<const char*> : EncodingPair<enc::str, enc::str> {};
template <> struct Encoding<CGPoint> : EncodingPair<enc::pt32, enc::pt64> {};
template <> struct Encoding<CGSize> : EncodingPair<enc::sz32, enc::sz64> {};
template <> struct Encoding<CGRect> : EncodingPair<enc::rc32, enc::rc64> {};
template <> struct Encoding<NSRange> : EncodingPair<enc::rg32, enc::rg64> {};

// The canonical C++ type a value is passed as in a message: any object pointer or strong
// reference travels as a plain `id`, floats as CGFloat.
template <class T, class = void> struct Canonical { using type = T; };
template <class T>
struct Canonical<T*, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, ClassRecord>>> {
    using type = Object*;
};
template <class T> struct Canonical<Ref<T>> { using type = Object*; };
template <> struct Canonical<std::nullptr_t> { using type = Object*; };
template <> struct Canonical<float> { using type = double; };
template <> struct Canonical<char*> { using type = const char*; };
template <class T> using canonical_t = typename Canonical<std::remove_cvref_t<T>>::type;

template <class T> inline canonical_t<T> canonicalize(T&& v) {
    using C = canonical_t<T>;
    if constexpr (std::is_same_v<C, Object*> && !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>)
        return static_cast<Object*>(v);
    else if constexpr (std::is_same_v<C, Object*>)
        return nullptr;
    else
        return static_cast<C>(v);
}

// The canonical result type: objects come back as strong references.
template <class R> struct CanonicalResult { using type = R; };
template <class T> struct CanonicalResult<Ref<T>> { using type = Ref<Object>; };
template <class T> struct CanonicalResult<T*> {
    static_assert(!std::is_base_of_v<Object, T> || std::is_same_v<T, ClassRecord>,
                  "objects are returned as Ref<>");
    using type = T*;
};

// The identity of an exact C++ signature `R (A...)`. Its address is what the hot paths
// compare; the C++ type it names settles the question when two addresses differ (a module
// linked on its own may carry a copy of its own).
struct SignatureTag {
    const std::type_info* type;
};
// Whether two tags name the same C++ signature.
bool signature_same(const void* tagA, const void* tagB);

// A C++ signature's identity and its type strings for both word sizes.
struct Signature {
    const void* tag; // a SignatureTag
    Types types32;
    Types types64;
    Types typesFor(bool is64) const { return is64 ? types64 : types32; }
};

template <class R, class... A> struct SignatureOf {
    // Constant-initialised: reading it costs no guard.
    static constexpr SignatureTag tag{&typeid(R(*)(A...))};
    static const Signature& get() {
        static const Signature sig{&tag, internTypes(build(false)), internTypes(build(true))};
        return sig;
    }
    static std::string build(bool is64) {
        std::string s;
        s += is64 ? Encoding<R>::e64 : Encoding<R>::e32;
        s += "@:";
        ((s += is64 ? Encoding<A>::e64 : Encoding<A>::e32), ...);
        return s;
    }
};

} // namespace objc

#pragma GCC visibility pop
