/*
 * Gives each error code a fixed name in the "DBIERR_" style and formats a result as text. codeName
 * maps codes to names, and toString puts the result's name in front of its message.
 */
#include "Result.h"

namespace dbf {

std::string_view codeName(ErrorCode code)
{
    // Several names differ from their enumerators, for example NoSuchField gives
    // "DBIERR_INVALIDFIELDNAME", so a code cannot be rebuilt from its enumerator's name alone.
    switch (code) {
    case ErrorCode::Ok:
        return "DBIERR_NONE";
    case ErrorCode::NoSuchTable:
        return "DBIERR_NOSUCHTABLE";
    case ErrorCode::NeedExclAccess:
        return "DBIERR_NEEDEXCLACCESS";
    case ErrorCode::FileLocked:
        return "DBIERR_FILELOCKED";
    case ErrorCode::InvalidParam:
        return "DBIERR_INVALIDPARAM";
    case ErrorCode::InvalidHandle:
        return "DBIERR_INVALIDHNDL";
    case ErrorCode::Bof:
        return "DBIERR_BOF";
    case ErrorCode::Eof:
        return "DBIERR_EOF";
    case ErrorCode::NoCurrRec:
        return "DBIERR_NOCURRREC";
    case ErrorCode::TableReadOnly:
        return "DBIERR_TABLEREADONLY";
    case ErrorCode::NotSupported:
        return "DBIERR_NOTSUPPORTED";
    case ErrorCode::UnknownTblType:
        return "DBIERR_UNKNOWNTBLTYPE";
    case ErrorCode::NotDeleted:
        return "DBIERR_RECNOTDELETED";
    case ErrorCode::NoSuchField:
        return "DBIERR_INVALIDFIELDNAME";
    case ErrorCode::NoSuchIndex:
        return "DBIERR_NOSUCHINDEX";
    case ErrorCode::NotInEditMode:
        return "DBIERR_NOTINEDITMODE";
    case ErrorCode::Aborted:
        return "DBIERR_ABORTED";
    case ErrorCode::FilterSyntax:
        return "DBIERR_INVALIDFILTER";
    case ErrorCode::SqlSyntax:
        return "DBIERR_QRYSYNTERR";
    case ErrorCode::Corrupt:
        return "DBIERR_CORRUPTFILE";
    case ErrorCode::IoError:
        return "DBIERR_OSEIO";
    case ErrorCode::DiskFull:
        return "DBIERR_DISKFULL";
    case ErrorCode::AlreadyExists:
        return "DBIERR_FILEEXISTS";
    case ErrorCode::NotRepresentable:
        return "DBIERR_NOTREPRESENTABLE";
    case ErrorCode::TextCut:
        return "DBIERR_TEXTCUT";
    }
    // Reached only for a value that matches none of the cases above, such as an integer cast to
    // ErrorCode.
    return "DBIERR_UNKNOWN";
}

std::string Result::toString() const
{
    std::string s(name());
    // The separator is added only when there is a message, so a result without one prints as its
    // name alone.
    if (!m_message.empty()) {
        s += ": ";
        s += m_message;
    }
    return s;
}

} // namespace dbf
