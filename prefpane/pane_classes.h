#pragma once
// The bundle's classes, defined in the running process's runtime when the Settings application
// loads the bundle:
//   BrimoltPrefsListController     the first pane (list "BrimoltPrefs", version "1.2-2"): the
//                                  theme, its colours through the colour picker, the font size
//                                  and the launch password;
//   BrimoltPrefsTwoListController  the second pane (list "BrimoltPrefsTwo", version "1.1-3"):
//                                  the messenger copies the suite serves and its features;
//   BrimoltBannerCell, BannerCellTwo  the group header views showing the bundle's images;
//   WASwitchTableCell              a switch row whose switch takes the colour its identifier
//                                  names.
namespace brimolt::prefpane {

void definePaneClasses();
void defineHeaderCellClasses();
void defineSwitchCellClass();

} // namespace brimolt::prefpane
