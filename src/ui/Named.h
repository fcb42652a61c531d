#pragma once

#include <QString>

namespace ui {

// The widget, named objectName, so that a dialog makes and names a widget in one expression.
template <typename W> W* named(W* widget, const char* objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

} // namespace ui
