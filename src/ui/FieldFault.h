#pragma once

class QString;
class QWidget;

namespace ui {

// Refuses what the user entered: shows the message, then brings the page holding the field at fault
// forward and puts the focus on the field (its text selected), so the user goes on where the fault is.
void showFieldFault(QWidget* field, const QString& caption, const QString& text);

} // namespace ui
