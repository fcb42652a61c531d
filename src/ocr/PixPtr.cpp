/*
 * Frees a PixPtr's image; unique_ptr never calls it for a null pointer.
 */
#include "PixPtr.h"

#include <allheaders.h>

namespace ocr {

void PixDeleter::operator()(Pix* pix) const
{
    pixDestroy(&pix);
}

} // namespace ocr
