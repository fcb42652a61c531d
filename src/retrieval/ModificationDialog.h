#pragma once

#include "EditingGuard.h"

#include "registration/SavedFilter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace data {
class DataModule;
}

namespace retrieval {

class StoredRegistrationView;

// "Iktatás adatok módosítása:": the registrations one at a time with their fields, item lines and
// files editable, unless the registration is cancelled or discarded. The first change puts the
// registration into editing; "Módosít" checks the dates and stores it, "Elvet" drops the changes.
// While anything is being edited the dialog neither closes, moves nor filters. The registration
// filter found on opening is put back on closing.
class ModificationDialog : public QDialog
{
    Q_OBJECT

public:
    ModificationDialog(data::DataModule& data, std::function<void()> openFilter, QWidget* parent = nullptr);
    ~ModificationDialog() override;

    StoredRegistrationView& view() const { return *m_view; }
    QPushButton* modifyButton() const { return m_modify; }
    QPushButton* discardButton() const { return m_discard; }
    QPushButton* finishButton() const { return m_finish; }

    // "Módosít": true when the registration was stored.
    bool modify();
    // "Elvet".
    void discard();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands a value still open in an item-line cell to its line; false after the cell's message.
    bool commitOpenCell();
    // Shows the refusal and returns false while something is being edited.
    bool mayLeave(EditingGuard::Attempt attempt);
    void applyEditability();
    void setEditable(bool editable);
    void setModifyButtonsEnabled(bool enabled);

    data::DataModule& m_data;
    EditingGuard m_guard;
    StoredRegistrationView* m_view;
    QPushButton* m_modify;
    QPushButton* m_discard;
    QPushButton* m_finish;
    std::optional<registration::SavedFilter> m_saved;
    bool m_finishing = false; // "Befejezés" has passed its own check
};

} // namespace retrieval
