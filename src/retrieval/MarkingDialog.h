#pragma once

#include "registration/SavedFilter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace data {
class DataModule;
}

namespace retrieval {

class RegistrationAction;
class StoredRegistrationView;
struct MarkingKind;

// The registrations of the current book shown read-only one at a time, as the registration filter
// lets them through, with an action button that marks the one shown (cancelling or discarding it,
// as the kind says). The registration filter found on opening is put back on closing.
class MarkingDialog : public QDialog
{
    Q_OBJECT

public:
    // action: what the button does; it must outlive the dialog. openFilter: the "Szűrés" button.
    MarkingDialog(data::DataModule& data, const MarkingKind& kind, RegistrationAction& action,
                  std::function<void()> openFilter, QWidget* parent = nullptr);
    ~MarkingDialog() override;

    const MarkingKind& kind() const { return m_kind; }
    StoredRegistrationView& view() const { return *m_view; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* finishButton() const { return m_finish; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void act();

    data::DataModule& m_data;
    const MarkingKind& m_kind;
    RegistrationAction& m_actionRun;
    StoredRegistrationView* m_view;
    QPushButton* m_action;
    QPushButton* m_finish;
    std::optional<registration::SavedFilter> m_saved;
};

} // namespace retrieval
