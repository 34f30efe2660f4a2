#pragma once
// Uniform type identifiers: the type of a file name extension or MIME type, and the tree of
// types each conforms to (public.mp3 conforms to public.audio, which conforms to
// public.audiovisual-content, public.content and, as a file type, public.data).
//
// Tags compare without case, as the platform's declared types do. A tag no declared type has
// gets a dynamic identifier ("dyn.a..."), derived from the tag class and the tag, that
// conforms to public.data (for file name extensions) and to nothing else.
#include "corefoundation/cf_string.h"

#include <optional>
#include <string>
#include <string_view>

namespace mobilecoreservices {

inline constexpr const char* kFilenameExtensionTagClass = "public.filename-extension";
inline constexpr const char* kMIMETypeTagClass = "public.mime-type";

// The preferred identifier of a tag of a tag class; a dynamic identifier when no declared type
// has the tag, and an empty string for an empty tag or an unknown tag class.
std::string preferredIdentifierForTag(std::string_view tagClass, std::string_view tag);
// Whether `type` is `ancestor` or conforms to it through the declared tree.
bool conformsTo(std::string_view type, std::string_view ancestor);
// The preferred tag of a declared type in a tag class ("mp3" for public.mp3).
std::optional<std::string> preferredTag(std::string_view type, std::string_view tagClass);

} // namespace mobilecoreservices

// The platform's functions, spelled as in MobileCoreServices. Identifiers are NSStrings of
// the running process; the Create and Copy functions hand back a new string.
CFStringRef kUTTagClassFilenameExtensionValue();
CFStringRef kUTTagClassMIMETypeValue();
#define kUTTagClassFilenameExtension (::kUTTagClassFilenameExtensionValue())
#define kUTTagClassMIMEType (::kUTTagClassMIMETypeValue())
objc::Ref<> UTTypeCreatePreferredIdentifierForTag(CFStringRef tagClass, CFStringRef tag,
                                                  CFStringRef conformingTo);
objc::Ref<> UTTypeCopyPreferredTagWithClass(CFStringRef type, CFStringRef tagClass);
bool UTTypeConformsTo(CFStringRef type, CFStringRef conformsTo);
bool UTTypeEqual(CFStringRef a, CFStringRef b);
