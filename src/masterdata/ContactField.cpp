/*
 * Holds the field tables of the partner and officer records and the list of usual partner types.
 * Each table is built once on first use and handed out by reference. The labels are only marked
 * for translation here and are translated where they are shown.
 */
#include "ContactField.h"

#include <QCoreApplication>

namespace masterdata {

const std::vector<ContactField>& partnerFields()
{
    using K = ContactField::Kind;
    // A function-local static lives for the whole run, so ContactAddDialog::Kind and others may
    // keep a reference to it. A maxLength of 0 sets no limit on the line, and the Memo field takes
    // none.
    static const std::vector<ContactField> fields = {
        {"NEV", QT_TRANSLATE_NOOP("masterdata", "Név"), 35},
        {"PTIP", QT_TRANSLATE_NOOP("masterdata", "Típus"), 20, K::Choice, partnerTypes},
        {"IRSZ", QT_TRANSLATE_NOOP("masterdata", "Ir. szám"), 4},
        {"TELEP", QT_TRANSLATE_NOOP("masterdata", "Település"), 38},
        {"UTCA", QT_TRANSLATE_NOOP("masterdata", "Utca"), 20},
        {"HAZSZ", QT_TRANSLATE_NOOP("masterdata", "Ház szám"), 10},
        {"TEL", QT_TRANSLATE_NOOP("masterdata", "Telefon"), 18},
        {"FAX", QT_TRANSLATE_NOOP("masterdata", "Fax"), 18},
        {"MTEL", QT_TRANSLATE_NOOP("masterdata", "Mobil telefon"), 18},
        {"EMAIL", QT_TRANSLATE_NOOP("masterdata", "E-mail"), 25},
        {"INTERNET", QT_TRANSLATE_NOOP("masterdata", "Internet"), 25},
        {"OKOD", QT_TRANSLATE_NOOP("masterdata", "Orsz. kód"), 3},
        {"OMEGN", QT_TRANSLATE_NOOP("masterdata", "Ország"), 31},
        {"OJEL", QT_TRANSLATE_NOOP("masterdata", "Orsz. jel"), 3},
        {"KCIM", QT_TRANSLATE_NOOP("masterdata", "Külföldi cím"), 60},
        {"LEIR", QT_TRANSLATE_NOOP("masterdata", "Leírás"), 0, K::Memo},
    };
    return fields;
}

const std::vector<ContactField>& officerFields()
{
    using K = ContactField::Kind;
    // The officer's partner is a Partner-kind field; an editable form given a partner table shows
    // it as a pick list of partner names.
    static const std::vector<ContactField> fields = {
        {"VNEV", QT_TRANSLATE_NOOP("masterdata", "Vezetéknév"), 15},
        {"KNEV", QT_TRANSLATE_NOOP("masterdata", "Keresztnév"), 20},
        {"NEV", QT_TRANSLATE_NOOP("masterdata", "Teljes név"), 35},
        {"PARTNER", QT_TRANSLATE_NOOP("masterdata", "Partner"), 40, K::Partner},
        {"BEOSZT", QT_TRANSLATE_NOOP("masterdata", "Beosztás"), 15},
        {"OSZT", QT_TRANSLATE_NOOP("masterdata", "Osztály"), 20},
        {"IRODA", QT_TRANSLATE_NOOP("masterdata", "Iroda"), 10},
        {"FELETTES", QT_TRANSLATE_NOOP("masterdata", "Felettes"), 35},
        {"TITKAR", QT_TRANSLATE_NOOP("masterdata", "Titkár"), 35},
        {"TEL", QT_TRANSLATE_NOOP("masterdata", "Telefon"), 18},
        {"FAX", QT_TRANSLATE_NOOP("masterdata", "Fax"), 18},
        {"MTEL", QT_TRANSLATE_NOOP("masterdata", "Mobil telefon"), 18},
        {"EMAIL", QT_TRANSLATE_NOOP("masterdata", "E-mail"), 25},
        {"INTERNET", QT_TRANSLATE_NOOP("masterdata", "Internet"), 25},
        {"MEGJ", QT_TRANSLATE_NOOP("masterdata", "Megjegyzés"), 0, K::Memo},
    };
    return fields;
}

// Builds a new list on each call, translating every marked text at that time, so the list follows
// the current language.
QStringList partnerTypes()
{
    const char* const types[] = {
        QT_TRANSLATE_NOOP("masterdata", "Kereskedő"),     QT_TRANSLATE_NOOP("masterdata", "Szállító"),
        QT_TRANSLATE_NOOP("masterdata", "Vevő"),          QT_TRANSLATE_NOOP("masterdata", "Alvállalkozó"),
        QT_TRANSLATE_NOOP("masterdata", "Info szolg.-ó"), QT_TRANSLATE_NOOP("masterdata", "Tulajdonos"),
        QT_TRANSLATE_NOOP("masterdata", "Érdekeltség"),   QT_TRANSLATE_NOOP("masterdata", "E. gazd.-i k."),
        QT_TRANSLATE_NOOP("masterdata", "Személyes k."),  QT_TRANSLATE_NOOP("masterdata", "Egyéb"),
    };
    // The array order is the order the add dialog's combo offers the types.
    QStringList out;
    for (const char* type : types)
        out << QCoreApplication::translate("masterdata", type);
    return out;
}

} // namespace masterdata
