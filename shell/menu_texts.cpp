// The menu texts of the main program; see menu_texts.h. Literals are UTF-8 and pass through cp().
#include "shell/menu_texts.h"

#include "output/report_file.h"
#include "platform/cp437.h"

namespace zk::menus {

namespace {

// The character is already CP437 (its horizontal line), so callers add the rule outside cp(). A
// negative n would turn into a huge length.
std::string rule(int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); }

// Pads between the left and the right part so that the text has `total` characters.
std::string padBar(const std::string& left, const std::string& right, std::size_t total) {
  // Sizes are bytes, so both parts must already be CP437, where one byte is one character. If the
  // parts are longer than total, no blanks are added; the test also keeps the unsigned subtraction
  // from wrapping.
  const std::size_t used = left.size() + right.size();
  return left + std::string(total > used ? total - used : 0, ' ') + right;
}

}  // namespace

std::string VersionText() { return cp("          Version 3.6 (E14) "); }

std::string BarText(bool loaded) {
  if (!loaded) return padBar(cp("  "), cp(" \\ #Umgebung  \\ #?  "), 84);
  return padBar(cp("(1) \\ #Matrix \\ #Darstellung \\ #Achsen \\ #Variablen \\ #Rotationen \\ #Tests \\"),
                cp("\\ #Umgebung  \\ #?  "), 97);
}

// The loaded test comes first, so the level does not matter without a data set. "Parameter" has no
// # and therefore no letter to choose it by.
std::string UmgebungText(bool loaded, int level) {
  if (!loaded)
    return cp("Umgebung(^U)\\ ( Parameter ...) \\ #Datensatz I/O ...          (^I) \\ \\── Betriebssystem ─\\ "
              "#Unterprozeß DOS  \\ #Quit:Programmende - zurück zu DOS \\──\\ #Protokoll ... \\ #Ergebnisbericht ... \\ "
              "#Keys \\──\\    #? - Info ");
  // With a set loaded, the sub-analysis and the output of tables are added.
  if (level <= 1)
    return cp("Umgebung(^U)\\ ( Parameter ...) \\ #Datensatz I/O ...  (^I) \\ \\── Betriebssystem ─\\ "
              "#Unterprozeß DOS  \\ #Quit:Programmende - zurück zu DOS \\──\\ #Subanalyse... \\ \\ "
              "#Tabellen ausgeben...\\ #Protokoll ... \\ #Ergebnisbericht ... \\─\\ #Keys \\──\\    #? - Info ");
  // Quit keeps its letter Q here but leaves just the sub-analysis: the main loop ends on 'Q' at
  // each level, and each level runs a loop of its own.
  return cp("Umgebung(^U)\\ ( Parameter ...) \\ #Datensatz I/O ...  (^I) \\── Betriebssystem ─\\ "
            "#Unterprozeß DOS  \\──\\ #Quit Subanalyse \\ #Subanalyse... \\ \\ #Tabellen ausgeben...\\ "
            "#Protokoll ... \\ #Ergebnisbericht ... \\──\\ "
            "#Keys \\──\\    #? - Info ");
}

// The # may stand inside a word: "Rotations#matrix" is chosen by M because R already belongs to
// the R script.
std::string ProtokollText() {
  return cp("Protokoll \\ Protokoll #anzeigen \\ Protokoll #schreiben (.txt) \\ #R-Skript schreiben (.R) \\ "
            "Rotations#matrix als Sub-Analyse ");
}

// The letter after # has to be unique within the menu. "Common #Factors" uses F since C is the
// covariance matrix, and Oktomax has no # and so no letter.
std::string SubprozessText() {
  return cp("Subprozeß \\ #Standard: gültige Teilmatrix \\ #Transponierte  \\─\\") +
         cp(" #R - Korrelationsmatrix \\ #C - Kovarianzmatrix \\ #D - \"Distanzmatrix\" \\ "
            "#I - \"Raum-Sinusmatrix\" \\ #A - Arcusmatrix \\ #X - Schiefwinklig \\─\\ #Ladungsmatrix aus R \\ "
            "Common #Factors  \\─\\") +
         cp(" Kriterienmatrizen : \\   #Hauptachsen (=\"Lambdamatrix\") \\   #Quartimax  \\   ( Oktomax   ) \\─\\ "
            "#? - Hilfe \\");
}

