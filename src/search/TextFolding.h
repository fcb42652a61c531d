#pragma once

#include <string>
#include <string_view>

namespace search {

// Lower case without accents ("Határidő" -> "hatarido"), so words typed without accents still meet
// the text: the index keeps this form beside the text as written, and the query asks for both.
// Letters outside the Latin ones keep their lower-case form; other characters pass unchanged.
std::string foldAccents(std::string_view utf8);

// Whether the text has a letter foldAccents changes beyond its case.
bool hasAccents(std::string_view utf8);

} // namespace search
