#pragma once
// Members a build of the messenger leaves out. An installed copy names them in its Info.plist
// under "StandInOmit", one string each:
//   "Class"              the whole class (and so every class built on it)
//   "Class selector:"    an instance method
//   "Class +selector"    a class method
//   "Class _variable"    an instance variable
// A member name is matched against methods and variables alike, so "Class _x" leaves out a
// variable "_x" and a method "_x" should both exist.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace messenger {

class Omissions {
  public:
    Omissions() = default;
    static Omissions parse(const std::vector<std::string>& entries);

    bool omitsClass(std::string_view cls) const;
    bool omitsMethod(std::string_view cls, std::string_view selector) const;
    bool omitsClassMethod(std::string_view cls, std::string_view selector) const;
    bool omitsIvar(std::string_view cls, std::string_view ivar) const;
    bool empty() const { return classes_.empty() && members_.empty(); }

  private:
    std::set<std::string, std::less<>> classes_;
    std::set<std::pair<std::string, std::string>, std::less<>> members_;
};

} // namespace messenger
