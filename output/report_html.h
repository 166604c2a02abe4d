// The report as an HTML5 document (UTF-8): headings, paragraphs and each table as a real
// <table> with <caption>, <thead>, <tbody> and <tfoot>, numbers right-aligned, horizontal
// rules only (a small embedded style), for browsers and word processors.
#pragma once

#include <string>

#include "output/report_model.h"

namespace zk::report {

std::string HtmlReport(const Document& document);

}  // namespace zk::report
