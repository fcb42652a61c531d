#pragma once

#include "ContactRecordEditor.h"

#include <functional>

class QToolButton;

namespace data {
class DataModule;
}

namespace masterdata {

class OfficerNameDayLine;

// "Partner ügyintéző adatok módosítása:": the current officer in bound fields. The names are
// changed only through the rename dialog ("N"); "P" adds a partner to choose. The name-day line
// follows the officer on every move (the officer table's rules filter the name-days to the given
// name and show its meaning here); closing leaves the name-days unfiltered.
class OfficerModifyDialog : public ContactRecordEditor
{
    Q_OBJECT

public:
    OfficerModifyDialog(data::DataModule& data, std::function<void()> openRename,
                        std::function<void()> openPartnerAdd, QWidget* parent = nullptr);
    ~OfficerModifyDialog() override;

    OfficerNameDayLine* nameDayLine() const { return m_nameDay; }
    QToolButton* renameButton() const { return m_rename; }
    QToolButton* partnerButton() const { return m_partnerAdd; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showNameDay();

    data::DataModule& m_data;
    OfficerNameDayLine* m_nameDay;
    QToolButton* m_rename;
    QToolButton* m_partnerAdd;
    int m_scrollHook = 0;
};

} // namespace masterdata
