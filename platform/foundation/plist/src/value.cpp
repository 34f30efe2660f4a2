/*
 * Holds Dictionary's insertion-ordered storage and the deep equality of values and dictionaries. A
 * Dictionary keeps entries_ as a vector in insertion order and index_ mapping each key to its
 * position there; set, erase and find keep the two in step. Equality runs through EqualityWalk,
 * which pushes pairs of children onto a vector and compares them one at a time, so deeply nested
 * values do not deepen the call stack. Dictionaries are compared by key, whatever their order;
 * arrays are compared position by position.
 */
#include "plist/value.hpp"

#include <cmath>

namespace plist {

namespace {

// Compares two values without recursion: pairs still to compare wait on an explicit stack.
class EqualityWalk {
  public:
    // A fresh walk per comparison, so pending_ starts empty.
    bool run(const Value& a, const Value& b) {
        pending_.emplace_back(&a, &b);
        return drain();
    }

    bool run(const Dictionary& a, const Dictionary& b) {
        if (!pushEntries(a, b))
            return false;
        return drain();
    }

  private:
    bool drain() {
        while (!pending_.empty()) {
            // Pairs are taken last-in first-out; the first mismatch ends the walk and the
            // remaining pairs are dropped with the walker.
            auto [a, b] = pending_.back();
            pending_.pop_back();
            if (!compareOne(*a, *b))
                return false;
        }
        return true;
    }

    bool compareOne(const Value& a, const Value& b) {
        if (a.kind() != b.kind())
            return false;
        switch (a.kind()) {
        case Kind::Dictionary:
            // Children are only queued here; this fails early only on a size difference or a
            // missing key.
            return pushEntries(*a.dictionary(), *b.dictionary());
        case Kind::Array: {
            const Array& left = *a.array();
            const Array& right = *b.array();
            if (left.size() != right.size())
                return false;
            for (std::size_t i = 0; i < left.size(); ++i)
                pending_.emplace_back(&left[i], &right[i]);
            return true;
        }
        case Kind::String:
            return *a.string() == *b.string();
        case Kind::Integer:
            return *a.integer() == *b.integer();
        case Kind::Real: {
            double x = *a.real();
            double y = *b.real();
            // Two NaNs count as equal, so a value holding NaN equals itself; 0.0 and -0.0 are
            // equal through ==.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Kind::Boolean:
            return *a.boolean() == *b.boolean();
        case Kind::Date:
            return *a.date() == *b.date();
        case Kind::Data:
            return *a.data() == *b.data();
        }
        // Reached only for a kind outside the cases above.
        return false;
    }

    // Equal sizes plus every key of a found in b mean the key sets match, since set never stores a
    // key twice; entry order is not compared.
    bool pushEntries(const Dictionary& a, const Dictionary& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a) {
            const Value* other = b.find(key);
            if (other == nullptr)
                return false;
            pending_.emplace_back(&value, other);
        }
        return true;
    }

    std::vector<std::pair<const Value*, const Value*>> pending_;
};

} // namespace

// For a repeated key, the later value replaces the earlier one, which keeps its first position.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries)
        set(entry.first, entry.second);
}

const Value* Dictionary::find(std::string_view key) const {
    auto found = index_.find(key);
    // The pointer goes into entries_, so adding a key (which can grow the vector) or erasing one
    // can leave it dangling.
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

Value* Dictionary::find(std::string_view key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

void Dictionary::set(std::string key, Value value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
        entries_[found->second].second = std::move(value);
        return;
    }
    // index_ gets its key before the key is moved into the new entry on the next line.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

bool Dictionary::erase(std::string_view key) {
    auto found = index_.find(key);
    if (found == index_.end())
        return false;
    std::size_t position = found->second;
    index_.erase(found);
    // Later entries shift down one place, so each of their indexes is rewritten: erasing b from a,
    // b, c moves c from 2 to 1.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < entries_.size(); ++i)
        index_.find(entries_[i].first)->second = i;
    return true;
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    return EqualityWalk().run(a, b);
}

bool operator==(const Value& a, const Value& b) {
    return EqualityWalk().run(a, b);
}

} // namespace plist
