// The design report: the design output file that the outside design
// program leaves beside the model (<model>.dsn, CP949 text, with the
// section picture <model>.bmp) typed into a word-processor document, with
// tables for the mix ratios, the soil layers, the anchor data and the
// anchor lengths, the picture after the representative-section title and
// the formatted blocks between "<!" and "!>".
//
// All document work goes through the word-processor stand-in, whose calls
// carry the automation names, so the code follows the report's call
// sequences step by step. The document is written as
// <model without extension>-design.odt beside the model, or beside an
// earlier one as <...>-design-2.odt, -3, ...
#ifndef KADON_MAIN_REPORT_DESIGNREPORT_H
#define KADON_MAIN_REPORT_DESIGNREPORT_H

#include <string>

namespace kadon {

// The report of the model at `modelPath`. Returns the path of the written
// report, or "" after a box that says why (a design output file that
// cannot be read, a report that cannot be written: the box names the file
// and the system's reason). A picture that cannot be decoded is left out
// with one box naming it. When a report of the model exists, a box asks
// whether to replace it; "no" (the default) writes the next free name.
// Unless unattended, the written report is opened in the desktop's default
// application.
std::string RunDesignReport(const std::string& modelPath);

// The report's path for a model: its name without extension + "-design.odt".
std::string DesignReportPath(const std::string& modelPath);
// The first of DesignReportPath, then "<name>-design-2.odt", "-3", ... that
// names neither a file nor a folder.
std::string NextFreeReportPath(const std::string& modelPath);

}  // namespace kadon

#endif  // KADON_MAIN_REPORT_DESIGNREPORT_H
