#pragma once

#include <QStringList>

namespace ui {

// The captions of one menu with an Alt-letter mnemonic ("&") each, unique within the menu: the
// first letter of a word that is still free, else any free letter, else none. Captions keep their
// order; an "&" already in a caption is doubled so it shows as itself.
QStringList withMnemonics(const QStringList& captions);

} // namespace ui
