// The Rotationen pull-down and the experimental rotations: one table of lines per menu (text,
// hot key, help section, command), from which the menu texts are built and the chosen key is
// dispatched (menus_rotation.cpp). A new rotation command is one more row here.
#pragma once

#include <span>
#include <string>

#include "numerics/rotation_kinds.h"

namespace zk {

// What a line does when its key is chosen.
enum class RotationLineCommand {
  None,            // a rule, a heading or the Aktiv line
  Rotate,          // runs `kind` as one step
  Experimental,    // opens the experimental rotations
  FactorAnalysis,  // opens the Faktorenanalyse menu
  Options,         // the rotation options dialog
  Help,            // the menu's help file
};

struct RotationMenuLine {
  const char* text;  // UTF-8, exactly as between the menu's line separators; "#" before the hot key
  char key;          // the hot key the menu returns (upper case); 0 for a line without one
  const char* help;  // the section of the help file that describes the command; null for none
  RotationLineCommand command;
  numerics::RotationKind kind = numerics::RotationKind::Hand;  // for Rotate
};

// The lines of the two menus in the order shown (the title not among them).
std::span<const RotationMenuLine> RotationenLines();
std::span<const RotationMenuLine> ExperimentalRotationLines();
// The menu texts (CP437) built from the lines.
std::string RotationenMenuText();
std::string ExperimentalRotationsMenuText();
// The line of `lines` whose hot key is `key`; null when none has it.
const RotationMenuLine* RotationLineFor(std::span<const RotationMenuLine> lines, char key);
// The help files of the two menus.
inline constexpr const char* kRotationenHelpFile = "F_ROTAT.HLP";
inline constexpr const char* kExperimentalRotationsHelpFile = "F_ROTEXP.HLP";

}  // namespace zk
