// The sub-analysis part of the reproduction script; see r_chain.h. The links between levels
// are solved here from the journal's full-precision matrices: the input of a level (the marked
// part its command took) is the previous level's matrix times a k × k' matrix G, found by least
// squares and checked to hold; the script then forms the input as previous · G.
#include "output/r_chain.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "output/r_text.h"
#include "platform/cp437.h"

namespace zk {

namespace {

// A named matrix of one level: rows (variable names, CP437), values row-major rows × columns.
struct Level {
  // Row i of the matrix belongs to names[i] and starts at values[i · columns], so the two lists
  // must stay in step; rowsByName finds a row through its name.
  std::vector<std::string> names;
  int columns = 0;
  std::vector<double> values;
  std::string variable;  // its R name ("L0", "M2", …)
};

// The rows of `from` that carry `names`, in that order; false when one is missing.
bool rowsByName(const Level& from, const std::vector<std::string>& names, std::vector<double>& rows) {
  rows.clear();
  for (const std::string& n : names) {
    // The search takes the first row of that name, so names should be distinct within a level.
    // With names {c, a} and from.names {a, b, c}, rows receives row 2 and then row 0.
    std::size_t i = 0;
    while (i < from.names.size() && from.names[i] != n) ++i;
    // On false, rows keeps what was copied before the missing name, so it is usable only after
    // true.
    if (i == from.names.size()) return false;
    rows.insert(rows.end(), from.values.begin() + static_cast<std::ptrdiff_t>(i * static_cast<std::size_t>(from.columns)),
                from.values.begin() + static_cast<std::ptrdiff_t>((i + 1) * static_cast<std::size_t>(from.columns)));
  }
  return true;
}

// G (k × m) with X·G = Y for X n × k, Y n × m (row-major), by the normal equations; false when
// XᵀX is singular or X·G misses Y by more than rounding.
bool solveLink(const std::vector<double>& x, const std::vector<double>& y, int n, int k, int m, std::vector<double>& g) {
  // a gathers XᵀX and b gathers XᵀY, so one elimination solves for the m columns of Y together;
  // the n rows matter only in the sums and in the final check.
  std::vector<double> a(static_cast<std::size_t>(k * k), 0.0), b(static_cast<std::size_t>(k * m), 0.0);
  for (int r = 0; r < n; ++r)
    for (int i = 0; i < k; ++i) {
      const double xi = x[static_cast<std::size_t>(r * k + i)];
      for (int j = 0; j < k; ++j) a[static_cast<std::size_t>(i * k + j)] += xi * x[static_cast<std::size_t>(r * k + j)];
      for (int j = 0; j < m; ++j) b[static_cast<std::size_t>(i * m + j)] += xi * y[static_cast<std::size_t>(r * m + j)];
    }
  // Gauss–Jordan with partial pivoting on [A | B].
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    for (int r = c + 1; r < k; ++r)
      if (std::fabs(a[static_cast<std::size_t>(r * k + c)]) > std::fabs(a[static_cast<std::size_t>(pivot * k + c)])) pivot = r;
    // The bound is absolute. An X with fewer rows than columns, or with linearly dependent
    // columns, has a singular XᵀX, whose elimination meets a pivot of zero up to rounding.
    // Stopping here also keeps the division below away from a zero pivot.
    if (std::fabs(a[static_cast<std::size_t>(pivot * k + c)]) < 1e-13) return false;
    for (int j = 0; j < k; ++j) std::swap(a[static_cast<std::size_t>(c * k + j)], a[static_cast<std::size_t>(pivot * k + j)]);
    for (int j = 0; j < m; ++j) std::swap(b[static_cast<std::size_t>(c * m + j)], b[static_cast<std::size_t>(pivot * m + j)]);
    // d is a copy because the loop below overwrites the pivot itself at j = c; read in place, it
    // would be 1 for the later cells.
    const double d = a[static_cast<std::size_t>(c * k + c)];
    for (int j = 0; j < k; ++j) a[static_cast<std::size_t>(c * k + j)] /= d;
    for (int j = 0; j < m; ++j) b[static_cast<std::size_t>(c * m + j)] /= d;
    for (int r = 0; r < k; ++r) {
      // Row c keeps its leading 1; subtracting it from itself would blank it. Clearing the rows
      // above as well as below turns A into the identity, so b ends as G without back
      // substitution.
      if (r == c) continue;
      const double f = a[static_cast<std::size_t>(r * k + c)];
      if (f == 0.0) continue;
      for (int j = 0; j < k; ++j) a[static_cast<std::size_t>(r * k + j)] -= f * a[static_cast<std::size_t>(c * k + j)];
      for (int j = 0; j < m; ++j) b[static_cast<std::size_t>(r * m + j)] -= f * b[static_cast<std::size_t>(c * m + j)];
    }
  }
  g = b;
  // Least squares yields a G even when no exact link exists, so X·G is multiplied out and compared
  // with Y. size starts at 1: while no |Y| exceeds 1 the tolerance is 1e-9, and with a largest
  // value of 50 it is 5e-8.
  double miss = 0.0, size = 1.0;
  for (int r = 0; r < n; ++r)
    for (int j = 0; j < m; ++j) {
      double v = 0.0;
      for (int i = 0; i < k; ++i) v += x[static_cast<std::size_t>(r * k + i)] * g[static_cast<std::size_t>(i * m + j)];
      miss = std::max(miss, std::fabs(v - y[static_cast<std::size_t>(r * m + j)]));
      size = std::max(size, std::fabs(y[static_cast<std::size_t>(r * m + j)]));
    }
  return miss <= 1e-9 * size;
}

// The helpers the steps call, written once.
const char* kFunctions = R"(# Hilfsfunktionen der Nachbildung.
# Spalten wie im Programm: nach absteigender Quadratsumme, jede mit positiver Summe; Phi folgt.
ordnen <- function(L, Phi = NULL) {
  o <- order(-colSums(L^2))
  L <- L[, o, drop = FALSE]
  s <- ifelse(colSums(L) < 0, -1, 1)
  L <- L %*% diag(s, ncol(L))
  if (!is.null(Phi)) Phi <- diag(s, ncol(L)) %*% Phi[o, o, drop = FALSE] %*% diag(s, ncol(L))
  list(L = L, Phi = Phi)
}
# Quadrierte multiple Korrelationen, auf [0, 1] begrenzt.
smc <- function(Rm) pmin(pmax(1 - 1 / diag(solve(Rm)), 0), 1)
# Hauptachsen des reduzierten R (Diagonale h2): Eigenvektoren mal Wurzel der Eigenwerte.
hauptachsen <- function(Rm, h2, k) {
  Rr <- Rm
  diag(Rr) <- h2
  e <- eigen(Rr, symmetric = TRUE)
  e$vectors[, 1:k, drop = FALSE] %*% diag(sqrt(pmax(e$values[1:k], 0)), k)
}
# Iterierte Hauptachsen-Faktorenanalyse (PAF) ab den SMC, bis sich keine Kommunalität um
# mehr als 1e-10 ändert (höchstens 10000 Iterationen).
paf <- function(Rm, k) {
  h2 <- smc(Rm)
  for (i in 1:10000) {
    L <- hauptachsen(Rm, h2, k)
    neu <- rowSums(L^2)
    fertig <- max(abs(neu - h2)) < 1e-10
    h2 <- neu
    if (fertig) break
  }
  L
}
# Minres (ungewichtete kleinste Quadrate): die Uniqueness psi in [0.005, 1] so, dass die
# Residuen außerhalb der Diagonale minimal werden; die Ladungen sind die Hauptachsen bei psi.
minres <- function(Rm, k) {
  ziel <- function(psi) {
    L <- hauptachsen(Rm, diag(Rm) - psi, k)
    Rs <- Rm - L %*% t(L)
    diag(Rs) <- diag(Rm) - psi - rowSums(L^2)
    0.5 * sum(Rs^2)
  }
  gradient <- function(psi) {
    L <- hauptachsen(Rm, diag(Rm) - psi, k)
    -(diag(Rm) - psi - rowSums(L^2))
  }
  o <- optim(diag(Rm) - smc(Rm), ziel, gradient, method = "L-BFGS-B", lower = 0.005, upper = 1,
             control = list(factr = 1, pgtol = 0, maxit = 10000))
  hauptachsen(Rm, diag(Rm) - o$par, k)
}
# Maximum Likelihood wie stats::factanal (Untergrenze der Uniqueness 0.005), genau optimiert.
ml <- function(Rm, k) {
  f <- factanal(covmat = Rm, factors = k, rotation = "none",
                control = list(lower = 0.005, opt = list(factr = 1, pgtol = 0, maxit = 10000)))
  L <- unclass(f$loadings)
  L[, 1:k, drop = FALSE]
}
# Kriterien der schiefwinkligen Rotationen: Wert f und Gradient Gq nach den Ladungen.
oblimin <- function(gamma) function(L) {
  L2 <- L^2
  X <- rowSums(L2) - L2
  if (gamma != 0) X <- X - (gamma / nrow(L)) * matrix(colSums(X), nrow(L), ncol(L), byrow = TRUE)
  list(f = sum(L2 * X) / 4, Gq = L * X)
}
geomin <- function(eps) function(L) {
  L2 <- L^2 + eps
  pro <- exp(rowSums(log(L2)) / ncol(L))
  list(f = sum(pro), Gq = (2 / ncol(L)) * L / L2 * pro)
}
ziel <- function(W) function(L) list(f = sum(W * L^2), Gq = 2 * W * L)
# Gradientenprojektion (Jennrich) für schiefwinklige Rotationen ab der Startmatrix Tm, bis die
# Norm des projizierten Gradienten unter 1e-9 liegt oder kein Schritt mehr kleiner wird.
gpf <- function(A, Tm, krit) {
  al <- 1
  L <- A %*% t(solve(Tm))
  v <- krit(L)
  G <- -t(t(L) %*% v$Gq %*% solve(Tm))
  for (i in 0:100000) {
    Gp <- G - Tm %*% diag(colSums(Tm * G), ncol(Tm))
    s <- sqrt(sum(Gp^2))
    if (s < 1e-9) break
    al <- 2 * al
    gefunden <- FALSE
    for (j in 0:60) {
      X <- Tm - al * Gp
      Tt <- X %*% diag(1 / sqrt(colSums(X^2)), ncol(X))
      Lt <- A %*% t(solve(Tt))
      vt <- krit(Lt)
      if (vt$f < v$f - 0.5 * s^2 * al) { gefunden <- TRUE; break }
      al <- al / 2
    }
    if (!gefunden) break
    Tm <- Tt
    L <- Lt
    v <- vt
    G <- -t(t(L) %*% v$Gq %*% solve(Tm))
  }
  list(L = L, Phi = t(Tm) %*% Tm, f = v$f, s = s, iterationen = i)
}
# Schiefwinklig mit oder ohne Kaiser-Normierung der Zeilen; Phi symmetrisch mit Einsen.
schief <- function(A, Tm, krit, kaiser) {
  h <- if (kaiser) sqrt(rowSums(A^2)) else rep(1, nrow(A))
  h[h == 0] <- 1
  r <- gpf(A / h, Tm, krit)
  Phi <- (r$Phi + t(r$Phi)) / 2
  diag(Phi) <- 1
  cat("Kriterium:", format(r$f, digits = 15), " Gradientennorm:", format(r$s), " Iterationen:", r$iterationen, "\n")
  ordnen(r$L * h, Phi)
}
# Promax wie im Programm: Varimax mit Kaiser-Normierung, dann die Kleinste-Quadrate-Anpassung
# an das Potenzziel.
promax_wie_programm <- function(A, m) {
  v <- unclass(varimax(A, normalize = TRUE, eps = 1e-15)$loadings)
  q <- v * abs(v)^(m - 1)
  u <- solve(crossprod(v), crossprod(v, q))
  d <- diag(solve(crossprod(u)))
  u <- u %*% diag(sqrt(d), ncol(u))
  ui <- solve(u)
  Phi <- ui %*% t(ui)
  Phi <- (Phi + t(Phi)) / 2
  diag(Phi) <- 1
  ordnen(v %*% u, Phi)
}

)";

