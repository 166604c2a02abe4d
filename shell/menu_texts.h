// Every menu text of the main program, as MenuText strings in CP437: the two menu bars, the
// pull-down menus with their variants, the Tabellen menu built from its current marks, and the
// option dialogs. The menus that run them are in main_menus.*.
#pragma once

#include <string>

namespace zk::menus {

std::string BarText(bool loaded);  // padded so that the visible bar is exactly 80 columns

std::string UmgebungText(bool loaded, int level);
std::string SubprozessText();
// The Protokoll menu of Umgebung: "Protokoll #anzeigen", "Protokoll #schreiben (.txt)",
// "#R-Skript schreiben (.R)", "Rotations#matrix als Sub-Analyse".
std::string ProtokollText();
std::string TabellenText(int tableFormat, bool tableAppend);
std::string IoText(bool loaded, int level);
std::string AchsenText();
std::string VariablenText();
std::string MarkierungText();
std::string RichtungPadText();
std::string FaktorenanalyseText();
// The "Einstellungen" dialog of the Faktorenanalyse menu with the values as they stand.
std::string FactorSettingsText(const std::string& power, const std::string& gamma, const std::string& epsilon,
                               const std::string& starts, const std::string& threshold, bool kaiser);
std::string DarstellungText();
std::string InfoMenuText();
std::string InfoBoxText();
std::string QuitQuestionTitle();
std::string QuitQuestionText();

std::string RotationOptionsText();
std::string DisplayOptionsText();
std::string RawDataOptionsText();
// "Optionen für Tabellen": the lines Korrelationen and Fehlende Werte, whose label letters K and
// F are hot keys besides the alternatives' (record line and column of each label letter below).
std::string TableOptionsText();
inline constexpr int kTableOptionsFirstLine = 3, kTableOptionsLabelColumn = 2;
inline constexpr const char* kTableOptionsLineKeys = "KF";

// The version text shown in the info box and the test message.
std::string VersionText();

}  // namespace zk::menus
