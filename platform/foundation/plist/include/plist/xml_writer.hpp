// Writing property lists in the platform's XML format:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
//   <plist version="1.0">
//   <dict>
//   	<key>name</key>
//   	<string>value</string>
//   </dict>
//   </plist>
//
// One element per line, indented with tabs; empty containers as <dict/> and <array/>; dictionary keys
// sorted byte-wise (code point order), so equal values always give the same file; & < > escaped, and
// control characters not allowed raw as character references; integers in decimal; reals in the
// shortest form that reads back to the same double ("nan", "+infinity", "-infinity" for the special
// ones); dates as "YYYY-MM-DDTHH:MM:SSZ", rounded down to the second and clamped to the years 1 to 9999;
// data as base64 lines at the element's indentation, at most 76 columns counting a tab as 8.
// Text that is not UTF-8, and U+0000, are written as U+FFFD. The writer walks nested values with an
// explicit stack, so no depth is too deep for it.
//
// XML 1.0 allows no control character but tab, line feed and carriage return, even as a character
// reference, nor U+FFFE and U+FFFF: text holding one is written, but strict readers refuse it. Files
// are written with plist::write (plist/writer.hpp), which takes the binary form for such values.
#pragma once

#include "plist/value.hpp"

#include <string>

namespace plist {

std::string writeXML(const Value& root);

} // namespace plist
