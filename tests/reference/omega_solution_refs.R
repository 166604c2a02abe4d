# The oblique solution psych::omega(R, 3, fm = "ml") rotates internally (its own ML fit and one
# Oblimin start), from which NAME_schmid_leiman.csv, _reliability.csv and _omega_groups.csv were
# made, and the general factor's loadings on those factors (its one-factor ML fit of Φ). Both
# fits stop short of the exact solutions (the solution by about 2e-6, the loadings on Φ by
# about 5e-7), so the Schmid–Leiman step is checked to 1e-8 from this very input. Run from
# tests/reference.
suppressMessages(library(psych))
for (nm in c("holzinger9", "likert12")) {
  d <- read.csv(paste0(nm, ".csv"), check.names = FALSE)
  R <- cor(d, use = "complete.obs")
  om <- omega(R, 3, fm = "ml", plot = FALSE)
  pattern <- unclass(om$schmid$oblique)
  colnames(pattern) <- paste0("F", 1:3)
  out <- data.frame(variable = rownames(R), format(pattern, digits = 17), check.names = FALSE)
  write.csv(out, paste0(nm, "_omega_solution_pattern.csv"), row.names = FALSE, quote = FALSE)
  phi <- om$schmid$phi
  out <- data.frame(axis = paste0("F", 1:3), format(phi, digits = 17), check.names = FALSE)
  write.csv(out, paste0(nm, "_omega_solution_phi.csv"), row.names = FALSE, quote = FALSE)
  gamma <- unclass(om$schmid$gloading)
  out <- data.frame(axis = paste0("F", 1:3), g = format(gamma[, 1], digits = 17))
  write.csv(out, paste0(nm, "_omega_solution_gamma.csv"), row.names = FALSE, quote = FALSE)
}