// Built anew from the arguments at each call, so the marks follow the current choice; a change of
// format or write mode shows only when the text is asked for again.
std::string TabellenText(int tableFormat, bool tableAppend) {
  // Puts the x on the one format equal to tableFormat: with kHtml, only the HTML line gets " (x) "
  // and the others get " ( ) ". Both forms have five characters, so the columns stay in line.
  auto mark = [&](int format) { return std::string(format == tableFormat ? " (x) " : " ( ) "); };
  std::string t = cp("  Tabellen (^T)  \\   ");
  t += mark(kPlainText) + cp("#P-laintext \\   ");
  t += mark(kRtf) + cp("#R-TF -Datei \\   ");
  t += mark(kHtml) + cp("#H-TML-Darei \\   ");
  // S is the letter here because C belongs to the Compute statements below.
  t += mark(kCsvMatrix) + cp("C#SV (R, Python, Tabellenkalkulation) \\   \\   ");
  t += cp("  SPSS-Unterstⁿtzung : \\   ");
  t += mark(kComputeStatements) + cp("#C-ompute-Befehle \\   ");
  t += mark(kSpssBinary) + cp("#B-inary \\  \\   ");
  t += mark(kWordLineBreaks) + cp("#L-inebreaks fⁿr Word \\   ");
  t += mark(kAnimationMatrix) + cp("#A-nimation (Matrix-Ascii) \\ - - - - - \\   ");
  // The two write modes are one switch shown twice: when tableAppend is true this line has the x
  // and the next has none, and the reverse when it is false.
  t += std::string(tableAppend ? " (x) Datei " : " ( ) Datei ") + cp("#W-eiterschreiben \\   ");
  t += std::string(tableAppend ? " ( ) Datei " : " (x) Datei ") + cp("#N-eu schreiben \\");
  t += cp("-\\ #Drucken! \\-\\     #? - Info \\");
  return t;
}

// As in UmgebungText, the level counts only when a set is loaded. The letters are chosen per
// variant, so a new item has to be checked against each variant it appears in.
std::string IoText(bool loaded, int level) {
  // Without a data set there is nothing to write or close, so only the readers and their options
  // are offered.
  if (!loaded)
    return cp(" Input/Output (^I) \\ #Rohdaten lesen ...  \\   (SPSSPC+ WRITE CASES-Format)\\ #Dbase III-Format \\"
              " #Tabelle lesen (CSV, SPSS, Stata, SAS) ... \\ Tabellen-#Optionen ... \\"
              " Fehlende-Werte-#Kodes ... \\"
              "───────────────────── \\ Systemfile #lesen ... \\──────────────────────────────────\\ "
              "#? - Info            \\");
  // Adds writing, closing and the exports to the readers. "s#chließen" takes C because S already
  // means writing the system file.
  if (level <= 1)
    return cp(" Input/Output (^I) \\ #Rohdaten lesen ...  \\   (SPSSPC+ WRITE CASES-Format)\\ #Dbase III-Format \\"
              " #Tabelle lesen (CSV, SPSS, Stata, SAS) ... \\ Tabellen-#Optionen ... \\"
              " Fehlende-Werte-#Kodes ... \\"
              "──────────────────────────────────\\") +
           cp(" Systemfile ... ( .zks) \\    #lesen ... \\    #schreiben ... \\    #Info ... \\ Datensatz s#chließen \\"
              "──────────────────────────────────\\") +
           cp(" Ausgaben ... \\ ( #Faktor-Scores  )          \\ Faktor#werte je Fall (CSV) ... \\"
              " Matrix für #Grafikprogramm (.mat)\\"
              "──────────────────────────────────\\ #? - Info            \\");
  // A sub-analysis offers no reader and no closing, so the data set cannot be replaced or closed
  // from this menu while the sub-analysis runs.
  return cp(" Input/Output (^I) \\ Systemfile ... ( .zks) \\    #schreiben ... \\    #Info ... \\"
            "──────────────────────────────────\\ Ausgaben ... \\   ( #Faktor-Scores  )          \\    "
            "Faktor#werte je Fall (CSV) ... \\    Matrix für #Grafikprogramm (.mat)\\──────────────────────────────────\\ #? - Info         ");
}

