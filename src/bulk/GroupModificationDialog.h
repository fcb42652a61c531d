#pragma once

#include "GroupModification.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace bulk {

class RunProgress;
class TickedFields;

// "Csoportos módosítás:" ("TForm152"): writes the ticked values into every registration of the
// current set, the whole book or what the registration filter lets through. "Szűrés" opens the
// filter; each time it is applied the set's size is shown again and "Indul" is enabled exactly when
// the set is not empty. The filter stays in force after the dialog closes.
class GroupModificationDialog : public QDialog
{
    Q_OBJECT

public:
    // openTarget: opens another dialog by object name (the registration filter, the master data).
    GroupModificationDialog(data::DataModule& data, std::function<void(const QString&)> openTarget,
                            QWidget* parent = nullptr);
    ~GroupModificationDialog() override;

    TickedFields& fields() const { return *m_fields; }
    RunProgress& progress() const { return *m_progress; }
    QLabel* setSize() const { return m_setSize; }
    QPushButton* startButton() const { return m_start; }
    QToolButton* filterButton() const { return m_filter; }

    // The command's opening path (and "Alaphelyzet").
    void prepareForOpening();
    // "Indul": false when a check refused or the run stopped before the end of the set.
    bool start();
    void done(int result) override;

private:
    bool checksPass();
    // The set's size as the filter left it; "Indul" follows it unless a run is under way.
    void showSet(int64_t size);

    data::DataModule& m_data;
    std::function<void(const QString&)> m_openTarget;
    GroupModification m_run;
    QLabel* m_setSize;
    TickedFields* m_fields;
    RunProgress* m_progress;
    QPushButton* m_start;
    QPushButton* m_reset;
    QToolButton* m_filter;
    QToolButton* m_masterData;
    bool m_running = false;
};

} // namespace bulk
