# Writes the target-rotation references of holzinger9 with R (stats factanal, GPArotation pstQ):
# ML with three factors, unrotated, then the partially specified target of the three groups of
# tests (x1-x3, x4-x6, x7-x9 each free on its own factor, drawn to 0 on the others); and 300
# bootstrap resamples of the cases, each
# refitted and rotated to the same target, its columns matched to the full solution by the
# permutation and signs of largest summed absolute congruence. Run in tests/reference:
#   Rscript target_bootstrap_refs.R
suppressMessages(library(GPArotation))
x <- read.csv("holzinger9.csv")
n <- nrow(x); k <- 3
ml <- function(R) {
  f <- factanal(covmat = R, factors = k, n.obs = n, rotation = "none", control = list(opt = list(factr = 10, maxit = 10000)))
  list(L = unclass(f$loadings), u = f$uniquenesses)
}
target <- function(L, W) {
  r <- pstQ(L, W = W, Target = matrix(0, nrow(L), ncol(L)), eps = 1e-7, maxit = 20000)
  if (!r$convergence) stop("no convergence")
  list(P = unclass(r$loadings), Phi = r$Phi)
}
full <- ml(cor(x))
W <- 1 - outer(rep(1:k, each = 3), 1:k, "==")  # 1: drawn to 0
sol <- target(full$L, W)
perms <- function(v) if (length(v) <= 1) list(v) else do.call(c, lapply(seq_along(v), function(i) lapply(perms(v[-i]), function(p) c(v[i], p))))
align <- function(P, ref) {
  cong <- t(P) %*% ref / sqrt(outer(colSums(P^2), colSums(ref^2)))
  best <- NULL; bestSum <- -Inf
  for (p in perms(1:k)) { s <- sum(abs(cong[cbind(p, 1:k)])); if (s > bestSum) { bestSum <- s; best <- p } }
  sweep(P[, best, drop = FALSE], 2, sign(cong[cbind(best, 1:k)]), "*")
}
set.seed(20270103)
boots <- list()
while (length(boots) < 300) {
  i <- sample(n, n, replace = TRUE)
  f <- tryCatch(ml(cor(x[i, ])), error = function(e) NULL)
  if (is.null(f) || any(f$u < 0.0051)) next  # no convergence or a Heywood case: left out
  t <- tryCatch(target(f$L, W), error = function(e) NULL)
  if (!is.null(t)) boots[[length(boots) + 1]] <- align(t$P, sol$P)
}
q <- function(prob) apply(simplify2array(boots), c(1, 2), quantile, prob)
num <- function(x) sprintf("%.15g", x)
writeTable <- function(M, file) {
  out <- cbind(names(x), matrix(num(M), nrow(M)))
  writeLines(c(paste(c("variable", paste0("F", 1:k)), collapse = ","), apply(out, 1, paste, collapse = ",")), file)
}
writeTable(sol$P, "holzinger9_target_pattern.csv")
writeTable(q(0.025), "holzinger9_target_boot_lower.csv")
writeTable(q(0.975), "holzinger9_target_boot_upper.csv")
