// The tables of the Rotationen and experimental rotations menus; see rotations_menu.h.
#include "shell/rotations_menu.h"

#include <array>

#include "platform/cp437.h"

namespace zk {

namespace {

using numerics::RotationKind;
using Command = RotationLineCommand;

// Builds a row whose command is Rotate, so a rotation cannot be entered without its kind.
constexpr RotationMenuLine rotate(const char* text, char key, const char* help, RotationKind kind) {
  return RotationMenuLine{text, key, help, Command::Rotate, kind};
}
// Key 0 keeps the line out of RotationLineFor, so rules and headings can never be dispatched.
constexpr RotationMenuLine fixed(const char* text) { return RotationMenuLine{text, 0, nullptr, Command::None}; }

// The three communality rotations share this one help section.
constexpr const char* kCommunalities = "Kommunalitäten-Abtrennung";

// The array takes its length from the rows, so a new row needs no count. Its key must equal the
// letter after "#" and be unique in this table, because the lookup stops at the first match. Rows
// without a rotation leave `kind` at its default.
constexpr std::array kRotationen = {
    rotate(" #Dreieck ", 'D', "Dreieck", RotationKind::Triangular),
    rotate(" #Zentroid ", 'Z', "Zentroid", RotationKind::Centroid),
    rotate(" #Hauptkomponp.", 'H', "Hauptkomponp.  (Hauptachsen)", RotationKind::PrincipalAxes),
    rotate(" #Quartimax ", 'Q', "Quartimax", RotationKind::Quartimax),
    rotate(" #Varimax ", 'V', "Varimax", RotationKind::Varimax),
    fixed("─"),
    fixed(" Kommunalitäten─Abtrennung "),
    rotate("   #Proportional multiple r² ", 'P', kCommunalities, RotationKind::ProportionalCommunalities),
    rotate("   #Gleich ", 'G', kCommunalities, RotationKind::EqualCommunalities),
    rotate("   #CFA (Kommunalität nach PC-Faktoren)", 'C', kCommunalities, RotationKind::Cfa),
    fixed("─"),
    RotationMenuLine{" #Experimentelle Rotationen ... ", 'E', "Experimentelle Rotationen ...", Command::Experimental},
    RotationMenuLine{" #Faktorenanalyse ... ", 'F', "Faktorenanalyse ...", Command::FactorAnalysis},
    fixed("─"),
    RotationMenuLine{" #Optionen ... ", 'O', "Optionen ...", Command::Options},
    fixed("  (Aktiv:                        )"),
    fixed("─"),
    RotationMenuLine{"       #? - Info ", '?', nullptr, Command::Help},
};

constexpr const char* kSpaceAngles = "spezialtest: Raumwinkel";

// Keys are unique only within one table: 'G' means EqualCommunalities in kRotationen but
// EqualLoadingSums here. A key must therefore be looked up in the lines of the menu that returned
// it.
constexpr std::array kExperimental = {
    rotate(" #FaktorVarimax ", 'F', "FaktorVarimax", RotationKind::FaktorVarimax),
    rotate(" #Oktomax ", 'O', "Oktomax", RotationKind::Oktomax),
    rotate(" #Gleiche Ladungssummen ", 'G', "Gleiche Ladungssummen", RotationKind::EqualLoadingSums),
    rotate(" #Anti-Varimax     ", 'A', "Anti-Varimax", RotationKind::AntiVarimax),
    rotate(" #Diagonale ", 'D', "Diagonale", RotationKind::Diagonal),
    rotate(" #Simplex ", 'S', "Simplex", RotationKind::Simplex),
    rotate(" #2 Blöcke Hauptkomponenten ", '2', "2 Blöcke Hauptkomponenten", RotationKind::TwoBlocks),
    rotate(" #Max Korrelation ", 'M', "Max Korrelation", RotationKind::MaxCorrelation),
    rotate(" #Wählbare Achsenzahl ", 'W', "Wählbare Achsenzahl", RotationKind::ChosenAxes),
    fixed("──────── spezialtest ──────────"),
    rotate(" #Verdoppele alle Raumwinkel ", 'V', kSpaceAngles, RotationKind::DoubleSpaceAngles),
    rotate(" #Raumwinkel wieder halbieren ", 'R', kSpaceAngles, RotationKind::HalveSpaceAngles),
    fixed("──"),
    RotationMenuLine{"      #? - Info ", '?', nullptr, Command::Help},
};

// The title comes first, and every line, the last one included, is closed by the separator. Each
// piece is converted from UTF-8 by itself.
std::string menuText(const char* title, std::span<const RotationMenuLine> lines) {
  std::string text = cp(title) + "\\";
  for (const RotationMenuLine& line : lines) text += cp(line.text) + "\\";
  return text;
}

}  // namespace

// The span views a table with static storage, so it and the pointers RotationLineFor returns from
// it stay valid for the whole run.
std::span<const RotationMenuLine> RotationenLines() { return kRotationen; }
std::span<const RotationMenuLine> ExperimentalRotationLines() { return kExperimental; }

std::string RotationenMenuText() { return menuText(" Rotationen (^R) ", kRotationen); }
std::string ExperimentalRotationsMenuText() { return menuText(" experim. Rotationen  ", kExperimental); }

const RotationMenuLine* RotationLineFor(std::span<const RotationMenuLine> lines, char key) {
  // Without the test for 0, a key of 0 would match the first rule or heading. The comparison is
  // exact, so a lower case letter finds nothing.
  for (const RotationMenuLine& line : lines)
    if (line.key != 0 && line.key == key) return &line;
  return nullptr;
}

}  // namespace zk
