/*
 * Builds the box's grid. The choose button spans both rows on the left, the name and type captions
 * sit in column 1, and their value labels sit in column 2. Object names, icon, hint and the name's
 * least width all come from the Look.
 */
#include "FileChoiceBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace ui {

FileChoiceBox::FileChoiceBox(const Look& look, QWidget* parent) : QGroupBox(look.title, parent)
{
    m_choose = new QToolButton(this);
    m_choose->setObjectName(QLatin1String(look.buttonObject));
    m_choose->setIcon(look.icon);
    m_choose->setToolTip(look.hint);
    m_name = new QLabel(this);
    m_name->setObjectName(QLatin1String(look.nameObject));
    m_name->setMinimumWidth(look.nameWidth);
    // The file name can be selected with the mouse, for example to copy a path.
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_type = new QLabel(this);
    m_type->setObjectName(QLatin1String(look.typeObject));
    auto* layout = new QGridLayout(this);
    // The button spans rows 0 and 1 and keeps to the top.
    layout->addWidget(m_choose, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(tr("Név:"), this), 0, 1);
    layout->addWidget(m_name, 0, 2);
    layout->addWidget(new QLabel(tr("Típus:"), this), 1, 1);
    layout->addWidget(m_type, 1, 2);
    // Column 2 takes all spare width, so the name and type labels grow with the box.
    layout->setColumnStretch(2, 1);
}

} // namespace ui
