#include "BulkFields.h"

#include <QtGlobal>

#define L(text) QT_TRANSLATE_NOOP("bulk", text)

namespace bulk {

namespace {

using E = TickedField::Editor;

TickedField list(const char* box, const char* label, const char* editor, const char* field, const char* table,
                 const char* tableField = nullptr, const char* group = nullptr)
{
    return {box, label, E::List, {editor}, {field}, table, tableField ? tableField : field, 0, group};
}

} // namespace

const std::vector<TickedField>& preregistrationFields()
{
    static const std::vector<TickedField> rows{
        list("CheckBox3", L("Irány:"), "DBLookupComboBox2", "IRANY", "tbl_T_Irany"),
        {"CheckBox4", L("Érkezés dátuma:"), E::Calendar, {"DateTimePicker1"}, {"ERKDAT"}},
        list("CheckBox5", L("Érkezés módja:"), "DBLookupComboBox5", "ERKMOD", "tbl_T_Erkmod"),
        list("CheckBox6", L("Helyszín:"), "DBLookupComboBox7", "HELYSZ", "tbl_T_Helysz"),
        list("CheckBox7", L("Ügyintéző:"), "DBLookupComboBox8", "UINT", "tbl_T_Uint"),
        list("CheckBox8", L("Státusz:"), "DBLookupComboBox9", "STATUSZ", "tbl_T_Statusz"),
        list("CheckBox9", L("Megőrzési idő:"), "DBLookupComboBox10", "MIDO", "tbl_T_Mido"),
        {"CheckBox1", L("Határidő:"), E::Date, {"MaskEdit3"}, {"HIDO"}},
        {"CheckBox10",
         L("Tárgy:"),
         E::Texts,
         {"Edit10", "Edit11", "Edit12"},
         {"TARGYA", "TARGYB", "TARGYC"},
         nullptr,
         nullptr,
         60},
        {"CheckBox11",
         L("Kapja még:"),
         E::Texts,
         {"Edit13", "Edit14", "Edit15"},
         {"KMEGA", "KMEGB", "KMEGC"},
         nullptr,
         nullptr,
         35},
        list("CheckBox12", L("Partner:"), "DBLookupComboBox3", "PARTNER", "tbl_T_Partner", "NEV"),
        list("CheckBox13", L("Partner ügyint.:"), "DBLookupComboBox4", "PARTNERUI", "tbl_T_Partner_Ui",
             "NEV"),
    };
    return rows;
}

const std::vector<TickedField>& groupModificationFields()
{
    static const std::vector<TickedField> rows{
        list("CheckBox18", L("Típus:"), "DBLookupComboBox1", "TIP", "tbl_T_Tip"),
        list("CheckBox3", L("Irány:"), "DBLookupComboBox2", "IRANY", "tbl_T_Irany"),
        {"CheckBox4", L("Érkezés dátuma:"), E::Calendar, {"DateTimePicker1"}, {"ERKDAT"}},
        list("CheckBox5", L("Érkezés módja:"), "DBLookupComboBox5", "ERKMOD", "tbl_T_Erkmod"),
        list("CheckBox6", L("Helyszín:"), "DBLookupComboBox7", "HELYSZ", "tbl_T_Helysz"),
        list("CheckBox7", L("Ügyintéző:"), "DBLookupComboBox8", "UINT", "tbl_T_Uint"),
        list("CheckBox8", L("Státusz:"), "DBLookupComboBox9", "STATUSZ", "tbl_T_Statusz"),
        list("CheckBox9", L("Megőrzési idő:"), "DBLookupComboBox10", "MIDO", "tbl_T_Mido"),
        list("CheckBox2", L("Irattári jel:"), "DBLookupComboBox6", "IRJEL", "tbl_T_Irjel"),
        {"CheckBox1", L("Irattárba adás d.:"), E::Date, {"MaskEdit3"}, {"IRLEAD"}},
        {"CheckBox11",
         L("Kapja még:"),
         E::Texts,
         {"Edit13", "Edit14", "Edit15"},
         {"KMEGA", "KMEGB", "KMEGC"},
         nullptr,
         nullptr,
         35},
        list("CheckBox12", L("Partner:"), "DBLookupComboBox3", "PARTNER", "tbl_T_Partner", "NEV"),
        list("CheckBox13", L("Partner ügyint.:"), "DBLookupComboBox4", "PARTNERUI", "tbl_T_Partner_Ui",
             "NEV"),
        {"CheckBox10",
         L("Dátuma:"),
         E::Date,
         {"MaskEdit2"},
         {"TOVDAT"},
         nullptr,
         nullptr,
         0,
         L("Továbbítás:")},
        list("CheckBox14", L("Módja:"), "DBLookupComboBox11", "TOVMOD", "tbl_T_Tovmod", nullptr,
             L("Továbbítás:")),
        {"CheckBox15", L("A:"), E::Texts, {"Edit10"}, {"DOSSZA"}, nullptr, nullptr, 5, L("Dosszié:")},
        {"CheckBox16", L("B:"), E::Texts, {"Edit1"}, {"DOSSZB"}, nullptr, nullptr, 5, L("Dosszié:")},
        {"CheckBox17", L("C:"), E::Texts, {"Edit2"}, {"DOSSZC"}, nullptr, nullptr, 5, L("Dosszié:")},
    };
    return rows;
}

} // namespace bulk
