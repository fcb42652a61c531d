#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The label commands of parvela-tables, built with the program's label code (they need Qt, so they
// exist only where the program is built):
//   labels OUT.pdf NUMBER... [--rows N] [--columns N] [--width MM] [--height MM] [--left MM] [--top MM]
//          [--first N]                 a label sheet, laid out as the program prints it
//   read-labels FILE... [--dir DIR]    the registration numbers on each page of image and PDF files
namespace LabelCommands {

bool handles(const std::string& command);
// argc/argv: the process's own, for Qt.
int run(int& argc, char** argv, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace LabelCommands
