// The property-list value model: the eight kinds a property list holds, as plain C++ values.
//
// - Dictionary: string keys, kept in insertion order; setting an existing key replaces its value in
//   place. Two dictionaries are equal when they hold the same keys with equal values, whatever the order.
// - Array, String (valid UTF-8), Data (bytes).
// - Integer: any signed 64-bit value, and also the unsigned 64-bit values above INT64_MAX, which the
//   file formats carry; the two ranges never overlap, so every number has one form.
// - Real (double): two NaNs compare equal, so a value that went through a file still equals itself.
// - Boolean.
// - Date: seconds since 2001-01-01T00:00:00Z, the platform's reference date.
// Booleans, integers and reals are distinct kinds: true, 1 and 1.0 are three different values.
//
// Equality walks nested values with an explicit stack; copying and destroying recurse, which is safe
// for every value the readers produce since they bound the nesting depth.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace plist {

class Value;

using Array = std::vector<Value>;
using Data = std::vector<std::uint8_t>;

// A whole number: any int64, or an unsigned 64-bit value that int64 cannot hold.
class Integer {
  public:
    constexpr Integer(std::int64_t value) : bits_(static_cast<std::uint64_t>(value)), large_(false) {}
    static constexpr Integer fromUnsigned(std::uint64_t value) {
        Integer result(static_cast<std::int64_t>(0));
        result.bits_ = value;
        result.large_ = value > static_cast<std::uint64_t>(INT64_MAX);
        return result;
    }

    // True when the value lies above INT64_MAX.
    constexpr bool isLargeUnsigned() const { return large_; }
    // The value as int64, or nothing when it lies above INT64_MAX.
    constexpr std::optional<std::int64_t> signedValue() const {
        if (large_)
            return std::nullopt;
        return static_cast<std::int64_t>(bits_);
    }
    // The value as uint64, or nothing when it is negative.
    constexpr std::optional<std::uint64_t> unsignedValue() const {
        if (!large_ && static_cast<std::int64_t>(bits_) < 0)
            return std::nullopt;
        return bits_;
    }

    friend constexpr bool operator==(Integer, Integer) = default;

  private:
    std::uint64_t bits_;
    bool large_;
};

struct Date {
    double secondsSinceReferenceDate; // since 2001-01-01T00:00:00Z

    friend constexpr bool operator==(Date, Date) = default;
};

class Dictionary {
  public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    std::size_t size() const;
    bool empty() const;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // A new key goes at the end; an existing key keeps its place and takes the new value.
    void set(std::string key, Value value);
    // Removes the key; false when it was not there.
    bool erase(std::string_view key);

    // Entries in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    friend bool operator==(const Dictionary& a, const Dictionary& b);

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

enum class Kind { Dictionary, Array, String, Integer, Real, Boolean, Date, Data };

class Value {
  public:
    Value(Dictionary dictionary) : storage_(std::move(dictionary)) {}
    Value(Array array) : storage_(std::move(array)) {}
    Value(std::string string) : storage_(std::move(string)) {}
    Value(std::string_view string) : storage_(std::string(string)) {}
    Value(const char* string) : storage_(std::string(string)) {}
    Value(Integer integer) : storage_(integer) {}
    Value(Date date) : storage_(date) {}
    Value(Data data) : storage_(std::move(data)) {}
    template <std::same_as<bool> B> Value(B boolean) : storage_(static_cast<bool>(boolean)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I number) : storage_(makeInteger(number)) {}
    template <std::floating_point F> Value(F real) : storage_(static_cast<double>(real)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }

    // Each accessor gives the value when it is of that kind, and nullptr otherwise.
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    Array* array() { return std::get_if<Array>(&storage_); }
    const std::string* string() const { return std::get_if<std::string>(&storage_); }
    const Integer* integer() const { return std::get_if<Integer>(&storage_); }
    const double* real() const { return std::get_if<double>(&storage_); }
    const bool* boolean() const { return std::get_if<bool>(&storage_); }
    const Date* date() const { return std::get_if<Date>(&storage_); }
    const Data* data() const { return std::get_if<Data>(&storage_); }

    friend bool operator==(const Value& a, const Value& b);

  private:
    template <std::integral I> static Integer makeInteger(I number) {
        if constexpr (std::is_signed_v<I>)
            return Integer(static_cast<std::int64_t>(number));
        else
            return Integer::fromUnsigned(static_cast<std::uint64_t>(number));
    }

    // The order of the alternatives follows Kind.
    std::variant<Dictionary, Array, std::string, Integer, double, bool, Date, Data> storage_;
};

// Defined here, where Value is complete.
inline std::size_t Dictionary::size() const {
    return entries_.size();
}
inline bool Dictionary::empty() const {
    return entries_.empty();
}
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return entries_.end();
}

} // namespace plist
