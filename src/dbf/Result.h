#pragma once

#include <string>
#include <string_view>

namespace dbf {

// Engine result codes. The names returned by codeName() are the ones the program shows to the user
// ("Hiba: DBIERR_NEEDEXCLACCESS !!!"), so they must stay stable.
enum class ErrorCode
{
    Ok,
    NoSuchTable,    // DBIERR_NOSUCHTABLE: file set missing
    NeedExclAccess, // DBIERR_NEEDEXCLACCESS: operation needs the table opened exclusively
    FileLocked,     // DBIERR_FILELOCKED: someone else holds the table
    InvalidParam,   // DBIERR_INVALIDPARAM
    InvalidHandle,  // DBIERR_INVALIDHNDL: table not open
    Bof,            // DBIERR_BOF
    Eof,            // DBIERR_EOF
    NoCurrRec,      // DBIERR_NOCURRREC
    TableReadOnly,  // DBIERR_TABLEREADONLY
    NotSupported,   // DBIERR_NOTSUPPORTED
    UnknownTblType, // DBIERR_UNKNOWNTBLTYPE: not a dBase table we can read
    NotDeleted,     // DBIERR_RECNOTDELETED: undelete on a live record
    NoSuchField,    // DBIERR_INVALIDFIELDNAME
    NoSuchIndex,    // DBIERR_NOSUCHINDEX
    NotInEditMode,  // DBIERR_NOTINEDITMODE: field write outside insert/edit
    Aborted,        // DBIERR_ABORTED: a before-hook refused the operation
    FilterSyntax,   // DBIERR_INVALIDFILTER
    SqlSyntax,      // DBIERR_QRYSYNTERR / unsupported query
    Corrupt,        // DBIERR_CORRUPTFILE: header or data make no sense
    IoError,        // DBIERR_OSEIO: read, write, fsync or rename failed
    DiskFull,       // DBIERR_DISKFULL
    AlreadyExists,  // DBIERR_FILEEXISTS
    // Text writes: the value was stored in its best form, but it does not read back as given.
    NotRepresentable, // DBIERR_NOTREPRESENTABLE: characters the code page lacks became '?'
    TextCut,          // DBIERR_TEXTCUT: longer than the field, the rest was cut
};

std::string_view codeName(ErrorCode code);

// What every fallible engine operation returns; nothing is thrown across the engine's API. A result
// must be looked at: dropping one without a word is a compile error, and the few places that drop
// one on purpose say why through ignoreResult().
class [[nodiscard]] Result
{
public:
    Result() = default;
    Result(ErrorCode code, std::string message = {}) : m_code(code), m_message(std::move(message)) {}

    static Result ok() { return {}; }

    bool isOk() const { return m_code == ErrorCode::Ok; }
    explicit operator bool() const { return isOk(); }
    ErrorCode code() const { return m_code; }
    std::string_view name() const { return codeName(m_code); }
    // English detail for logs and the command-line companion; may be empty.
    const std::string& message() const { return m_message; }
    // "DBIERR_X: message" (or just the name).
    std::string toString() const;

private:
    ErrorCode m_code = ErrorCode::Ok;
    std::string m_message;
};

// Drops a result on purpose. `why` names the reason losing it is harmless at that place (a
// best-effort restore after an earlier error already being reported, a clean-up whose failure
// changes nothing the user relies on), so every deliberate ignore reads as a decision.
inline void ignoreResult(const Result& result, std::string_view why)
{
    (void)result;
    (void)why;
}

} // namespace dbf
