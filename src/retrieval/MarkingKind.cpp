/*
 * Defines the storno and discarding descriptions as function-local statics, each built on the
 * first call and returned as the same object afterwards.
 */
#include "MarkingKind.h"

#include <QtGlobal>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

const MarkingKind& MarkingKind::storno()
{
    static const MarkingKind kind{"TForm36", L("Iktatás sztorózása:"), L("Sztornóz")};
    return kind;
}

const MarkingKind& MarkingKind::discarding()
{
    static const MarkingKind kind{"TForm145", L("Iktatott dokumentumok selejtezése /Egyedi/:"),
                                  L("Selejtez")};
    return kind;
}

} // namespace retrieval
