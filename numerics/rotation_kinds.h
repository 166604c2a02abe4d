// The rotation commands: one table row per command with its menu entry, window title, how it
// is framed and whether the axes are sorted afterwards, and RunRotation, which runs any of them
// in the common order. The bodies are in sweep.cpp, criteria.cpp, geometric.cpp and
// communality.cpp; the menus (shell) call RunRotation or the named command functions.
#pragma once

#include <span>
#include <string>

#include "dataset/analysis_set.h"

namespace zk::numerics {

enum class RotationKind {
  Triangular,        // Dreieck
  Centroid,          // Zentroid
  PrincipalAxes,     // Hauptkomponp.
  Quartimax,
  Varimax,
  ProportionalCommunalities,
  EqualCommunalities,  // Gleich
  Cfa,
  FaktorVarimax,
  Oktomax,
  EqualLoadingSums,  // Gleiche Ladungssummen
  AntiVarimax,
  MaxCorrelation,    // Max Korrelation
  Diagonal,          // Diagonale
  Simplex,
  TwoBlocks,         // 2 Blöcke Hauptkomponenten
  ChosenAxes,        // Wählbare Achsenzahl
  DoubleSpaceAngles,
  HalveSpaceAngles,
  Hand,              // keys # + - * _ of the matrix view
};

enum class RotationFrame {
  Window,      // one iteration window around the body
  OwnWindows,  // the body opens its own windows
  NoWindow,    // no window at all
};

struct RotationKindInfo {
  RotationKind kind;
  const char* menuEntry;  // UTF-8 source text; menuEntryText() gives the CP437 string
  const char* title;      // UTF-8; "" when the command has no single window title
  RotationFrame frame;
  bool sortAfter;  // SortAxesBySumSq afterwards, also after ESC
  void (*body)(AnalysisSet& s);  // null for Hand, which needs an angle (HandRotate)
};

std::span<const RotationKindInfo> rotationKinds();
const RotationKindInfo& rotationKind(RotationKind kind);
std::string menuEntryText(const RotationKindInfo& info);
std::string titleText(const RotationKindInfo& info);
// The command's name as its step and the journal keep it: the menu entry without trailing blanks.
std::string commandName(const RotationKindInfo& info);

// BuildMarkedLists (nothing at all when nothing is marked) → the window with the command's
// title → the body → close the window → SortAxesBySumSq for the commands that sort. The calling
// menu redraws the table afterwards.
void RunRotation(AnalysisSet& s, RotationKind kind);

}  // namespace zk::numerics
