#pragma once

#include <dbf/Schema.h>

// Layout of the change history ("Elozmeny.dbf" in the program directory): one row per change of a
// book, appended in the order the changes were committed and chained by SHA-256 (each row's HASH
// covers the previous row's HASH and the row's own fields). Free of Qt: the catalogue and the
// command-line companion take it from here.
namespace data::HistoryLayout {

// Field names, in the order the row's hash takes them (docs/file-formats.md).
inline constexpr const char* Sequence = "SORSZ";     // 1, 2, 3, ... in chain order
inline constexpr const char* UtcTime = "UTCIDO";     // "ÉÉÉÉ-HH-NNTóó:pp:mmZ"
inline constexpr const char* LocalTime = "HELYIIDO"; // "ÉÉÉÉ.HH.NN óó:pp:mm +óó:pp"
inline constexpr const char* User = "FELH";          // the operating-system user name
inline constexpr const char* Host = "GEP";           // the machine's host name
inline constexpr const char* Book = "KONYV";         // the book identifier; blank for the whole folder
inline constexpr const char* Number = "ISZ";         // the registration number; blank for a whole book
inline constexpr const char* Kind = "TIPUS";         // the kind of change (code word)
inline constexpr const char* Details = "RESZL";      // file name, archive, table, ...
inline constexpr const char* Fields = "MEZOK";       // memo: the changed fields with old and new values
inline constexpr const char* State = "ALLAPOT";      // digest of the registration's fields after it
inline constexpr const char* Previous = "ELOZO";     // the previous row's HASH (blank on the first)
inline constexpr const char* Hash = "HASH";

// The backup log's (M_naplo) field for the chain head at the time of each backup or restore.
inline constexpr const char* BackupHead = "ELOZMFEJ";

dbf::TableSchema history();

} // namespace data::HistoryLayout
