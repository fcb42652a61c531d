#pragma once

#include <QString>

namespace dbf {
class Table;
}

namespace retrieval {

// Whether the modification dialog may let the user leave what is being edited: the registration,
// an item line, a linked-file row or a stored-file row with unsaved changes (a row being added
// counts too, so nothing half-typed is stored or left behind by accident). The registration is
// asked first, then the item lines, linked files and stored files; the first one being edited
// decides the refusal.
class EditingGuard
{
public:
    enum class Attempt
    {
        FinishOrFilter, // "Befejezés", "Szűrés"
        CloseOrMove,    // the window's close, a move with the registration navigator
        Modify          // "Módosít": stores the registration only, so a detail row being edited refuses it
    };
    struct Refusal
    {
        QString caption;
        QString text; // empty: nothing is being edited, the attempt may go on
    };

    EditingGuard(const dbf::Table& registrations, const dbf::Table& itemLines, const dbf::Table& linkedFiles,
                 const dbf::Table& storedFiles);

    Refusal refusal(Attempt attempt) const;

private:
    const dbf::Table& m_registrations;
    const dbf::Table& m_itemLines;
    const dbf::Table& m_linkedFiles;
    const dbf::Table& m_storedFiles;
};

} // namespace retrieval
