// The journal's results: the chain of the current level skips ended sub-analyses and undone
// steps, and the text carries every result so that it reads back to the same double.
#include <gtest/gtest.h>

#include <string>

#include "dataset/journal.h"
#include "platform/cp437.h"

namespace zk {
namespace {

int sub(int level) { return RecordResultAt(JournalResult(journal_kind::kSubAnalysis, "Subanalyse"), level); }
int model(const char* text, int level) {
  return RecordResultAt(JournalResult(journal_kind::kModel, text).value("RMSR", 0.1), level);
}

TEST(Journal, TheChainLeadsThroughTheOpenLevelsOnly) {
  ClearJournal();
  const int load = AddJournalEntry("Geladen", 1);
  const int undone = AddJournalEntry("Varimax", 1);
  journal()[static_cast<std::size_t>(undone)].undone = true;
  const int paf = model("PAF", 1);
  sub(2);                       // PAF's level, ended
  AddJournalEntry("Schritt in PAF", 2);
  const int ml = model("ML", 1);
  const int open2 = sub(2);
  const int step2 = AddJournalEntry("Schritt in ML", 2);
  sub(3);                       // ended again
  model("Minres in 3", 3);
  const int oblimin = RecordResultAt(JournalResult(journal_kind::kOblique, "Oblimin"), 2);
  const int open3 = sub(3);
  EXPECT_EQ(JournalChain(3), (std::vector<int>{load, paf, ml, open2, step2, oblimin, open3}));
  EXPECT_EQ(LastOnChain(journal_kind::kModel, 3)->text, "ML");
  EXPECT_EQ(SourceOnChain(journal_kind::kModel, 3)->text, "ML");
  EXPECT_EQ(SourceOnChain(journal_kind::kOblique, 3)->text, "Oblimin");
  EXPECT_EQ(LastOnChain(journal_kind::kOblique, 3), &journal()[static_cast<std::size_t>(oblimin)]);
  EXPECT_EQ(LastOnChain(journal_kind::kAdequacy, 3), nullptr);
  // At level 1 the ended sub-analyses are gone, and the newest model is ML.
  EXPECT_EQ(LastOnChain(journal_kind::kModel, 1)->text, "ML");
  EXPECT_EQ(JournalChain(1).size(), 3u);
  EXPECT_EQ(SourceOnChain(journal_kind::kModel, 1), nullptr);
}

// An oblique rotation of the top level after a model's sub-analysis has ended: the model is
// not what the rotation's level comes from.
TEST(Journal, TheSourceOfALevelIsTheResultThatOpenedIt) {
  ClearJournal();
  AddJournalEntry("Geladen", 1);
  model("ML", 1);
  sub(2);
  RecordResultAt(JournalResult(journal_kind::kOblique, "Oblimin"), 1);
  sub(2);
  EXPECT_EQ(LastOnChain(journal_kind::kModel, 2)->text, "ML");
  EXPECT_EQ(SourceOnChain(journal_kind::kModel, 2), nullptr);
  EXPECT_EQ(SourceOnChain(journal_kind::kOblique, 2)->text, "Oblimin");
}

TEST(Journal, ResultsAreWrittenAtFullPrecision) {
  ClearJournal();
  const double chi = 22.376930554940298;
  JournalResult r(journal_kind::kModel, "Modell: ML 3 Faktoren");
  r.value(cp("Chi²"), chi).setting("Methode", "ML").matrix("Phi", {1, 0.25, 0.25, 1}, 2, 2).flag("konvergiert", true);
  RecordResultAt(std::move(r), 2);
  const JournalEntry& e = journal().back();
  EXPECT_EQ(e.level, 2);
  EXPECT_EQ(e.number(cp("Chi²")), chi);
  EXPECT_EQ(e.setting("Methode"), "ML");
  EXPECT_EQ(e.setting("konvergiert"), "ja");
  EXPECT_EQ(e.number("fehlt", -1.0), -1.0);
  const std::string text = toUtf8(JournalText());
  EXPECT_NE(text.find("(2)    Modell: ML 3 Faktoren\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("           Chi² = 22.376930554940298\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("           Methode: ML\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("           Phi = [1, 0.25; 0.25, 1]\r\n"), std::string::npos) << text;
  EXPECT_EQ(std::stod(FullPrecision(0.1 + 0.2)), 0.1 + 0.2);
}

// Names with blanks survive the round trip; the written journal lists them with commas.
TEST(Journal, VariableNamesKeepTheirBlanks) {
  ClearJournal();
  const std::vector<std::string> names{"item 4", "x1", cp("Größe in")};
  JournalResult r(journal_kind::kModel, "Modell: ML 1 Faktoren");
  r.setting("Variablennamen", JournalNames(names));
  RecordResultAt(std::move(r), 1);
  EXPECT_EQ(JournalNameList(journal().back().setting("Variablennamen")), names);
  EXPECT_TRUE(JournalNameList("").empty());
  const std::string text = toUtf8(JournalText());
  EXPECT_NE(text.find("           Variablennamen: item 4, x1, Größe in\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zk
