// The viewer's input files: the loadings file (".LAD", written by zelkoran's output/viewer_file.*)
// and the correlation-matrix file (".MAT"), read into ViewerData, and the factorisation that
// turns correlations into vectors. Messages and echoed lines go to a print function (the text
// screen in the program, a list in tests); a bad file never stops the viewer: it ends with N = 0
// or with what could be read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "viewer/viewer_data.h"

namespace zk::viewer {

using LineSink = std::function<void(std::string_view cp437)>;

// Loadings file, lines ended by CR LF (LF alone is accepted):
//   line 1   "ZK(ANIM):FACTORLOADINGS." and N right-aligned in 4 columns (28 characters)
//   line 2.. label right-aligned in 24 columns, then one value per axis in 8 columns
//            ("                 Rechnen 0.71234-0.10250 0.00310")
//   last     "-  "
// A line 1 of another length or text gives "falscher Kennsatz", an N that is not a number from
// 2 to 20 "Falsche Matrixgrösse"; both leave N = 0. Values that cannot be read are 0.
void ReadLoadingsFile(const std::string& path, ViewerData& data, const LineSink& print);
// The same for the file's bytes (a file that cannot be read counts as empty).
void ParseLoadingsText(std::string_view text, ViewerData& data, const LineSink& print);

// Correlation-matrix file: lines up to the first one starting with "+" are skipped; then rows
// "(r11,r12,...) label", each starting at its diagonal element, until a line starting with "-",
// the end of the file or 20 rows. Echoes the "+" line and the matrix lines. Returns the number
// of rows read (N); the correlations go to data.corr, the labels to data.vectorNames.
int ReadCorrelationFile(const std::string& path, ViewerData& data, const LineSink& print);
// The same for the file's bytes.
int ParseCorrelationText(std::string_view text, ViewerData& data, const LineSink& print);

// Cholesky factorisation of data.corr for N = data.vectorCount: vector v gets coordinates on
// axes 1..v only, with the correlations as the cosines between the vectors. Fills firstThree.
void VectorsFromCorrelations(ViewerData& data);

// Reads the file by its extension (upper-cased): ".MAT" (correlations, then vectors) or ".LAD".
// Another extension prints "Suffix der Datei ist falsch." with the name and extension and
// returns false (the caller waits for Enter); N is then 0.
bool ReadInputFile(const std::string& path, ViewerData& data, const LineSink& print);

// The signature of line 1 of a loadings file.
inline constexpr std::string_view kLoadingsSignature = "ZK(ANIM):FACTORLOADINGS.";

}  // namespace zk::viewer
