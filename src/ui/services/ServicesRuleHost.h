#pragma once

#include "data/RuleHost.h"

namespace ui {

// Lets the table rules talk to the user through the services in force (the desktop, or a test's
// script), so their questions and messages are shown and recorded like every dialog's.
class ServicesRuleHost : public data::RuleHost
{
public:
    void message(const QString& caption, const QString& text) override;
    bool ask(const QString& caption, const QString& text) override;
};

} // namespace ui
