#pragma once

namespace retrieval {

// What a marking dialog does to the registration it shows (cancel it, discard it), and what belongs
// to an opening of the dialog as a whole.
class RegistrationAction
{
public:
    virtual ~RegistrationAction() = default;

    // The dialog was opened.
    virtual void opened() {}
    // The action button: acts on the registration table's current registration.
    virtual void actOnCurrent() = 0;
    // The dialog is closing, whichever way.
    virtual void closing() {}
};

} // namespace retrieval
