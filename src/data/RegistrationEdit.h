#pragma once

#include "ChangeFeed.h"

#include "dbf/Result.h"

#include <QString>

namespace data {

class DataModule;

// Posts the edit of the open book's current registration (tbl_Ikt) as one change of the book: the
// post and the change feed's record of it (the changed fields with their old and new values) are
// committed together, then the change is announced. When anything fails, the registration is back
// as it was in the files and stays in editing with the values it was given, so nothing typed is
// lost. A post that changes no field records nothing.
class RegistrationEdit
{
public:
    static dbf::Result post(DataModule& data, ChangeKind kind, const QString& details = {});
};

} // namespace data