// The setting is looked up under its CP437 name and returned in UTF-8, so it can go into the
// script or be compared with plain ASCII words such as "ja".
std::string setting(const JournalEntry& e, const char* name) { return toUtf8(e.setting(cp(name))); }
double value(const JournalEntry& e, const char* name) { return e.number(cp(name), std::nan("")); }

}  // namespace

// Works in two passes. The first collects the journal entries that opened the levels and gives up
// if one is of a kind the script cannot replay. The second writes the R code level by level, while
// `previous` carries the program's matrix of the last level for the next link. An early return
// gives its reason in out.why and drops the text built so far; text and rebuilt are set together
// at the end. in.journal must point to a journal, as it is dereferenced at once.
ChainScript ChainSteps(const ChainInput& in) {
  ChainScript out;
  const Journal& j = *in.journal;
  const std::vector<int> chain = JournalChain(j, in.level);
  // The entries that opened levels 2 … level, with what made each.
  std::vector<const JournalEntry*> sources;
  for (int i : chain) {
    const JournalEntry& e = j[static_cast<std::size_t>(i)];
    if (e.kind != journal_kind::kSubAnalysis || e.level < 2) continue;
    // What made a level is read from the entry directly before it in the whole journal, not from
    // the preceding member of the chain. The first journal entry has none before it and is refused
    // below.
    const JournalEntry* before = i > 0 ? &j[static_cast<std::size_t>(i - 1)] : nullptr;
    if (!before || (before->kind != journal_kind::kModel && before->kind != journal_kind::kOblique)) {
      out.why = "Die Ebene " + std::to_string(e.level) + " (" + toUtf8(e.setting("Titel")) +
                ") ist weder ein Faktorenmodell noch eine schiefwinklige Rotation";
      return out;
    }
    // The model step below takes its correlations from the full R by variable name and does not
    // use the previous level's matrix, so a model computed on a deeper level is refused.
    if (before->kind == journal_kind::kModel && before->level != 1) {
      out.why = "Das Modell der Ebene " + std::to_string(e.level) + " wurde in einer Subanalyse gerechnet";
      return out;
    }
    // The pointers refer into the journal, which must not change while they are in use. Their
    // order matters: the second pass numbers the levels by position, the first source making level
    // 2.
    sources.push_back(before);
  }
  if (sources.empty()) {
    out.why = "Die Ebene entstand nicht aus einem Faktorenmodell oder einer Rotation";
    return out;
  }

  // The helpers come first because the steps call them. The text also uses R, L0 and gezeigt
  // without creating them, so the script it is placed in must define them beforehand.
  std::string r = kFunctions;
  r += "# Die Variablen heißen wie im Programm.\n";
  r += "namen0 <- " + RStrings(in.names0) + "\n";
  if (in.haveR) r += "dimnames(R) <- list(namen0, namen0)\n";
  r += "rownames(L0) <- namen0\n\n";

  // Level 1 as the script has it: L0, row-major here for the links.
  Level previous;
  previous.names = in.names0;
  previous.columns = in.axes0;
  previous.variable = "L0";
  // in.first is stored column by column: with rows0 = 3, row 1 of axis 2 (both from 0) is
  // first[7]. Walking row by row here makes previous.values row-major, as rowsByName and solveLink
  // expect.
  for (int row = 0; row < in.rows0; ++row)
    for (int c = 0; c < in.axes0; ++c)
      previous.values.push_back(in.first[static_cast<std::size_t>(c) * static_cast<std::size_t>(in.rows0) + static_cast<std::size_t>(row)]);

  std::string psych;  // the closing comparison, for the last model (and its rotation)
  // These describe the latest model, for the closing comparison; an empty modelR means that no
  // model was met and the comparison is left out.
  std::string modelR, modelMethod, modelLevelVariable, modelStop;
  int modelK = 0;
  int level = 1;
  for (const JournalEntry* e : sources) {
    ++level;
    const std::string var = "M" + std::to_string(level);
    const std::vector<std::string> names = JournalNameList(e->setting("Variablennamen"));
    // A model starts afresh from R, so no link to the previous level is solved and `previous` is
    // simply replaced.
    if (e->kind == journal_kind::kModel) {
      if (!in.haveR) {
        out.why = "Ohne Korrelationsmatrix (aus einer Systemdatei) ist das Modell nicht nachzurechnen";
        return out;
      }
      const std::string method = setting(*e, "Methode");
      const int k = static_cast<int>(value(*e, "Faktoren"));
      const JournalValue* loadings = e->find("Ladungen");
      // The loadings are printed into the script and become the base of the next link, so names,
      // rows and columns have to agree first.
      if (!loadings || static_cast<int>(names.size()) != loadings->rows || k != loadings->columns) {
        out.why = "Das Protokoll enthält die Ladungen des Modells nicht vollständig";
        return out;
      }
      r += "# Ebene " + std::to_string(level) + ": " + toUtf8(e->text) + " (" + std::to_string(names.size()) +
           " Variablen).\n";
      r += "namen" + std::to_string(level) + " <- " + RStrings(names) + "\n";
      // Picking by name gives the submatrix in the order of the journal's names, wherever these
      // stand in R; drop = FALSE keeps a single variable as a 1 × 1 matrix.
      r += "R" + std::to_string(level) + " <- R[namen" + std::to_string(level) + ", namen" + std::to_string(level) +
           ", drop = FALSE]\n";
      // A method other than ML and PAF falls to minres. For ML with 3 factors on level 2 the next
      // line writes M2 <- ordnen(ml(R2, 3))$L.
      const std::string fit = method == "ML" ? "ml" : method == "PAF" ? "paf" : "minres";
      r += var + " <- ordnen(" + fit + "(R" + std::to_string(level) + ", " + std::to_string(k) + "))$L\n";
      r += "rownames(" + var + ") <- namen" + std::to_string(level) + "\n";
      // The program's loadings go into the script as a literal matrix, and R prints the largest
      // absolute difference; a large one does not stop the script.
      r += "cat(\"Ebene " + std::to_string(level) + ", Abweichung von den Ladungen des Programms:\", format(max(abs(" + var +
           " - " + RMatrixByRows(loadings->numbers, loadings->rows, loadings->columns) + "))), \"\\n\")\n\n";
      // The next link is solved against the program's own loadings, because the input of the next
      // level was derived from them. R later applies the resulting G to its recomputed matrix, so
      // the two agree only as closely as the deviation printed above.
      previous = Level{names, k, loadings->numbers, var};
      modelR = "R" + std::to_string(level);
      modelMethod = method;
      // psych stops its principal axes at a change of .001 unless told the program's tolerance.
      modelStop = method == "PAF" && e->find("Toleranz") ? ", min.err = " + RNumber(value(*e, "Toleranz")) : "";
      modelK = k;
      modelLevelVariable = var;
      // A comparison prepared for an earlier model no longer fits. Left empty, it becomes the
      // unrotated comparison at the end, unless a rotation of this model follows.
      psych.clear();
      continue;
    }
    // An oblique rotation of the previous level's marked part after its turns.
    const JournalValue* input = e->find("Eingabe");
    const JournalValue* pattern = e->find("Muster");
    if (!input || !pattern || static_cast<int>(names.size()) != input->rows) {
      out.why = "Das Protokoll enthält die Eingabe der Rotation nicht vollständig";
      return out;
    }
    std::vector<double> rows, g;
    // rowsByName puts the previous rows into the order of the input, since solveLink compares row
    // by row; the check above made the number of names equal input->rows. The || keeps solveLink
    // from running on incomplete rows.
    if (!rowsByName(previous, names, rows) ||
        !solveLink(rows, input->numbers, input->rows, previous.columns, input->columns, g)) {
      out.why = "Die Eingabe der Rotation auf Ebene " + std::to_string(level) +
                " ist keine Drehung der Matrix der Ebene davor (ein Wert wurde geändert?)";
      return out;
    }
    const std::string kind = setting(*e, "Rotation");
    const bool kaiser = setting(*e, "Kaiser-Normierung") == "ja";
    r += "# Ebene " + std::to_string(level) + ": " + toUtf8(e->text) + ".\n";
    r += "# Ihre Eingabe: die markierten Variablen und Achsen der Ebene davor nach deren Drehungen,\n";
    r += "# " + previous.variable + " mal G (G aus den vollen Stellen des Programms).\n";
    r += "namen" + std::to_string(level) + " <- " + RStrings(names) + "\n";
    // G has a row for each axis of the previous level and a column for each axis of the input, so
    // leaving out axes is part of it. If axes 1 and 3 of three are kept unturned, G is {1 0; 0 0;
    // 0 1}.
    r += "G" + std::to_string(level) + " <- " + RMatrixByRows(g, previous.columns, input->columns) + "\n";
    r += "A" + std::to_string(level) + " <- " + previous.variable + "[namen" + std::to_string(level) + ", , drop = FALSE] %*% G" +
         std::to_string(level) + "\n";
    const std::string a = "A" + std::to_string(level);
    // Promax needs no start matrix: its helper goes from varimax to a least-squares fit, without
    // the iterative search of gpf.
    if (kind == "Promax") {
      r += "rot <- promax_wie_programm(" + a + ", " + RNumber(value(*e, "m")) + ")\n";
    } else {
      // Gradient projection can end in different local minima depending on its start. Replaying
      // from the recorded best start leads R towards the program's solution without repeating the
      // other starts.
      const JournalValue* start = e->find("Beste Startmatrix");
      if (!start) {
        out.why = "Das Protokoll enthält die Startmatrix der Rotation nicht";
        return out;
      }
      std::string criterion;
      if (kind == "Oblimin") {
        criterion = "oblimin(" + RNumber(value(*e, "Gamma")) + ")";
      } else if (kind == "Geomin") {
        criterion = "geomin(" + RNumber(value(*e, "Epsilon")) + ")";
      } else {
        // A rotation that is none of the three names above is handled as a target rotation.
        const JournalValue* target = e->find("Zielmatrix");
        if (!target) {
          out.why = "Das Protokoll enthält die Zielmatrix nicht";
          return out;
        }
        r += "ziel" + std::to_string(level) + " <- " + RMatrixByRows(target->numbers, target->rows, target->columns) + "\n";
        // The weights are 1 minus the target: a target cell of 0 gets weight 1, so its squared
        // loading counts in the criterion and is pressed towards 0, while a cell of 1 gets weight
        // 0 and stays free.
        criterion = "ziel(1 - ziel" + std::to_string(level) + ")";
      }
      r += "# Der Start, von dem das Programm seinen besten Wert erreichte (von " + RNumber(value(*e, "Starts")) +
           " Starts).\n";
      r += "start" + std::to_string(level) + " <- " + RMatrixByRows(start->numbers, start->rows, start->columns) + "\n";
      r += "rot <- schief(" + a + ", start" + std::to_string(level) + ", " + criterion + ", " + (kaiser ? "TRUE" : "FALSE") +
           ")\n";
    }
    // The R variable rot is reused by the next rotation, so its parts are copied into names that
    // carry the level.
    r += var + " <- rot$L\nPhi" + std::to_string(level) + " <- rot$Phi\n";
    r += "rownames(" + var + ") <- namen" + std::to_string(level) + "\n";
    r += "cat(\"Ebene " + std::to_string(level) + ", Abweichung vom Muster des Programms:\", format(max(abs(" + var + " - " +
         RMatrixByRows(pattern->numbers, pattern->rows, pattern->columns) + "))), \"\\n\")\n\n";
    // The closing comparison: the standard tools on the model's R, rotated alike.
    if (!modelR.empty() && previous.variable == modelLevelVariable) {
      // Only a rotation applied directly to the model's level gets here. If M2 is the model, M3
      // and M4 rotations, M4 finds `previous` at M3 and leaves the comparison text of M3 in place.
      std::string rotation;
      if (kind == "Promax") rotation = "unclass(stats::promax(U, m = " + RNumber(value(*e, "m")) + ")$loadings)";
      else if (kind == "Oblimin")
        rotation = "unclass(GPArotation::oblimin(U, gam = " + RNumber(value(*e, "Gamma")) + ", normalize = " +
                   (kaiser ? "TRUE" : "FALSE") + ", Tmat = start" + std::to_string(level) + ", eps = 1e-6, maxit = 10000)$loadings)";
      else if (kind == "Geomin")
        rotation = "unclass(GPArotation::geominQ(U, delta = " + RNumber(value(*e, "Epsilon")) + ", normalize = " +
                   (kaiser ? "TRUE" : "FALSE") + ", Tmat = start" + std::to_string(level) + ", eps = 1e-6, maxit = 10000)$loadings)";
      else
        rotation = "unclass(GPArotation::pstQ(U, W = 1 - ziel" + std::to_string(level) +
                   ", Target = 0 * ziel" + std::to_string(level) + ", normalize = " + (kaiser ? "TRUE" : "FALSE") +
                   ", Tmat = start" + std::to_string(level) + ", eps = 1e-6, maxit = 10000)$loadings)";
      // This is kept as text for the end of the script, because U, the unrotated psych solution,
      // is created only there. P and vergleich are the two matrices whose largest difference is
      // printed.
      psych = "  P <- ordnen(" + rotation + ")$L\n  vergleich <- " + var + "\n";
    }
    // As after a model, the next link starts from the matrix the program recorded, here the
    // pattern.
    previous = Level{names, pattern->columns, pattern->numbers, var};
  }

  // The level shown: its turns and marks, as one matrix G from the level's start.
  std::vector<double> rows, g;
  const int m = static_cast<int>(in.axes.size());
  // in.shown is read row-major, one row per entry of rowNames and one column per entry of axes.
  // Turns and dropped axes fit into a G; a single changed value generally does not, and the check
  // in solveLink then fails.
  if (!rowsByName(previous, in.rowNames, rows) ||
      !solveLink(rows, in.shown, static_cast<int>(in.rowNames.size()), previous.columns, m, g)) {
    out.why = "Die gezeigte Matrix ist keine Drehung der Matrix, mit der die Ebene begann";
    return out;
  }
  r += "# Die gezeigte Ebene: ihre Drehungen (Handdrehungen, Rotationen) und Markierungen als eine\n";
  r += "# Matrix G aus den vollen Stellen des Programms; die markierten Variablen nach Namen.\n";
  r += "zeilen <- " + RStrings(in.rowNames) + "\n";
  r += "G <- " + RMatrixByRows(g, previous.columns, m) + "\n";
  r += "L <- " + previous.variable + "[zeilen, , drop = FALSE] %*% G\n";
  // R accepts these names only if gezeigt has the same shape as L: the rows of zeilen by the m
  // shown axes.
  r += "dimnames(L) <- dimnames(gezeigt)\n\n";

  if (!modelR.empty()) {
    // No rotation followed the last model directly, so its own loadings are compared with the
    // unrotated solution.
    if (psych.empty()) psych = "  P <- U\n  vergleich <- " + modelLevelVariable + "\n";
    // The same choice as for the helpers above, but in psych's spelling, where principal axes are
    // "pa" and not "paf".
    const std::string fm = modelMethod == "ML" ? "ml" : modelMethod == "PAF" ? "pa" : "minres";
    r += "# Zum Vergleich die Standardwerkzeuge: psych::fa mit denselben Einstellungen, rotiert mit\n";
    r += "# GPArotation (oder stats::promax), in der Spaltenordnung des Programms.\n";
    r += "if (requireNamespace(\"psych\", quietly = TRUE) && requireNamespace(\"GPArotation\", quietly = TRUE)) {\n";
    // The number of cases is passed on only when it is known to be positive; otherwise the
    // argument is left out of the call altogether.
    r += "  f <- psych::fa(r = " + modelR + ", nfactors = " + std::to_string(modelK) + ", fm = \"" + fm +
         "\", rotate = \"none\", max.iter = 10000" + modelStop + ", warnings = FALSE" +
         (in.cases > 0 ? ", n.obs = " + std::to_string(in.cases) : std::string()) + ")\n";
    r += "  U <- ordnen(unclass(f$loadings))$L\n";
    r += psych;
    r += "  cat(\"Größte Abweichung von psych/GPArotation:\", format(max(abs(P - vergleich))), \"\\n\")\n";
    r += "} else {\n";
    r += "  cat(\"psych oder GPArotation ist nicht installiert: der Vergleich mit ihnen entfällt.\\n\")\n";
    r += "}\n\n";
  }
  // Reached only when every level and the shown matrix could be linked, so rebuilt implies a
  // complete text.
  out.rebuilt = true;
  out.text = r;
  return out;
}

}  // namespace zk
