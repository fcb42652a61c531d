#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// parvela-tables ocr OUT.pdf IMAGE...: a searchable PDF document from image files, made by the
// program's own PDF writer with text recognition on (A4, the images at their size, JPEG 80%).
// Built only with the program (it needs its scanning and recognition code).
namespace OcrCommand {

int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

} // namespace OcrCommand
