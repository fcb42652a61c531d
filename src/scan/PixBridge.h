#pragma once

#include "ScanPage.h"

struct Pix;

namespace scan {

// Moves pages in and out of the image library's own layout (only this folder's .cpp files use it).
class PixBridge
{
public:
    // A new image the caller destroys with pixDestroy; null when out of memory.
    static Pix* toPix(const ScanPage& page);
    // The pixels of pix (1, 8 or 32 bits per pixel) as a page; a null page for any other depth.
    static ScanPage fromPix(Pix* pix, int dpi);
};

// Destroys the image when it leaves scope.
class PixHolder
{
public:
    explicit PixHolder(Pix* pix = nullptr) : m_pix(pix) {}
    ~PixHolder();
    PixHolder(const PixHolder&) = delete;
    PixHolder& operator=(const PixHolder&) = delete;
    Pix* get() const { return m_pix; }
    void reset(Pix* pix);

private:
    Pix* m_pix;
};

} // namespace scan
