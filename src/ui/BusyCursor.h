#pragma once

namespace ui {

// Shows the busy cursor for as long as it lives, so every way out of a long piece of work (early
// return, failure) puts the normal cursor back. Nests: each guard undoes only its own cursor.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
