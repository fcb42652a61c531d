#pragma once

#include "DialogHooks.h"

#include <QString>

#include <map>

namespace data {

// The seam through which the data layer's rules reach the user: message boxes and the dialogs the
// rules refresh. The user interface implements message() and ask(); dialogs register what they
// lend the rules under their object name ("TForm4", "TForm150", ...). The data layer itself never
// touches a widget.
class RuleHost
{
public:
    virtual ~RuleHost() = default;

    // A modal message with caption and text and an OK button.
    virtual void message(const QString& caption, const QString& text) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool ask(const QString& caption, const QString& text) = 0;

    // Registers (or replaces) the hooks of the dialog with this object name. A dialog unregisters
    // before it is destroyed.
    void registerDialog(const QString& objectName, DialogHooks hooks);
    void unregisterDialog(const QString& objectName);
    // The dialog's hooks when it is registered and showing now; nullptr otherwise.
    const DialogHooks* showingDialog(const QString& objectName) const;
    bool isShowing(const QString& objectName) const { return showingDialog(objectName) != nullptr; }

private:
    std::map<QString, DialogHooks> m_dialogs;
};

} // namespace data
