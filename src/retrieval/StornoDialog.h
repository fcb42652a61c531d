#pragma once

#include "Storno.h"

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

// "Iktatás sztorózása:": the registrations shown read-only one at a time; "Sztornóz" cancels the
// current one. The registration filter found on opening is put back on closing.
class StornoDialog : public QDialog
{
    Q_OBJECT

public:
    StornoDialog(data::DataModule& data, std::function<void()> openFilter, QWidget* parent = nullptr);
    ~StornoDialog() override;

    StoredRegistrationView& view() const { return *m_view; }
    QPushButton* stornoButton() const { return m_storno; }

    // "Sztornóz".
    Storno::Outcome cancelCurrent();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::DataModule& m_data;
    Storno m_stornoRun;
    StoredRegistrationView* m_view;
    QPushButton* m_storno;
    std::optional<registration::SavedFilter> m_saved;
};

} // namespace retrieval
