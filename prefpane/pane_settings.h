#pragma once
// Settings of the preference bundle: where its link rows lead, the handle its share text names,
// the tweet form the Share button falls back to, and the bundle's place on the device.
namespace brimolt::prefpane {

inline constexpr const char* kBundlePath = "/Library/PreferenceBundles/BrimoltPrefs.bundle";

inline constexpr const char* kMakerHandle = "@dorvanel";
inline constexpr const char* kMakerTwitterPage = "https://twitter.com/dorvanel";
inline constexpr const char* kMakerTeamTwitterPage = "https://twitter.com/dorvanelteam";
inline constexpr const char* kMakerWebSite = "https://dorvanel.com/";
inline constexpr const char* kMakerTeamWebSite = "https://team.dorvanel.com/";
inline constexpr const char* kDonationPage = "https://dorvanel.com/donate";
// Twitter's web form for a new tweet lies at <base>/intent/tweet?text=...
inline constexpr const char* kTweetFormBase = "https://twitter.com";

inline constexpr const char* kColorDomain = "com.dorvanel.brimoltcolor";

} // namespace brimolt::prefpane
