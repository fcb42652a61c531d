#pragma once

class QString;

namespace ui {

// What a message box says, for the icon it carries. The program's messages come with fixed
// captions, so the caption (and an error text's own opening word) tells the kind.
enum class MessageKind
{
    Information,
    Warning,
    Error
};

MessageKind messageKindOf(const QString& caption, const QString& text);

} // namespace ui
