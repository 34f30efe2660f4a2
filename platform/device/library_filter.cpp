/*
 * Turns a filter plist into a LibraryFilter and tests processes against it. fromPlist checks each
 * key of the Filter dictionary and stores the lists and version range it finds, each as an
 * optional so that a kind left out stays unset. matches then requires every set kind to match.
 */
#include "device/library_filter.h"

#include "plist/value.hpp"

#include <algorithm>

namespace sim {

namespace {
// Every entry must be a string; the first one that is not fails the whole list, and error names
// the key.
std::optional<std::vector<std::string>> stringList(const plist::Value& v, const std::string& key,
                                                   std::string& error) {
    const plist::Array* a = v.array();
    if (!a) {
        error = "Filter " + key + " is not a list";
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& item : *a) {
        const std::string* s = item.string();
        if (!s) {
            error = "Filter " + key + " holds an entry that is not a string";
            return std::nullopt;
        }
        out.push_back(*s);
    }
    return out;
}

// Accepts a real, an integer that fits either a signed or an unsigned value, or a string that
// parses whole as a number. "3.5" gives 3.5, while "3.5x" stops after 3 of its 4 characters and is
// refused.
std::optional<double> number(const plist::Value& v) {
    if (const double* r = v.real())
        return *r;
    if (const plist::Integer* i = v.integer()) {
        if (auto s = i->signedValue())
            return static_cast<double>(*s);
        if (auto u = i->unsignedValue())
            return static_cast<double>(*u);
    }
    if (const std::string* s = v.string()) {
        try {
            std::size_t used = 0;
            double d = std::stod(*s, &used);
            if (used == s->size())
                return d;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<LibraryFilter> LibraryFilter::fromPlist(const plist::Value& root, std::string& error) {
    LibraryFilter f;
    const plist::Dictionary* top = root.dictionary();
    if (!top) {
        error = "the filter plist's root is not a dictionary";
        return std::nullopt;
    }
    const plist::Value* filterValue = top->find("Filter");
    // With no Filter key the default filter is returned, which matches every process.
    if (!filterValue)
        return f;
    const plist::Dictionary* filter = filterValue->dictionary();
    if (!filter) {
        error = "Filter is not a dictionary";
        return std::nullopt;
    }
    for (const auto& [key, value] : *filter) {
        if (key == "Bundles") {
            if (!(f.bundles_ = stringList(value, key, error)))
                return std::nullopt;
        } else if (key == "Executables") {
            if (!(f.executables_ = stringList(value, key, error)))
                return std::nullopt;
        } else if (key == "Classes") {
            if (!(f.classes_ = stringList(value, key, error)))
                return std::nullopt;
        } else if (key == "CoreFoundationVersion") {
            const plist::Array* a = value.array();
            // lo is read only from a list of one or two entries and hi only from a list of two, so
            // an empty list or one of three leaves lo empty and is refused.
            std::optional<double> lo = a && !a->empty() && a->size() <= 2 ? number((*a)[0]) : std::nullopt;
            std::optional<double> hi = a && a->size() == 2 ? number((*a)[1]) : std::nullopt;
            if (!lo || (a->size() == 2 && !hi)) {
                error = "Filter CoreFoundationVersion is not a list of one or two numbers";
                return std::nullopt;
            }
            f.coreFoundation_ = std::make_pair(*lo, hi);
        } else {
            error = "Filter has the unknown key " + key;
            return std::nullopt;
        }
    }
    return f;
}

bool LibraryFilter::matches(const ProcessTraits& p) const {
    auto anyOf = [](const std::vector<std::string>& list, auto&& pred) {
        return std::any_of(list.begin(), list.end(), pred);
    };
    // A kind that is set and has no matching entry refuses the process, so an empty list never
    // matches.
    if (bundles_ && !anyOf(*bundles_, [&](const std::string& b) {
            return std::find(p.loadedBundles.begin(), p.loadedBundles.end(), b) != p.loadedBundles.end();
        }))
        return false;
    if (executables_ && !anyOf(*executables_, [&](const std::string& e) { return e == p.executableName; }))
        return false;
    // A process with no hasClass function has no classes, so any Classes list refuses it.
    if (classes_ && !anyOf(*classes_, [&](const std::string& c) { return p.hasClass && p.hasClass(c); }))
        return false;
    if (coreFoundation_) {
        const auto& [lo, hi] = *coreFoundation_;
        // The range is half-open: with (1000, 1200), 1199.9 matches and 1200 does not. Without hi,
        // only the lower bound is checked.
        if (p.coreFoundationVersion < lo || (hi && p.coreFoundationVersion >= *hi))
            return false;
    }
    return true;
}

} // namespace sim