// Signs serve as keys as well as letters: + - < > choose their lines directly. The rules are
// joined between the cp() pieces, as they are CP437 already.
std::string AchsenText() {
  return cp(" Achsen (^A) \\ #Markierung invertieren \\ #Alle Markierungen invertieren \\ "
            "#+ Alle Markierungen setzen \\ #- Alle Markierungen löschen \\") +
         cp(" #< Alle Markierungen nach links setzen \\ #> Alle Markierungen nach rechts löschen \\") + rule(41) +
         cp("\\ #Up   Stack\\ #Down Stack\\") + rule(41) + "\\" +
         cp(" #Sortieren \\ #Vorzeichen umkehren \\ #Einfügen einer Achse \\ #Löschen  einer Achse \\") + rule(41) +
         cp("\\     #?  - Info ");
}

// "Hauptfaktor" is chosen by H, as S is taken by the plain sorting. The ^ and v stand for up and
// down and are keys like the letters.
std::string VariablenText() {
  return cp(" Variablen (^V) \\ #Markierubg invertieren \\ #Alle Markierungen invertieren \\ "
            "#+ Alle Markierungen setzen \\ #- Alle Markierungen löschen \\ #^ Alle Markierungen nach oben setzen \\") +
         cp(" #v Alle Markierungen nach unten löschen \\") + rule(41) +
         cp("\\ #Name und Label für Variable \\ #Sortieren \\ Sortieren nach #Hauptfaktor \\") + rule(41) + cp("\\ #Up   Stack\\ #Down Stack\\") +
         rule(41) + cp("\\ \"Markierungsvariable\": \\ #Einfügen  ( Num-Einfg) \\ #Löschen   ( Num-Entf)  \\") +
         rule(41) + cp("\\     #?  - Info ");
}

std::string MarkierungText() { return cp(" Markierung (^M) \\ #invertieren \\ #gültig machen \\ #ungültig machen \\"); }

// The codes 18, 19, 1A and 1B (hexadecimal) are the CP437 arrows up, down, right and left, set out
// like the keys of the pad. The blank after each escape matters: a hexadecimal digit directly
// behind it would be read as part of the code.
std::string RichtungPadText() {
  return cp(" Richtung \\          \x18 \\       \x1B     \x1A  \\          \x19 \\ \\    Alles #+   #- Zeile \\"
            "          #I Spalte \\ ");
}

// "#ULS" carries the letter for Minres, because M already chooses Maximum Likelihood.
std::string FaktorenanalyseText() {
  return cp(" Faktorenanalyse \\ #Hauptachsen-Faktorenanalyse (PAF) \\ #Maximum Likelihood (ML) \\ Minres (#ULS) \\─\\") +
         cp(" #Promax \\ #Oblimin \\ #Geomin \\ #Zielrotation (Procrustes) \\─\\ #Einstellungen ... \\ #? - Info \\");
}

// The numbers come in as finished text, so their format is the caller's concern; only the Kaiser
// switch is put into words here.
std::string FactorSettingsText(const std::string& power, const std::string& gamma, const std::string& epsilon,
                               const std::string& starts, const std::string& threshold, bool kaiser) {
  // Fills a value up to 8 characters: "4" gets 7 blanks. The labels are 30 characters each, so the
  // lines stay equally long as values change. A value of 8 or more is neither filled nor cut.
  const auto value = [](const std::string& v) { return v.size() < 8 ? v + std::string(8 - v.size(), ' ') : v; };
  return cp(" Faktorenanalyse: Einstellungen \\ \\") +
         cp("   Promax-Potenz #m         : ") + value(power) + " \\" +
         cp("   Oblimin #Gamma           : ") + value(gamma) + " \\" +
         cp("   Geomin #Epsilon          : ") + value(epsilon) + " \\" +
         cp("   Zufalls#starts           : ") + value(starts) + " \\" +
         cp("   #Ziel-Schwelle (Ladung)  : ") + value(threshold) + " \\" +
         cp("   #Kaiser-Normierung       : ") + value(kaiser ? "ein" : "aus") + " \\" +
         cp("─\\  Buchstabe: ändern    ESC: zurück \\");
}

