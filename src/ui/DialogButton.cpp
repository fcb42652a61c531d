#include "DialogButton.h"

#include <QPushButton>

namespace ui {

QPushButton* dialogButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

} // namespace ui
