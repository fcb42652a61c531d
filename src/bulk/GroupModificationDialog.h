#pragma once

#include "BulkRunDialog.h"
#include "GroupModification.h"

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

namespace data {
class DataModule;
}

namespace bulk {

// "Csoportos módosítás:" ("TForm152"): writes the ticked values into every registration of the
// current set, the whole book or what the registration filter lets through. "Szűrés" opens the
// filter; each time it is applied the set's size is shown again and "Indul" is enabled exactly when
// the set is not empty. The filter stays in force after the dialog closes.
class GroupModificationDialog : public BulkRunDialog
{
    Q_OBJECT

public:
    // openTarget: opens another dialog by object name (the registration filter, the master data).
    GroupModificationDialog(data::DataModule& data, std::function<void(const QString&)> openTarget,
                            QWidget* parent = nullptr);
    ~GroupModificationDialog() override;

    QLabel* setSize() const { return countLabel(); }
    QToolButton* filterButton() const { return m_filter; }

    void prepareForOpening() override;
    // "Indul": false when a check refused or the run stopped before the end of the set.
    bool start() override;

private:
    bool checksPass();
    // The set's size as the filter left it; "Indul" follows it unless a run is under way.
    void showSet(int64_t size);

    data::DataModule& m_data;
    GroupModification m_run;
    QToolButton* m_filter;
};

} // namespace bulk