// "Sch#welle" uses W, since S belongs to "Schmaler".
std::string DarstellungText() {
  return cp(" Darstellung (^D) \\ #Normal \\──\\ #Schmaler \\ #Breiter \\ weitere #Modi ...  \\──\\") +
         cp(" #Grafikmodus \\ #Animation  \\─\\ #Labels an/aus \\ #eingeben Namen+Labels \\") +
         cp(" #Farben einstellen \\ #Prozent Varianzaufkl. \\ #Item-Korrelationen \\ Sch#welle kleiner Werte ... \\─\\ #? Info \\");
}

std::string InfoMenuText() {
  return cp("Info\\ \\  #Bedienungshinweise   \\ \\  #Menuepunkte \\ \\  #Info über Methoden \\ \\");
}

// VersionText is already converted, so it is joined between the cp() calls and not passed through
// a second time. Its own leading and trailing blanks are part of the layout of that line.
std::string InfoBoxText() {
  return cp("            Interaktive Faktorenanalyse            \\       ") + VersionText() + cp(" \\ \\") +
         cp("   Neufassung für Linux: Zelkoran-Entwickler   \\") +
         cp("   Textkonsole, Tastatur und Maus             ");
}

std::string QuitQuestionTitle() { return cp("Achtung:"); }
// The letters after # are the answers: confirmQuit compares with 'J', so a new wording for "ja"
// needs a change there too.
std::string QuitQuestionText() {
  return cp(" \\  Wollen Sie wirklich das Programm beenden? \\ \\                  #nein \\                  #ja ");
}

// Each option is a pair of alternatives on one line, the first marked # and the second √. The
// option texts below follow the same pattern, so a pair has to keep both marks.
std::string RotationOptionsText() {
  return cp(" Rotations-Optionen \\ \\ Bewertung der Variablenlängen:\\ \\   Gesamtvariable:   #Normal     "
            "√Standardabweichung \\   Markierter Teil:  #Original   √1 (Kaiser-Norm.) \\") +
         cp("   DelayOption    :  #Keine      √Langsam \\─\\  Enter:Akzeptieren   ESC:Abbruch \\");
}

// Holds six such pairs, two of them for vector length, one for numbers or overview and three for
// the values.
std::string DisplayOptionsText() {
  return cp(" Anzeige-Optionen \\ \\ Vektorlänge:  #Normal      √Standardabweichung \\ Länge im markierten Bereich :\\"
            "               #Original    √1 (Kaiser-Norm.) \\") +
         rule(44) + cp(" \\") + cp(" Darstellung:  #Zahlen      √Übersicht \\") + rule(44) +
         cp(" \\ Werte         #Einfach     √Quadrat  \\            #Vorzeichen  √Absolut  \\") +
         cp("         #Faktorweise  √Kumuliert \\ \\    Enter:akzeptieren  ESC:Abbruch ");
}

std::string RawDataOptionsText() {
  return cp(" Rohdatenverarbeitungs-Optionen \\ \\ Bei Umwandeln der Rohdaten in Korrelationsmatrix:  \\   "
            "#Debug-Option          √nein \\ \\") +
         cp(" Benutzung der \\   #R-Korrelationsmatrix  √V-Kovarianzmatrix \\") + rule(51) +
         cp(" \\    Enter:akzeptieren  ESC:Abbruch ");
}

// The blanks are counted so that both √ stand in column 34: "Pearson" is four letters shorter than
// "listenweise" and gets four blanks more behind it.
std::string TableOptionsText() {
  return cp(" Optionen für Tabellen \\ \\ Korrelationen    #Pearson       √polychorisch \\"
            " Fehlende Werte   #listenweise   √paarweise \\") +
         rule(46) + cp(" \\    Enter:akzeptieren  ESC:Abbruch ");
}

}  // namespace zk::menus
