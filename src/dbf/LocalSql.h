#pragma once

#include "Result.h"
#include "Table.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace dbf {

class FileSystem;

// Parameter values by name without the colon (":Kezd" -> "Kezd").
using SqlParam = std::variant<std::string, int64_t>;
using SqlParams = std::map<std::string, SqlParam>;

// Runs the grouped-count query the program uses over a table of dir:
//   SELECT F, COUNT(F) FROM T GROUP BY F
//   SELECT F, COUNT(F) FROM T WHERE (F >= :A) AND (F <= :B) GROUP BY F
// T is a bare name or a quoted identifier ('Book''s_Ikt' or "..."), resolved to T + ".dbf" in dir
// without regard to letter case. The result is an in-memory table with the columns F and
// "COUNT OF F", one row per value in ascending order; blank values are null (counted as 0, their
// group first). Anything else is refused with SqlSyntax naming what is not supported; a table name
// that is not a plain name of dir (a path, "..") too. NoSuchTable / NoSuchField when the table or
// field is missing, InvalidParam when a parameter has no value or one the field cannot take.
// result is set only on success.
Result runLocalSql(const std::string& dir, std::string_view query, const SqlParams& params,
                   std::unique_ptr<Table>& result, FileSystem* fs = nullptr);

} // namespace dbf
