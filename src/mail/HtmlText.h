#pragma once

#include <string>
#include <string_view>

namespace mail {

// The readable text of an HTML body, for a message that has no plain-text part: tags dropped
// (script and style with their content), block ends and <br> as line breaks, character references
// decoded, runs of blanks and of empty lines shortened. UTF-8 in, UTF-8 out.
class HtmlText
{
public:
    static std::string toPlain(std::string_view html);
};

} // namespace mail
