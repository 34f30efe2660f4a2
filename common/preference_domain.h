#pragma once
// A settings file /var/mobile/Library/Preferences/<domain>.plist (a property-list dictionary)
// together with its Darwin notification "<domain>.preferences-changed".
#include "common/suite.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace brimolt {

// One whole reading of a domain's file. A file that is missing, unreadable or whose root is
// not a dictionary reads as if every key were missing.
class PreferenceReading {
  public:
    explicit PreferenceReading(Ref<> dictionary) : dictionary_(std::move(dictionary)) {}

    // Whether the file read as a dictionary.
    bool readable() const { return static_cast<bool>(dictionary_); }
    // A property-list boolean as stored, a number non-zero meaning on; missing, or of a kind
    // that has no boolean reading (a string, a date, ...), reads as off.
    bool boolean(const char* key) const;
    // A number's integer value; missing or not a number reads as 0.
    NSInteger number(const char* key) const;
    // A string, or nil when missing or of another kind.
    Ref<> string(const char* key) const;
    id dictionary() const { return dictionary_.get(); }

  private:
    Ref<> value(const char* key) const;
    Ref<> dictionary_;
};

class PreferenceDomain {
  public:
    explicit PreferenceDomain(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::string path() const { return "/var/mobile/Library/Preferences/" + name_ + ".plist"; }
    std::string notificationName() const { return name_ + ".preferences-changed"; }

    // Loads the whole file anew.
    PreferenceReading read() const;
    // Writes the file anew, atomically, holding exactly these values; answers whether the
    // write succeeded.
    bool write(id dictionary) const;

  private:
    std::string name_;
};

} // namespace brimolt
