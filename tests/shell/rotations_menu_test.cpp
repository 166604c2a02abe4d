// The Rotationen and experimental rotations tables: the menu texts as they always were, each
// hot key the letter after its "#" and none twice, every rotation kind reached from exactly one
// line, and every help section a row names present in its help file.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/cp437.h"
#include "platform/files.h"
#include "shell/rotations_menu.h"
#include "tests/test_paths.h"

namespace zk {
namespace {

using numerics::RotationKind;

// Whole strings are compared, so a moved blank, a changed hot key mark or a reordered line fails
// here. The literals pass through cp() to match the encoding of the menu texts.
TEST(RotationsMenu, TheTextsAreBuiltFromTheTablesUnchanged) {
  EXPECT_EQ(RotationenMenuText(),
            cp(" Rotationen (^R) \\ #Dreieck \\ #Zentroid \\ #Hauptkomponp.\\ #Quartimax \\ #Varimax \\") +
                cp("─\\ Kommunalitäten─Abtrennung \\   #Proportional multiple r² \\   #Gleich \\   "
                   "#CFA (Kommunalität nach PC-Faktoren)\\─\\") +
                cp(" #Experimentelle Rotationen ... \\ #Faktorenanalyse ... \\─\\ #Optionen ... \\"
                   "  (Aktiv:                        )\\─\\       #? - Info \\"));
  EXPECT_EQ(ExperimentalRotationsMenuText(),
            cp(" experim. Rotationen  \\ #FaktorVarimax \\ #Oktomax \\ #Gleiche Ladungssummen \\ #Anti-Varimax     \\") +
                cp(" #Diagonale \\ #Simplex \\ #2 Blöcke Hauptkomponenten \\ #Max Korrelation \\ #Wählbare Achsenzahl \\") +
                cp("──────── spezialtest ──────────\\ #Verdoppele alle Raumwinkel \\ #Raumwinkel wieder halbieren \\──\\      "
                   "#? - Info \\"));
}

// The section lines of a help file: "\x02D\x01F " + heading.
std::set<std::string> sections(const std::string& file) {
  const auto bytes = platform::readWholeFile(test::sourceDir() + "/data/" + file);
  std::set<std::string> found;
  // An unreadable file gives an empty set, which the caller rejects at once instead of reporting
  // every heading as absent.
  if (!bytes) return found;
  // Split because D and F are hex digits: "\x02D" in one piece would be the single character 0x2D.
  const std::string marker = "\x02" "D\x01" "F ";
  for (std::size_t at = bytes->find(marker); at != std::string::npos; at = bytes->find(marker, at + 1)) {
    const std::size_t from = at + marker.size();
    // If no line end follows, find gives npos, the length becomes huge and substr takes the rest
    // of the file.
    found.insert(bytes->substr(from, bytes->find("\r\n", from) - from));
  }
  return found;
}

TEST(RotationsMenu, LinesHotKeysKindsAndHelpSections) {
  // Counts across both menus, so a kind offered once in each would show up as 2.
  std::map<RotationKind, int> reached;
  const struct {
    std::span<const RotationMenuLine> lines;
    const char* helpFile;
  } menus[] = {{RotationenLines(), kRotationenHelpFile}, {ExperimentalRotationLines(), kExperimentalRotationsHelpFile}};
  for (const auto& menu : menus) {
    SCOPED_TRACE(menu.helpFile);
    const std::set<std::string> helpSections = sections(menu.helpFile);
    ASSERT_FALSE(helpSections.empty());
    // Starts afresh for each menu: F and D, for example, are hot keys in both.
    std::set<char> keys;
    for (const RotationMenuLine& line : menu.lines) {
      const std::string text = cp(line.text);
      // Key 0 marks lines that cannot be chosen, such as rules and headings; they must carry
      // neither a command nor a hot key mark.
      if (line.key == 0) {
        EXPECT_EQ(line.command, RotationLineCommand::None) << line.text;
        EXPECT_EQ(text.find('#'), std::string::npos) << line.text;
        continue;
      }
      const std::size_t hash = text.find('#');
      ASSERT_NE(hash, std::string::npos) << line.text;
      EXPECT_EQ(germanUpCase(text[hash + 1]), line.key) << line.text;
      EXPECT_TRUE(keys.insert(line.key).second) << "twice: " << line.key;
      // Compares addresses, so the lookup must return this very row of the table; the loop
      // therefore takes the lines by reference, as a copy would never match.
      EXPECT_EQ(RotationLineFor(menu.lines, line.key), &line);
      EXPECT_EQ(line.command == RotationLineCommand::Help, line.key == '?') << line.text;
      if (line.command == RotationLineCommand::Rotate) ++reached[line.kind];
      if (line.command != RotationLineCommand::Help) {
        // Must stop the test on null, because the next line converts the name with cp() to compare
        // it with the file's bytes.
        ASSERT_NE(line.help, nullptr) << line.text;
        EXPECT_TRUE(helpSections.count(cp(line.help))) << "no help section: " << line.help;
      }
    }
    // No line of either menu uses X, so the lookup must find nothing.
    EXPECT_EQ(RotationLineFor(menu.lines, 'X'), nullptr);
  }
  // The check in the other direction: a kind without a menu line is missing from the map, reads as
  // 0 and fails.
  for (const numerics::RotationKindInfo& info : numerics::rotationKinds()) {
    if (info.kind == RotationKind::Hand) continue;  // the keys of the matrix view
    EXPECT_EQ(reached[info.kind], 1) << info.menuEntry;
  }
}

}  // namespace
}  // namespace zk
