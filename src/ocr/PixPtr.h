#pragma once

#include <memory>

struct Pix;

namespace ocr {

// Destroys a Leptonica image with the library's own function.
struct PixDeleter
{
    void operator()(Pix* pix) const;
};

// An owned Leptonica image; null when there is none.
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

} // namespace ocr
