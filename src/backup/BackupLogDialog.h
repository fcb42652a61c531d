#pragma once

#include <QDialog>

class QLabel;
class QTableView;

namespace data {
class DataModule;
}

namespace backup {

// "Mentési napló megtekintése:" (TForm244): the backup log in date order, read-only, with its number
// of rows.
class BackupLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BackupLogDialog(data::DataModule& data, QWidget* parent = nullptr);

    // What opening does: the log in DAT order from its first row, and its count.
    void prepare();
    QTableView* grid() const { return m_grid; }
    QLabel* countLabel() const { return m_count; }

private:
    data::DataModule& m_data;
    QTableView* m_grid;
    QLabel* m_count;
};

} // namespace backup
