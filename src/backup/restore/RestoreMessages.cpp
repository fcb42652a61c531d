/*
 * Turns a restore outcome into text. failureTemplate picks the template for the failure kind, and
 * fill substitutes "%1" and "%2" in one pass. failureText combines the two, with a closing line
 * chosen by whether any files were left not put back.
 */
#include "RestoreMessages.h"

namespace backup {

const char* RestoreMessages::failureTemplate(const RestoreOutcome& outcome)
{
    // The switch covers every RestoreFailure; the return after it only serves a value outside the
    // enum.
    switch (outcome.failure) {
    case RestoreFailure::None:
        return "";
    case RestoreFailure::ArchiveDamaged:
        return "A tömörítvény sérült, nem olvasható: %1 !!!\n%2";
    // The Empty and Password templates have no placeholders, so fill drops both the detail and the
    // closing line.
    case RestoreFailure::Empty:
        return "Nincsenek kicsomagolható állományok a tömörítvényben !!!";
    case RestoreFailure::Password:
        return "Nincs megadva, vagy hibás a jelszó !!!";
    case RestoreFailure::UnsafeEntry:
        return "A tömörítvény nem visszaállítható bejegyzést tartalmaz: %1 !!!\n%2";
    case RestoreFailure::NotRestorable:
        return "A tömörítvényben a program mentésébe nem tartozó állomány van: %1 !!!\n%2";
    case RestoreFailure::Overlapping:
        return "A tömörítvény bejegyzései egymásba érnek: %1 !!!\n%2";
    case RestoreFailure::Oversized:
        return "A tömörítvény bejegyzése nagyobbra bomlana ki, mint amekkora lehet: %1 !!!\n%2";
    case RestoreFailure::NoSpace:
        // There is no "%1" here, so the outcome's detail does not appear in the text.
        return "Nincs elég szabad hely a visszaállításhoz !!!\n%2";
    case RestoreFailure::Damaged:
        return "Hiba lépett fel kicsomagolás közben: %1 !!!\n%2";
    case RestoreFailure::Table:
        return "A tömörítvényben lévő tábla nem nyitható meg: %1 !!!\n%2";
    case RestoreFailure::Layout:
        return "A tömörítvényben lévő tábla szerkezete nem a programé: %1 !!!\n%2";
    case RestoreFailure::InUse:
        return "A tábla nem zárható le, ezért nem cserélhető ki: %1 !!!\n%2";
    case RestoreFailure::Busy:
        return "Egy másik program éppen visszaállítást végez ebben a könyvtárban: %1 !!!\n%2";
    case RestoreFailure::Replace:
        return "Az állományok nem cserélhetők ki: %1 !!!\n%2";
    }
    return "";
}

const char* RestoreMessages::unchanged()
{
    return "A program könyvtár állományai nem változtak.";
}

const char* RestoreMessages::notPutBack()
{
    return "Nem sikerült visszatenni: %1. A program a következő indításkor újra megpróbálja.";
}

const char* RestoreMessages::done()
{
    return "Visszaállítva %1 állomány !";
}

const char* RestoreMessages::keptFolder()
{
    return "A felülírt állományok helye: %1";
}

const char* RestoreMessages::interruptedUndone()
{
    return "Egy félbeszakadt visszaállítás visszavonva, %1 állomány a visszaállítás előtti állapotában.";
}

const char* RestoreMessages::interruptedNotUndone()
{
    // Adjacent literals join into one string; the second line belongs to the same template.
    return "Egy félbeszakadt visszaállítás nem vonható vissza: %1 !!!\n"
           "Amíg ezek az állományok nincsenek a helyükön, a táblák nem nyithatók meg.";
}

std::string RestoreMessages::fill(std::string text, const std::string& first, const std::string& second)
{
    // Both at once, so a detail that itself holds "%2" stays as it is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' that is not followed by '1' or '2', or that is the last character, is copied as
        // is, so "100%" stays "100%".
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            // Skips the digit. Substituted text is appended and never scanned again: in "%1 %2"
            // with first "a%2b" and second "X", the result is "a%2b X".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RestoreMessages::failureText(const RestoreOutcome& outcome)
{
    std::string closing = unchanged();
    // When files were left not put back, the closing line names them: {"A.dbf", "B.dbf"} fills
    // notPutBack() with "A.dbf, B.dbf". Otherwise the closing line says the folder did not change.
    if (!outcome.notPutBack.empty()) {
        std::string files;
        for (const std::string& file : outcome.notPutBack)
            files += (files.empty() ? "" : ", ") + file;
        closing = fill(notPutBack(), files);
    }
    // For None the template is "", so the result is empty.
    return fill(failureTemplate(outcome), outcome.detail, closing);
}

} // namespace backup
