#pragma once

#include <QDialog>

#include <functional>

class QToolButton;

namespace data {
class DataModule;
}

namespace retrieval {

class StoredRegistrationView;

// "Iktatás adatok áttekintése:": the registrations of the current set one at a time, read-only,
// with their item lines, linked files (a double click opens one) and stored files ("Fájl mentése").
class RegistrationOverviewDialog : public QDialog
{
    Q_OBJECT

public:
    // openFilter: opens the registration filter.
    RegistrationOverviewDialog(data::DataModule& data, std::function<void()> openFilter,
                               QWidget* parent = nullptr);
    ~RegistrationOverviewDialog() override;

    StoredRegistrationView& view() const { return *m_view; }
    QToolButton* printButton() const { return m_print; }

    // Opened from a file search the overview stays on the registration of the chosen file.
    void setNavigationEnabled(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::DataModule& m_data;
    StoredRegistrationView* m_view;
    QToolButton* m_print;
};

} // namespace retrieval
