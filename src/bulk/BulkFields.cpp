/*
 * Builds, once per dialog, the ordered tick rows of the pre-registration and group-modification
 * dialogs from small row helpers. The helpers fill a TickedField in one go: tick box, label,
 * editor kind, editor names, table fields, lookup table and its field, length limit and group
 * label. codeLists() and recipients() hold the rows both dialogs share, and joined() splices them
 * between each dialog's own rows. The position of each row in the joined list is the order the
 * dialog shows them in.
 */
#include "BulkFields.h"

#include <QtGlobal>

// Labels are only marked for translation here; the text stays untranslated until the "bulk"
// context is looked up later.
#define L(text) QT_TRANSLATE_NOOP("bulk", text)

namespace bulk {

namespace {

using E = TickedField::Editor;
using Rows = std::vector<TickedField>;

// A lookup-list row; without tableField the lookup table's field has the same name as the record
// field, so list(..., "IRANY", "tbl_T_Irany") reads "IRANY" in both.
TickedField list(const char* box, const char* label, const char* editor, const char* field, const char* table,
                 const char* tableField = nullptr, const char* group = nullptr)
{
    return {box, label, E::List, {editor}, {field}, table, tableField ? tableField : field, 0, group};
}

// A date row, with no lookup table and no length limit.
TickedField date(const char* box, const char* label, const char* editor, const char* field,
                 const char* group = nullptr)
{
    return {box, label, E::Date, {editor}, {field}, nullptr, nullptr, 0, group};
}

// A row of one or more text editors, paired by position with the fields they fill, e.g. Edit13
// with KMEGA.
TickedField texts(const char* box, const char* label, std::vector<const char*> editors,
                  std::vector<const char*> fields, int maxLength, const char* group = nullptr)
{
    return {box, label, E::Texts, std::move(editors), std::move(fields), nullptr, nullptr, maxLength, group};
}

// The code lists of a registration, in the same boxes in both dialogs.
Rows codeLists()
{
    // "Érkezés dátuma:" is written out in full because no helper makes a Calendar row.
    return {
        list("CheckBox3", L("Irány:"), "DBLookupComboBox2", "IRANY", "tbl_T_Irany"),
        {"CheckBox4", L("Érkezés dátuma:"), E::Calendar, {"DateTimePicker1"}, {"ERKDAT"}},
        list("CheckBox5", L("Érkezés módja:"), "DBLookupComboBox5", "ERKMOD", "tbl_T_Erkmod"),
        list("CheckBox6", L("Helyszín:"), "DBLookupComboBox7", "HELYSZ", "tbl_T_Helysz"),
        list("CheckBox7", L("Ügyintéző:"), "DBLookupComboBox8", "UINT", "tbl_T_Uint"),
        list("CheckBox8", L("Státusz:"), "DBLookupComboBox9", "STATUSZ", "tbl_T_Statusz"),
        list("CheckBox9", L("Megőrzési idő:"), "DBLookupComboBox10", "MIDO", "tbl_T_Mido"),
    };
}

// Who else gets the registration and the partner it concerns, in the same boxes in both dialogs.
Rows recipients()
{
    // The partner lists show the lookup tables' NEV field, unlike the other lists.
    return {
        texts("CheckBox11", L("Kapja még:"), {"Edit13", "Edit14", "Edit15"}, {"KMEGA", "KMEGB", "KMEGC"}, 35),
        list("CheckBox12", L("Partner:"), "DBLookupComboBox3", "PARTNER", "tbl_T_Partner", "NEV"),
        list("CheckBox13", L("Partner ügyint.:"), "DBLookupComboBox4", "PARTNERUI", "tbl_T_Partner_Ui",
             "NEV"),
    };
}

// Copies the parts in the given order, so a row's index follows from the sizes of the parts before
// it.
Rows joined(std::initializer_list<Rows> parts)
{
    Rows rows;
    for (const Rows& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

} // namespace

// Built on the first call only and kept for the whole run, so every caller gets the same vector.
const std::vector<TickedField>& preregistrationFields()
{
    // CheckBox1 and CheckBox10 hold different fields here (HIDO, TARGY*) than in the group
    // modification (IRLEAD, TOVDAT).
    static const Rows rows = joined({
        codeLists(),
        {
            date("CheckBox1", L("Határidő:"), "MaskEdit3", "HIDO"),
            texts("CheckBox10", L("Tárgy:"), {"Edit10", "Edit11", "Edit12"}, {"TARGYA", "TARGYB", "TARGYC"},
                  60),
        },
        recipients(),
    });
    return rows;
}

const std::vector<TickedField>& groupModificationFields()
{
    // Rows with the same group label ("Továbbítás:", "Dosszié:") share that heading; the three
    // dossier edits each take at most 5 characters.
    static const Rows rows = joined({
        {list("CheckBox18", L("Típus:"), "DBLookupComboBox1", "TIP", "tbl_T_Tip")},
        codeLists(),
        {
            list("CheckBox2", L("Irattári jel:"), "DBLookupComboBox6", "IRJEL", "tbl_T_Irjel"),
            date("CheckBox1", L("Irattárba adás d.:"), "MaskEdit3", "IRLEAD"),
        },
        recipients(),
        {
            date("CheckBox10", L("Dátuma:"), "MaskEdit2", "TOVDAT", L("Továbbítás:")),
            list("CheckBox14", L("Módja:"), "DBLookupComboBox11", "TOVMOD", "tbl_T_Tovmod", nullptr,
                 L("Továbbítás:")),
            texts("CheckBox15", L("A:"), {"Edit10"}, {"DOSSZA"}, 5, L("Dosszié:")),
            texts("CheckBox16", L("B:"), {"Edit1"}, {"DOSSZB"}, 5, L("Dosszié:")),
            texts("CheckBox17", L("C:"), {"Edit2"}, {"DOSSZC"}, 5, L("Dosszié:")),
        },
    });
    return rows;
}

} // namespace bulk
